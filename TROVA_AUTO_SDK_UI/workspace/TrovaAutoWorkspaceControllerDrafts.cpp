/*
 * Takes a scene draft through begin, update, checkpoint and commit or cancel, sending each step to
 * the host as a command and replacing mSceneDraftData with the record in its answer. Continuous
 * and fragment scenes share this path but have commands of their own for most steps, so the kind
 * is settled before a command is chosen. A successful update makes its own checkpoint, which is
 * how it enters the undo history. mSceneDraftBaseline keeps the record from the begin until the
 * draft ends. The discard methods are built on the internal cancel and add the checks on what may
 * be dropped.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneLibraryKeys.h"

// The scene drafts: the host's working copy of a scene that every change
// goes to. The workbench opens one for a new or the selected scene, sends
// changes and checkpoints, and ends it by a commit or a cancel; it keeps the
// host's record of the draft and changes nothing in it itself.

using namespace TrovaAutoSceneLibraryKeys;
namespace Command = TrovaAutoHostProtocol::Command;
namespace Payload = TrovaAutoHostProtocol::Payload;
namespace AnswerData = TrovaAutoHostProtocol::AnswerData;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;

using TrovaAutoProtocolKeys::key;

namespace {

const QString Warning = QStringLiteral("warning");
const QString Edit = QStringLiteral("edit");
// The host's refusal of a draft while a run goes; the workbench has said
// why already.
const QString RunRefusal = QStringLiteral("仿真运行或暂停期间不能开始场景编辑。");

} // namespace

// Returns true when editing is allowed and false when it is blocked, which the name doesn't
// suggest. The reason is written only in the blocked case, and the caller may pass null for it.
bool TrovaAutoWorkspaceController::sceneEditBlockReason(QString *reason) const
{
    QString text;
    // The first condition that holds gives the text. A selected scene is asked for only while no
    // draft is open, because an open draft is itself something to edit.
    if (mProjectState == QLatin1String("NoProject"))
        text = QStringLiteral("请先打开真实项目，再使用 TROVA DUDA 编辑入口。");
    else if (!sceneDraftActive() && (mSceneState == QLatin1String("NoScene") || mSelectedSceneId.isEmpty()))
        text = QStringLiteral("请先从左侧选择场景，再使用编辑入口。");
    else if (sceneEditLocked())
        text = QStringLiteral("仿真运行或停止处理中不能修改场景结构。");
    if (text.isEmpty())
        return true;
    if (reason)
        *reason = text;
    return false;
}

// With silent set the record changes without a signal, so whoever asks for that has to see to it
// that views are updated.
void TrovaAutoWorkspaceController::takeSceneDraft(const QVariantMap &record, bool silent)
{
    mSceneDraftData = record;
    if (!silent)
        emit sceneDraftChanged();
}

// For a draft just begun: its first record also becomes the baseline. Later records go through
// takeSceneDraft alone and leave the baseline as it is.
void TrovaAutoWorkspaceController::takeBegunSceneDraft(const QVariantMap &record)
{
    mSceneDraftBaseline = record;
    // The signal plan baseline is reset for fragment drafts only, and before the signal below, so
    // that listeners don't meet the baseline of an earlier draft.
    if (record.value(key(SceneDraft::DraftType)).toString() != QLatin1String(Continuous))
        resetSignalPlanBaseline();
    takeSceneDraft(record, false);
}

// Every check comes before the first host command, so a refusal leaves no draft behind. The draft
// is open once takeBegunSceneDraft has run, and from there the method returns true even if saving
// the scene list fails.
bool TrovaAutoWorkspaceController::beginNewScene(const QString &sceneName, const QString &folderKey)
{
    if (!mProjectOpenService || mProjectState == QLatin1String("NoProject") || sceneEditLocked()) {
        setUserMessage(QStringLiteral("当前不能新建场景。"), Warning);
        return false;
    }
    if (sceneDraftActive() || routeDrawingInProgress()) {
        setUserMessage(QStringLiteral("已有未完成草稿，请先提交或取消。"), Warning);
        return false;
    }
    // The name is trimmed before it is checked and sent: "  A " is compared and stored as "A", and
    // a name of blanks alone counts as empty.
    const QString name = sceneName.trimmed();
    if (name.isEmpty()) {
        setUserMessage(QStringLiteral("请输入场景名称。"), Warning);
        return false;
    }
    // Only scene rows in the current list count and the comparison is case-sensitive, so a folder
    // of the same name doesn't stand in the way.
    for (const TrovaAutoWorkspaceListItem &row : mSceneModel.items()) {
        if (row.nodeType == QLatin1String(SceneNodeType) && row.name == name) {
            setUserMessage(QStringLiteral("场景名称已存在，请换一个。"), Warning);
            return false;
        }
    }
    const qint64 folderId = idOfKey(folderKey, FolderPrefix);
    // An empty folder key is allowed and means that no folder was picked. A key that is given but
    // yields no id of at least 1 is an error, so the scene isn't quietly put somewhere else.
    if (!folderKey.isEmpty() && folderId < 1) {
        const QString message = QStringLiteral("目标场景文件夹标识无效，未建立草稿。");
        setUserMessage(message, QStringLiteral("error"));
        appendOperationLog(QStringLiteral("新建场景草稿"), Edit, QStringLiteral("失败"), message,
                           QStringLiteral("error"));
        return false;
    }

    // The kind of the new scene follows the type filter of the scene list; any filter other than
    // the continuous one gives a fragment scene.
    const bool continuous = mSceneTypeFilter == QLatin1String(Continuous);
    const QString title = continuous ? QStringLiteral("新建连续场景草稿") : QStringLiteral("新建片段式场景草稿");
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        key(continuous ? Command::ContinuousDraftBegin : Command::SceneDraftBegin),
        {{key(Payload::Name), name}, {key(Payload::FolderId), folderId}});
    if (!result.success) {
        setUserMessage(result.message, result.level);
        appendOperationLog(title, Edit, QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    takeBegunSceneDraft(result.data);

    // A continuous draft ends here: no scene list is saved, no scene is selected and no route is
    // started, and the user is told that it still has to be saved.
    if (continuous) {
        setRightTab(QStringLiteral("chain"));
        const QString message = QStringLiteral("连续场景草稿已新建，请保存场景以持久化。");
        setUserMessage(message, QStringLiteral("info"));
        appendOperationLog(title, Edit, QStringLiteral("完成"), message, QStringLiteral("info"));
        return true;
    }

    const qint64 sceneId = result.data.value(key(SceneDraft::SourceSceneId)).toLongLong();
    // The host's answer names a source scene for a fragment draft, and its id goes along so that
    // the still empty scene is kept in the saved list.
    const TrovaAutoWorkspaceCommandResult list = mProjectOpenService->runWorkspaceCommand(
        key(Command::FileSaveSceneList), {{key(Payload::EnsureEmptyFragmentSceneId), qlonglong(sceneId)}});
    // No return here, because the scene and its draft exist already. The user still gets the scene
    // selected and ready for work, along with the error.
    if (!list.success) {
        const QString message = QStringLiteral("空白场景已创建，但场景列表写入路网失败：%1").arg(list.message);
        setUserMessage(message, QStringLiteral("error"));
        appendOperationLog(QStringLiteral("新建片段式场景"), Edit, QStringLiteral("保存失败"), message,
                           QStringLiteral("error"));
    }
    selectScene(sceneKey(QString(), sceneId));
    setRightTab(QStringLiteral("participants"));
    setParticipantSubTab(QStringLiteral("ego"));
    requestEditCommand(key(Command::SignalOpenPlan), {{key(Payload::Silent), true}});
    // After a failed list save the success text is left out, since it would replace the error
    // message set above.
    if (list.success)
        setUserMessage(result.message, result.level);
    appendOperationLog(title, Edit, QStringLiteral("完成"), result.message, result.level);
    startRouteCreation(QStringLiteral("ego"), QStringLiteral("lane"), false);
    return true;
}

// Does nothing and returns true when a draft is open already, without checking that it belongs to
// the selected scene.
bool TrovaAutoWorkspaceController::beginEditSelectedScene()
{
    if (sceneDraftActive())
        return true;
    const bool continuous = mSelectedSceneId.startsWith(QLatin1String(ContinuousPrefix));
    QString reason;
    // A selection with neither a scene nor a continuous prefix can't be edited. In that case the
    // block check may have given no reason, so the message falls back to a general one.
    if (!sceneEditBlockReason(&reason) || !mProjectOpenService
        || (!continuous && !mSelectedSceneId.startsWith(QLatin1String(ScenePrefix)))) {
        setUserMessage(reason.isEmpty() ? QStringLiteral("请先选择真实场景。") : reason, Warning);
        return false;
    }
    const TrovaAutoWorkspaceCommandResult result =
        continuous ? mProjectOpenService->runWorkspaceCommand(key(Command::ContinuousDraftBegin),
                                                              {{key(Payload::SelectedSceneId), mSelectedSceneId}})
                   : mProjectOpenService->runWorkspaceCommand(key(Command::SceneDraftBegin),
                                                              {{key(Payload::SceneKey), mSelectedSceneId}});
    if (!result.success) {
        // The text is compared in full. Should the host word this refusal differently, the user
        // would merely see it in addition to the message already shown.
        if (result.message != RunRefusal)
            setUserMessage(result.message, result.level);
        return false;
    }
    takeBegunSceneDraft(result.data);
    if (!continuous)
        requestEditCommand(key(Command::SignalOpenPlan), {{key(Payload::Silent), true}});
    return true;
}

// Sends the changed fields to the host and takes the whole record it answers with, so nothing is
// merged here.
bool TrovaAutoWorkspaceController::updateSceneDraft(const QVariantMap &payload)
{
    // For a continuous scene the first change opens the draft by itself. A fragment scene must
    // have been opened before, and otherwise fails at the next check.
    if (!sceneDraftActive() && mSelectedSceneId.startsWith(QLatin1String(ContinuousPrefix))
        && !beginEditSelectedScene())
        return false;
    if (!sceneDraftActive() || !mProjectOpenService || sceneEditLocked()) {
        setUserMessage(QStringLiteral("当前没有可更新的场景草稿。"), Warning);
        return false;
    }
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        key(continuousDraftActive() ? Command::ContinuousDraftUpdate : Command::SceneDraftUpdate), payload);
    bool updated = result.success;
    if (updated) {
        takeSceneDraft(result.data, false);
        // The label names the undo step. Dispatch intervals decide first: a payload with them and
        // routing id 12 is a traffic flow change, id 12 alone a participant change, and a missing
        // or zero id a change of scene properties.
        const QString label =
            payload.contains(key(Payload::DispatchIntervals))
                ? QStringLiteral("交通流修改")
                : (payload.value(key(Payload::RoutingId)).toLongLong() >= 1 ? QStringLiteral("场景参与者修改")
                                                                            : QStringLiteral("场景属性修改"));
        // If the checkpoint fails the method returns false although the host has the change in its
        // draft; checkpointSceneDraft has then given the message.
        if (!checkpointSceneDraft(label, true))
            return false;
    }
    if (payload.contains(key(Payload::DispatchIntervals))) {
        const QString status = updated ? QStringLiteral("success") : QStringLiteral("failed");
        // Traffic flow changes are logged whether they succeed or fail, with the number of
        // intervals sent.
        TrovaAutoLogger::log(updated ? TrovaAutoLogLevel::Info : TrovaAutoLogLevel::Warning,
                             QStringLiteral("scene.traffic-flow"),
                             QStringLiteral("routingId=%1 intervals=%2 status=%3 message=%4")
                                 .arg(payload.value(key(Payload::RoutingId)).toLongLong())
                                 .arg(payload.value(key(Payload::DispatchIntervals)).toList().size())
                                 .arg(status, result.message));
        appendOperationLog(QStringLiteral("交通流草稿保存"), Edit,
                           updated ? QStringLiteral("完成") : QStringLiteral("失败"), result.message, result.level);
    }
    if (!updated)
        setUserMessage(result.message, result.level);
    return updated;
}

bool TrovaAutoWorkspaceController::checkpointSceneDraft(const QString &historyLabel, bool refreshSnapshot)
{
    // Without changes there is nothing to record; returning true lets callers ask for a checkpoint
    // freely and saves the history from empty steps.
    if (!sceneDraftDirty())
        return true;
    if (!mProjectOpenService) {
        setUserMessage(QStringLiteral("项目命令服务不可用，无法建立场景编辑历史。"), QStringLiteral("error"));
        return false;
    }
    const QString label = historyLabel.trimmed();
    QVariantMap payload{{key(Payload::HistoryLabel), label.isEmpty() ? QStringLiteral("场景内修改") : label}};
    // The key is sent only to put the refresh off; leaving it out keeps the host's usual
    // behaviour.
    if (!refreshSnapshot)
        payload.insert(key(Payload::DeferSnapshotRefresh), true);
    const bool continuous = continuousDraftActive();
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        key(continuous ? Command::ContinuousDraftCheckpoint : Command::SceneDraftCheckpoint), payload);
    if (!result.success) {
        const QString message =
            result.message.isEmpty() ? QStringLiteral("场景修改已执行，但历史检查点建立失败。") : result.message;
        const QString level = result.level.isEmpty() ? QStringLiteral("error") : result.level;
        setUserMessage(message, level);
        appendOperationLog(QStringLiteral("场景编辑历史"), Edit, QStringLiteral("失败"), message, level);
        return false;
    }
    // The record has to be taken before the source scene id is read below, since the answer may be
    // what brings that id.
    takeSceneDraft(result.data, false);
    applyHistoryFromCommandResult(result);
    const qint64 sceneId = draftSourceSceneId();
    // Once a continuous draft has a source scene, the selection must follow it. The key is
    // compared first, so that an unchanged scene isn't selected again at each checkpoint.
    if (continuous && sceneId > 0) {
        const QString draftKey = sceneKey(QLatin1String(Continuous), sceneId);
        if (draftKey != mSelectedSceneId)
            selectScene(draftKey);
    }
    return true;
}

// One read command serves both kinds of draft. If it fails, the record held here is kept and no
// message is given.
void TrovaAutoWorkspaceController::rereadSceneDraft()
{
    if (!sceneDraftActive() || !mProjectOpenService)
        return;
    const TrovaAutoWorkspaceCommandResult result =
        mProjectOpenService->runWorkspaceCommand(key(Command::SceneDraftRead), {});
    if (result.success)
        takeSceneDraft(result.data, false);
}

bool TrovaAutoWorkspaceController::commitSceneDraft()
{
    return commitSceneDraftInternal(false);
}

// Silent holds back only the draft signal; failures are still shown and logged.
bool TrovaAutoWorkspaceController::commitSceneDraftInternal(bool silent)
{
    if (!sceneDraftActive() || !mProjectOpenService || sceneEditLocked()) {
        setUserMessage(QStringLiteral("当前没有可提交的场景草稿。"), Warning);
        return false;
    }
    // The kind is read while the draft is still recorded, because it is needed again for the scene
    // key after the record has been emptied.
    const bool continuous = continuousDraftActive();
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        key(continuous ? Command::ContinuousDraftCommit : Command::SceneDraftCommit), {});
    if (!result.success) {
        setUserMessage(result.message, result.level);
        appendOperationLog(continuous ? QStringLiteral("提交连续场景") : QStringLiteral("提交片段式场景"), Edit,
                           QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    const qint64 sceneId = result.data.value(key(AnswerData::SceneId)).toLongLong();
    // Baseline and record are dropped only after the host has agreed, and before the selection is
    // touched, so that selecting the scene finds no open draft in the record.
    mSceneDraftBaseline.clear();
    takeSceneDraft(QVariantMap(), silent);
    applyHistoryFromCommandResult(result);
    // A scene selected already only has its editor data read again; another one is selected afresh
    // after clearing the old selection. Without a valid id the selection stays as it is.
    if (sceneId > 0) {
        const QString committedKey = sceneKey(continuous ? QLatin1String(Continuous) : QString(), sceneId);
        if (committedKey == mSelectedSceneId) {
            refreshEditorData();
        } else {
            clearSceneSelection();
            selectScene(committedKey);
        }
    }
    return true;
}

bool TrovaAutoWorkspaceController::cancelSceneDraft()
{
    const bool cancelled = cancelSceneDraftInternal(false);
    // The canvas tools are stopped only if the draft is gone. After a refused cancel the user goes
    // on drawing in it.
    if (cancelled)
        endCanvasToolSession();
    return cancelled;
}

// Leaves the canvas tools alone, so that callers can decide whether a running tool outlives the
// draft.
bool TrovaAutoWorkspaceController::cancelSceneDraftInternal(bool silent)
{
    if (!sceneDraftActive() || !mProjectOpenService)
        return false;
    // Kind, source scene and name are copied out first, since the steps after the cancel need them
    // when the record is already empty.
    const bool continuous = continuousDraftActive();
    const qint64 sourceSceneId = draftSourceSceneId();
    const QString name = mSceneDraftData.value(key(SceneDraft::Name)).toString().trimmed();
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        key(continuous ? Command::ContinuousDraftCancel : Command::SceneDraftCancel), {});
    if (!result.success) {
        // A refused cancel may come with a record of the draft as it now stands. It is taken so
        // that the workbench doesn't work on with an older one.
        if (!result.data.isEmpty())
            takeSceneDraft(result.data, false);
        setUserMessage(result.message, result.level);
        appendOperationLog(continuous ? QStringLiteral("取消连续场景草稿") : QStringLiteral("取消片段式场景草稿"), Edit,
                           QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    mSceneDraftBaseline.clear();
    if (!continuous)
        resetSignalPlanBaseline();
    takeSceneDraft(QVariantMap(), silent);
    // The signal plan is opened again because the one in view belonged to the cancelled draft.
    if (!continuous)
        requestEditCommand(key(Command::SignalOpenPlan), {{key(Payload::Silent), true}});
    // A draft without a source scene was a new one, so its row has to disappear from the library
    // tree. For an existing scene the tree stays as it is.
    if (sourceSceneId < 1) {
        rebuildSceneLibraryTree(false);
        qInfo("TROVA DUDA new scene draft removed from scene list: %s continuous=%s", qUtf8Printable(name),
              continuous ? "true" : "false");
    }
    if (mCanvasController)
        mCanvasController->selectRouteForDisplay(0);
    return true;
}

void TrovaAutoWorkspaceController::endCanvasToolSession()
{
    if (!mCanvasController)
        return;
    if (mCanvasController->routeCreationActive())
        mCanvasController->cancelRouteCreation();
    mCanvasController->setSignalLampBindingModeActive(false);
}

// Opens a draft when a canvas tool is running without one. With no tool running, or with a draft
// open already, it returns true at once; without a canvas it returns false.
bool TrovaAutoWorkspaceController::ensureCanvasToolEditSession()
{
    if (!mCanvasController)
        return false;
    if ((mCanvasController->routeCreationActive() || mCanvasController->signalLampBindingModeActive())
        && !sceneDraftActive())
        return beginEditSelectedScene();
    return true;
}

// Only a draft of an existing scene without changes goes without asking.
bool TrovaAutoWorkspaceController::discardCleanSceneDraft(const QString &action, bool keepCanvasToolSession,
                                                          bool silent)
{
    const QString scope = QStringLiteral("scene");
    // Source scene 0 means a scene that exists only as this draft, so it counts as unsaved work
    // even with no change. A route half drawn counts as well, though the draft may not be dirty
    // yet.
    const bool clean = draftSourceSceneId() > 0 && !sceneDraftDirty()
                       && !routeDrawingInProgress();
    if (!clean) {
        reportUnsavedGate(scope, action, QStringLiteral("draft-blocked"));
        setUserMessage(QStringLiteral("当前有未提交的场景草稿，请先提交或取消。"), Warning);
        return false;
    }
    reportUnsavedGate(scope, action, QStringLiteral("clean-draft-auto-discard-request"));
    qInfo("TROVA DUDA clean scene draft auto discard: %s action=%s", qUtf8Printable(mSelectedSceneId),
          qUtf8Printable(action));
    if (!cancelSceneDraftInternal(silent)) {
        reportUnsavedGate(scope, action, QStringLiteral("clean-draft-auto-discard-failed"));
        return false;
    }
    // Saving the run configuration asks to keep the session, so a tool the user has chosen stays
    // active across the save.
    if (!keepCanvasToolSession)
        endCanvasToolSession();
    reportUnsavedGate(scope, action, QStringLiteral("clean-draft-auto-discard-succeeded"));
    return true;
}

// Works in two stages: first the open draft is cancelled, then the host is asked to drop the
// changes of the scene that are still unsaved. A failed cancel stops it before the second.
bool TrovaAutoWorkspaceController::discardCurrentSceneChanges()
{
    if (sceneEditLocked()) {
        setUserMessage(QStringLiteral("仿真未停止，不能放弃未保存场景。"), Warning);
        return false;
    }
    if (sceneDraftActive() && !cancelSceneDraftInternal(false))
        return false;
    if (mCanvasController && mCanvasController->routeCreationActive())
        mCanvasController->discardRouteDraftPoints();
    // Checked only after the draft and the drawn points are gone, so that what still counts as
    // dirty is what the host has to discard. If nothing is left, that is a success.
    if (!selectedSceneDirty()) {
        setUserMessage(QStringLiteral("当前没有需要放弃的场景修改。"), QStringLiteral("info"));
        return true;
    }
    if (!mProjectOpenService) {
        setUserMessage(QStringLiteral("当前项目服务不可用，不能放弃未保存场景。"), Warning);
        return false;
    }
    const TrovaAutoWorkspaceCommandResult result =
        mProjectOpenService->runWorkspaceCommand(key(Command::HistoryDiscardUnsaved), {});
    // Starts as true so that a failed command shows the host's own message; the text about the
    // configuration is for a failed write only.
    bool configurationWritten = true;
    if (result.success) {
        takeAnsweredHistory(result);
        // Dropping the changes can also take the evaluation weights back, and these must reach the
        // configuration file too. If that write fails the method returns false, although the scene
        // changes have been discarded.
        configurationWritten = readEvaluationWeightsEntry(result.data.value(key(AnswerData::UiConfigStates)).toList());
    }
    const bool done = result.success && configurationWritten;
    const QString message =
        configurationWritten ? result.message : QStringLiteral("已取消保存场景，但关联的软件配置写入失败。");
    const QString level = done ? QStringLiteral("info") : QStringLiteral("error");
    setUserMessage(message, level);
    appendOperationLog(QStringLiteral("不保存场景"), Edit, done ? QStringLiteral("完成") : QStringLiteral("失败"),
                       message, level);
    return done;
}
