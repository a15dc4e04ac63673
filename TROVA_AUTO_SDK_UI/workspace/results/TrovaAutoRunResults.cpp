/*
 * Turns host snapshots and run-state changes into the evaluation on show and the flag that says
 * one is being calculated. takeResult lets through only a result of the snapshot's own run, and
 * applyRunResult records it, shows it and announces it once. mLastRunResult serves two ends: it is
 * what gets shown while no stored archive is selected, and it remembers which state and run id
 * were already announced. Replay requests end in the one refusal of requestReplayCommand, and an
 * export passes two guards before finalizeRunResult.
 */
#include "TrovaAutoRunResults.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspaceSnapshot.h"

namespace ResultState = TrovaAutoHostProtocol::ResultState;

TrovaAutoRunResults::TrovaAutoRunResults(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                         const TrovaAutoWorkspaceConfiguration &configuration)
    : mContext(context)
    , mMessages(messages)
    , mConfiguration(configuration)
{
    // followRunState needs the old state as well as the new one, since the pair tells a start from
    // an end.
    connect(&context, &TrovaAutoWorkspaceContext::runStateChanged, this, &TrovaAutoRunResults::followRunState);
}

// A run that begins is not calculated and has no replay yet; one that ends
// is calculated when its results are written and evaluated on their own.
void TrovaAutoRunResults::followRunState(TrovaAutoStateWords::Run previous, TrovaAutoStateWords::Run current)
{
    using Run = TrovaAutoStateWords::Run;
    // A change between two non-idle states matches neither branch, so it leaves the flag and the
    // replay values alone.
    if (previous == Run::SimIdle && TrovaAutoStateWords::isRun(current)) {
        setEvaluationCalculating(false);
        resetReplayState(QStringLiteral("正在采集最近运行快照。"));
    } else if (previous != Run::SimIdle && current == Run::SimIdle) {
        setEvaluationCalculating(mConfiguration.evaluatesAfterRun());
    }
}

std::optional<bool> TrovaAutoRunResults::takeResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool startPending)
{
    const TrovaAutoResultSlice &result = snapshot.result;
    // A token or generation of 0 matches nothing, so two unset values do not pass as the same run.
    // With equal project tokens, a result of generation 3 is dropped once the run reports
    // generation 4.
    const bool sameRun = result.projectSessionToken != 0 && result.projectSessionToken == snapshot.projectSessionToken
                         && result.runGeneration != 0 && result.runGeneration == snapshot.run.runGeneration;
    // An empty state means "no result" only up to contract version 1; a higher version is applied
    // even with an empty state.
    if (!sameRun || (result.contractVersion <= 1 && result.state.isEmpty()))
        return std::nullopt;
    // Nothing is finalising while the run is active. With a start pending, Capturing does not
    // count, but Finalizing still does.
    const bool finalizing = !snapshot.run.active()
                            && (result.state == QLatin1String(ResultState::Finalizing)
                                || (result.state == QLatin1String(ResultState::Capturing) && !startPending));
    applyRunResult(snapshot, finalizing);
    return finalizing;
}

void TrovaAutoRunResults::applyRunResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool finalizing)
{
    const TrovaAutoResultSlice &result = snapshot.result;
    // Read before mLastRunResult is replaced below, as the test for a fresh result compares
    // against the old state and run id.
    const QString previousState = mLastRunResult.value(QStringLiteral("state")).toString();
    const QString previousRunId = mLastRunResult.value(QStringLiteral("runId")).toString();
    const bool terminal = result.state == QLatin1String(ResultState::Ready)
                          || result.state == QLatin1String(ResultState::Warning)
                          || result.state == QLatin1String(ResultState::Error);
    const bool fresh = previousState != result.state || previousRunId != result.runId;
    // A finished result with a summary raises the flag even if no finalising snapshot came before
    // it; the last statement lowers it again, so listeners see a calculation begin and end around
    // the new result.
    setEvaluationCalculating(finalizing || (terminal && fresh && !result.evaluationSummary.isEmpty()));

    mLastRunResult = {
        {QStringLiteral("contractVersion"), result.contractVersion},
        {QStringLiteral("state"), result.state},
        {QStringLiteral("message"), result.message},
        {QStringLiteral("runId"), result.runId},
        {QStringLiteral("archivePath"), result.archivePath},
        {QStringLiteral("sceneName"), result.sceneName.isEmpty() ? mContext.selectedScene().name : result.sceneName},
        {QStringLiteral("simulationStartUtcMs"), result.simulationStartUtcMs},
        {QStringLiteral("simulationEndUtcMs"), result.simulationEndUtcMs},
        {QStringLiteral("quality"), result.quality},
        {QStringLiteral("summary"), result.evaluationSummary},
        {QStringLiteral("vehicleItems"), result.evaluationVehicleItems},
        {QStringLiteral("dimensionItems"), result.evaluationDimensionItems},
        {QStringLiteral("eventItems"), result.evaluationEventItems},
        {QStringLiteral("interactionItems"), result.evaluationInteractionItems},
        {QStringLiteral("sceneItems"), result.evaluationSceneItems},
    };
    // A chosen stored evaluation stays on show; the run's result is recorded all the same.
    if (!mEvaluationArchiveSelected)
        setEvaluationResult(mLastRunResult);
    // Ready seen in three snapshots of one run acts once, as the repeats are not fresh. A change
    // of state within the same run, such as Warning to Ready, acts again.
    if (terminal && fresh) {
        if (!result.archivePath.isEmpty())
            rebuildEvaluationArchiveList();
        if (!result.evaluationSummary.isEmpty())
            emit evaluationCompleted();
    }
    setEvaluationCalculating(finalizing);
}

void TrovaAutoRunResults::takeRunStart()
{
    setEvaluationCalculating(false);
}

void TrovaAutoRunResults::resetForProject()
{
    rebuildEvaluationArchiveList();
    // With the last result empty, the next finished one counts as fresh even if it carries the run
    // id seen before.
    mLastRunResult.clear();
    setEvaluationCalculating(false);
    mEvaluationArchiveSelected = false;
    setEvaluationResult(QVariantMap());
}

// The value is stored before the signal, so a slot that calls the getter reads the new one; an
// unchanged value sends no signal.
void TrovaAutoRunResults::setEvaluationCalculating(bool calculating)
{
    if (mEvaluationCalculating == calculating)
        return;
    mEvaluationCalculating = calculating;
    emit evaluationCalculatingChanged();
}

void TrovaAutoRunResults::setEvaluationResult(const QVariantMap &result)
{
    if (mEvaluationResult == result)
        return;
    mEvaluationResult = result;
    emit evaluationResultChanged();
}

// The signals go out after the values are set and without a comparison, so listeners refresh even
// if replay was idle already. Speed and frame count are not touched.
void TrovaAutoRunResults::resetReplayState(const QString &statusText)
{
    mReplayLoaded = false;
    mReplayPlaying = false;
    mReplayState = QStringLiteral("ReplayIdle");
    mReplayTimeMs = 0;
    mReplayDurationMs = 0;
    mReplayStatusText = statusText;
    mReplaySourceText = QStringLiteral("最近运行内存快照");
    mReplayTimelineItems.clear();
    mLegacyReplayConfirmationRequired = false;
    mLegacyReplayConfirmationText.clear();
    emit replayStateChanged();
    emit replayControlsChanged();
    emit replayArchiveChanged();
}

// Sends none of this class's own signals and leaves the evaluation on show as it is.
void TrovaAutoRunResults::clear()
{
    mHistoryRows.clear();
    mResultArchiveModel.resetItems({});
}

// Nothing but the refusal: no replay value changes, nothing goes to the host.
bool TrovaAutoRunResults::requestReplayCommand(const QString &commandKey)
{
    const QString message = QStringLiteral("数据回放功能暂未开放。");
    const QString warning = QStringLiteral("warning");
    mMessages.setUserMessage(message, warning);
    mMessages.appendOperationLog(QStringLiteral("数据回放"), QStringLiteral("replay"), QStringLiteral("未执行"),
                                 message, warning);
    TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, QStringLiteral("replay"),
                         QStringLiteral("command=%1 result=disabled").arg(commandKey));
    return false;
}

// The requested speed is dropped: mReplaySpeed keeps its value and the caller gets false.
bool TrovaAutoRunResults::setReplaySpeed(double)
{
    return requestReplayCommand(QStringLiteral("replay.speed"));
}

bool TrovaAutoRunResults::isOutputCommand(const QString &commandKey)
{
    return commandKey == QLatin1String("output")
           || commandKey == QLatin1String(TrovaAutoHostProtocol::Command::SimOutput);
}

// The guard in front of finalising a run's result.
bool TrovaAutoRunResults::exportLatestResultArchive()
{
    const QString title = QStringLiteral("测试数据输出");
    const QString simulation = QStringLiteral("simulation");
    // An idle state alone is not enough: the context may still report the simulation as busy.
    if (mContext.simulationBusy() || mContext.simulationState() != TrovaAutoStateWords::Run::SimIdle) {
        const QString message = QStringLiteral("请在仿真停止并完成最终快照后再输出结果归档。");
        mMessages.setUserMessage(message, QStringLiteral("warning"));
        mMessages.appendOperationLog(title, simulation, QStringLiteral("未执行"), message, QStringLiteral("warning"));
        return false;
    }
    if (!mContext.service()) {
        const QString message = QStringLiteral("项目命令服务不可用，不能读取最终纯值快照。");
        mMessages.setUserMessage(message, QStringLiteral("error"));
        mMessages.appendOperationLog(title, simulation, QStringLiteral("失败"), message, QStringLiteral("error"));
        return false;
    }
    return finalizeRunResult();
}

bool TrovaAutoRunResults::loadResultArchive(const QString &)
{
    return requestReplayCommand(QStringLiteral("replay.loadArchive"));
}

bool TrovaAutoRunResults::confirmLegacyReplay()
{
    return requestReplayCommand(QStringLiteral("replay.confirmLegacy"));
}

// Empty because confirmLegacyReplay refuses, and so starts nothing that would have to be undone.
void TrovaAutoRunResults::cancelLegacyReplay() { }

