#include "HostMainWindow.h"

#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadNetworkScene.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoRuntimeEventItems.h"

#include <QDateTime>

using namespace TrovaAutoHostProtocol;

namespace {

QVariantMap signalLampItem(const TROVA_NET::RoadSignalLamp &lamp)
{
    QVariantMap item{{QStringLiteral("id"), lamp.id()},
                     {QStringLiteral("name"), lamp.name()},
                     {QStringLiteral("x"), lamp.position().x()},
                     {QStringLiteral("y"), lamp.position().y()}};
    if (const TROVA_NET::RoadLane *lane = lamp.lane())
        item.insert(QStringLiteral("laneId"), lane->id());
    if (const TROVA_NET::RoadLaneConnector *laneConnector = lamp.laneConnector())
        item.insert(QStringLiteral("laneConnectorId"), laneConnector->id());
    return item;
}

} // namespace

// What every snapshot says: whether there is a network, which, and the run state.
QVariantMap HostMainWindow::identitySnapshot() const
{
    QVariantMap map = runtimeState();
    map.insert(QLatin1String(Snapshot::Valid), mNetOpen);
    if (!mNetOpen) {
        map.insert(QLatin1String(Snapshot::ErrorText), QStringLiteral("CORVEX 当前没有打开的路网。"));
        return map;
    }
    map.insert(QLatin1String(Snapshot::ProjectPath), mNet.filePath());
    map.insert(QLatin1String(Snapshot::SourceNetPath), mNet.filePath());
    map.insert(QLatin1String(Snapshot::ProjectSessionToken), mSessionToken);
    map.insert(QLatin1String(Snapshot::RunGeneration), quint64(0));
    map.insert(QLatin1String(Snapshot::SnapshotTimestampMs), QDateTime::currentMSecsSinceEpoch());
    map.insert(QLatin1String(Snapshot::SimulationTimeMs), qint64(0));
    map.insert(QLatin1String(Snapshot::SimulationMode), QString());
    return map;
}

QVariantMap HostMainWindow::runtimeState() const
{
    return {{QLatin1String(Snapshot::SimulationRunning), mSimulationRunning},
            {QLatin1String(Snapshot::SimulationPaused), mSimulationPaused}};
}

QVariantMap HostMainWindow::trovaAutoWorkspaceSnapshot()
{
    QVariantMap map = identitySnapshot();
    if (!mNetOpen)
        return map;
    map.insert(QLatin1String(Snapshot::LinkCount), mNet.linkCount());
    map.insert(QLatin1String(Snapshot::LaneCount), mNet.laneCount());
    map.insert(QLatin1String(Snapshot::ConnectorCount), mNet.connectorCount());
    map.insert(QLatin1String(Snapshot::LaneConnectorCount), mNet.laneConnectorCount());
    map.insert(QLatin1String(Snapshot::SignalLampCount), mNet.signalLampCount());
    // The scene shows the network and knows its bounds.
    const QRectF bounds = mScene->networkRect();
    map.insert(QLatin1String(Snapshot::RoadBoundsValid), !bounds.isNull());
    map.insert(QLatin1String(Snapshot::RoadBoundsX), bounds.x());
    map.insert(QLatin1String(Snapshot::RoadBoundsY), bounds.y());
    map.insert(QLatin1String(Snapshot::RoadBoundsWidth), bounds.width());
    map.insert(QLatin1String(Snapshot::RoadBoundsHeight), bounds.height());
    QVariantList lamps;
    for (const TROVA_NET::RoadSignalLamp *lamp : mNet.signalLamps())
        lamps << signalLampItem(*lamp);
    map.insert(QLatin1String(Snapshot::SignalItems), lamps);
    map.insert(QLatin1String(Snapshot::RuntimeEventItems), QVariantList());
    return map;
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshotForUi()
{
    QVariantMap map = identitySnapshot();
    if (mNetOpen)
        map.insert(QLatin1String(Snapshot::RuntimeEventItems), QVariant::fromValue(TrovaAutoRuntimeEventItems()));
    return map;
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshot()
{
    return runtimeState();
}
