#include "TrovaAutoRunResults.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoRunWords.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceSnapshot.h"

namespace ResultState = TrovaAutoHostProtocol::ResultState;

TrovaAutoRunResults::TrovaAutoRunResults(TrovaAutoWorkspaceContext &context,
                                         const TrovaAutoWorkspaceConfiguration &configuration)
    : mContext(context)
    , mConfiguration(configuration)
{
    connect(&context, &TrovaAutoWorkspaceContext::runStateChanged, this, &TrovaAutoRunResults::followRunState);
}

// A run that begins is not calculated and has no replay yet; one that ends
// is calculated when its results are written and evaluated on their own.
void TrovaAutoRunResults::followRunState(const QString &previous, const QString &current)
{
    if (previous == QLatin1String(TrovaAutoRunWords::Idle) && TrovaAutoRunWords::isRun(current)) {
        setEvaluationCalculating(false);
        resetReplayState(QStringLiteral("正在采集最近运行快照。"));
    } else if (previous != QLatin1String(TrovaAutoRunWords::Idle)
               && current == QLatin1String(TrovaAutoRunWords::Idle)) {
        setEvaluationCalculating(mConfiguration.evaluatesAfterRun());
    }
}

std::optional<bool> TrovaAutoRunResults::takeResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool startPending)
{
    const TrovaAutoResultSlice &result = snapshot.result;
    const bool sameRun = result.projectSessionToken != 0 && result.projectSessionToken == snapshot.projectSessionToken
                         && result.runGeneration != 0 && result.runGeneration == snapshot.run.runGeneration;
    if (!sameRun || (result.contractVersion <= 1 && result.state.isEmpty()))
        return std::nullopt;
    const bool finalizing = !snapshot.run.active()
                            && (result.state == QLatin1String(ResultState::Finalizing)
                                || (result.state == QLatin1String(ResultState::Capturing) && !startPending));
    applyRunResult(snapshot, finalizing);
    return finalizing;
}

void TrovaAutoRunResults::applyRunResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool finalizing)
{
    const TrovaAutoResultSlice &result = snapshot.result;
    const QString previousState = mLastRunResult.value(QStringLiteral("state")).toString();
    const QString previousRunId = mLastRunResult.value(QStringLiteral("runId")).toString();
    const bool terminal = result.state == QLatin1String(ResultState::Ready)
                          || result.state == QLatin1String(ResultState::Warning)
                          || result.state == QLatin1String(ResultState::Error);
    const bool fresh = previousState != result.state || previousRunId != result.runId;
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
    if (!mEvaluationArchiveSelected)
        setEvaluationResult(mLastRunResult);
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
    mLastRunResult.clear();
    setEvaluationCalculating(false);
    mEvaluationArchiveSelected = false;
    setEvaluationResult(QVariantMap());
}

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

void TrovaAutoRunResults::clear()
{
    mResultArchiveModel.resetItems({});
}

// The archives are read by the evaluation results, which are not offered yet.
void TrovaAutoRunResults::rebuildEvaluationArchiveList() { }

bool TrovaAutoRunResults::requestReplayCommand(const QString &)
{
    return false;
}

bool TrovaAutoRunResults::setReplaySpeed(double)
{
    return false;
}

bool TrovaAutoRunResults::exportLatestResultArchive()
{
    return false;
}

bool TrovaAutoRunResults::loadResultArchive(const QString &)
{
    return false;
}

bool TrovaAutoRunResults::confirmLegacyReplay()
{
    return false;
}

void TrovaAutoRunResults::cancelLegacyReplay() { }

bool TrovaAutoRunResults::finalizeRunResult()
{
    return false;
}

bool TrovaAutoRunResults::openResultReport()
{
    return false;
}

bool TrovaAutoRunResults::openResultDirectory()
{
    return false;
}

bool TrovaAutoRunResults::selectEvaluationArchive(const QString &)
{
    return false;
}

bool TrovaAutoRunResults::removeEvaluationArchive(const QString &)
{
    return false;
}

bool TrovaAutoRunResults::clearEvaluationArchives()
{
    return false;
}

void TrovaAutoRunResults::refreshEvaluationArchives() { }
void TrovaAutoRunResults::releaseEvaluationArchiveSelection() { }
