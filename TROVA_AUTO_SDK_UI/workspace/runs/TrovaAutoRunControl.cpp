#include "TrovaAutoRunControl.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoRunSlice.h"
#include "TrovaAutoRunWords.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

namespace RunMode = TrovaAutoHostProtocol::RunMode;
using namespace TrovaAutoRunWords;

namespace {

const QList<int> SpeedMultipliers{1, 2, 5, 10, 20, 50, 100, 1000};

QString stateDisplayText(const QString &state)
{
    if (state == QLatin1String(LiveRunning))
        return QStringLiteral("实车仿真运行中");
    if (state == QLatin1String(LiveStopping))
        return QStringLiteral("实车仿真停止中");
    if (state == QLatin1String(LivePaused))
        return QStringLiteral("实车仿真已暂停");
    if (state == QLatin1String(PreviewRunning))
        return QStringLiteral("虚拟仿真运行中");
    if (state == QLatin1String(PreviewPaused))
        return QStringLiteral("虚拟仿真已暂停");
    if (state == QLatin1String(PreviewStopping))
        return QStringLiteral("虚拟仿真停止中");
    return QStringLiteral("仿真空闲");
}

// The host's mode: preview, or live for anything else.
QString hostMode(const TrovaAutoRunSlice &run)
{
    return run.simulationMode == QLatin1String(RunMode::Preview) ? QLatin1String(RunMode::Preview)
                                                                 : QLatin1String(RunMode::Live);
}

QString stateWordOf(const TrovaAutoRunSlice &run)
{
    const bool preview = hostMode(run) == QLatin1String(RunMode::Preview);
    if (run.simulationPaused)
        return QLatin1String(preview ? PreviewPaused : LivePaused);
    if (run.simulationRunning)
        return QLatin1String(preview ? PreviewRunning : LiveRunning);
    return QLatin1String(Idle);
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
    const QString state = mContext.simulationState();
    if (mContext.simulationBusy()) {
        if (state == QLatin1String(LiveStopping) || state == QLatin1String(PreviewStopping))
            return stateDisplayText(state);
        return QStringLiteral("仿真命令处理中");
    }
    if (state != QLatin1String(Idle))
        return stateDisplayText(state);
    return mSimulationMode == QLatin1String(RunMode::Preview) ? QStringLiteral("虚拟仿真待开始")
                                                              : QStringLiteral("实车仿真待开始");
}

bool TrovaAutoRunControl::simulationStartEnabled() const
{
    return mContext.projectOpen() && mContext.selectedScene().state != QLatin1String("NoScene")
           && !mContext.selectedSceneId().isEmpty() && !mContext.simulationBusy() && !mContext.sceneDraftActive()
           && !mContext.routeDrawingInProgress() && mContext.simulationState() == QLatin1String(Idle);
}

bool TrovaAutoRunControl::simulationPauseEnabled() const
{
    const QString state = mContext.simulationState();
    return mSimulationMode == QLatin1String(RunMode::Preview) && !mContext.simulationBusy()
           && (state == QLatin1String(PreviewRunning) || state == QLatin1String(PreviewPaused));
}

bool TrovaAutoRunControl::simulationStopEnabled() const
{
    return !mContext.simulationBusy() && isRun(mContext.simulationState());
}

QVariantList TrovaAutoRunControl::simulationSpeedMultipliers() const
{
    QVariantList multipliers;
    for (int multiplier : SpeedMultipliers)
        multipliers.append(multiplier);
    return multipliers;
}

int TrovaAutoRunControl::nearestSimulationMultiplier(int value)
{
    int nearest = SpeedMultipliers.first();
    for (int multiplier : SpeedMultipliers) {
        if (qAbs(qint64(multiplier) - value) < qAbs(qint64(nearest) - value))
            nearest = multiplier;
    }
    return nearest;
}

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
void TrovaAutoRunControl::setSimulationState(const QString &state)
{
    const QString previous = mContext.simulationState();
    if (state == previous)
        return;
    mContext.setSimulationState(state);
    emit simulationStateChanged();
    emit simulationControlsChanged();
    if (state != mLastLoggedSimulationState) {
        mMessages.appendEventLog(QStringLiteral("仿真状态"), QStringLiteral("simulation"), stateDisplayText(state),
                                 QStringLiteral("%1 -> %2").arg(stateDisplayText(previous), stateDisplayText(state)),
                                 QStringLiteral("info"));
        mLastLoggedSimulationState = state;
    }
}

void TrovaAutoRunControl::takeRunMode(const TrovaAutoRunSlice &run)
{
    bool controlsChanged = false;
    const QString mode = hostMode(run);
    if (run.active() && mSimulationMode != mode) {
        if (mSimulationMode == QLatin1String(RunMode::Preview))
            mPreviewSpeedMultiplier = nearestSimulationMultiplier(mSimulationMultiplier);
        mSimulationMode = mode;
        emit simulationModeChanged();
        controlsChanged = true;
    }
    if (run.simulationFps != mSimulationFps) {
        mSimulationFps = run.simulationFps;
        controlsChanged = true;
    }
    if (mSimulationMode == QLatin1String(RunMode::Preview)) {
        const int multiplier = nearestSimulationMultiplier(run.simulationMultiplier);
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

void TrovaAutoRunControl::takeRunState(const TrovaAutoRunSlice &run)
{
    setSimulationState(stateWordOf(run));
    confirmStarted(run);
}

void TrovaAutoRunControl::confirmStarted(const TrovaAutoRunSlice &run)
{
    if (!mStartPending || !run.active() || run.simulationTimeMs <= 0 || run.runGeneration <= mStartRunGeneration)
        return;
    mStartPending = false;
    mMessages.setUserMessage(QStringLiteral("仿真已经开始。"), QStringLiteral("info"));
    emit simulationStartConfirmed();
}

void TrovaAutoRunControl::resetLoggedState()
{
    mLastLoggedSimulationState = QLatin1String(Idle);
}

void TrovaAutoRunControl::resetForProject()
{
    setSimulationBusy(false);
    setSimulationState(QLatin1String(Idle));
    if (mSimulationMode != QLatin1String(RunMode::Preview)) {
        mSimulationMode = QLatin1String(RunMode::Preview);
        emit simulationModeChanged();
        emit simulationControlsChanged();
    }
    if (mSimulationFps != 0 || mSimulationMultiplier != 1 || mPreviewSpeedMultiplier != 1) {
        mSimulationFps = 0;
        mSimulationMultiplier = 1;
        mPreviewSpeedMultiplier = 1;
        emit simulationControlsChanged();
    }
}

bool TrovaAutoRunControl::setSimulationMode(const QString &)
{
    return false;
}

bool TrovaAutoRunControl::requestSimulationCommand(const QString &)
{
    return false;
}

bool TrovaAutoRunControl::evaluationExpectedAfterStop() const
{
    return false;
}

QVariantList TrovaAutoRunControl::liveSimulationEgoAssignmentItems() const
{
    return {};
}

bool TrovaAutoRunControl::startLiveSimulation(const QVariantList &)
{
    return false;
}

bool TrovaAutoRunControl::setSimulationSpeed(int)
{
    return false;
}
