/*
 * Holds the setters through which the snapshot refresh publishes the evaluation state and result,
 * beside the reset of the replay properties and the log line for archive actions. The two setters
 * signal only a real change, so the refresh can call them for every snapshot. The refresh raises
 * the calculating flag before it passes on a finished result with a summary and lowers it
 * afterwards.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoLogger.h"

// Run results, the evaluation result and its archives, and replay (which is
// not offered: its properties keep their idle values). Finalising results and
// the evaluation archives are not offered yet: their invokables refuse
// (false) and change nothing.

void TrovaAutoWorkspaceController::setEvaluationCalculating(bool calculating)
{
    if (mEvaluationCalculating == calculating)
        return;
    mEvaluationCalculating = calculating;
    emit evaluationCalculatingChanged();
}

// The maps are compared by content, so a snapshot that repeats the same result does not make
// listeners reload it.
void TrovaAutoWorkspaceController::setEvaluationResult(const QVariantMap &result)
{
    if (mEvaluationResult == result)
        return;
    mEvaluationResult = result;
    emit evaluationResultChanged();
}

// All fields are set before the first signal, so a listener never reads a mix of old and idle
// values. The signals go out even when nothing was loaded.
void TrovaAutoWorkspaceController::resetReplayState(const QString &statusText)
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
    emit simulationControlsChanged();
    emit replayArchiveChanged();
}

void TrovaAutoWorkspaceController::rebuildEvaluationArchiveList() { }

// One line per action, never more: line breaks of the message become spaces.
void TrovaAutoWorkspaceController::logResultArchiveAction(const QString &action, const QString &level,
                                                          const QString &message)
{
    QString text = message;
    // Each character is replaced on its own, so a CR LF pair becomes two spaces. Only the message
    // is treated; the action is written as given.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    TrovaAutoLogger::log(TrovaAutoLogger::levelFromName(level), QStringLiteral("result.archive"),
                         QStringLiteral("action=%1 message=%2").arg(action, text));
}
bool TrovaAutoWorkspaceController::requestReplayCommand(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::setReplaySpeed(double)
{
    return false;
}

bool TrovaAutoWorkspaceController::exportLatestResultArchive()
{
    return false;
}

bool TrovaAutoWorkspaceController::loadResultArchive(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::confirmLegacyReplay()
{
    return false;
}

void TrovaAutoWorkspaceController::cancelLegacyReplay() { }
bool TrovaAutoWorkspaceController::finalizeRunResult()
{
    return false;
}

bool TrovaAutoWorkspaceController::openResultReport()
{
    return false;
}

bool TrovaAutoWorkspaceController::openResultDirectory()
{
    return false;
}

bool TrovaAutoWorkspaceController::selectEvaluationArchive(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::removeEvaluationArchive(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::clearEvaluationArchives()
{
    return false;
}

void TrovaAutoWorkspaceController::refreshEvaluationArchives() { }
void TrovaAutoWorkspaceController::releaseEvaluationArchiveSelection() { }
