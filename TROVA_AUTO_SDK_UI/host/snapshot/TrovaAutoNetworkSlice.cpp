/*
 * Reads the road network's counts, extent and walkable areas from a host map. All members belong
 * to the full snapshot, so a refresh takes them from the last full one. The extent is the one
 * member built from several host keys, which is why it has its own reader.
 */
#include "TrovaAutoNetworkSlice.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoSnapshotFields;
namespace Snapshot = TrovaAutoHostProtocol::Snapshot;

namespace {

using Record = TrovaAutoNetworkSlice;

// Ignores the key it is given and joins four numbers into one rectangle. For x 10, y -5, width 200
// and height 100, the right edge is 210 and the bottom edge 95. A missing or non-numeric part
// counts as 0.
void readRoadBounds(Record &network, const QVariantMap &map, const char *, bool)
{
    const auto real = [&map](const char *key) { return map.value(QLatin1String(key)).toReal(); };
    network.roadBounds = QRectF(real(Snapshot::RoadBoundsX), real(Snapshot::RoadBoundsY),
                                real(Snapshot::RoadBoundsWidth), real(Snapshot::RoadBoundsHeight));
}

// The bounds row has no key, as its reader names its four keys itself. Its copy function still
// moves the rectangle as a whole.
constexpr Field<Record> fields[] = {
    full<&Record::linkCount>(Snapshot::LinkCount),
    full<&Record::laneCount>(Snapshot::LaneCount),
    full<&Record::connectorCount>(Snapshot::ConnectorCount),
    full<&Record::laneConnectorCount>(Snapshot::LaneConnectorCount),
    full<&Record::signalLampCount>(Snapshot::SignalLampCount),
    full<&Record::autoScriptCount>(Snapshot::AutoScriptCount),
    full<&Record::singleRoutingCount>(Snapshot::SingleRoutingCount),
    full<&Record::obstacleCount>(Snapshot::ObstacleCount),
    {nullptr, &readRoadBounds, &copyValue<&Record::roadBounds>},
    full<&Record::roadBoundsValid>(Snapshot::RoadBoundsValid),
    full<&Record::pedestrianAreaItems>(Snapshot::PedestrianAreaItems),
};

} // namespace

template<>
Table<TrovaAutoNetworkSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoNetworkSlice>()
{
    return table(fields);
}
