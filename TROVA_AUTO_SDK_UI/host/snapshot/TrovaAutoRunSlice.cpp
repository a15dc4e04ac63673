/*
 * Reads the state, clock and speed of the run from a host map. All rows but the last take their
 * value from the current map alone; the external ego list can fall back on the last full snapshot.
 */
#include "TrovaAutoRunSlice.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoSnapshotFields;
namespace Snapshot = TrovaAutoHostProtocol::Snapshot;

namespace {

using Record = TrovaAutoRunSlice;

// Missing and unreadable values differ here: without its key the multiplier is 1 and the elapsed
// time -1, but a text such as "abc" makes either 0. For the external ego items, an empty runtime
// list takes over two full entries, while a runtime list of one entry stays as it is.
constexpr Field<Record> fields[] = {
    runtime<&Record::simulationMode>(Snapshot::SimulationMode),
    runtime<&Record::simulationSource>(Snapshot::SimulationSource),
    runtime<&Record::runGeneration>(Snapshot::RunGeneration),
    runtime<&Record::simulationTimeMs>(Snapshot::SimulationTimeMs),
    runtime<&Record::simulationBatchNumber>(Snapshot::SimulationBatchNumber),
    runtime<&Record::developerSimulationElapsedMs>(Snapshot::DeveloperSimulationElapsedMs),
    runtime<&Record::simulationFps>(Snapshot::SimulationFps),
    runtime<&Record::simulationMultiplier>(Snapshot::SimulationMultiplier),
    runtime<&Record::simulationRunning>(Snapshot::SimulationRunning),
    runtime<&Record::simulationPaused>(Snapshot::SimulationPaused),
    runtime<&Record::developerSimulationTimingEnabled>(Snapshot::DeveloperSimulationTimingEnabled),
    runtime<&Record::runtimeWarnings>(Snapshot::RuntimeWarnings),
    runtime<&Record::continuousRuntime>(Snapshot::ContinuousRuntime),
    runtime<&Record::manualDrive>(Snapshot::ManualDrive),
    runtimeOrFull<&Record::externalEgoItems>(Snapshot::ExternalEgoItems),
};

} // namespace

template<>
Table<TrovaAutoRunSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoRunSlice>()
{
    return table(fields);
}
