/*
 * Asks the host for a snapshot, full or runtime only, and keeps the service's current one up to
 * date. A refresh takes the runtime part, fills in the full members from the snapshot before it,
 * adapts the timer to the run, then stores and emits the result. On the way a valid snapshot
 * passes through the mode recovery, which keeps the last known run mode in members of the service.
 * The refresh methods do nothing while the project path is empty.
 */
#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoHostProtocol;

TrovaAutoWorkspaceSnapshot TrovaAutoProjectOpenService::takeWorkspaceSnapshot(const QString &projectPath,
                                                                              const QString &reason)
{
    TrovaAutoWorkspaceSnapshot snapshot;
    const bool refresh = reason == QLatin1String(RefreshReason::Refresh);
    snapshot.runtimeRefresh = refresh;
    snapshot.projectPath = projectPath;
    if (!mHost) {
        snapshot.errorText = QStringLiteral("隐藏 TROVA 打开宿主不可用，无法生成工作台快照。");
        return snapshot;
    }
    // Set before the call, so the host can read the reason while it builds the snapshot.
    mHost->setProperty(HostProperty::SnapshotRefreshReason, reason);
    QVariantMap map;
    if (!invokeHostSnapshot(refresh ? HostMember::RuntimeSnapshotForUi : HostMember::WorkspaceSnapshot, &map)) {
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
    // Only a valid map is read; a failed snapshot carries just the requested path, the refresh
    // flag and an error text.
    snapshot.readHostMap(map, refresh);
    recoverTransientSimulationMode(snapshot);
    return snapshot;
}

void TrovaAutoProjectOpenService::recoverTransientSimulationMode(TrovaAutoWorkspaceSnapshot &snapshot)
{
    if (!snapshot.valid)
        return;
    // A paused run still goes on, so the memory is dropped only when both flags are false.
    if (!snapshot.simulationRunning && !snapshot.simulationPaused) {
        mActiveRunMode.clear();
        mActiveRunSessionToken = 0;
        mActiveRunGeneration = 0;
        mRunModeRecoveryLogged = false;
        return;
    }
    if (snapshot.simulationMode == QLatin1String("live") || snapshot.simulationMode == QLatin1String("preview")) {
        mActiveRunMode = snapshot.simulationMode;
        mActiveRunSessionToken = snapshot.projectSessionToken;
        mActiveRunGeneration = snapshot.runGeneration;
        mRunModeRecoveryLogged = false;
        return;
    }
    // The remembered mode is reused only for the same run: same session, same generation, and a
    // generation other than 0. With "live" kept for session 7, generation 3, an empty mode
    // reported for 7 and 3 becomes "live"; for generation 4 it stays empty.
    if (mActiveRunMode.isEmpty() || mActiveRunSessionToken != snapshot.projectSessionToken
        || snapshot.runGeneration == 0 || snapshot.runGeneration != mActiveRunGeneration)
        return;
    if (!mRunModeRecoveryLogged) {
        qWarning("TROVA DUDA recovered transient simulation mode from active run identity: reported %s source %s "
                 "projectSession %llu runGeneration %llu recovered %s",
                 qUtf8Printable(snapshot.simulationMode), qUtf8Printable(snapshot.simulationSource),
                 static_cast<unsigned long long>(snapshot.projectSessionToken),
                 static_cast<unsigned long long>(snapshot.runGeneration), qUtf8Printable(mActiveRunMode));
        mRunModeRecoveryLogged = true;
    }
    snapshot.simulationMode = mActiveRunMode;
    snapshot.simulationSource = QStringLiteral("auto");
}

void TrovaAutoProjectOpenService::refreshRuntimeSnapshot()
{
    if (mProjectPath.isEmpty())
        return;
    TrovaAutoWorkspaceSnapshot snapshot = takeWorkspaceSnapshot(mProjectPath, QLatin1String(RefreshReason::Refresh));
    // Done for an invalid snapshot too: it becomes the current one and so the source of the full
    // members at the next tick.
    snapshot.copyFullMembersFrom(mWorkspaceSnapshot);

    // A run in motion is polled every 100 ms, a paused or stopped one every 500.
    const int interval = snapshot.simulationRunning && !snapshot.simulationPaused ? 100 : 500;
    if (interval != mRefreshIntervalMs) {
        mRefreshIntervalMs = interval;
        mRefreshTimer.setInterval(interval);
        qInfo("TROVA DUDA runtime snapshot refresh interval changed: %d", interval);
    }
    stampSnapshot(snapshot);
    if (!snapshot.valid)
        qWarning("TROVA DUDA canvas runtime snapshot unavailable: %s", qUtf8Printable(snapshot.errorText));
    else if (mRefreshLogCount == 0)
        qInfo("TROVA DUDA canvas runtime snapshot refreshed: batch %lld vehicles %d signals %d simTimeMs %lld",
              static_cast<long long>(snapshot.snapshotBatch), snapshot.vehicleRunningCount, snapshot.signalLampCount,
              static_cast<long long>(snapshot.simulationTimeMs));
    ++mRefreshLogCount;
    mWorkspaceSnapshot = snapshot;
    emit workspaceSnapshotRefreshed(snapshot);
}

void TrovaAutoProjectOpenService::startSnapshotRefresh()
{
    // Starting an active QTimer again would restart its countdown, so a second call leaves it
    // alone.
    if (mProjectPath.isEmpty() || mRefreshTimer.isActive())
        return;
    mRefreshTimer.start();
    qInfo("TROVA DUDA workspace/runtime snapshot refresh started: %d ms", mRefreshIntervalMs);
}
