/*
 * Reads the live view of a run from a host map: counts, vehicles, events and evaluation rows. Most
 * members go through the generic reader, while vehicles and runtime events have readers of their
 * own. No row has a copy function, so nothing here is carried over from the last full snapshot,
 * and a key missing from a runtime map leaves its member empty or zero.
 */
#include "TrovaAutoMonitorSlice.h"

#include "TrovaAutoHostProtocol.h"

using namespace TrovaAutoSnapshotFields;
namespace Snapshot = TrovaAutoHostProtocol::Snapshot;

namespace {

using Record = TrovaAutoMonitorSlice;

// Tries the exact type first, then a registered conversion, and ends with an empty collection, so
// a missing or foreign value gives no events.
TrovaAutoRuntimeEventItems readTypedEvents(const QVariant &value)
{
    const int type = qMetaTypeId<TrovaAutoRuntimeEventItems>();
    if (value.userType() == type)
        return value.value<TrovaAutoRuntimeEventItems>();
    // convert() changes the variant in place, so it works on a copy of the const input.
    QVariant converted = value;
    if (value.isValid() && converted.convert(type))
        return converted.value<TrovaAutoRuntimeEventItems>();
    return {};
}

// Builds the typed collection from the full snapshot's plain list, in list order. An item that is
// not a map is passed on as an empty map.
TrovaAutoRuntimeEventItems readListedEvents(const QVariantList &list)
{
    TrovaAutoRuntimeEventItems events;
    for (const QVariant &item : list)
        events.append(item.toMap());
    return events;
}

// The flag picks the form to expect, since the map does not say which one it carries. A missing
// key yields an invalid variant, and both branches turn that into an empty collection.
void readRuntimeEvents(Record &monitor, const QVariantMap &map, const char *key, bool typedEvents)
{
    const QVariant value = map.value(QLatin1String(key));
    monitor.runtimeEventItems = typedEvents ? readTypedEvents(value) : readListedEvents(value.toList());
}

// Typed in a runtime snapshot, a list of maps in a full one: either reads.
void readVehicles(Record &monitor, const QVariantMap &map, const char *key, bool)
{
    monitor.vehicleItems = TrovaAutoRuntimeVehicleItems::fromVariant(map.value(QLatin1String(key)));
}

// The vehicle and event rows are written out because converted() has no branch for their types.
// Their null copy function makes them act like runtime() rows.
constexpr Field<Record> fields[] = {
    runtime<&Record::vehicleTotalCount>(Snapshot::VehicleTotalCount),
    runtime<&Record::vehicleRunningCount>(Snapshot::VehicleRunningCount),
    runtime<&Record::vehicleStatusCount>(Snapshot::VehicleStatusCount),
    runtime<&Record::egoVehicleRunningCount>(Snapshot::EgoVehicleRunningCount),
    runtime<&Record::backgroundMotorVehicleRunningCount>(Snapshot::BackgroundMotorVehicleRunningCount),
    runtime<&Record::backgroundNonMotorVehicleRunningCount>(Snapshot::BackgroundNonMotorVehicleRunningCount),
    runtime<&Record::pedestrianRunningCount>(Snapshot::PedestrianRunningCount),
    runtime<&Record::egoVehicleCreatedCount>(Snapshot::EgoVehicleCreatedCount),
    runtime<&Record::backgroundMotorVehicleCreatedCount>(Snapshot::BackgroundMotorVehicleCreatedCount),
    runtime<&Record::backgroundNonMotorVehicleCreatedCount>(Snapshot::BackgroundNonMotorVehicleCreatedCount),
    runtime<&Record::pedestrianCreatedCount>(Snapshot::PedestrianCreatedCount),
    {Snapshot::VehicleItems, &readVehicles, nullptr},
    runtime<&Record::triggerTtcItems>(Snapshot::TriggerTtcItems),
    runtime<&Record::dispatchProgressItems>(Snapshot::DispatchProgressItems),
    runtime<&Record::trajectoryItems>(Snapshot::TrajectoryItems),
    {Snapshot::RuntimeEventItems, &readRuntimeEvents, nullptr},
    runtime<&Record::evaluationContractVersion>(Snapshot::EvaluationContractVersion),
    runtime<&Record::evaluationItems>(Snapshot::EvaluationItems),
};

} // namespace

template<>
Table<TrovaAutoMonitorSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoMonitorSlice>()
{
    return table(fields);
}
