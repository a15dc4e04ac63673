#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"

#include <algorithm>

// Scene editing: the host's undo history as the workbench sees it, the
// summaries the editing panels show, and the scene drafts. Opening drafts,
// edit commands and the network-dependency validation are not offered yet:
// their invokables refuse (false) and change nothing. A draft that is open
// can be cancelled.

using namespace TrovaAutoHostProtocol;

namespace {

QString textOr(const QVariantMap &map, const QString &key, const QString &fallback)
{
    return map.contains(key) ? map.value(key).toString() : fallback;
}

} // namespace

void TrovaAutoWorkspaceController::applyAutoHistoryState(const QVariantMap &history)
{
    QVariantMap state = history;
    QStringList dirtyKeys = history.value(QStringLiteral("dirtySceneKeys")).toStringList();
    std::sort(dirtyKeys.begin(), dirtyKeys.end());
    state.insert(QStringLiteral("canUndo"), history.value(QStringLiteral("canUndo")).toBool());
    state.insert(QStringLiteral("canRedo"), history.value(QStringLiteral("canRedo")).toBool());
    state.insert(QStringLiteral("undoLabel"), textOr(history, QStringLiteral("undoLabel"), QStringLiteral("撤销")));
    state.insert(QStringLiteral("redoLabel"), textOr(history, QStringLiteral("redoLabel"), QStringLiteral("重做")));
    state.insert(QStringLiteral("dirty"), history.value(QStringLiteral("dirty")).toBool());
    state.insert(QStringLiteral("dirtySceneKeys"), dirtyKeys);
    if (state == mAutoHistory)
        return;
    mAutoHistory = state;
    if (mProjectState != QLatin1String("NoProject"))
        setProjectState(state.value(QStringLiteral("dirty")).toBool() || mProjectDirty ? QStringLiteral("ProjectDirty")
                                                                                       : QStringLiteral("ProjectOpen"));
    emit autoHistoryChanged();
    emit sceneSaveStateChanged();
}

void TrovaAutoWorkspaceController::applyHistoryFromCommandResult(const TrovaAutoWorkspaceCommandResult &result)
{
    const auto history = result.data.constFind(QLatin1String(AnswerData::History));
    if (history != result.data.cend())
        applyAutoHistoryState(history->toMap());
    else
        markProjectDirty();
}

bool TrovaAutoWorkspaceController::autoUndoAvailable() const
{
    return mAutoHistory.value(QStringLiteral("canUndo")).toBool();
}

bool TrovaAutoWorkspaceController::autoRedoAvailable() const
{
    return mAutoHistory.value(QStringLiteral("canRedo")).toBool();
}

QString TrovaAutoWorkspaceController::autoUndoLabel() const
{
    return textOr(mAutoHistory, QStringLiteral("undoLabel"), QStringLiteral("撤销"));
}

QString TrovaAutoWorkspaceController::autoRedoLabel() const
{
    return textOr(mAutoHistory, QStringLiteral("redoLabel"), QStringLiteral("重做"));
}

void TrovaAutoWorkspaceController::resetSceneValidationSummary(const QString &reason)
{
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("valid"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("message"), reason.isEmpty() ? QStringLiteral("尚未执行场景核验。")
                                                     : QStringLiteral("场景核验结果已清空：%1").arg(reason)},
        {QStringLiteral("issues"), QVariantList()},
        {QStringLiteral("errorCount"), 0},
        {QStringLiteral("warningCount"), 0},
    };
    if (summary == mSceneValidationSummary)
        return;
    mSceneValidationSummary = summary;
    emit sceneValidationSummaryChanged();
}

// Until the first valid snapshot of the new project no snapshot counts as
// applied; the validation that a project switch requests stays requested.
void TrovaAutoWorkspaceController::resetValidationState(const QString &reason)
{
    mLastSnapshotValid = false;
    mLastSnapshotError = reason;
    resetSceneValidationSummary(reason);
    clearNetworkFacts();
}

void TrovaAutoWorkspaceController::resetSignalPlanSummary()
{
    const QVariantMap summary{
        {QStringLiteral("loaded"), false},
        {QStringLiteral("available"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("message"), QStringLiteral("等待路网加载后自动读取真实信控方案。")},
        {QStringLiteral("controllerCount"), 0},
        {QStringLiteral("planCount"), 0},
        {QStringLiteral("phaseCount"), 0},
        {QStringLiteral("colorIntervalCount"), 0},
        {QStringLiteral("lampCount"), 0},
        {QStringLiteral("controllers"), QVariantList()},
        {QStringLiteral("plans"), QVariantList()},
        {QStringLiteral("phases"), QVariantList()},
        {QStringLiteral("lamps"), QVariantList()},
    };
    // The next valid snapshot asks the host for the plan once more.
    mSignalPlanRequested = false;
    if (summary == mSignalPlanSummary)
        return;
    mSignalPlanSummary = summary;
    emit signalPlanSummaryChanged();
}

void TrovaAutoWorkspaceController::resetTrajectoryImportSummary()
{
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("active"), false},
        {QStringLiteral("backendBound"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("participantKind"), QString()},
        {QStringLiteral("participantTitle"), QStringLiteral("尚未选择参与者类型")},
        {QStringLiteral("title"), QStringLiteral("尚未导入外部轨迹")},
        {QStringLiteral("message"), QStringLiteral("选择 CSV 文件并完成字段映射与对齐设置后，可确认导入当前场景。")},
        {QStringLiteral("source"), QStringLiteral("尚未选择外部轨迹文件。")},
        {QStringLiteral("acceptedFormats"), QVariantList()},
        {QStringLiteral("expectedColumns"), QVariantList()},
        {QStringLiteral("snapshotAvailable"), false},
        {QStringLiteral("backgroundRouteCount"), 0},
        {QStringLiteral("scriptRouteCount"), 0},
    };
    if (summary == mParticipantTrajectoryImportSummary)
        return;
    mParticipantTrajectoryImportSummary = summary;
    emit participantTrajectoryImportSummaryChanged();
}

void TrovaAutoWorkspaceController::resetBasicPropertiesData()
{
    const QVariantMap data{
        {QStringLiteral("available"), false},
        {QStringLiteral("sceneNameWritable"), false},
        {QStringLiteral("message"), QStringLiteral("请选择场景后读取真实基本属性。")},
        {QStringLiteral("motorVehicleTypes"), QVariantList()},
        {QStringLiteral("nonmotorVehicleTypes"), QVariantList()},
        {QStringLiteral("pedestrianCompositions"), QVariantList()},
    };
    if (data == mEditorData)
        return;
    mEditorData = data;
    emit editorDataChanged();
}

void TrovaAutoWorkspaceController::clearSceneChangeBaseline()
{
    mObstacleBaseline.clear();
    mObstacleBaselineCaptured = false;
}

void TrovaAutoWorkspaceController::captureSceneElementBaseline()
{
    mObstacleBaseline = mObstacleItems;
    mObstacleBaselineCaptured = true;
}

// The change statistics compare a draft with its beginning; no draft is
// ever open yet.
QVariantList TrovaAutoWorkspaceController::sceneChangeStats() const
{
    return {};
}

// Only a draft of an existing scene without changes goes without asking.
bool TrovaAutoWorkspaceController::discardCleanSceneDraft(const QString &action, bool keepCanvasToolSession, bool)
{
    const QString scope = QStringLiteral("scene");
    const bool clean = sceneDraftActive() && mSceneDraftData.value(QStringLiteral("sourceSceneId")).toLongLong() > 0
                       && !sceneDraftDirty() && !routeDrawingInProgress();
    if (!clean) {
        reportUnsavedGate(scope, action, QStringLiteral("draft-blocked"));
        setUserMessage(QStringLiteral("当前有未提交的场景草稿，请先提交或取消。"), QStringLiteral("warning"));
        return false;
    }
    reportUnsavedGate(scope, action, QStringLiteral("clean-draft-auto-discard-request"));
    const bool cancelled = closeSceneDraft(!keepCanvasToolSession);
    reportUnsavedGate(scope, action,
                      cancelled ? QStringLiteral("clean-draft-auto-discard-succeeded")
                                : QStringLiteral("clean-draft-auto-discard-failed"));
    return cancelled;
}

bool TrovaAutoWorkspaceController::startRouteCreation(const QString &, const QString &, bool)
{
    return false;
}

void TrovaAutoWorkspaceController::validateNetworkDependencies() { }
bool TrovaAutoWorkspaceController::ensureCanvasToolEditSession()
{
    return false;
}

void TrovaAutoWorkspaceController::reportSignalControllerLocateUnavailable() { }
bool TrovaAutoWorkspaceController::saveCurrentScene()
{
    return false;
}

bool TrovaAutoWorkspaceController::requestAutoHistoryCommand(const QString &)
{
    return false;
}

void TrovaAutoWorkspaceController::setParticipantSubTab(const QString &) { }
void TrovaAutoWorkspaceController::setElementSubTab(const QString &) { }
bool TrovaAutoWorkspaceController::activateEditEntry(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::startParticipantRouteCreation(const QString &, const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::requestEditCommand(const QString &, const QVariantMap &)
{
    return false;
}

QString TrovaAutoWorkspaceController::chooseExternalTrajectoryFile()
{
    return {};
}

bool TrovaAutoWorkspaceController::saveExternalTrajectorySample()
{
    return false;
}

QVariantMap TrovaAutoWorkspaceController::inspectExternalTrajectoryCsv(const QString &)
{
    return {};
}

QString TrovaAutoWorkspaceController::chooseSignalPlanFile(bool)
{
    return {};
}

bool TrovaAutoWorkspaceController::refreshEditorData()
{
    return false;
}

bool TrovaAutoWorkspaceController::saveBasicProperties(const QVariantMap &)
{
    return false;
}

bool TrovaAutoWorkspaceController::commitRouteDraft()
{
    return false;
}

// Checking a clicked point with the host and moving obstacles are not
// offered yet; a point the canvas refused is reported.
void TrovaAutoWorkspaceController::handleCanvasRoutePoint(double, double) { }
void TrovaAutoWorkspaceController::handleCanvasObstacleMove(qlonglong, double, double) { }

void TrovaAutoWorkspaceController::handleCanvasRoutePointRejected(const QString &message)
{
    setUserMessage(message, QStringLiteral("warning"));
    appendOperationLog(QStringLiteral("路径点校验"), QStringLiteral("edit"), QStringLiteral("未执行"), message,
                       QStringLiteral("warning"));
}

bool TrovaAutoWorkspaceController::createTriggerAtCanvasPoint(double, double)
{
    return false;
}

bool TrovaAutoWorkspaceController::beginNewScene(const QString &, const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::beginEditSelectedScene()
{
    return false;
}

bool TrovaAutoWorkspaceController::updateSceneDraft(const QVariantMap &)
{
    return false;
}

bool TrovaAutoWorkspaceController::removeSceneDraftParticipant(qlonglong)
{
    return false;
}

bool TrovaAutoWorkspaceController::bindStandaloneRouting(qlonglong, const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::commitSceneDraft()
{
    return false;
}

bool TrovaAutoWorkspaceController::cancelSceneDraft()
{
    return closeSceneDraft(true);
}

// The host cancels the draft; then the canvas leaves the draft's tools: the
// route being created and the lamp binding.
bool TrovaAutoWorkspaceController::closeSceneDraft(bool leaveCanvasTools)
{
    if (!sceneDraftActive() || !mProjectOpenService)
        return false;
    const bool continuous = continuousDraftActive();
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        QLatin1String(continuous ? Command::ContinuousDraftCancel : Command::SceneDraftCancel), {});
    if (!result.success) {
        const QString level = result.levelOrDefault();
        setUserMessage(result.message, level);
        appendOperationLog(continuous ? QStringLiteral("取消连续场景草稿") : QStringLiteral("取消片段式场景草稿"),
                           QStringLiteral("edit"), QStringLiteral("失败"), result.message, level);
        return false;
    }
    mSceneDraftData.clear();
    emit sceneDraftChanged();
    if (mCanvasController && leaveCanvasTools) {
        if (mCanvasController->routeCreationActive())
            mCanvasController->cancelRouteCreation();
        mCanvasController->setSignalLampBindingModeActive(false);
    }
    return true;
}

bool TrovaAutoWorkspaceController::discardCurrentSceneChanges()
{
    return false;
}

bool TrovaAutoWorkspaceController::addContinuousDraftSegment(qlonglong)
{
    return false;
}

bool TrovaAutoWorkspaceController::removeContinuousDraftSegment(int)
{
    return false;
}

bool TrovaAutoWorkspaceController::moveContinuousDraftSegment(int, int)
{
    return false;
}

bool TrovaAutoWorkspaceController::updateContinuousDraftSegment(int, const QVariantMap &)
{
    return false;
}

bool TrovaAutoWorkspaceController::beginAutoHistoryTransaction(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::endAutoHistoryTransaction()
{
    return false;
}

bool TrovaAutoWorkspaceController::beginTrajectoryRouteEdit(const QVariantMap &)
{
    return false;
}
