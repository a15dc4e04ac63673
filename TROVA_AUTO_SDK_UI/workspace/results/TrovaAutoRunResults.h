#pragma once

#include "TrovaAutoStateWords.h"
#include "TrovaAutoWorkspaceListModel.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class TrovaAutoWorkspaceConfiguration;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
struct TrovaAutoWorkspaceSnapshot;

// What a run leaves: the result of the last run as the snapshots report it,
// the evaluation shown (that result, or a stored one), whether one is being
// calculated, the stored evaluation archives (the history), and replay. A
// run that begins or ends reaches it through the context's run state.
// Replay is not offered: every request is refused with one message, and
// its values stay idle. Implemented by topic: the run's result and replay
// here, the history, the shown result's files and finalising in
// TrovaAutoEvaluationHistory.cpp.
class TrovaAutoRunResults : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRunResults(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                        const TrovaAutoWorkspaceConfiguration &configuration);

    QVariantMap evaluationResult() const { return mEvaluationResult; }
    bool evaluationCalculating() const { return mEvaluationCalculating; }
    QAbstractListModel *resultArchiveModel() { return &mResultArchiveModel; }

    QString replayState() const { return mReplayState; }
    bool replayLoaded() const { return mReplayLoaded; }
    bool replayPlaying() const { return mReplayPlaying; }
    qlonglong replayTimeMs() const { return mReplayTimeMs; }
    qlonglong replayDurationMs() const { return mReplayDurationMs; }
    int replayFrameCount() const { return mReplayFrameCount; }
    double replaySpeed() const { return mReplaySpeed; }
    QString replayStatusText() const { return mReplayStatusText; }
    QString replaySourceText() const { return mReplaySourceText; }
    QVariantList replayTimelineItems() const { return mReplayTimelineItems; }
    bool legacyReplayConfirmationRequired() const { return mLegacyReplayConfirmationRequired; }
    QString legacyReplayConfirmationText() const { return mLegacyReplayConfirmationText; }

    // A snapshot's result, when it belongs to the snapshot's own run;
    // `startPending` while a started run has not shown up yet. Whether the
    // result is being finalised; none when the snapshot reports no result.
    std::optional<bool> takeResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool startPending);
    // After the run state followed that snapshot: its result, not the run's
    // end, says whether an evaluation is being calculated.
    void keepCalculating(bool finalizing) { setEvaluationCalculating(finalizing); }
    // A started run that a snapshot confirmed calculates nothing yet.
    void takeRunStart();
    // A project opened (again): no result, none calculated, no stored
    // evaluation chosen.
    void resetForProject();
    void resetReplayState(const QString &statusText);
    void rebuildEvaluationArchiveList();
    // The open project file's fingerprint, read the first time a result's
    // name does not decide whether it belongs to the project: empty, with
    // `error`, when the file cannot be read.
    struct ProjectFingerprint
    {
        std::optional<QString> sha256;
        QString error;
    };
    // Whether a result's metadata belongs to the open project.
    bool archiveMatchesCurrentProject(const QJsonObject &metadata, ProjectFingerprint &fingerprint) const;
    // At shutdown.
    void clear();

    bool requestReplayCommand(const QString &commandKey);
    bool setReplaySpeed(double replaySpeed);
    // The run bar's result output ("output"), which finalises the last
    // run's result.
    static bool isOutputCommand(const QString &commandKey);
    bool exportLatestResultArchive();
    bool loadResultArchive(const QString &archivePath);
    bool confirmLegacyReplay();
    void cancelLegacyReplay();
    bool finalizeRunResult();
    bool openResultReport();
    bool openResultDirectory();
    bool selectEvaluationArchive(const QString &archivePath);
    bool removeEvaluationArchive(const QString &archivePath);
    bool clearEvaluationArchives();
    void refreshEvaluationArchives();
    void releaseEvaluationArchiveSelection();

signals:
    void evaluationResultChanged();
    void evaluationCalculatingChanged();
    void evaluationCompleted();
    void replayStateChanged();
    void replayArchiveChanged();
    // The run bar's switches follow replay.
    void replayControlsChanged();

private:
    void followRunState(TrovaAutoStateWords::Run previous, TrovaAutoStateWords::Run current);
    void applyRunResult(const TrovaAutoWorkspaceSnapshot &snapshot, bool finalizing);
    void setEvaluationCalculating(bool calculating);
    void setEvaluationResult(const QVariantMap &result);
    // The history rebuilt; the project fingerprint it was matched against.
    ProjectFingerprint rebuildHistory();
    bool selectArchive(const QString &archivePath, ProjectFingerprint &fingerprint);
    bool deletableResult(const QString &path) const;
    QString shownResultDirectory() const;

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    const TrovaAutoWorkspaceConfiguration &mConfiguration;
    TrovaAutoWorkspaceListModel mResultArchiveModel{this};
    QVector<TrovaAutoWorkspaceListItem> mHistoryRows;
    QVariantMap mLastRunResult;
    QVariantMap mEvaluationResult;
    bool mEvaluationCalculating = false;
    bool mEvaluationArchiveSelected = false;

    QString mReplayState = QStringLiteral("ReplayIdle");
    bool mReplayLoaded = false;
    bool mReplayPlaying = false;
    qlonglong mReplayTimeMs = 0;
    qlonglong mReplayDurationMs = 0;
    int mReplayFrameCount = 0;
    double mReplaySpeed = 1.0;
    QString mReplayStatusText = QStringLiteral("尚未加载回放。");
    QString mReplaySourceText = QStringLiteral("最近运行内存快照");
    QVariantList mReplayTimelineItems;
    bool mLegacyReplayConfirmationRequired = false;
    QString mLegacyReplayConfirmationText;
};
