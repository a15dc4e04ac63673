/*
 * Keeps the run's mode, speed and state word in line with the host's reports and the user's
 * choices. Reports arrive either as a whole slice or as a map that may lack keys, and both ways
 * end in the same helpers: takeMode, takeMultiplier, setSimulationState and confirmStarted. The
 * mode has to be settled before the multiplier, which is read differently in preview and live.
 * State word, busy mark and run generation live in the shared context, while mode, rates and the
 * pending start are kept here. A start is pending from beginStart until a report proves that a
 * newer run is moving, or until it is dropped.
 */
#include "TrovaAutoRunControl.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoRunHostCalls.h"
#include "TrovaAutoRunSlice.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

namespace RunMode = TrovaAutoHostProtocol::RunMode;
using Run = TrovaAutoStateWords::Run;

namespace {

// The rates a user may choose, and the steps reported rates are rounded to. The ascending order
// decides ties in nearestSimulationMultiplier, and the refusal text in setSimulationSpeed spells
// out the same values, so both change together.
const QList<int> SpeedMultipliers{1, 2, 5, 10, 20, 50, 100, 1000};
const QString Simulation = QStringLiteral("simulation");
const QString Warning = QStringLiteral("warning");

} // namespace

QString TrovaAutoRunControl::stateDisplayText(Run state)
{
    switch (state) {
    case Run::LiveRunning:
        return QStringLiteral("实车仿真运行中");
    case Run::LiveStopping:
        return QStringLiteral("实车仿真停止中");
    case Run::LivePaused:
        return QStringLiteral("实车仿真已暂停");
    case Run::PreviewRunning:
        return QStringLiteral("虚拟仿真运行中");
    case Run::PreviewPaused:
        return QStringLiteral("虚拟仿真已暂停");
    case Run::PreviewStopping:
        return QStringLiteral("虚拟仿真停止中");
    // Idle leaves the switch for the final return, which also covers a value outside the enum.
    case Run::SimIdle:
        break;
    }
    return QStringLiteral("仿真空闲");
}

namespace {

// The host's mode: preview, or live for anything else.
QString hostMode(const TrovaAutoRunSlice &run)
{
    // An empty or unknown word therefore counts as live, which is why takeMode ignores the mode of
    // a report without an active run.
    return run.simulationMode == QLatin1String(RunMode::Preview) ? QLatin1String(RunMode::Preview)
                                                                 : QLatin1String(RunMode::Live);
}

// Paused is asked before running, so a preview report with both flags set gives PreviewPaused. The
// stopping states never result from a report; they are set while a stop command is under way.
Run stateOf(const TrovaAutoRunSlice &run)
{
    const bool preview = hostMode(run) == QLatin1String(RunMode::Preview);
    if (run.simulationPaused)
        return preview ? Run::PreviewPaused : Run::LivePaused;
    if (run.simulationRunning)
        return preview ? Run::PreviewRunning : Run::LiveRunning;
    return Run::SimIdle;
}

} // namespace

TrovaAutoRunControl::TrovaAutoRunControl(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages)
    : mContext(context)
    , mMessages(messages)
{
}

QString TrovaAutoRunControl::simulationModeText() const
{
    return mSimulationMode == QLatin1String(RunMode::Preview) ? QStringLiteral("虚拟仿真") : QStringLiteral("实车仿真");
}

QString TrovaAutoRunControl::simulationStatusText() const
{
    const Run state = mContext.simulationState();
    // While a command is under way only a stop is named as such; a start, pause or resume shows
    // the general busy text. When idle, the text follows the chosen mode, since no run supplies
    // one.
    if (mContext.simulationBusy()) {
        if (state == Run::LiveStopping || state == Run::PreviewStopping)
            return stateDisplayText(state);
        return QStringLiteral("仿真命令处理中");
    }
    if (state != Run::SimIdle)
        return stateDisplayText(state);
    return mSimulationMode == QLatin1String(RunMode::Preview) ? QStringLiteral("虚拟仿真待开始")
                                                              : QStringLiteral("实车仿真待开始");
}

// PreviewPaused counts as well, because the same control resumes the run.
bool TrovaAutoRunControl::simulationPauseEnabled() const
{
    const Run state = mContext.simulationState();
    return mSimulationMode == QLatin1String(RunMode::Preview) && !mContext.simulationBusy()
           && (state == Run::PreviewRunning || state == Run::PreviewPaused);
}

bool TrovaAutoRunControl::simulationStopEnabled() const
{
    return !mContext.simulationBusy() && TrovaAutoStateWords::isRun(mContext.simulationState());
}

QVariantList TrovaAutoRunControl::simulationSpeedMultipliers() const
{
    QVariantList multipliers;
    for (int multiplier : SpeedMultipliers)
        multipliers.append(multiplier);
    return multipliers;
}

// The strict comparison keeps the earlier entry on a tie: 15 lies 5 away from both 10 and 20 and
// gives 10. Zero and negative values end at 1, values above 1000 at 1000. The widening to qint64
// keeps the subtraction from overflowing for extreme int values.
int TrovaAutoRunControl::nearestSimulationMultiplier(int value)
{
    int nearest = SpeedMultipliers.first();
    for (int multiplier : SpeedMultipliers) {
        if (qAbs(qint64(multiplier) - value) < qAbs(qint64(nearest) - value))
            nearest = multiplier;
    }
    return nearest;
}

// The status text and the enabled states of pause and stop all depend on the busy mark, so a
// change announces all three; an unchanged value announces nothing.
void TrovaAutoRunControl::setSimulationBusy(bool busy)
{
    if (mContext.simulationBusy() == busy)
        return;
    mContext.setSimulationBusy(busy);
    emit simulationBusyChanged();
    emit simulationStateChanged();
    emit simulationControlsChanged();
}

// The context announces the change first: the results and the panels follow
// a run that begins or ends.
void TrovaAutoRunControl::setSimulationState(Run state)
{
    const Run previous = mContext.simulationState();
    if (state == previous)
        return;
    if (TrovaAutoCanvasController *canvas = mContext.canvas())
        canvas->setBusinessRouteOverlayVisible(true);
    mContext.setSimulationState(state);
    emit simulationStateChanged();
    emit simulationControlsChanged();
    // The last logged word can differ from the previous state after resetLoggedState. If that was
    // called during LiveRunning, the following change to SimIdle is still announced but appends no
    // event row.
    if (state != mLastLoggedSimulationState) {
        mMessages.appendEventLog(QStringLiteral("仿真状态"), QStringLiteral("simulation"), stateDisplayText(state),
                                 QStringLiteral("%1 -> %2").arg(stateDisplayText(previous), stateDisplayText(state)),
                                 QStringLiteral("info"));
        mLastLoggedSimulationState = state;
    }
}

// Only an active run may change the mode, so an idle report leaves the user's choice alone. The
// result tells the caller to announce the controls, which lets it do so once for several changes.
bool TrovaAutoRunControl::takeMode(const QString &reportedMode, bool active)
{
    const QString mode = reportedMode == QLatin1String(RunMode::Preview) ? QLatin1String(RunMode::Preview)
                                                                        : QLatin1String(RunMode::Live);
    if (!active || mSimulationMode == mode)
        return false;
    // Leaving preview keeps its rate for the next preview, before takeMultiplier sets the current
    // one to 1 for live.
    if (mSimulationMode == QLatin1String(RunMode::Preview))
        mPreviewSpeedMultiplier = nearestSimulationMultiplier(mSimulationMultiplier);
    mSimulationMode = mode;
    emit simulationModeChanged();
    return true;
}

// Reads the mode, so takeMode has to run first. In preview a reported 7 becomes 5, being 2 away
// from 5 and 3 from 10. In live the report is ignored and the rate forced to 1, while the
// remembered preview rate stays untouched.
bool TrovaAutoRunControl::takeMultiplier(int reported)
{
    bool changed = false;
    if (mSimulationMode == QLatin1String(RunMode::Preview)) {
        const int multiplier = nearestSimulationMultiplier(reported);
        changed = multiplier != mPreviewSpeedMultiplier || multiplier != mSimulationMultiplier;
        mPreviewSpeedMultiplier = multiplier;
        mSimulationMultiplier = multiplier;
    } else if (mSimulationMultiplier != 1) {
        mSimulationMultiplier = 1;
        changed = true;
    }
    return changed;
}

void TrovaAutoRunControl::takeRunMode(const TrovaAutoRunSlice &run)
{
    bool controlsChanged = takeMode(run.simulationMode, run.active());
    if (run.simulationFps != mSimulationFps) {
        mSimulationFps = run.simulationFps;
        controlsChanged = true;
    }
    // The call stands left of the || on purpose: on the right it would be skipped once
    // controlsChanged is true, and the new rate would be lost.
    controlsChanged = takeMultiplier(run.simulationMultiplier) || controlsChanged;
    if (controlsChanged)
        emit simulationControlsChanged();
}

void TrovaAutoRunControl::takeRunState(const TrovaAutoRunSlice &run)
{
    // The state is set before the start is confirmed, so listeners to the confirmation already see
    // the run's state.
    setSimulationState(stateOf(run));
    confirmStarted(run.active(), run.simulationTimeMs, run.runGeneration);
}

void TrovaAutoRunControl::takeRunGeneration(const QVariantMap &data)
{
    // Looked up rather than read with a default: a missing key would otherwise reset the known
    // generation to 0.
    const auto generation = data.constFind(QLatin1String(TrovaAutoHostProtocol::Snapshot::RunGeneration));
    if (generation != data.cend())
        mContext.setRunGeneration(generation->toULongLong());
}

// Only the keys the data has count: an answer without the run flags
// leaves the state word as it is.
void TrovaAutoRunControl::applyRunData(const QVariantMap &data)
{
    namespace Snapshot = TrovaAutoHostProtocol::Snapshot;
    if (data.isEmpty())
        return;
    const auto has = [&data](const char *key) { return data.contains(QLatin1String(key)); };
    const auto value = [&data](const char *key) { return data.value(QLatin1String(key)); };
    // The running key stands for the whole group of flags; without it the paused flag is not read
    // either, and the mode counts as reported by no active run.
    const bool flagged = has(Snapshot::SimulationRunning);
    const bool running = flagged && value(Snapshot::SimulationRunning).toBool();
    const bool paused = flagged && value(Snapshot::SimulationPaused).toBool();
    const QString reportedMode = value(Snapshot::SimulationMode).toString();
    bool controlsChanged = takeMode(reportedMode, running || paused);
    // A missing rate must not be taken for a reported 0, so presence is checked first, here and
    // for the multiplier below.
    if (has(Snapshot::SimulationFps) && value(Snapshot::SimulationFps).toInt() != mSimulationFps) {
        mSimulationFps = value(Snapshot::SimulationFps).toInt();
        controlsChanged = true;
    }
    if (has(Snapshot::SimulationMultiplier))
        controlsChanged = takeMultiplier(value(Snapshot::SimulationMultiplier).toInt()) || controlsChanged;
    if (flagged) {
        // Only the fields stateOf reads are filled, so a command's answer and a snapshot turn
        // flags into a state by the same rule.
        TrovaAutoRunSlice run;
        run.simulationMode = reportedMode;
        run.simulationRunning = running;
        run.simulationPaused = paused;
        setSimulationState(stateOf(run));
        // A missing time or generation reads as 0, and confirmStarted accepts neither, so an
        // incomplete answer cannot confirm a start.
        confirmStarted(running || paused, value(Snapshot::SimulationTimeMs).toLongLong(),
                       value(Snapshot::RunGeneration).toULongLong());
    }
    if (controlsChanged)
        emit simulationControlsChanged();
}

void TrovaAutoRunControl::beginStart()
{
    // The generation known before the command is sent is the mark that a report must exceed to
    // belong to the new run.
    mStartRunGeneration = mContext.runGeneration();
    mStartPending = true;
    emit startSent();
}

// With generation 7 noted at the start, an active report of generation 7 is still the earlier run,
// and generation 8 at time 0 has not moved yet; generation 8 at 40 ms confirms.
void TrovaAutoRunControl::confirmStarted(bool active, qint64 simulationTimeMs, quint64 runGeneration)
{
    if (!mStartPending || !active || simulationTimeMs <= 0 || runGeneration <= mStartRunGeneration)
        return;
    // Cleared before the message and the signal, so a report handled inside them cannot confirm
    // the same start twice.
    mStartPending = false;
    mMessages.setUserMessage(QStringLiteral("仿真已经开始。"), QStringLiteral("info"));
    emit simulationStartConfirmed();
}

void TrovaAutoRunControl::resetLoggedState()
{
    mLastLoggedSimulationState = Run::SimIdle;
}

void TrovaAutoRunControl::resetForProject()
{
    // Busy and state go through their setters so that listeners follow; the state change is logged
    // unless SimIdle is already the last logged word.
    setSimulationBusy(false);
    setSimulationState(Run::SimIdle);
    if (mSimulationMode != QLatin1String(RunMode::Preview)) {
        mSimulationMode = QLatin1String(RunMode::Preview);
        emit simulationModeChanged();
        emit simulationControlsChanged();
    }
    // The next beginStart then notes 0, so the first run of another project can be confirmed even
    // if its generation is lower than the old project's.
    mContext.setRunGeneration(0);
    if (mSimulationFps != 0 || mSimulationMultiplier != 1 || mPreviewSpeedMultiplier != 1) {
        mSimulationFps = 0;
        mSimulationMultiplier = 1;
        mPreviewSpeedMultiplier = 1;
        emit simulationControlsChanged();
    }
}

// True means the requested mode is in force, also when it was already. "replay" is no mode of this
// class: the wish is passed on as a signal and the answer is false, with the mode unchanged.
bool TrovaAutoRunControl::setSimulationMode(const QString &simulationMode)
{
    const bool preview = simulationMode == QLatin1String(RunMode::Preview);
    if (!preview && simulationMode != QLatin1String(RunMode::Live)) {
        if (simulationMode == QLatin1String("replay")) {
            emit replayRequested(QStringLiteral("replay.selectMode"));
            return false;
        }
        const QString message = QStringLiteral("未知 TROVA DUDA 仿真方式：%1").arg(simulationMode);
        qWarning("%s", qUtf8Printable(message));
        mMessages.setUserMessage(message, Warning);
        return false;
    }
    if (mContext.simulationBusy() || mContext.simulationState() != Run::SimIdle) {
        const QString message = QStringLiteral("请先结束当前虚拟仿真、实车仿真或回放，再切换运行方式。");
        mMessages.setUserMessage(message, Warning);
        mMessages.appendOperationLog(QStringLiteral("仿真方式切换"), Simulation, QStringLiteral("未执行"), message,
                                     Warning);
        return false;
    }
    // Choosing the current mode again is no switch and appends no log row; for live it only makes
    // sure the rate is 1.
    if (simulationMode == mSimulationMode) {
        if (!preview && mSimulationMultiplier != 1) {
            mSimulationMultiplier = 1;
            emit simulationControlsChanged();
        }
        return true;
    }
    // Saved before the next lines overwrite the current rate. Preview at 20 switched to live
    // leaves 20 remembered and 1 in use, and switching back brings 20 again.
    if (mSimulationMode == QLatin1String(RunMode::Preview))
        mPreviewSpeedMultiplier = nearestSimulationMultiplier(mSimulationMultiplier);
    mSimulationMode = simulationMode;
    mSimulationMultiplier = preview ? nearestSimulationMultiplier(mPreviewSpeedMultiplier) : 1;
    emit simulationModeChanged();
    emit simulationControlsChanged();
    emit modeSwitched();
    mMessages.setUserMessage(QStringLiteral("已切换为%1。").arg(simulationModeText()), QStringLiteral("info"));
    mMessages.appendOperationLog(QStringLiteral("仿真方式切换"), Simulation, QStringLiteral("完成"),
                                 simulationModeText(), QStringLiteral("info"));
    return true;
}

// Refusals before the host is asked append no operation-log row.
bool TrovaAutoRunControl::setSimulationSpeed(int multiplier)
{
    if (!SpeedMultipliers.contains(multiplier)) {
        mMessages.setUserMessage(QStringLiteral("仿真速度仅支持 1、2、5、10、20、50、100、1000 倍。"), Warning);
        return false;
    }
    if (mSimulationMode != QLatin1String(RunMode::Preview)) {
        mMessages.setUserMessage(QStringLiteral("实车仿真固定为 1 倍，不能调整速度。"), Warning);
        return false;
    }
    // Nothing to change, so the host is not asked and no log row is written.
    if (mPreviewSpeedMultiplier == multiplier && mSimulationMultiplier == multiplier)
        return true;
    const Run state = mContext.simulationState();
    // Idle is allowed because the rate then counts for the next preview start; the stopping states
    // are refused.
    if (state != Run::SimIdle && state != Run::PreviewRunning && state != Run::PreviewPaused) {
        mMessages.setUserMessage(QStringLiteral("当前仿真状态不能调整速度。"), Warning);
        return false;
    }
    TrovaAutoProjectOpenService *service = mContext.service();
    if (!service) {
        mMessages.setUserMessage(QStringLiteral("仿真服务不可用，无法调整速度。"), QStringLiteral("error"));
        return false;
    }
    // The rates change only after the host has agreed, so a failure leaves the old one showing.
    const TrovaAutoHostAnswer answer = TrovaAutoRunHostCalls::setSpeed(*service, multiplier);
    const QString title = QStringLiteral("调整仿真速度");
    if (!answer.success) {
        mMessages.setUserMessage(answer.message, answer.levelOrDefault());
        mMessages.appendOperationLog(title, Simulation, QStringLiteral("失败"), answer.message,
                                     answer.levelOrDefault());
        return false;
    }
    // Compared again after the call: if a report taken during it has already set both rates, the
    // controls are not announced a second time.
    if (mPreviewSpeedMultiplier != multiplier || mSimulationMultiplier != multiplier) {
        mPreviewSpeedMultiplier = multiplier;
        mSimulationMultiplier = multiplier;
        emit simulationControlsChanged();
    }
    mMessages.appendOperationLog(title, Simulation, QStringLiteral("完成"), QStringLiteral("%1x").arg(multiplier),
                                 QStringLiteral("info"));
    return true;
}
