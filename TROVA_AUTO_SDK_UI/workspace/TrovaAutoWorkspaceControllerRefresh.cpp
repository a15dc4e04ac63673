/*
 * Brings the controller's state in line with one workspace snapshot at a time, split first into
 * valid and invalid, then into full and runtime refreshes. A valid snapshot is worked through in a
 * fixed order: run identity and result, lists, network facts, run mode and state, monitors, and
 * for a full one the route counts and scene rows. The validity, error text, run state and run
 * result of the previous snapshot are compared with the new ones, so they have to be read before
 * they are overwritten. That comparison keeps a repeated failure or result from being announced
 * again.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoSceneLibraryKeys.h"

#include <QDateTime>
#include <QHash>

// The refresh from the snapshots the project-open service publishes: full
// snapshots bring the library lists, the scene rows and the history; every
// snapshot brings the run state, the run result and the monitors.

using namespace TrovaAutoHostProtocol;
using namespace TrovaAutoSceneLibraryKeys;

namespace {

// A paused run still counts as active, whether or not the host also reports it as running.
bool isActiveRun(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    return snapshot.run.simulationRunning || snapshot.run.simulationPaused;
}

QString hostMode(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    // Anything other than the preview word, an empty mode included, is taken as live, so callers
    // deal with two modes only.
    return snapshot.run.simulationMode == QLatin1String(RunMode::Preview) ? QLatin1String(RunMode::Preview)
                                                                      : QLatin1String(RunMode::Live);
}

QString stateWordOf(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    const bool preview = hostMode(snapshot) == QLatin1String(RunMode::Preview);
    // Paused is tested before running: a snapshot with both flags set must read as paused.
    if (snapshot.run.simulationPaused)
        return preview ? QStringLiteral("PreviewPaused") : QStringLiteral("LivePaused");
    if (snapshot.run.simulationRunning)
        return preview ? QStringLiteral("PreviewRunning") : QStringLiteral("LiveRunning");
    return QStringLiteral("SimIdle");
}

QString summaryText(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    // The order has to match the placeholders: values[0] fills %1 and values[8] fills %9. The
    // count of running vehicles is the tenth number and is appended after the text instead of
    // taking a placeholder.
    const QStringList values{QString::number(snapshot.network.linkCount),
                             QString::number(snapshot.network.laneCount),
                             QString::number(snapshot.network.connectorCount),
                             QString::number(snapshot.network.signalLampCount),
                             QString::number(snapshot.network.obstacleCount),
                             QString::number(snapshot.library.fragmentSceneCount),
                             QString::number(snapshot.library.continuousSceneCount),
                             QString::number(snapshot.network.autoScriptCount),
                             QString::number(snapshot.scene.standaloneRouteItems.size())};
    return QStringLiteral("路段 %1 / 车道 %2 / 连接段 %3 / 信号灯 %4 / 障碍物 %5 / 片段场景 %6 / 连续场景 %7 / "
                          "子剧本 %8 / 未绑定路径 %9 / 运行车辆 ")
               .arg(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8])
           + QString::number(snapshot.monitor.vehicleRunningCount);
}

// usedBy holds the names of the continuous scenes that play this fragment. When it is empty the
// row keeps its default deletable state; with the names A and B deletion is blocked and the reason
// names “A、B”.
TrovaAutoWorkspaceListItem fragmentRow(const QVariantMap &scene, const QStringList &usedBy)
{
    TrovaAutoWorkspaceListItem row;
    row.id = itemValue(scene, Item::Id).toString();
    row.name = itemValue(scene, Item::Name).toString();
    row.type = QLatin1String(Fragment);
    row.status = QStringLiteral("可运行");
    row.summary = QStringLiteral("1 主车 / %1 背景").arg(itemValue(scene, Item::ParticipantCount).toInt());
    row.warningLevel = QStringLiteral("info");
    if (!usedBy.isEmpty()) {
        row.deletable = false;
        row.deleteBlockedReason = QStringLiteral("被连续场景“%1”引用").arg(usedBy.join(QStringLiteral("、")));
    }
    return row;
}

// The validity flag in the scene item decides both the status word and the warning level, so the
// two cannot disagree. An endless loop hides the loop count: 3 segments with a count of 2 read "3
// 个片段 / 循环 2 次", or "3 个片段 / 无限循环" when the endless flag is set.
TrovaAutoWorkspaceListItem continuousRow(const QVariantMap &scene)
{
    const bool valid = itemValue(scene, Item::Valid).toBool();
    const QString loop = itemValue(scene, Item::InfiniteLoop).toBool()
                             ? QStringLiteral("无限循环")
                             : QStringLiteral("循环 %1 次").arg(itemValue(scene, Item::LoopCount).toInt());
    TrovaAutoWorkspaceListItem row;
    row.id = itemValue(scene, Item::Id).toString();
    row.name = itemValue(scene, Item::Name).toString();
    row.type = QLatin1String(Continuous);
    row.status = valid ? QStringLiteral("可运行") : QStringLiteral("待修复");
    row.summary =
        QStringLiteral("%1 个片段 / %2").arg(QString::number(itemValue(scene, Item::SegmentCount).toInt()), loop);
    row.warningLevel = valid ? QStringLiteral("info") : QStringLiteral("error");
    return row;
}

} // namespace

void TrovaAutoWorkspaceController::refreshFromWorkspaceSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    if (snapshot.valid)
        refreshFromValidSnapshot(snapshot);
    else
        refreshFromInvalidSnapshot(snapshot);
}

void TrovaAutoWorkspaceController::refreshFromInvalidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    // The message is never empty, because an empty error text is replaced here. The recovery test
    // in refreshFromValidSnapshot relies on that: a non-empty remembered error means that a
    // failure came before.
    const QString message =
        snapshot.errorText.isEmpty() ? QStringLiteral("只读快照不可用，场景库暂不能生成。") : snapshot.errorText;
    // A failure is logged when its text differs from the remembered one, or when a full snapshot
    // fails while the last full state was still valid. The same runtime failure arriving ten times
    // in a row therefore gives one log entry.
    const bool news = message != mLastSnapshotError || (!snapshot.runtimeRefresh && mLastSnapshotValid);
    setProjectSummary(message);
    // A failed runtime refresh changes only the summary and the remembered error. The lists, facts
    // and run data stay, and so does mLastSnapshotValid, which is why a later good snapshot does
    // not log a recovery for it.
    if (snapshot.runtimeRefresh) {
        mLastSnapshotError = message;
        if (news)
            appendEventLog(QStringLiteral("运行快照异常"), QStringLiteral("snapshot"), QStringLiteral("失败"), message,
                           QStringLiteral("warning"));
        return;
    }
    // From here on a full snapshot has failed, so everything derived from the earlier one is
    // emptied before the change signal goes out; listeners then read the cleared lists and not
    // stale ones.
    mLastSnapshotValid = false;
    mLastSnapshotError = message;
    resetSceneValidationSummary(message);
    clearNetworkFacts();
    resetRunData();
    clearSnapshotLists();
    emit workspaceSnapshotChanged();
    if (news)
        appendEventLog(QStringLiteral("快照异常"), QStringLiteral("snapshot"), QStringLiteral("失败"), message,
                       QStringLiteral("warning"));
}

void TrovaAutoWorkspaceController::refreshFromValidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    const QString summary = summaryText(snapshot);
    // Has to be worked out before the remembered validity and error are reset further down; the
    // recovery entry near the end depends on it.
    const bool backToNormal = !mLastSnapshotValid && !mLastSnapshotError.isEmpty();
    setContinuousRuntimeData(snapshot.run.continuousRuntime);
    mProjectSessionToken = snapshot.projectSessionToken;
    mRunGeneration = snapshot.run.runGeneration;
    reportTriggerRuntimeWarnings(snapshot.run.runtimeWarnings, snapshot.run.runGeneration);
    // An empty map means that the snapshot says nothing about manual driving, so the state already
    // held is kept.
    if (!snapshot.run.manualDrive.isEmpty())
        setManualDriveState(snapshot.run.manualDrive);
    setTriggerTtcItems(snapshot.monitor.triggerTtcItems);

    // A result counts only when both its project session and its run generation match the
    // snapshot's own, and zero never matches. A result of generation 4 that arrives while the run
    // is at generation 5 is ignored, so an old run cannot overwrite the current one.
    const bool sameRun = snapshot.result.projectSessionToken != 0
                         && snapshot.result.projectSessionToken == snapshot.projectSessionToken
                         && snapshot.result.runGeneration != 0 && snapshot.result.runGeneration == snapshot.run.runGeneration;
    // A result of contract version 1 or lower must carry a state to be taken; from version 2 on,
    // an empty state is accepted too.
    const bool reportsResult = sameRun && (snapshot.result.contractVersion > 1 || !snapshot.result.state.isEmpty());
    // Finalizing needs the run to have ended. A capturing state counts as well, unless a start is
    // pending, when it does not yet mean that a finished run is being evaluated.
    const bool finalizing =
        !isActiveRun(snapshot)
        && (snapshot.result.state == QLatin1String(ResultState::Finalizing)
            || (snapshot.result.state == QLatin1String(ResultState::Capturing) && !mSimulationStartPending));
    if (reportsResult)
        applyRunResult(snapshot, finalizing);

    if (!snapshot.runtimeRefresh) {
        takeFullSnapshotLists(snapshot);
        // A one-time request: it opens the folders of the scene type now filtered, then clears
        // itself, so folders the user closes later stay closed at the next full snapshot.
        if (mExpandAllFolders) {
            mExpandedFolderKeys.clear();
            for (const QVariant &value : qAsConst(mSceneFolderItems)) {
                const QVariantMap folder = value.toMap();
                const QString key = itemValue(folder, Item::Id).toString();
                if (itemValue(folder, Item::SceneType).toString() == mSceneTypeFilter && !key.isEmpty())
                    mExpandedFolderKeys.insert(key);
            }
            mExpandAllFolders = false;
        }
        // The baseline comes from the first full snapshot seen while the flag is down. Later
        // snapshots leave it alone, so mObstacleItems can move away from it.
        if (!mObstacleBaselineCaptured) {
            mObstacleBaseline = mObstacleItems;
            mObstacleBaselineCaptured = true;
        }
        applyAutoHistoryState(snapshot.scene.autoHistory);
        emit workspaceSnapshotChanged();
    }

    mLastSnapshotValid = true;
    mLastSnapshotError.clear();
    takeNetworkFacts(snapshot);
    if (!snapshot.runtimeRefresh)
        scheduleNetworkDependencyValidation();
    // Also reached by runtime refreshes; requestSignalPlanOnce holds the repeats back while the
    // plan is still not loaded.
    if (!mSignalPlanSummary.value(QStringLiteral("loaded")).toBool())
        requestSignalPlanOnce();

    applyRunMode(snapshot);
    // Kept before the new state is set, because rebuildMonitorsIfDue must see the change of state
    // to rebuild at once.
    const QString previousState = mSimulationState;
    setSimulationState(stateWordOf(snapshot));
    confirmSimulationStarted(snapshot.run.simulationRunning, snapshot.run.simulationPaused, snapshot.run.simulationTimeMs,
                             snapshot.run.runGeneration);
    if (reportsResult)
        setEvaluationCalculating(finalizing);
    rebuildMonitorsIfDue(snapshot, previousState);

    if (backToNormal)
        appendEventLog(QStringLiteral("快照恢复"), QStringLiteral("snapshot"), QStringLiteral("完成"),
                       QStringLiteral("只读快照已恢复，指标和单车模型重新基于真实快照生成。"), QStringLiteral("info"));
    // Runtime refreshes end here: the route counts and scene rows below derive from lists that
    // only a full snapshot replaces.
    if (snapshot.runtimeRefresh) {
        setProjectSummary(summary);
        return;
    }

    // The total includes routes of every role, so it can be larger than the executive and
    // background counts together.
    mScriptRouteCount = mScriptRouteItems.size();
    mExecutiveRouteCount = 0;
    mBackgroundRouteCount = 0;
    for (const QVariant &value : qAsConst(mScriptRouteItems)) {
        const QString role = value.toMap().value(QLatin1String(RouteItem::RouteRole)).toString();
        if (role == QLatin1String(RouteWord::Executive))
            ++mExecutiveRouteCount;
        else if (role == QLatin1String(RouteWord::Background))
            ++mBackgroundRouteCount;
    }
    rebuildSceneRows();
    rebuildSceneLibraryTree(false);
    setProjectSummary(summary);
    // Logged once, until the flag is lowered again. It has to follow rebuildSceneRows, since the
    // text gives the number of rows just built.
    if (!mSceneLibraryRead) {
        appendOperationLog(QStringLiteral("读取场景库"), QStringLiteral("operation"), QStringLiteral("完成"),
                           QStringLiteral("%1 条场景").arg(mSceneRows.size()), QStringLiteral("info"));
        mSceneLibraryRead = true;
    }
}

// Stores the result as mLastRunResult and announces it once for each new pair of state and run id.
// The previous pair is read first, because the assignment below replaces it: a run going from
// capturing to ready is fresh, while the same run reported as ready again is not.
void TrovaAutoWorkspaceController::applyRunResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool resultFinalizing)
{
    const QString previousState = mLastRunResult.value(QStringLiteral("state")).toString();
    const QString previousRunId = mLastRunResult.value(QStringLiteral("runId")).toString();
    const bool terminal = snapshot.result.state == QLatin1String(ResultState::Ready)
                          || snapshot.result.state == QLatin1String(ResultState::Warning)
                          || snapshot.result.state == QLatin1String(ResultState::Error);
    const bool fresh = previousState != snapshot.result.state || previousRunId != snapshot.result.runId;
    // A finished result with a summary raises the calculating flag even if no finalizing snapshot
    // was seen. The last line sets it to the real value, so listeners see the flag rise and fall
    // around the new result.
    setEvaluationCalculating(resultFinalizing || (terminal && fresh && !snapshot.result.evaluationSummary.isEmpty()));

    mLastRunResult = {
        {QStringLiteral("contractVersion"), snapshot.result.contractVersion},
        {QStringLiteral("state"), snapshot.result.state},
        {QStringLiteral("message"), snapshot.result.message},
        {QStringLiteral("runId"), snapshot.result.runId},
        {QStringLiteral("archivePath"), snapshot.result.archivePath},
        {QStringLiteral("sceneName"),
         snapshot.result.sceneName.isEmpty() ? mCurrentSceneName : snapshot.result.sceneName},
        {QStringLiteral("simulationStartUtcMs"), snapshot.result.simulationStartUtcMs},
        {QStringLiteral("simulationEndUtcMs"), snapshot.result.simulationEndUtcMs},
        {QStringLiteral("quality"), snapshot.result.quality},
        {QStringLiteral("summary"), snapshot.result.evaluationSummary},
        {QStringLiteral("vehicleItems"), snapshot.result.evaluationVehicleItems},
        {QStringLiteral("dimensionItems"), snapshot.result.evaluationDimensionItems},
        {QStringLiteral("eventItems"), snapshot.result.evaluationEventItems},
        {QStringLiteral("interactionItems"), snapshot.result.evaluationInteractionItems},
        {QStringLiteral("sceneItems"), snapshot.result.evaluationSceneItems},
    };
    // While the user has an archived evaluation selected, the new result is only remembered in
    // mLastRunResult and the one on display stays.
    if (!mEvaluationArchiveSelected)
        setEvaluationResult(mLastRunResult);
    if (terminal && fresh) {
        if (!snapshot.result.archivePath.isEmpty())
            rebuildEvaluationArchiveList();
        // Emitted after the result has been stored, so that a listener which reads it on this
        // signal finds the new run.
        if (!snapshot.result.evaluationSummary.isEmpty())
            emit evaluationCompleted();
    }
    setEvaluationCalculating(resultFinalizing);
}

// Takes over mode, frame rate and speed from the host. The flag collects the changes so that
// simulationControlsChanged goes out at most once per snapshot, after the values agree with each
// other.
void TrovaAutoWorkspaceController::applyRunMode(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    bool controlsChanged = false;
    const QString mode = hostMode(snapshot);
    // The host's mode is adopted only during an active run; while idle, the mode held by the
    // controller is left as it is.
    if (isActiveRun(snapshot) && mSimulationMode != mode) {
        // The preview speed has to be saved before the mode changes, because the live branch below
        // sets the multiplier to 1.
        if (mSimulationMode == QLatin1String(RunMode::Preview))
            mPreviewSpeedMultiplier = nearestSimulationMultiplier(mSimulationMultiplier);
        mSimulationMode = mode;
        emit simulationModeChanged();
        controlsChanged = true;
    }
    if (snapshot.run.simulationFps != mSimulationFps) {
        mSimulationFps = snapshot.run.simulationFps;
        controlsChanged = true;
    }
    if (mSimulationMode == QLatin1String(RunMode::Preview)) {
        const int multiplier = nearestSimulationMultiplier(snapshot.run.simulationMultiplier);
        if (multiplier != mPreviewSpeedMultiplier) {
            mPreviewSpeedMultiplier = multiplier;
            controlsChanged = true;
        }
        if (multiplier != mSimulationMultiplier) {
            mSimulationMultiplier = multiplier;
            controlsChanged = true;
        }
    } else if (mSimulationMultiplier != 1) {
        mSimulationMultiplier = 1;
        controlsChanged = true;
    }
    if (controlsChanged)
        emit simulationControlsChanged();
}

void TrovaAutoWorkspaceController::rebuildMonitorsIfDue(const TrovaAutoWorkspaceSnapshot &snapshot,
                                                        const QString &previousState)
{
    // Snapshot time is preferred over the clock, which stands in when the timestamp is zero or
    // negative.
    const qint64 now =
        snapshot.snapshotTimestampMs >= 1 ? snapshot.snapshotTimestampMs : QDateTime::currentMSecsSinceEpoch();
    // The time limit applies only to runtime snapshots of a run that goes on steadily; a full
    // snapshot, a change of state, a pause or an idle state rebuilds at once. With the last
    // rebuild at 10000 ms, a snapshot at 10499 is skipped and one at 10500 is taken.
    const bool due = !snapshot.runtimeRefresh || stateWordOf(snapshot) != previousState || !snapshot.run.simulationRunning
                     || snapshot.run.simulationPaused || mLastMetricsRebuildMs < 1 || now - mLastMetricsRebuildMs > 499;
    if (!due)
        return;
    rebuildMetricModel(snapshot);
    evaluationCountRows(snapshot);
    // The per-vehicle list and the event details are built only while monitoring is switched on;
    // the metric model and the evaluation counts do not depend on it.
    if (mRuntimeMonitoringEnabled) {
        rebuildVehicleMetricList(snapshot);
        runtimeEventDetail(snapshot, false);
    }
    mLastMetricsRebuildMs = now;
}

// Works in two passes: the first collects which continuous scenes use each fragment, the second
// builds the rows, because a fragment row needs all its users to decide whether it can be deleted.
// Fragments come first, then continuous scenes, and rows without an id are dropped.
void TrovaAutoWorkspaceController::rebuildSceneRows()
{
    QHash<qint64, QStringList> usedBy;
    for (const QVariant &value : qAsConst(mContinuousSceneItems)) {
        const QVariantMap scene = value.toMap();
        const QString name = itemValue(scene, Item::Name).toString();
        for (const QVariant &segment : itemValue(scene, Item::Segments).toList()) {
            const qint64 fragmentId = itemValue(segment.toMap(), Item::FragmentSceneId).toLongLong();
            if (fragmentId <= 0)
                continue;
            QStringList &names = usedBy[fragmentId];
            // A scene that plays the same fragment in several segments is named once in the
            // reason.
            if (!names.contains(name))
                names.append(name);
        }
    }
    QVector<TrovaAutoWorkspaceListItem> rows;
    for (const QVariant &value : qAsConst(mFragmentSceneItems)) {
        const QVariantMap scene = value.toMap();
        // The library item carries a prefixed text key while segments refer to the fragment by
        // number, so the key is turned into its number for the lookup.
        const qint64 fragmentId = idOfKey(itemValue(scene, Item::Id).toString(), ScenePrefix);
        const TrovaAutoWorkspaceListItem row = fragmentRow(scene, usedBy.value(fragmentId));
        if (!row.id.isEmpty())
            rows.append(row);
    }
    for (const QVariant &value : qAsConst(mContinuousSceneItems)) {
        const TrovaAutoWorkspaceListItem row = continuousRow(value.toMap());
        if (!row.id.isEmpty())
            rows.append(row);
    }
    mSceneRows = rows;
}

void TrovaAutoWorkspaceController::requestSignalPlanOnce()
{
    // One attempt per project (or per reset of the summary): a host that
    // keeps failing is not asked again at every snapshot.
    if (mSignalPlanRequested)
        return;
    // Raised before the request is sent, so a refresh that happened during the request would not
    // send a second one.
    mSignalPlanRequested = true;
    requestEditCommand(QLatin1String(Command::SignalOpenPlan), {{QLatin1String(Payload::Silent), true}});
}

// Replaces the lists as a set and emits nothing; both refresh paths emit workspaceSnapshotChanged
// themselves. A list added here is also emptied by clearSnapshotLists, which passes a default
// snapshot.
void TrovaAutoWorkspaceController::takeFullSnapshotLists(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    mSignalItems = snapshot.scene.signalItems;
    mObstacleItems = snapshot.scene.obstacleItems;
    mScriptRouteItems = snapshot.scene.scriptRouteItems;
    mFragmentSceneItems = snapshot.library.fragmentSceneItems;
    mSceneFolderItems = snapshot.library.sceneFolderItems;
    mScenePlacementItems = snapshot.library.scenePlacementItems;
    mFragmentRevisionItems = snapshot.library.fragmentRevisionItems;
    mContinuousSceneItems = snapshot.library.continuousSceneItems;
    mSceneSectionTypeItems = snapshot.library.sceneSectionTypeItems;
    mExternalEgoItems = snapshot.run.externalEgoItems;
    mExternalTrajectoryItems = snapshot.scene.externalTrajectoryItems;
    mExternalTrajectoryTargetItems = snapshot.scene.externalTrajectoryTargetItems;
    mStandaloneRouteItems = snapshot.scene.standaloneRouteItems;
}

// The lists a full snapshot brings and the runtime lists; emits the change
// signals of the runtime lists only.
void TrovaAutoWorkspaceController::clearSnapshotLists()
{
    takeFullSnapshotLists(TrovaAutoWorkspaceSnapshot());
    setTriggerTtcItems({});
    setContinuousRuntimeData({});
}

// Runs for runtime refreshes as well. The script route counts are not set here, since they are
// counted from the route list of a full snapshot.
void TrovaAutoWorkspaceController::takeNetworkFacts(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    mLinkCount = snapshot.network.linkCount;
    mLaneCount = snapshot.network.laneCount;
    mConnectorCount = snapshot.network.connectorCount;
    mLaneConnectorCount = snapshot.network.laneConnectorCount;
    mSignalLampCount = snapshot.network.signalLampCount;
    mAutoScriptCount = snapshot.network.autoScriptCount;
    mObstacleCount = snapshot.network.obstacleCount;
    mPedestrianAreaCount = snapshot.network.pedestrianAreaItems.size();
    mVehicleRunningCount = snapshot.monitor.vehicleRunningCount;
    mRoadBoundsValid = snapshot.network.roadBoundsValid;
}

// The three route counts need their own reset, because takeNetworkFacts does not touch them.
void TrovaAutoWorkspaceController::clearNetworkFacts()
{
    takeNetworkFacts(TrovaAutoWorkspaceSnapshot());
    mScriptRouteCount = 0;
    mExecutiveRouteCount = 0;
    mBackgroundRouteCount = 0;
}
