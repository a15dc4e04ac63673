/*
 * Reads the data that scene editing works on from a host map: signals, obstacles, routes, external
 * trajectories and the undo history. All rows are full(), so between full snapshots a refresh
 * shows these members unchanged.
 */
#include "TrovaAutoSceneSlice.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoSnapshotFields;
namespace Snapshot = TrovaAutoHostProtocol::Snapshot;

namespace {

using Record = TrovaAutoSceneSlice;

constexpr Field<Record> fields[] = {
    full<&Record::signalItems>(Snapshot::SignalItems),
    full<&Record::obstacleItems>(Snapshot::ObstacleItems),
    full<&Record::scriptRouteItems>(Snapshot::ScriptRouteItems),
    full<&Record::standaloneRouteItems>(Snapshot::StandaloneRouteItems),
    full<&Record::externalTrajectoryItems>(Snapshot::ExternalTrajectoryItems),
    full<&Record::externalTrajectoryTargetItems>(Snapshot::ExternalTrajectoryTargetItems),
    full<&Record::autoHistory>(Snapshot::AutoHistory),
};

} // namespace

template<>
Table<TrovaAutoSceneSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoSceneSlice>()
{
    return table(fields);
}
