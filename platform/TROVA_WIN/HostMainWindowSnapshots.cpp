#include "HostMainWindow.h"

#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoRuntimeEventItems.h"

#include <QDateTime>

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
    map.insert(QStringLiteral("valid"), mNetOpen);
    if (!mNetOpen) {
        map.insert(QStringLiteral("errorText"), QStringLiteral("CORVEX 当前没有打开的路网。"));
        return map;
    }
    map.insert(QStringLiteral("projectPath"), mNet.filePath());
    map.insert(QStringLiteral("sourceNetPath"), mNet.filePath());
    map.insert(QStringLiteral("projectSessionToken"), mSessionToken);
    map.insert(QStringLiteral("runGeneration"), quint64(0));
    map.insert(QStringLiteral("snapshotTimestampMs"), QDateTime::currentMSecsSinceEpoch());
    map.insert(QStringLiteral("simulationTimeMs"), qint64(0));
    map.insert(QStringLiteral("simulationMode"), QString());
    return map;
}

QVariantMap HostMainWindow::runtimeState() const
{
    return {{QStringLiteral("simulationRunning"), mSimulationRunning},
            {QStringLiteral("simulationPaused"), mSimulationPaused}};
}

QVariantMap HostMainWindow::trovaAutoWorkspaceSnapshot()
{
    QVariantMap map = identitySnapshot();
    if (!mNetOpen)
        return map;
    map.insert(QStringLiteral("linkCount"), mNet.linkCount());
    map.insert(QStringLiteral("laneCount"), mNet.laneCount());
    map.insert(QStringLiteral("connectorCount"), mNet.connectorCount());
    map.insert(QStringLiteral("laneConnectorCount"), mNet.laneConnectorCount());
    map.insert(QStringLiteral("signalLampCount"), mNet.signalLampCount());
    const QRectF bounds = mNet.roadBounds();
    map.insert(QStringLiteral("roadBoundsValid"), !bounds.isNull());
    map.insert(QStringLiteral("roadBoundsX"), bounds.x());
    map.insert(QStringLiteral("roadBoundsY"), bounds.y());
    map.insert(QStringLiteral("roadBoundsWidth"), bounds.width());
    map.insert(QStringLiteral("roadBoundsHeight"), bounds.height());
    QVariantList lamps;
    for (const TROVA_NET::RoadSignalLamp *lamp : mNet.signalLamps())
        lamps << signalLampItem(*lamp);
    map.insert(QStringLiteral("signalItems"), lamps);
    map.insert(QStringLiteral("runtimeEventItems"), QVariantList());
    return map;
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshotForUi()
{
    QVariantMap map = identitySnapshot();
    if (mNetOpen)
        map.insert(QStringLiteral("runtimeEventItems"), QVariant::fromValue(TrovaAutoRuntimeEventItems()));
    return map;
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshot()
{
    return runtimeState();
}
