/*
 * Runs the life of the one open scene draft: begin, update, checkpoint, commit or cancel. Each
 * step asks the host, and on success the returned record replaces the draft in the shared context,
 * which the other methods then read. A successful update is followed by a checkpoint, which makes
 * it a step in the history. Signals tell listeners when a draft begins, ends or pauses around a
 * host step. Routes hidden on the canvas for a draft are remembered here and shown again when it
 * ends.
 */
#include "TrovaAutoSceneDrafts.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoDraftRecord.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

using namespace TrovaAutoSceneLibraryKeys;
namespace Calls = TrovaAutoDraftHostCalls;

using namespace TrovaAutoMessageWords;

namespace {

// The host's refusal of a draft while a run goes; the workbench has said
// why already.
const QString RunRefusal = QStringLiteral("仿真运行或暂停期间不能开始场景编辑。");

} // namespace

TrovaAutoSceneDrafts::TrovaAutoSceneDrafts(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                           TrovaAutoSceneHistory &history)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
{
}

bool TrovaAutoSceneDrafts::selectedSceneDirty() const
{
    return mHistory.sceneDirty(mContext.selectedSceneId());
}

// With a draft open, one without a source scene is new even if nothing was edited. A newly created
// draft that has a source scene and no pending changes counts as saved although the history holds
// its scene as dirty; for a draft of an older scene, that same history state gives SceneDirty.
// Without a draft the history alone decides.
TrovaAutoStateWords::SceneSave TrovaAutoSceneDrafts::sceneSaveState() const
{
    using SceneSave = TrovaAutoStateWords::SceneSave;
    if (mContext.sceneDraftActive()) {
        if (mContext.draftSourceSceneId() <= 0)
            return SceneSave::SceneNew;
        const bool cleanNew = TrovaAutoDraftRecord(mContext.sceneDraft()).newlyCreated() && !mContext.sceneDraftDirty();
        return mContext.sceneDraftDirty() || (!cleanNew && selectedSceneDirty()) ? SceneSave::SceneDirty
                                                                                 : SceneSave::SceneSaved;
    }
    if (mContext.selectedSceneId().isEmpty())
        return SceneSave::NoScene;
    return selectedSceneDirty() ? SceneSave::SceneDirty : SceneSave::SceneSaved;
}

bool TrovaAutoSceneDrafts::sceneWorkUnsaved() const
{
    using SceneSave = TrovaAutoStateWords::SceneSave;
    const SceneSave saveState = sceneSaveState();
    // A route still being drawn is in neither the draft nor the history, so it is asked for
    // separately.
    return saveState == SceneSave::SceneNew || saveState == SceneSave::SceneDirty || mContext.routeDrawingInProgress();
}

// Returns true when editing may start. Otherwise the first matching obstacle gives the text: no
// project, then no scene, then a running simulation. The reason may be null, and it is left
// untouched when editing is allowed.
bool TrovaAutoSceneDrafts::sceneEditBlockReason(QString *reason) const
{
    QString text;
    if (!mContext.projectOpen())
        text = QStringLiteral("请先打开真实项目，再使用 TROVA DUDA 编辑入口。");
    else if (!mContext.sceneDraftActive()
             && (mContext.selectedScene().state == TrovaAutoStateWords::Scene::NoScene
                 || mContext.selectedSceneId().isEmpty()))
        text = QStringLiteral("请先从左侧选择场景，再使用编辑入口。");
    else if (mContext.sceneEditLocked())
        text = QStringLiteral("仿真运行或停止处理中不能修改场景结构。");
    if (text.isEmpty())
        return true;
    if (reason)
        *reason = text;
    return false;
}

void TrovaAutoSceneDrafts::reportUnsavedGate(const QString &scope, const QString &action, const QString &decision)
{
    // Only this decision speaks to the user; the others are written to the log alone.
    if (decision == QLatin1String("blocked-toast"))
        mMessages.setUserMessage(QStringLiteral("当前场景未保存，请先保存或取消保存场景。"), Warning);
    const TrovaAutoCanvasController *canvas = mContext.canvas();
    // One pass fills the nine placeholders; the project state follows.
    const QString line =
        QStringLiteral("scope=%1 action=%2 decision=%3 scene=%4 sceneState=%5 draftActive=%6 "
                       "draftDirty=%7 historyDirty=%8 routePoints=%9")
            .arg(scope, action, decision, mContext.selectedSceneId(), TrovaAutoStateWords::word(sceneSaveState()),
                 TrovaAutoLogFlag::digit(mContext.sceneDraftActive()),
                 TrovaAutoLogFlag::digit(mContext.sceneDraftDirty()), TrovaAutoLogFlag::digit(selectedSceneDirty()),
                 QString::number(canvas ? canvas->routeDraftPointCount() : 0))
        + QStringLiteral(" projectState=") + TrovaAutoStateWords::word(mContext.projectState());
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("scene.unsaved-gate"), line);
}

// The one place here that writes the draft into the context. An empty record stands for no draft,
// as commit and cancel use it.
void TrovaAutoSceneDrafts::takeSceneDraft(const QVariantMap &record, bool silent)
{
    mContext.setSceneDraft(record, silent);
}

void TrovaAutoSceneDrafts::takeBegunSceneDraft(const QVariantMap &record)
{
    // Emitted before the context takes the record, so a directly connected slot still finds the
    // context as it was.
    emit draftBegun(record);
    takeSceneDraft(record, false);
}

void TrovaAutoSceneDrafts::renameOpenDraft(const QString &name)
{
    takeSceneDraft(TrovaAutoDraftRecord(mContext.sceneDraft()).withName(name), false);
}

// Changes only the local record; the host is not asked.
void TrovaAutoSceneDrafts::markOpenDraftDirty(bool dirty)
{
    takeSceneDraft(TrovaAutoDraftRecord(mContext.sceneDraft()).withDirty(dirty), true);
}

// Needs an available service. A failure is not reported here: the caller gets the whole answer and
// has to show it.
TrovaAutoDraftAnswer TrovaAutoSceneDrafts::beginNewDraft(bool continuous, const QString &name, qint64 folderId)
{
    const TrovaAutoDraftAnswer begun = Calls::beginNew(*mContext.service(), continuous, name, folderId);
    if (begun.answer.success)
        takeBegunSceneDraft(begun.record);
    return begun;
}

// Closes the draft so that the host can take a step, leaving the canvas tools alone. On true the
// caller runs its step and then calls reopenAfterHostStep, which sends the matching draftResumed.
// On false that signal has already been sent and the step must not follow.
bool TrovaAutoSceneDrafts::closeForHostStep()
{
    emit draftSuspended();
    if (cancelSceneDraftInternal(false))
        return true;
    emit draftResumed(false);
    return false;
}

void TrovaAutoSceneDrafts::reopenAfterHostStep()
{
    // The signal tells whether a draft is open again. Without a selected scene no begin is tried,
    // which avoids a needless message.
    emit draftResumed(!mContext.selectedSceneId().isEmpty() && beginEditSelectedScene());
}

// An open draft counts only when it is the selected scene's: edits meant for
// the selected scene never go into another scene's draft.
bool TrovaAutoSceneDrafts::beginEditSelectedScene()
{
    const QString selected = mContext.selectedSceneId();
    if (mContext.sceneDraftActive()) {
        if (mContext.draftSceneKey() == selected)
            return true;
        mMessages.setUserMessage(QStringLiteral("当前有未提交的场景草稿，请先提交或取消。"), Warning);
        return false;
    }
    const bool continuous = selected.startsWith(QLatin1String(ContinuousPrefix));
    QString reason;
    if (!sceneEditBlockReason(&reason) || !mContext.service()
        || (!continuous && !selected.startsWith(QLatin1String(ScenePrefix)))) {
        // The reason is empty when editing is allowed but the service is absent or the selection
        // has neither known prefix; the general text covers these cases.
        mMessages.setUserMessage(reason.isEmpty() ? QStringLiteral("请先选择真实场景。") : reason, Warning);
        return false;
    }
    const TrovaAutoDraftAnswer begun = Calls::beginStored(*mContext.service(), continuous, selected);
    if (!begun.answer.success) {
        // The texts are compared word for word, so this constant has to change together with the
        // host's message, or the user is told twice.
        if (begun.answer.message != RunRefusal)
            mMessages.setUserMessage(begun.answer.message, begun.answer.level);
        return false;
    }
    takeBegunSceneDraft(begun.record);
    if (!continuous)
        emit signalPlanWanted();
    return true;
}

// A selected continuous scene gets its draft opened by its first edit; for other scenes the draft
// must be open already. On success the new record is taken before the checkpoint, because the
// checkpoint looks at the draft's dirty state.
bool TrovaAutoSceneDrafts::updateSceneDraft(const QVariantMap &payload)
{
    if (!mContext.sceneDraftActive() && mContext.selectedSceneId().startsWith(QLatin1String(ContinuousPrefix))
        && !beginEditSelectedScene())
        return false;
    if (!mContext.sceneDraftActive() || !mContext.service() || mContext.sceneEditLocked()) {
        mMessages.setUserMessage(QStringLiteral("当前没有可更新的场景草稿。"), Warning);
        return false;
    }
    const TrovaAutoDraftAnswer updated = Calls::update(*mContext.service(), mContext.continuousDraftActive(), payload);
    const TrovaAutoHostAnswer &result = updated.answer;
    const TrovaAutoDraftChange change = Calls::changeOf(payload);
    if (result.success) {
        takeSceneDraft(updated.record, false);
        const QString label = change == TrovaAutoDraftChange::TrafficFlow   ? QStringLiteral("交通流修改")
                              : change == TrovaAutoDraftChange::Participant ? QStringLiteral("场景参与者修改")
                                                                            : QStringLiteral("场景属性修改");
        // The checkpoint has reported its own failure. The draft keeps the change then, although
        // the caller gets false.
        if (!checkpointSceneDraft(label, true))
            return false;
    }
    // Traffic flow changes are logged whether the host accepted or refused them; the other kinds
    // leave no entry here.
    if (change == TrovaAutoDraftChange::TrafficFlow) {
        const QString status = result.success ? QStringLiteral("success") : QStringLiteral("failed");
        TrovaAutoLogger::log(result.success ? TrovaAutoLogLevel::Info : TrovaAutoLogLevel::Warning,
                             QStringLiteral("scene.traffic-flow"),
                             QStringLiteral("routingId=%1 intervals=%2 status=%3 message=%4")
                                 .arg(Calls::routingIdOf(payload))
                                 .arg(Calls::dispatchIntervalCountOf(payload))
                                 .arg(status, result.message));
        mMessages.appendOperationLog(QStringLiteral("交通流草稿保存"), Edit,
                                     result.success ? QStringLiteral("完成") : QStringLiteral("失败"), result.message,
                                     result.level);
    }
    if (!result.success)
        mMessages.setUserMessage(result.message, result.level);
    return result.success;
}

// Makes a history step of the draft's pending changes. A clean draft returns true without a host
// call, so callers may ask at any time without adding empty steps.
bool TrovaAutoSceneDrafts::checkpointSceneDraft(const QString &historyLabel, bool refreshSnapshot)
{
    if (!mContext.sceneDraftDirty())
        return true;
    if (!mContext.service()) {
        mMessages.setUserMessage(QStringLiteral("项目命令服务不可用，无法建立场景编辑历史。"), QStringLiteral("error"));
        return false;
    }
    // A label of spaces only counts as none and gets the general one.
    const QString label = historyLabel.trimmed();
    const bool continuous = mContext.continuousDraftActive();
    const TrovaAutoDraftAnswer checkpoint = Calls::checkpoint(
        *mContext.service(), continuous, label.isEmpty() ? QStringLiteral("场景内修改") : label, refreshSnapshot);
    const TrovaAutoHostAnswer &result = checkpoint.answer;
    if (!result.success) {
        // The host may refuse without text or level; the user and the operation log still need
        // both.
        const QString message =
            result.message.isEmpty() ? QStringLiteral("场景修改已执行，但历史检查点建立失败。") : result.message;
        const QString level = result.level.isEmpty() ? QStringLiteral("error") : result.level;
        mMessages.setUserMessage(message, level);
        mMessages.appendOperationLog(QStringLiteral("场景编辑历史"), Edit, QStringLiteral("失败"), message, level);
        return false;
    }
    takeSceneDraft(checkpoint.record, false);
    mHistory.takeFromAnswer(result);
    // Read after the new record is taken, so that an id first given by this checkpoint is seen and
    // listeners learn the scene's key.
    const qint64 sceneId = mContext.draftSourceSceneId();
    if (continuous && sceneId > 0)
        emit draftSceneIdentified(sceneKey(QLatin1String(Continuous), sceneId));
    return true;
}

// A failed read is passed over in silence and the present record stays.
void TrovaAutoSceneDrafts::rereadSceneDraft()
{
    if (!mContext.sceneDraftActive() || !mContext.service())
        return;
    const TrovaAutoDraftAnswer reread = Calls::read(*mContext.service());
    if (reread.answer.success)
        takeSceneDraft(reread.record, false);
}

bool TrovaAutoSceneDrafts::commitSceneDraftInternal(bool silent)
{
    if (!mContext.sceneDraftActive() || !mContext.service() || mContext.sceneEditLocked()) {
        mMessages.setUserMessage(QStringLiteral("当前没有可提交的场景草稿。"), Warning);
        return false;
    }
    // Read before the draft is cleared, since the failure text and the scene key below still
    // depend on its kind.
    const bool continuous = mContext.continuousDraftActive();
    const TrovaAutoDraftAnswer committed = Calls::commit(*mContext.service(), continuous);
    const TrovaAutoHostAnswer &result = committed.answer;
    if (!result.success) {
        mMessages.setUserMessage(result.message, result.level);
        mMessages.appendOperationLog(continuous ? QStringLiteral("提交连续场景") : QStringLiteral("提交片段式场景"),
                                     Edit, QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    takeSceneDraft(QVariantMap(), silent);
    mHistory.takeFromAnswer(result);
    showDraftHiddenRoutes();
    // Sent last, when the draft is closed, the history is taken over and the routes are visible
    // again. The key is empty if the host named no scene.
    emit draftCommitted(committed.sceneId > 0
                            ? sceneKey(continuous ? QLatin1String(Continuous) : QString(), committed.sceneId)
                            : QString());
    return true;
}

// The user's cancel also ends the canvas tools; cancelSceneDraftInternal leaves them running for
// callers that go on working.
bool TrovaAutoSceneDrafts::cancelSceneDraft()
{
    const bool cancelled = cancelSceneDraftInternal(false);
    if (cancelled)
        endCanvasToolSession();
    return cancelled;
}

bool TrovaAutoSceneDrafts::cancelSceneDraftInternal(bool silent)
{
    if (!mContext.sceneDraftActive() || !mContext.service())
        return false;
    // Kind, source and name are copied now because they are needed after the draft has been
    // cleared.
    const bool continuous = mContext.continuousDraftActive();
    const qint64 sourceSceneId = mContext.draftSourceSceneId();
    const QString name = TrovaAutoDraftRecord(mContext.sceneDraft()).name().trimmed();
    const TrovaAutoDraftAnswer cancelled = Calls::cancel(*mContext.service(), continuous);
    const TrovaAutoHostAnswer &result = cancelled.answer;
    if (!result.success) {
        // A refusal may still carry the draft's record; taking it keeps the context in step with
        // the host.
        if (!cancelled.record.isEmpty())
            takeSceneDraft(cancelled.record, false);
        mMessages.setUserMessage(result.message, result.level);
        mMessages.appendOperationLog(continuous ? QStringLiteral("取消连续场景草稿")
                                                : QStringLiteral("取消片段式场景草稿"),
                                     Edit, QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    takeSceneDraft(QVariantMap(), silent);
    // The signal plans' reference is reset before they are read again.
    emit draftCancelled(continuous, sourceSceneId < 1);
    if (!continuous)
        emit signalPlanWanted();
    // An id below 1 means the draft had no stored scene behind it.
    if (sourceSceneId < 1)
        qInfo("TROVA DUDA new scene draft removed from scene list: %s continuous=%s", qUtf8Printable(name),
              continuous ? "true" : "false");
    showDraftHiddenRoutes();
    if (TrovaAutoCanvasController *canvas = mContext.canvas())
        canvas->selectRouteForDisplay(0);
    return true;
}

// Remembers only routes that were visible, so a route hidden before the draft stays hidden after
// it. If 7 is hidden already and 8 is not, only 8 is shown again at the end. The test has to come
// before the hiding, or no route would ever be remembered.
void TrovaAutoSceneDrafts::hideRouteForDraft(qint64 routingId)
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas)
        return;
    if (routingId >= 1 && !canvas->hiddenRouteIds().contains(QVariant(qlonglong(routingId))))
        mDraftHiddenRouteIds.insert(routingId);
    canvas->setRouteDisplayVisible(routingId, false);
}

void TrovaAutoSceneDrafts::showDraftHiddenRoutes()
{
    if (TrovaAutoCanvasController *canvas = mContext.canvas()) {
        for (const qint64 routingId : qAsConst(mDraftHiddenRouteIds))
            canvas->setRouteDisplayVisible(routingId, true);
    }
    // Cleared even without a canvas, so that the ids do not carry over into the next draft.
    mDraftHiddenRouteIds.clear();
}

void TrovaAutoSceneDrafts::endCanvasToolSession()
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas)
        return;
    if (canvas->routeCreationActive())
        canvas->cancelRouteCreation();
    canvas->setSignalLampBindingModeActive(false);
}

// Opens a draft only when a route or lamp tool is active and none is open. With no tool active
// there is nothing to do and the answer is true; without a canvas it is false.
bool TrovaAutoSceneDrafts::ensureCanvasToolEditSession()
{
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (!canvas)
        return false;
    if ((canvas->routeCreationActive() || canvas->signalLampBindingModeActive()) && !mContext.sceneDraftActive())
        return beginEditSelectedScene();
    return true;
}

// Only a draft of an existing scene without changes goes without asking.
bool TrovaAutoSceneDrafts::discardCleanSceneDraft(const QString &action, bool keepCanvasToolSession, bool silent)
{
    const QString scope = QStringLiteral("scene");
    const bool clean =
        mContext.draftSourceSceneId() > 0 && !mContext.sceneDraftDirty() && !mContext.routeDrawingInProgress();
    if (!clean) {
        // This decision is only logged by the gate, so the user's message follows separately.
        reportUnsavedGate(scope, action, QStringLiteral("draft-blocked"));
        mMessages.setUserMessage(QStringLiteral("当前有未提交的场景草稿，请先提交或取消。"), Warning);
        return false;
    }
    // Logged before the attempt; each request is followed by a failed or succeeded entry.
    reportUnsavedGate(scope, action, QStringLiteral("clean-draft-auto-discard-request"));
    qInfo("TROVA DUDA clean scene draft auto discard: %s action=%s", qUtf8Printable(mContext.selectedSceneId()),
          qUtf8Printable(action));
    if (!cancelSceneDraftInternal(silent)) {
        reportUnsavedGate(scope, action, QStringLiteral("clean-draft-auto-discard-failed"));
        return false;
    }
    // A caller may keep the tool running, for instance to go on with it after the draft is gone.
    if (!keepCanvasToolSession)
        endCanvasToolSession();
    reportUnsavedGate(scope, action, QStringLiteral("clean-draft-auto-discard-succeeded"));
    return true;
}
