#pragma once

#include "TrovaAutoRunModeRecovery.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QObject>
#include <QTimer>

class TrovaAutoHostLink;

// The open project as the host reports it: its path, the host session it
// belongs to, the current snapshot, and the timer that refreshes the
// snapshot's runtime part while a project is open.
class TrovaAutoProjectSession : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoProjectSession(TrovaAutoHostLink &link);

    // The absolute path of the open project; empty when none is open.
    QString projectPath() const { return mProjectPath; }
    void setProjectPath(const QString &path) { mProjectPath = path; }
    // The host session of the last full snapshot after a command, an open
    // or a platform return.
    quint64 knownSessionToken() const { return mKnownSessionToken; }
    void setKnownSessionToken(quint64 token) { mKnownSessionToken = token; }
    qint64 lastOpenElapsedMs() const { return mLastOpenElapsedMs; }
    void setLastOpenElapsedMs(qint64 elapsedMs) { mLastOpenElapsedMs = elapsedMs; }

    TrovaAutoWorkspaceSnapshot currentSnapshot() const { return mSnapshot; }
    void resetSnapshot();
    // Numbers the next stored snapshot 1 again.
    void restartCount();

    // A full snapshot, or with the reason "refresh" the runtime one.
    TrovaAutoWorkspaceSnapshot take(const QString &projectPath, const QString &reason);
    // Stamps the snapshot (batch, time, interval) and makes it the current one.
    void store(TrovaAutoWorkspaceSnapshot snapshot);
    // Tells every listener about the current snapshot.
    void announce();
    // Stores it and tells every listener.
    void publish(const TrovaAutoWorkspaceSnapshot &snapshot);

    // One refresh tick: the runtime snapshot with the full members of the
    // current one.
    void refreshRuntime();
    // Starts the refresh timer while a project is open.
    void startRefresh();
    void stopRefresh() { mRefreshTimer.stop(); }
    bool refreshing() const { return mRefreshTimer.isActive(); }

signals:
    void snapshotPublished(TrovaAutoWorkspaceSnapshot snapshot);

private:
    TrovaAutoHostLink &mLink;
    QString mProjectPath;
    quint64 mKnownSessionToken = 0;
    qint64 mLastOpenElapsedMs = 0;
    TrovaAutoWorkspaceSnapshot mSnapshot;
    QTimer mRefreshTimer;
    int mRefreshIntervalMs = 500;
    qint64 mRefreshCount = 0;
    int mRefreshLogCount = 0;
    TrovaAutoRunModeRecovery mRunModeRecovery;
};
