#include "HostMainWindow.h"

#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadNetworkScene.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"

#include <QDateTime>

using namespace TrovaAutoHostProtocol;

namespace {

void put(QVariantMap &map, const char *key, const QVariant &value)
{
    map.insert(QLatin1String(key), value);
}

QString colourName(TROVA_MODEL::LampColour colour)
{
    switch (colour) {
    case TROVA_MODEL::LampColour::Green:
        return QStringLiteral("green");
    case TROVA_MODEL::LampColour::Amber:
        return QStringLiteral("amber");
    case TROVA_MODEL::LampColour::Red:
        return QStringLiteral("red");
    case TROVA_MODEL::LampColour::Off:
        break;
    }
    return QStringLiteral("off");
}

} // namespace

// The network's lamps, with the colour each shows in the run ("off" when no
// run is going or no plan controls it).
QVariantList HostMainWindow::signalItems()
{
    QHash<qint64, TROVA_MODEL::LampColour> colours;
    if (mSimulation.active()) {
        for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : mSimulation.frame()->lamps)
            colours.insert(lamp.id, lamp.colour);
    }
    QVariantList items;
    for (const TROVA_NET::RoadSignalLamp *lamp : mNet.signalLamps()) {
        QVariantMap item;
        put(item, SignalItem::Id, lamp->id());
        put(item, SignalItem::Name, lamp->name());
        put(item, SignalItem::X, lamp->position().x());
        put(item, SignalItem::Y, lamp->position().y());
        if (const TROVA_NET::RoadLane *lane = lamp->lane())
            put(item, SignalItem::LaneId, lane->id());
        if (const TROVA_NET::RoadLaneConnector *laneConnector = lamp->laneConnector())
            put(item, SignalItem::LaneConnectorId, laneConnector->id());
        put(item, SignalItem::Color, colourName(colours.value(lamp->id(), TROVA_MODEL::LampColour::Off)));
        items << item;
    }
    return items;
}

// What every snapshot says: whether there is a network and which, and the
// run: its state, vehicles, counts, events and result, and the lamps.
QVariantMap HostMainWindow::snapshot(bool full)
{
    QVariantMap map = runtimeState();
    put(map, Snapshot::Valid, mNetOpen);
    if (!mNetOpen) {
        put(map, Snapshot::ErrorText, QStringLiteral("CORVEX 当前没有打开的路网。"));
        return map;
    }
    put(map, Snapshot::ProjectPath, mNet.filePath());
    put(map, Snapshot::SourceNetPath, mNet.filePath());
    put(map, Snapshot::ProjectSessionToken, mSessionToken);
    put(map, Snapshot::SnapshotTimestampMs, QDateTime::currentMSecsSinceEpoch());
    mSimulation.addRunKeys(map, !full);
    put(map, Snapshot::SignalItems, signalItems());
    put(map, Snapshot::SignalLampCount, mNet.signalLampCount());
    if (!full)
        return map;
    put(map, Snapshot::LinkCount, mNet.linkCount());
    put(map, Snapshot::LaneCount, mNet.laneCount());
    put(map, Snapshot::ConnectorCount, mNet.connectorCount());
    put(map, Snapshot::LaneConnectorCount, mNet.laneConnectorCount());
    // The scene shows the network and knows its bounds.
    const QRectF bounds = mScene->networkRect();
    put(map, Snapshot::RoadBoundsValid, !bounds.isNull());
    put(map, Snapshot::RoadBoundsX, bounds.x());
    put(map, Snapshot::RoadBoundsY, bounds.y());
    put(map, Snapshot::RoadBoundsWidth, bounds.width());
    put(map, Snapshot::RoadBoundsHeight, bounds.height());
    return map;
}

QVariantMap HostMainWindow::runtimeState() const
{
    return {{QLatin1String(Snapshot::SimulationRunning), mSimulation.active()},
            {QLatin1String(Snapshot::SimulationPaused), mSimulation.active() && mSimulation.paused()}};
}

QVariantMap HostMainWindow::trovaAutoWorkspaceSnapshot()
{
    return snapshot(true);
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshotForUi()
{
    return snapshot(false);
}

QVariantMap HostMainWindow::trovaAutoRuntimeSnapshot()
{
    return runtimeState();
}
