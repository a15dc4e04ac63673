/*
 * Holds the current snapshot of the open project and renews it on a timer. A snapshot is taken
 * from the host through the link, passed through the run mode recovery, stamped and stored, then
 * sent to the listeners from the stored copy. A timer tick goes through all of these steps, while
 * publish() does the storing and sending for a snapshot the caller already has. Refreshing needs a
 * project path to be set first.
 */
#include "TrovaAutoProjectSession.h"

#include "TrovaAutoHostLink.h"
#include "TrovaAutoHostProtocol.h"

#include <QDateTime>

using namespace TrovaAutoHostProtocol;

TrovaAutoProjectSession::TrovaAutoProjectSession(TrovaAutoHostLink &link)
    : mLink(link)
{
    // Timer and member start out equal and have to stay so: the member is what store() stamps on
    // the snapshot, the timer what really runs.
    mRefreshTimer.setInterval(mRefreshIntervalMs);
    mRefreshTimer.setTimerType(Qt::CoarseTimer);
    connect(&mRefreshTimer, &QTimer::timeout, this, &TrovaAutoProjectSession::refreshRuntime);
}

void TrovaAutoProjectSession::resetSnapshot()
{
    // After this a runtime refresh copies default full members until a full snapshot is stored.
    mSnapshot = TrovaAutoWorkspaceSnapshot();
}

void TrovaAutoProjectSession::restartCount()
{
    mRefreshCount = 0;
    // Clearing the log count as well lets a first valid refresh be logged once more.
    mRefreshLogCount = 0;
}

TrovaAutoWorkspaceSnapshot TrovaAutoProjectSession::take(const QString &projectPath, const QString &reason)
{
    TrovaAutoWorkspaceSnapshot snapshot;
    const bool refresh = reason == QLatin1String(RefreshReason::Refresh);
    snapshot.runtimeRefresh = refresh;
    snapshot.projectPath = projectPath;
    QObject *host = mLink.host();
    if (!host) {
        snapshot.errorText = QStringLiteral("隐藏 TROVA 打开宿主不可用，无法生成工作台快照。");
        return snapshot;
    }
    host->setProperty(HostProperty::SnapshotRefreshReason, reason);
    QVariantMap map;
    if (!mLink.invokeSnapshot(refresh ? HostMember::RuntimeSnapshotForUi : HostMember::WorkspaceSnapshot, &map)) {
        snapshot.errorText = QStringLiteral("隐藏 TROVA 宿主未提供工作台快照接口。");
        return snapshot;
    }
    snapshot.valid = map.value(QLatin1String(Snapshot::Valid)).toBool();
    snapshot.errorText = map.value(QLatin1String(Snapshot::ErrorText)).toString();
    if (!snapshot.valid) {
        if (snapshot.errorText.isEmpty())
            snapshot.errorText = QStringLiteral("隐藏 TROVA 宿主返回的工作台快照不可用。");
        return snapshot;
    }
    snapshot.readHostMap(map, refresh);
    // Has to follow the reading of the map, since it works on the run members filled there.
    mRunModeRecovery.apply(snapshot);
    return snapshot;
}

void TrovaAutoProjectSession::store(TrovaAutoWorkspaceSnapshot snapshot)
{
    snapshot.snapshotBatch = ++mRefreshCount;
    // A host time below 1 counts as missing and is replaced by the local clock.
    if (snapshot.snapshotTimestampMs < 1)
        snapshot.snapshotTimestampMs = QDateTime::currentMSecsSinceEpoch();
    snapshot.snapshotRefreshIntervalMs = mRefreshIntervalMs;
    mSnapshot = std::move(snapshot);
}

void TrovaAutoProjectSession::publish(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    store(snapshot);
    announce();
}

void TrovaAutoProjectSession::refreshRuntime()
{
    if (mProjectPath.isEmpty())
        return;
    TrovaAutoWorkspaceSnapshot snapshot = take(mProjectPath, QLatin1String(RefreshReason::Refresh));
    // Must run before store(), which replaces mSnapshot, the source of the full members.
    snapshot.copyFullMembersFrom(mSnapshot);

    // A result being written is waited for as closely as a run is watched.
    const bool busy = (snapshot.run.simulationRunning && !snapshot.run.simulationPaused)
                      || snapshot.result.state == QLatin1String(ResultState::Finalizing);
    const int interval = busy ? 100 : 500;
    // setInterval() on a running QTimer restarts its countdown, so it is called only on a change.
    // When a run is paused and no result is being finalized, the value goes from 100 to 500 once
    // and then stays. The change comes before store(), so the stamp carries the new interval.
    if (interval != mRefreshIntervalMs) {
        mRefreshIntervalMs = interval;
        mRefreshTimer.setInterval(interval);
        qInfo("TROVA DUDA runtime snapshot refresh interval changed: %d", interval);
    }
    store(snapshot);
    if (!mSnapshot.valid)
        qWarning("TROVA DUDA canvas runtime snapshot unavailable: %s", qUtf8Printable(mSnapshot.errorText));
    else if (mRefreshLogCount == 0)
        qInfo("TROVA DUDA canvas runtime snapshot refreshed: batch %lld vehicles %d signals %d simTimeMs %lld",
              static_cast<long long>(mSnapshot.snapshotBatch), mSnapshot.monitor.vehicleRunningCount, mSnapshot.network.signalLampCount,
              static_cast<long long>(mSnapshot.run.simulationTimeMs));
    ++mRefreshLogCount;
    announce();
}

// Listeners get a copy: one that changes the session meanwhile does not
// change what the others are told.
void TrovaAutoProjectSession::announce()
{
    const TrovaAutoWorkspaceSnapshot published = mSnapshot;
    emit snapshotPublished(published);
}

void TrovaAutoProjectSession::startRefresh()
{
    if (mProjectPath.isEmpty() || mRefreshTimer.isActive())
        return;
    mRefreshTimer.start();
    qInfo("TROVA DUDA workspace/runtime snapshot refresh started: %d ms", mRefreshIntervalMs);
}
