/*
 * Takes the undo history that comes back with host commands, brings it into one fixed form and
 * keeps it in mAutoHistory, from which the undo and redo state, the labels and part of the
 * project's dirty state are read. A command's result goes through applyHistoryFromCommandResult,
 * which takes the answered history or, without one, marks the project dirty. The reset methods put
 * each summary back to its empty form and signal only when that changes something.
 * captureSceneElementBaseline stores reference copies of obstacles and signal plans, against which
 * sceneChangeStats later holds the current ones.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneChangeStats.h"
#include "TrovaAutoSceneLibraryKeys.h"

#include <algorithm>

// Scene editing: the host's undo history as the workbench sees it, the
// summaries the editing panels show and the scene change statistics. The
// scene drafts, their routes and the scene's save have files of their own;
// the edit commands, the element tools and the network-dependency
// validation are not offered yet: their invokables refuse (false) and
// change nothing.

using namespace TrovaAutoHostProtocol;

namespace {

// The fallback stands in for a missing key only. A key that is present with an empty string yields
// that empty string.
QString textOr(const QVariantMap &map, const QString &key, const QString &fallback)
{
    return map.contains(key) ? map.value(key).toString() : fallback;
}

} // namespace

// Starts from a copy of the answer, so keys not named here are kept as sent, while the known keys
// get a fixed type. An empty history thus comes out as nothing to undo or redo, the default
// labels, not dirty and no dirty scenes.
void TrovaAutoWorkspaceController::applyAutoHistoryState(const QVariantMap &history)
{
    QVariantMap state = history;
    QStringList dirtyKeys = history.value(QLatin1String(History::DirtySceneKeys)).toStringList();
    // Sorted so that the same keys in another order compare equal below and raise no signals.
    std::sort(dirtyKeys.begin(), dirtyKeys.end());
    state.insert(QLatin1String(History::CanUndo), history.value(QLatin1String(History::CanUndo)).toBool());
    state.insert(QLatin1String(History::CanRedo), history.value(QLatin1String(History::CanRedo)).toBool());
    state.insert(QLatin1String(History::UndoLabel),
                 textOr(history, QLatin1String(History::UndoLabel), QStringLiteral("撤销")));
    state.insert(QLatin1String(History::RedoLabel),
                 textOr(history, QLatin1String(History::RedoLabel), QStringLiteral("重做")));
    state.insert(QLatin1String(History::Dirty), history.value(QLatin1String(History::Dirty)).toBool());
    state.insert(QLatin1String(History::DirtySceneKeys), dirtyKeys);
    // Compared after the values are normalised: an answer without the undo flag equals one that
    // sends it as false. On equality the project state is not worked out again either, so a change
    // of mProjectDirty alone does not reach it through here.
    if (state == mAutoHistory)
        return;
    // Stored before setProjectState, so that whatever reacts to the state change already reads the
    // new history.
    mAutoHistory = state;
    // Without an open project the state stays NoProject, whatever the history says. Otherwise one
    // of the two sources is enough: a history that is clean again does not hide an mProjectDirty
    // that is still set.
    if (mProjectState != QLatin1String("NoProject"))
        setProjectState(state.value(QLatin1String(History::Dirty)).toBool() || mProjectDirty
                            ? QStringLiteral("ProjectDirty")
                            : QStringLiteral("ProjectOpen"));
    emit autoHistoryChanged();
    emit sceneSaveStateChanged();
}

// Success is not tested here; the caller does that first, or a failed command would mark the
// project dirty. An answer without a history leaves the undo state as it was, but the change still
// has to count as unsaved.
void TrovaAutoWorkspaceController::applyHistoryFromCommandResult(const TrovaAutoWorkspaceCommandResult &result)
{
    if (!takeAnsweredHistory(result))
        markProjectDirty();
}

// Tells whether the answer held a history entry, not whether the entry changed anything: one equal
// to the present state yields true as well. An entry that is not a map converts to an empty one
// and so makes undo and redo unavailable.
bool TrovaAutoWorkspaceController::takeAnsweredHistory(const TrovaAutoWorkspaceCommandResult &result)
{
    const auto history = result.data.constFind(QLatin1String(AnswerData::History));
    if (history == result.data.cend())
        return false;
    applyAutoHistoryState(history->toMap());
    return true;
}

// While mAutoHistory is still empty, the missing key gives an invalid QVariant, which reads as
// false.
bool TrovaAutoWorkspaceController::autoUndoAvailable() const
{
    return mAutoHistory.value(QLatin1String(History::CanUndo)).toBool();
}

bool TrovaAutoWorkspaceController::autoRedoAvailable() const
{
    return mAutoHistory.value(QLatin1String(History::CanRedo)).toBool();
}

// The fallback matters only while mAutoHistory holds no label; applyAutoHistoryState puts in the
// same text when the host sends none.
QString TrovaAutoWorkspaceController::autoUndoLabel() const
{
    return textOr(mAutoHistory, QLatin1String(History::UndoLabel), QStringLiteral("撤销"));
}

QString TrovaAutoWorkspaceController::autoRedoLabel() const
{
    return textOr(mAutoHistory, QLatin1String(History::RedoLabel), QStringLiteral("重做"));
}

// An empty reason gives the text for a scene not validated yet. Any other reason becomes part of
// the message, so a new reason alone makes the map differ and raises the signal.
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
    // The reason serves twice: here as the snapshot error and below as the cause named in the
    // validation summary.
    mLastSnapshotError = reason;
    resetSceneValidationSummary(reason);
    clearNetworkFacts();
}

// As the summary is not available afterwards, captureSceneElementBaseline takes no signal plan
// baseline until it is available again. A baseline taken earlier is kept here;
// resetSignalPlanBaseline drops it.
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
    // The request flag is already cleared at this point, so the plan is asked for again even when
    // the summary was empty before and no signal is sent.
    if (summary == mSignalPlanSummary)
        return;
    mSignalPlanSummary = summary;
    emit signalPlanSummaryChanged();
}

// The map is built whole instead of being patched, so nothing of an earlier import survives in it
// and a single comparison decides about the signal.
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

// Replaces all of mEditorData, so keys that other code added to it go as well. The scene name
// counts as not writable in this state.
void TrovaAutoWorkspaceController::resetBasicPropertiesData()
{
    const QVariantMap data{
        {QLatin1String(EditorData::Available), false},
        {QLatin1String(EditorData::SceneNameWritable), false},
        {QLatin1String(EditorData::Message), QStringLiteral("请选择场景后读取真实基本属性。")},
        {QLatin1String(SceneDraft::MotorVehicleTypes), QVariantList()},
        {QLatin1String(SceneDraft::NonmotorVehicleTypes), QVariantList()},
        {QLatin1String(SceneDraft::PedestrianCompositions), QVariantList()},
    };
    if (data == mEditorData)
        return;
    mEditorData = data;
    emit editorDataChanged();
}

// Drops the references of the draft, the obstacles and the signal plans together. No signal is
// sent, so views of the statistics learn of it only when sceneChangeStatsChanged is emitted
// elsewhere.
void TrovaAutoWorkspaceController::clearSceneChangeBaseline()
{
    mSceneDraftBaseline.clear();
    mObstacleBaseline.clear();
    mObstacleBaselineCaptured = false;
    resetSignalPlanBaseline();
}

// Map and flag change together, because sceneChangeStats goes by the flag when it decides whether
// the map serves as the reference.
void TrovaAutoWorkspaceController::resetSignalPlanBaseline()
{
    mSignalPlanBaseline.clear();
    mSignalPlanBaselineReady = false;
}

// The obstacles are captured at once, and an empty list is a valid baseline too, marked as taken
// by its own flag. The signal plan is copied only when its summary is available; otherwise the
// baseline and flag it had before stay in place.
void TrovaAutoWorkspaceController::captureSceneElementBaseline()
{
    mObstacleBaseline = mObstacleItems;
    mObstacleBaselineCaptured = true;
    if (mSignalPlanSummary.value(QStringLiteral("available")).toBool()) {
        mSignalPlanBaseline = mSignalPlanSummary;
        mSignalPlanBaselineReady = true;
    }
    emit sceneChangeStatsChanged();
    qInfo("TROVA DUDA scene element change baseline captured: obstacles=%d signalReady=%s",
          int(mObstacleBaseline.size()), mSignalPlanBaselineReady ? "true" : "false");
}

// The draft against the draft as it began; the obstacles and signal plans
// against their baselines. Without an open continuous draft nothing of a
// continuous scene counts as changed.
QVariantList TrovaAutoWorkspaceController::sceneChangeStats() const
{
    // The open draft is tested before the selected key, so a continuous draft gets its rows
    // whatever scene is selected.
    if (continuousDraftActive())
        return TrovaAutoSceneChangeStats::continuousRows(mSceneDraftBaseline, mSceneDraftData);
    // Two empty maps leave nothing that could differ.
    if (mSelectedSceneId.startsWith(QLatin1String(TrovaAutoSceneLibraryKeys::ContinuousPrefix)))
        return TrovaAutoSceneChangeStats::continuousRows({}, {});
    // A continuous draft has returned above, so a draft open here belongs to a fragment scene.
    const bool draftOpen = sceneDraftActive();
    // With a draft, the scene is the one the draft came from, which need not be the selected one.
    // Without a draft, the number is read from the selected key.
    const qint64 sceneId =
        draftOpen ? draftSourceSceneId()
                  : TrovaAutoSceneLibraryKeys::idOfKey(mSelectedSceneId, TrovaAutoSceneLibraryKeys::ScenePrefix);
    // Reference and current list the same three parts in the same order. Without a draft both
    // draft maps are empty and cancel out; without a signal baseline the reference plan is empty
    // while the current summary is still passed.
    const TrovaAutoSceneChangeStats::FragmentState reference{draftOpen ? mSceneDraftBaseline : QVariantMap(),
                                                             mSignalPlanBaselineReady ? mSignalPlanBaseline
                                                                                      : QVariantMap(),
                                                             mObstacleBaseline};
    const TrovaAutoSceneChangeStats::FragmentState current{draftOpen ? mSceneDraftData : QVariantMap(),
                                                           mSignalPlanSummary, mObstacleItems};
    return TrovaAutoSceneChangeStats::fragmentRows(reference, current, sceneId);
}

// The methods without a result have nothing to refuse with: the call returns without a signal or
// message, and the summaries stay as they are.
void TrovaAutoWorkspaceController::validateNetworkDependencies() { }
void TrovaAutoWorkspaceController::reportSignalControllerLocateUnavailable() { }
// No user message is set, so the caller learns of the refusal from the return value alone.
bool TrovaAutoWorkspaceController::requestAutoHistoryCommand(const QString &)
{
    return false;
}

void TrovaAutoWorkspaceController::setElementSubTab(const QString &) { }
bool TrovaAutoWorkspaceController::activateEditEntry(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::requestEditCommand(const QString &, const QVariantMap &)
{
    return false;
}

// Opens no dialog; the empty path means that no file was chosen.
QString TrovaAutoWorkspaceController::chooseExternalTrajectoryFile()
{
    return {};
}

bool TrovaAutoWorkspaceController::saveExternalTrajectorySample()
{
    return false;
}

// The map holds no keys at all, not even one for an error, so a reader has to cope with missing
// values.
QVariantMap TrovaAutoWorkspaceController::inspectExternalTrajectoryCsv(const QString &)
{
    return {};
}

QString TrovaAutoWorkspaceController::chooseSignalPlanFile(bool)
{
    return {};
}

// mEditorData is left untouched, so what resetBasicPropertiesData put there remains until other
// code replaces it.
bool TrovaAutoWorkspaceController::refreshEditorData()
{
    return false;
}

// Moving obstacles is not offered yet.
void TrovaAutoWorkspaceController::handleCanvasObstacleMove(qlonglong, double, double) { }

bool TrovaAutoWorkspaceController::createTriggerAtCanvasPoint(double, double)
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

// This and the three segment calls that follow leave mSceneDraftData alone, so they add nothing to
// the continuous rows of sceneChangeStats.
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

// Neither this nor endAutoHistoryTransaction reaches the host. The batch removal does not depend
// on them: runRemovalBatch sends the transaction commands itself.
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
