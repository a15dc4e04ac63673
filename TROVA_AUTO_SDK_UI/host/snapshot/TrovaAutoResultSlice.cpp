/*
 * Reads the last run's result and its evaluation from a host map. Every row is a runtime() row, so
 * each snapshot must carry the whole result itself: when a runtime map lacks the state key, the
 * state becomes empty even if the last full snapshot had one.
 */
#include "TrovaAutoResultSlice.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoSnapshotFields;
namespace Snapshot = TrovaAutoHostProtocol::Snapshot;

namespace {

using Record = TrovaAutoResultSlice;

// The token and generation here use the Result keys, apart from those of the current session and
// run. A result with generation 4 can therefore stand beside a run with generation 5, and
// comparing the two tells whether it belongs to the current run.
constexpr Field<Record> fields[] = {
    runtime<&Record::contractVersion>(Snapshot::ResultContractVersion),
    runtime<&Record::state>(Snapshot::ResultState),
    runtime<&Record::message>(Snapshot::ResultMessage),
    runtime<&Record::runId>(Snapshot::ResultRunId),
    runtime<&Record::sceneName>(Snapshot::ResultSceneName),
    runtime<&Record::archivePath>(Snapshot::ResultArchivePath),
    runtime<&Record::simulationStartUtcMs>(Snapshot::ResultSimulationStartUtcMs),
    runtime<&Record::simulationEndUtcMs>(Snapshot::ResultSimulationEndUtcMs),
    runtime<&Record::projectSessionToken>(Snapshot::ResultProjectSessionToken),
    runtime<&Record::runGeneration>(Snapshot::ResultRunGeneration),
    runtime<&Record::quality>(Snapshot::ResultQuality),
    runtime<&Record::evaluationSummary>(Snapshot::EvaluationSummary),
    runtime<&Record::evaluationVehicleItems>(Snapshot::EvaluationVehicleItems),
    runtime<&Record::evaluationDimensionItems>(Snapshot::EvaluationDimensionItems),
    runtime<&Record::evaluationEventItems>(Snapshot::EvaluationEventItems),
    runtime<&Record::evaluationInteractionItems>(Snapshot::EvaluationInteractionItems),
    runtime<&Record::evaluationSceneItems>(Snapshot::EvaluationSceneItems),
};

} // namespace

template<>
Table<TrovaAutoResultSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoResultSlice>()
{
    return table(fields);
}
