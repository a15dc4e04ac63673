/*
 * Takes the edited scene from its draft to the project file, and the edited basic properties to
 * the host. A scene save passes a row of guards, then drops or commits the draft, then requests
 * the file command, and last tries to open the scene for editing again. The draft has to be
 * settled before the file command, or the file would be written without it. Refusals of a scene
 * save leave through one method that reports them and answers false. Saving the basic properties
 * runs a host command and takes its answer into the editor data, the scene name, the list rows and
 * the history.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneLibraryKeys.h"

// Saving the scene: its draft committed into the project (or dropped when
// it holds no change) and the project written to its file, after which a
// fragment scene is open for editing again; and the scene's basic
// properties.

using namespace TrovaAutoSceneLibraryKeys;
namespace Command = TrovaAutoHostProtocol::Command;
namespace Payload = TrovaAutoHostProtocol::Payload;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;
namespace EditorData = TrovaAutoHostProtocol::EditorData;

using TrovaAutoProtocolKeys::key;

namespace {

const QString Warning = QStringLiteral("warning");
const QString Error = QStringLiteral("error");

// Returns a copy, so a text taken from mLastUserMessage stays as it was while failSceneSave sets
// the next message.
QString textOr(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

void TrovaAutoWorkspaceController::logSceneSave(const QString &phase, const QString &detail) const
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, QStringLiteral("scene.save"),
                         QStringLiteral("phase=%1 detail=%2").arg(phase, detail));
}

// The false it returns lets a guard report and leave in one return statement. The phase is a fixed
// word for the logs; the user sees only the message.
bool TrovaAutoWorkspaceController::failSceneSave(const QString &phase, const QString &message, const QString &level)
{
    setUserMessage(message, level);
    appendOperationLog(QStringLiteral("场景保存"), QStringLiteral("file"), QStringLiteral("失败"), message, level);
    logSceneSave(phase, message);
    // The texts go in as arguments and not as the format, so a percent sign in a message is
    // printed as it is.
    qWarning("TROVA DUDA scene save failed: %s %s", qUtf8Printable(phase), qUtf8Printable(message));
    return false;
}

bool TrovaAutoWorkspaceController::saveCurrentScene()
{
    qInfo("TROVA DUDA scene save requested: draftActive=%s selectedSceneId=%s", sceneDraftActive() ? "true" : "false",
          qUtf8Printable(mSelectedSceneId));
    logSceneSave(QStringLiteral("request"),
                 QStringLiteral("draftActive=%1 draftDirty=%2 selectedSceneId=%3")
                     .arg(TrovaAutoLogFlag::digit(sceneDraftActive()), TrovaAutoLogFlag::digit(sceneDraftDirty()), mSelectedSceneId));
    // The guards run before anything is changed, so a refusal up to the edit lock leaves draft and
    // project as they were. Their order decides which message the user gets when several apply.
    if (routeDrawingInProgress())
        return failSceneSave(QStringLiteral("route-draft-active"), routeDrawingBlockedText(QStringLiteral("保存场景")),
                             Warning);
    if (mProjectState == QLatin1String("NoProject"))
        return failSceneSave(QStringLiteral("project-unavailable"), QStringLiteral("请先打开真实项目，再保存场景。"),
                             Warning);
    if (!mProjectOpenService)
        return failSceneSave(QStringLiteral("project-unavailable"),
                             QStringLiteral("项目命令服务不可用，无法保存场景。"), Error);
    if (mFileCommandBusy)
        return failSceneSave(QStringLiteral("file-command-busy"),
                             QStringLiteral("文件命令处理中，请等待当前打开或保存完成后再保存场景。"), Warning);
    // One of the two is enough: an active draft can be saved while no scene is selected.
    if (!sceneDraftActive() && mSelectedSceneId.isEmpty())
        return failSceneSave(QStringLiteral("scene-unavailable"),
                             QStringLiteral("请先选择或新建一个真实场景，再保存场景。"), Warning);
    if (sceneEditLocked())
        return failSceneSave(QStringLiteral("scene-edit-locked"),
                             QStringLiteral("仿真运行或停止处理中不能保存场景，请先结束当前仿真。"), Warning);

    // changed means the draft was dropped or committed and listeners must hear of it; committed
    // means scene content went into the project, which alters the wording of a later failure.
    bool changed = false;
    bool committed = false;
    // Only a clean draft of an existing scene is dropped. With source id 7 and no change it is
    // discarded here and the commit below is skipped; with source id 0 it is committed even when
    // it is clean.
    if (sceneDraftActive() && draftSourceSceneId() >= 1
        && !sceneDraftDirty()) {
        if (!discardCleanSceneDraft(QStringLiteral("save-current-scene"), true, true))
            return failSceneSave(QStringLiteral("clean-draft-cancel-failed"),
                                 textOr(mLastUserMessage, QStringLiteral("已有场景的空草稿取消失败，未执行保存。")),
                                 textOr(mLastUserMessageLevel, Warning));
        logSceneSave(QStringLiteral("clean-draft-canceled"), QStringLiteral("已有场景空草稿已取消，跳过场景提交。"));
        changed = true;
    }
    // Asked again because the block above may just have ended the draft.
    if (sceneDraftActive()) {
        if (!commitSceneDraftInternal(true))
            return failSceneSave(QStringLiteral("commit-failed"),
                                 textOr(mLastUserMessage, QStringLiteral("场景草稿提交失败，当前编辑内容已保留。")),
                                 textOr(mLastUserMessageLevel, Error));
        changed = true;
        committed = true;
    }

    if (!requestFileCommand(QStringLiteral("saveSceneNet"))) {
        // The draft was dropped or committed before the file command failed, so listeners are told
        // even though the save as a whole fails.
        if (changed)
            emit sceneDraftChanged();
        const QString message = textOr(mLastUserMessage, QStringLiteral("项目文件保存失败，未收到具体错误信息。"));
        // One pass: a "%" in the file command's message is never filled in.
        const QString detail = committed ? QStringLiteral("场景内容已提交到当前项目，但项目文件写入失败：") + message
                                               + QStringLiteral(" 请处理后再次保存。")
                                         : message;
        return failSceneSave(QStringLiteral("file-save-failed"), detail, textOr(mLastUserMessageLevel, Error));
    }

    bool reopened = false;
    // Read after the commit, so the selection and draft state tested here are those the commit
    // left behind. Other kinds of scene stay without a draft.
    if (mSelectedSceneId.startsWith(QLatin1String(ScenePrefix)) && !sceneDraftActive()) {
        // Failing to reopen does not fail the save: the file is written by now, so it costs only a
        // warning row in the operation log.
        reopened = beginEditSelectedScene();
        if (reopened)
            logSceneSave(QStringLiteral("save-edit-session-restored"),
                         QStringLiteral("已恢复当前片段场景的干净编辑草稿。"));
        else
            appendOperationLog(QStringLiteral("场景编辑恢复"), QStringLiteral("edit"), QStringLiteral("未完成"),
                               QStringLiteral("场景已保存，但未能恢复编辑草稿。"), Warning);
    }
    // Sent from here only when no draft was reopened.
    if (changed && !reopened)
        emit sceneDraftChanged();
    logSceneSave(QStringLiteral("completed"), committed ? QStringLiteral("场景草稿已提交并写入项目数据库。")
                                                        : QStringLiteral("当前场景和项目修改已写入项目数据库。"));
    appendOperationLog(QStringLiteral("保存场景"), QStringLiteral("file"), QStringLiteral("完成"),
                       textOr(mCurrentSceneName, QStringLiteral("当前场景")), QStringLiteral("info"));
    // Set after the attempt to reopen, so the last message of a successful save is this one.
    setUserMessage(QStringLiteral("场景保存成功"), QStringLiteral("info"));
    return true;
}

bool TrovaAutoWorkspaceController::saveBasicProperties(const QVariantMap &payload)
{
    QString reason;
    // A false answer means that editing is blocked, and reason then holds the text for the user.
    if (!sceneEditBlockReason(&reason)) {
        setUserMessage(reason, Warning);
        return false;
    }
    if (routeDrawingInProgress()) {
        setUserMessage(routeDrawingBlockedText(QStringLiteral("保存基本属性")), Warning);
        return false;
    }
    if (!mProjectOpenService) {
        setUserMessage(QStringLiteral("项目命令服务不可用，无法保存基本属性。"), Error);
        return false;
    }
    // For a continuous scene only the name is taken from the payload; its other entries are not
    // sent.
    if (mSelectedSceneId.startsWith(QLatin1String(ContinuousPrefix)))
        return renameScene(mSelectedSceneId, payload.value(key(Payload::SceneName)).toString());

    // Works on a copy, and insert replaces an existing entry, so the selected scene wins over any
    // scene id the caller put into the payload.
    QVariantMap sent = payload;
    sent.insert(key(Payload::SceneId), mSelectedSceneId);
    sent.insert(key(Payload::CurrentSceneName), mCurrentSceneName);
    const TrovaAutoWorkspaceCommandResult result =
        mProjectOpenService->runWorkspaceCommand(key(Command::EditorSaveBasic), sent);
    const QString title = QStringLiteral("基本属性保存");
    if (!result.success) {
        setUserMessage(result.message, result.level);
        appendOperationLog(title, QStringLiteral("edit"), QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    // Compared first, so that an answer with the same data does not make the panels reload.
    if (result.data != mEditorData) {
        mEditorData = result.data;
        emit editorDataChanged();
    }
    const QString newName = result.data.value(key(Payload::SceneName)).toString();
    // The host has the last word on the name: it is taken over only when the answer marks it
    // writable, gives one, and it differs from the current name.
    if (result.data.value(key(EditorData::SceneNameWritable)).toBool() && !newName.isEmpty()
        && newName != mCurrentSceneName) {
        mCurrentSceneName = newName;
        // The rows are changed by reference before the tree is rebuilt, so the library shows the
        // new name.
        for (TrovaAutoWorkspaceListItem &row : mSceneRows) {
            if (row.id == mSelectedSceneId)
                row.name = newName;
        }
        rebuildSceneLibraryTree(false);
        emit currentSceneNameChanged();
        emit selectedSceneChanged();
    }
    applyHistoryFromCommandResult(result);
    setUserMessage(result.message, result.level);
    appendOperationLog(title, QStringLiteral("edit"), QStringLiteral("完成"), result.message, result.level);
    return true;
}
