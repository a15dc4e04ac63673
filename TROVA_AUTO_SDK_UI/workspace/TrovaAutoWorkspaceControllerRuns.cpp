/*
 * Keeps the word for the simulation's state and derives the run bar's texts and switches from it.
 * setSimulationState stores a new word, changes tabs and run data when a run begins or ends, and
 * then signals; the text and switch methods work out their answer from the word, the busy flag and
 * the mode at each call and store nothing. setManualDriveState fills in a partial map by the
 * current word, so the word has to be up to date before it is called. The summary resets put fixed
 * contents in place and signal only when something changed.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoSceneLibraryKeys.h"

// Runs: the state word and how it follows the host, the mode, the speed, the
// run bar's texts and switches, the monitors and manual driving. The run
// commands, the monitors' rows and the external communication are not
// offered yet: their invokables refuse (false) and change nothing.

using namespace TrovaAutoHostProtocol;

namespace {

// Must not be empty, since nearestSimulationMultiplier() starts from the first entry. The
// ascending order also settles ties there in favour of the smaller value.
const QList<int> SpeedMultipliers{1, 2, 5, 10, 20, 50, 100, 1000};

// The two stopping words are left out. A run that is already stopping therefore cannot be stopped
// again, and going from idle to a stopping word does not count as the start of a run.
bool isRunWord(const QString &state)
{
    return state == QLatin1String("LiveRunning") || state == QLatin1String("LivePaused")
           || state == QLatin1String("PreviewRunning") || state == QLatin1String("PreviewPaused");
}

QString stateDisplayText(const QString &state)
{
    if (state == QLatin1String("LiveRunning"))
        return QStringLiteral("实车仿真运行中");
    if (state == QLatin1String("LiveStopping"))
        return QStringLiteral("实车仿真停止中");
    if (state == QLatin1String("LivePaused"))
        return QStringLiteral("实车仿真已暂停");
    if (state == QLatin1String("PreviewRunning"))
        return QStringLiteral("虚拟仿真运行中");
    if (state == QLatin1String("PreviewPaused"))
        return QStringLiteral("虚拟仿真已暂停");
    if (state == QLatin1String("PreviewStopping"))
        return QStringLiteral("虚拟仿真停止中");
    // SimIdle and unknown words both end here.
    return QStringLiteral("仿真空闲");
}

// Describes a slot that nobody occupies; it stands in only where the incoming map has no entry for
// the slot.
QVariantMap manualDriveSlot(const QString &slot, const QString &keyHint, const QString &colour)
{
    return {{QStringLiteral("slot"), slot},
            {QStringLiteral("keyHint"), keyHint},
            {QStringLiteral("color"), colour},
            {QStringLiteral("state"), QStringLiteral("empty")},
            {QStringLiteral("statusText"), QStringLiteral("空闲")}};
}

} // namespace

QString TrovaAutoWorkspaceController::simulationModeText() const
{
    // Any mode other than preview reads as live.
    return mSimulationMode == QLatin1String(RunMode::Preview) ? QStringLiteral("虚拟仿真") : QStringLiteral("实车仿真");
}

QString TrovaAutoWorkspaceController::simulationStatusText() const
{
    // Busy goes before the state, except for stopping: a busy PreviewRunning shows that a command
    // is being handled, while a busy PreviewStopping keeps its own text. Only when idle and not
    // busy does the mode choose the text.
    if (mSimulationBusy) {
        if (mSimulationState == QLatin1String("LiveStopping") || mSimulationState == QLatin1String("PreviewStopping"))
            return stateDisplayText(mSimulationState);
        return QStringLiteral("仿真命令处理中");
    }
    if (mSimulationState != QLatin1String("SimIdle"))
        return stateDisplayText(mSimulationState);
    return mSimulationMode == QLatin1String(RunMode::Preview) ? QStringLiteral("虚拟仿真待开始")
                                                              : QStringLiteral("实车仿真待开始");
}

bool TrovaAutoWorkspaceController::simulationStartEnabled() const
{
    // Needs an open project, a loaded and selected scene, and no unfinished edit or route. While a
    // run is stopping, this and simulationStopEnabled() are both false, because a stopping word is
    // neither SimIdle nor a run word.
    return mProjectState != QLatin1String("NoProject") && mSceneState != QLatin1String("NoScene")
           && !mSelectedSceneId.isEmpty() && !mSimulationBusy && !sceneDraftActive() && !routeDrawingInProgress()
           && mSimulationState == QLatin1String("SimIdle");
}

bool TrovaAutoWorkspaceController::simulationPauseEnabled() const
{
    // Stays true in PreviewPaused as well as in PreviewRunning. Live runs never have it,
    // LivePaused included.
    return mSimulationMode == QLatin1String(RunMode::Preview) && !mSimulationBusy
           && (mSimulationState == QLatin1String("PreviewRunning")
               || mSimulationState == QLatin1String("PreviewPaused"));
}

bool TrovaAutoWorkspaceController::simulationStopEnabled() const
{
    return !mSimulationBusy && isRunWord(mSimulationState);
}

QVariantList TrovaAutoWorkspaceController::simulationSpeedMultipliers() const
{
    QVariantList multipliers;
    for (int multiplier : SpeedMultipliers)
        multipliers.append(multiplier);
    return multipliers;
}

// No live run records its vehicles yet.
QVariantList TrovaAutoWorkspaceController::liveCommunicationItems() const
{
    return {};
}

int TrovaAutoWorkspaceController::nearestSimulationMultiplier(int value)
{
    // Linear search for the smallest distance. 15 lies 5 away from both 10 and 20 and gives 10,
    // because only a strictly nearer entry replaces the one found; 0 gives 1 and 5000 gives 1000.
    int nearest = SpeedMultipliers.first();
    for (int multiplier : SpeedMultipliers) {
        // The differences are taken in 64 bits, as a value near the lower limit of int would
        // overflow the subtraction in 32.
        if (qAbs(qint64(multiplier) - value) < qAbs(qint64(nearest) - value))
            nearest = multiplier;
    }
    return nearest;
}

void TrovaAutoWorkspaceController::setSimulationBusy(bool busy)
{
    if (mSimulationBusy == busy)
        return;
    // The state signal is sent although the word stays the same, because simulationStatusText()
    // depends on the busy flag too, as do the start, pause and stop switches.
    mSimulationBusy = busy;
    emit simulationBusyChanged();
    emit simulationStateChanged();
    emit simulationControlsChanged();
}

void TrovaAutoWorkspaceController::setSimulationState(const QString &state)
{
    if (state == mSimulationState)
        return;
    // Kept because the steps below depend on the pair of old and new words. The new word is stored
    // first, so whatever they call already sees it.
    const QString previous = mSimulationState;
    mSimulationState = state;
    // Only the step from idle into a run word begins a run. Going from PreviewRunning to
    // PreviewPaused and back leaves the replay state and the tabs alone.
    if (previous == QLatin1String("SimIdle") && isRunWord(state)) {
        setEvaluationCalculating(false);
        clearRunTimeline();
        resetReplayState(QStringLiteral("正在采集最近运行快照。"));
        setMonitorTab(QStringLiteral("metrics"));
        setRightTab(QStringLiteral("monitor"));
    } else if (previous != QLatin1String("SimIdle") && state == QLatin1String("SimIdle")) {
        // Any way back to idle ends the run, with or without a stopping word in between. The
        // evaluation is marked as calculating only if results are output, evaluation is on and
        // finalising is automatic; one of them off clears the mark.
        setEvaluationCalculating(mResultOutputEnabled && mEvaluationEnabled && mAutoFinalize);
        setMonitorTab(QStringLiteral("metrics"));
        setRightTab(mCurrentSceneType == QLatin1String(TrovaAutoSceneLibraryKeys::Continuous)
                        ? QStringLiteral("chain")
                        : QStringLiteral("participants"));
    }
    // Sent after the tabs and the run data have changed, so listeners find them in their new
    // condition.
    emit simulationStateChanged();
    emit simulationControlsChanged();
    // Compared with the last logged word, not with the previous one, so the same word is not
    // logged twice in a row here.
    if (state != mLastLoggedSimulationState) {
        appendEventLog(QStringLiteral("仿真状态"), QStringLiteral("simulation"), stateDisplayText(state),
                       QStringLiteral("%1 -> %2").arg(stateDisplayText(previous), stateDisplayText(state)),
                       QStringLiteral("info"));
        mLastLoggedSimulationState = state;
    }
}

void TrovaAutoWorkspaceController::confirmSimulationStarted(bool running, bool paused, qint64 simulationTimeMs,
                                                            quint64 runGeneration)
{
    // Confirms a pending start only on signs of a new run: running or paused, a clock above 0 and
    // a newer generation. With mStartRunGeneration at 4, a report of generation 4 at 3000 ms is
    // ignored, while generation 5 at 100 ms confirms.
    if (!mSimulationStartPending || !(running || paused) || simulationTimeMs <= 0
        || runGeneration <= mStartRunGeneration)
        return;
    // Cleared ahead of the signal, so that a listener leading back here returns at once and a
    // start is confirmed only once.
    mSimulationStartPending = false;
    setEvaluationCalculating(false);
    setUserMessage(QStringLiteral("仿真已经开始。"), QStringLiteral("info"));
    emit simulationStartConfirmed();
}

void TrovaAutoWorkspaceController::setManualDriveState(const QVariantMap &manualDrive)
{
    // Works on a copy in which entries from the caller win over the defaults, apart from the
    // values derived together with a missing availability.
    QVariantMap state = manualDrive;
    if (!state.contains(QStringLiteral("slotA")))
        state.insert(QStringLiteral("slotA"),
                     manualDriveSlot(QStringLiteral("A"), QStringLiteral("W / A / S / D"), QStringLiteral("#FF00FF")));
    if (!state.contains(QStringLiteral("slotB")))
        state.insert(QStringLiteral("slotB"),
                     manualDriveSlot(QStringLiteral("B"), QStringLiteral("↑ / ← / ↓ / →"), QStringLiteral("#CD78D4")));
    // Built from the two slots, so it has to follow their defaults; otherwise the list could hold
    // invalid entries.
    if (!state.contains(QStringLiteral("slots")))
        state.insert(QStringLiteral("slots"),
                     QVariantList{state.value(QStringLiteral("slotA")), state.value(QStringLiteral("slotB"))});
    if (!state.contains(QStringLiteral("placementArmed")))
        state.insert(QStringLiteral("placementArmed"), false);
    if (!state.contains(QStringLiteral("controlActive")))
        state.insert(QStringLiteral("controlActive"), false);
    const QString unavailable = QStringLiteral("手动驾驶仅可在实车仿真或未暂停的虚拟仿真中使用。");
    // Without a given availability it is derived from the state word, and any given inputEnabled,
    // previewTwoDException or availabilityReason is overwritten to match. In PreviewPaused, for
    // example, available and inputEnabled both become false and the reason is set. controlActive
    // is read here and so needs its default before.
    if (!state.contains(QStringLiteral("available"))) {
        const bool available =
            mSimulationState == QLatin1String("LiveRunning") || mSimulationState == QLatin1String("PreviewRunning");
        state.insert(QStringLiteral("available"), available);
        state.insert(QStringLiteral("previewTwoDException"), mSimulationState == QLatin1String("PreviewRunning"));
        state.insert(QStringLiteral("inputEnabled"),
                     available && state.value(QStringLiteral("controlActive")).toBool());
        state.insert(QStringLiteral("availabilityReason"), available ? QString() : unavailable);
    } else if (!state.contains(QStringLiteral("availabilityReason"))) {
        // The caller's own availability is kept, and only the missing reason is added.
        state.insert(QStringLiteral("availabilityReason"),
                     state.value(QStringLiteral("available")).toBool() ? QString() : unavailable);
    }
    // The canvas is told before the comparison below, so it gets its mode even when the stored map
    // does not change. Placement needs both flags, and a missing inputEnabled reads as false.
    if (mCanvasController)
        mCanvasController->setManualDrivePlacementMode(state.value(QStringLiteral("available")).toBool()
                                                           && state.value(QStringLiteral("placementArmed")).toBool(),
                                                       state.value(QStringLiteral("inputEnabled")).toBool());
    if (state == mManualDriveState)
        return;
    mManualDriveState = state;
    emit manualDriveStateChanged();
}

void TrovaAutoWorkspaceController::resetRunData()
{
    mLastMetricsRebuildMs = 0;
    // The models are emptied without a check, whereas the selections below signal only if they
    // held something.
    for (TrovaAutoWorkspaceListModel *model :
         {&mMetricModel, &mEvaluationMetricModel, &mVehicleMetricModel, &mRuntimeEventModel})
        model->resetItems({});
    if (!mSelectedRuntimeEventDetail.isEmpty()) {
        mSelectedRuntimeEventDetail.clear();
        emit selectedRuntimeEventChanged();
    }
    // One signal covers both the id and the summary, so either of them being set is enough to
    // clear both.
    if (!mSelectedMetricVehicleId.isEmpty() || !mSelectedVehicleMetricSummary.isEmpty()) {
        mSelectedMetricVehicleId.clear();
        mSelectedVehicleMetricSummary.clear();
        emit selectedVehicleMetricChanged();
    }
}

// No run records a timeline yet: there is nothing to clear.
void TrovaAutoWorkspaceController::clearRunTimeline() { }

void TrovaAutoWorkspaceController::resetEgoConfigSummary()
{
    // The map is replaced as a whole, so no entry of an earlier summary stays behind, and a second
    // reset in a row sends no signal.
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("active"), false},
        {QStringLiteral("backendBound"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("actionKind"), QString()},
        {QStringLiteral("actionTitle"), QStringLiteral("尚未选择主车操作")},
        {QStringLiteral("title"), QStringLiteral("尚未进入主车配置预检")},
        {QStringLiteral("message"), QStringLiteral("点击“新增主车”或“保存配置”后显示主车配置预检要求。")},
        {QStringLiteral("source"), QStringLiteral("尚未进入主车配置预检。")},
        {QStringLiteral("requirementItems"), QVariantList()},
        {QStringLiteral("snapshotAvailable"), false},
        {QStringLiteral("roadGeometryReady"), false},
        {QStringLiteral("executiveRouteCount"), 0},
        {QStringLiteral("scriptRouteCount"), 0},
        {QStringLiteral("backgroundRouteCount"), 0},
    };
    if (summary == mEgoConfigSummary)
        return;
    mEgoConfigSummary = summary;
    emit egoConfigSummaryChanged();
}

void TrovaAutoWorkspaceController::resetEgoExternalControlSummary()
{
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("active"), false},
        {QStringLiteral("backendBound"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("protocolKind"), QString()},
        {QStringLiteral("protocolTitle"), QStringLiteral("TCP")},
        {QStringLiteral("title"), QStringLiteral("主车通信配置")},
        {QStringLiteral("message"), QStringLiteral("通过被测车辆配置中的 TCP 通信参数接入主车控制器。")},
        {QStringLiteral("source"), QStringLiteral("尚未开始主车通信会话。")},
        {QStringLiteral("requirementItems"), QVariantList()},
        {QStringLiteral("snapshotAvailable"), false},
        {QStringLiteral("executiveRouteCount"), 0},
    };
    // As with the ego configuration, the comparison covers every entry, so a single differing
    // value replaces the whole map.
    if (summary == mEgoExternalControlSummary)
        return;
    mEgoExternalControlSummary = summary;
    emit egoExternalControlSummaryChanged();
}

// The run monitors, trigger warnings and external communication follow runs,
// which the workbench does not start yet.
void TrovaAutoWorkspaceController::reportTriggerRuntimeWarnings(const QVariantList &, quint64) { }
void TrovaAutoWorkspaceController::rebuildMetricModel(const TrovaAutoWorkspaceSnapshot &) { }
void TrovaAutoWorkspaceController::evaluationCountRows(const TrovaAutoWorkspaceSnapshot &) { }
void TrovaAutoWorkspaceController::rebuildVehicleMetricList(const TrovaAutoWorkspaceSnapshot &) { }
void TrovaAutoWorkspaceController::runtimeEventDetail(const TrovaAutoWorkspaceSnapshot &, bool) { }
void TrovaAutoWorkspaceController::setRuntimeEventFilter(const QString &) { }
void TrovaAutoWorkspaceController::selectRuntimeEvent(const QString &) { }
void TrovaAutoWorkspaceController::selectMetricVehicle(const QString &) { }

// A right click on a running vehicle opens its row in the vehicle monitor.
void TrovaAutoWorkspaceController::showRuntimeVehicleMetric(const QString &vehicleId)
{
    // Without a vehicle id the tabs stay where they are.
    if (vehicleId.isEmpty())
        return;
    // The monitor is brought up before the vehicle is selected. selectMetricVehicle() has an empty
    // body, so the change of tabs is what the user sees.
    setRightTab(QStringLiteral("monitor"));
    setMonitorTab(QStringLiteral("vehicles"));
    selectMetricVehicle(vehicleId);
}

// Manual driving is not offered yet: the canvas's placement points, keys and
// cancels have no run to act on.
void TrovaAutoWorkspaceController::placeManualDriveVehicle(double, double, bool) { }
void TrovaAutoWorkspaceController::sendManualDriveKey(int, bool) { }
void TrovaAutoWorkspaceController::cancelManualDriveFromCanvas() { }
void TrovaAutoWorkspaceController::neutralizeManualDriveFromCanvas() { }
bool TrovaAutoWorkspaceController::toggleManualDrivePlacement()
{
    return false;
}

bool TrovaAutoWorkspaceController::takeOverSelectedVehicleForManualDrive(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::setSimulationMode(const QString &)
{
    // mSimulationMode is left as it is, and with it the texts and the pause switch that depend on
    // the mode.
    return false;
}

bool TrovaAutoWorkspaceController::requestSimulationCommand(const QString &)
{
    // No start is marked as pending here, so a refused command cannot lead to a confirmation in
    // confirmSimulationStarted().
    return false;
}

bool TrovaAutoWorkspaceController::evaluationExpectedAfterStop() const
{
    // setSimulationState() does not ask this; at the end of a run it goes by the output,
    // evaluation and finalising flags.
    return false;
}

QVariantList TrovaAutoWorkspaceController::liveSimulationEgoAssignmentItems() const
{
    return {};
}

bool TrovaAutoWorkspaceController::startLiveSimulation(const QVariantList &)
{
    return false;
}

void TrovaAutoWorkspaceController::recordEgoConfigurationSelection(qlonglong, const QString &) { }
bool TrovaAutoWorkspaceController::requestExternalCommunicationCommand(const QString &, const QVariantMap &)
{
    return false;
}

bool TrovaAutoWorkspaceController::setSimulationSpeed(int)
{
    // The value is neither stored nor passed through nearestSimulationMultiplier().
    return false;
}

bool TrovaAutoWorkspaceController::refreshExternalCommunicationStatus()
{
    return false;
}

bool TrovaAutoWorkspaceController::refreshAiGatewayStatus()
{
    return false;
}

bool TrovaAutoWorkspaceController::configureAiGateway(bool, int)
{
    return false;
}

bool TrovaAutoWorkspaceController::setCommunicationStatusRefreshSeconds(int)
{
    return false;
}
