/*
 * Moves values from the host's string-keyed map into the snapshot's members, and from one snapshot
 * to another, driven by one table. Each row holds a function that reads the member from the map
 * and, where a runtime snapshot depends on the full one, a function that copies it from there.
 * readHostMap() runs the reading functions and copyFullMembersFrom() the copying ones, so for a
 * runtime snapshot the first must come before the second. The function templates take the member
 * as a template argument, which lets plain function pointers stand in the table.
 */
#include "TrovaAutoWorkspaceSnapshot.h"

#include "TrovaAutoHostProtocol.h"

#include <type_traits>

using namespace TrovaAutoHostProtocol;

namespace {

using Record = TrovaAutoWorkspaceSnapshot;

// One member of the snapshot: the host key it is read from, how it is
// read, and how a runtime snapshot takes it from the last full one (none:
// the runtime snapshot carries it itself).
struct Field
{
    using Read = void (*)(Record &snapshot, const QVariantMap &map, const char *key, bool typedEvents);
    using Copy = void (*)(Record &runtime, const Record &full);

    // Null for the road bounds, whose reader uses four keys of its own.
    const char *key;
    // The flag goes to every reader so that all share one signature; only readRuntimeEvents()
    // looks at it.
    Read read;
    // With null the copying loop skips the row, and the runtime snapshot keeps what it read.
    Copy copyFromFull;
};

// QVariant's own conversions: a value that does not convert gives the zero.
template<typename T>
T converted(const QVariant &value)
{
    // Only the branch for T is compiled, so the returns may have different types. A type not named
    // here ends in toMap() and does not compile unless a QVariantMap converts to it, so a new
    // member type needs its own branch.
    if constexpr (std::is_same_v<T, bool>)
        return value.toBool();
    else if constexpr (std::is_same_v<T, int>)
        return value.toInt();
    else if constexpr (std::is_same_v<T, qint64>)
        return value.toLongLong();
    else if constexpr (std::is_same_v<T, quint64>)
        return value.toULongLong();
    else if constexpr (std::is_same_v<T, QString>)
        return value.toString();
    else if constexpr (std::is_same_v<T, QVariantList>)
        return value.toList();
    else
        return value.toMap();
}

// One default-built snapshot, made at the first use and then shared, so the defaults stay written
// in one place, the struct itself.
const Record &defaults()
{
    static const Record snapshot;
    return snapshot;
}

// A missing key gives the member's default.
template<auto Member>
void readValue(Record &snapshot, const QVariantMap &map, const char *key, bool)
{
    const auto it = map.constFind(QLatin1String(key));
    using Type = std::decay_t<decltype(snapshot.*Member)>;
    // A missing key overwrites the member with its default and does not leave the old value. A key
    // that is there but does not convert gives the zero instead: "abc" for an int member becomes
    // 0, whatever the default is.
    snapshot.*Member = it == map.constEnd() ? defaults().*Member : converted<Type>(*it);
}

template<auto Member>
void copyValue(Record &runtime, const Record &full)
{
    runtime.*Member = full.*Member;
}

template<auto Member>
void copyValueWhenEmpty(Record &runtime, const Record &full)
{
    if ((runtime.*Member).isEmpty())
        runtime.*Member = full.*Member;
}

// In every snapshot.
template<auto Member>
constexpr Field runtime(const char *key)
{
    return {key, &readValue<Member>, nullptr};
}

// In the full snapshot only: a runtime snapshot keeps the last full one's.
template<auto Member>
constexpr Field full(const char *key)
{
    // The reader runs for a runtime snapshot too, and what it gives is then replaced. With 12
    // links in the full snapshot and no such key in the runtime map, the count is first read as
    // the default and then copied back to 12.
    return {key, &readValue<Member>, &copyValue<Member>};
}

// In every snapshot, but the full one's stays while the runtime one is empty.
template<auto Member>
constexpr Field runtimeOrFull(const char *key)
{
    // An empty runtime list cannot say that the items are gone: with 2 items in the full snapshot,
    // a runtime list of 0 ends as 2, while a list of 1 stays 1.
    return {key, &readValue<Member>, &copyValueWhenEmpty<Member>};
}

// The path asked for stays unless the host reports one.
void readReportedPath(Record &snapshot, const QVariantMap &map, const char *key, bool)
{
    const QString reported = map.value(QLatin1String(key)).toString();
    if (!reported.isEmpty())
        snapshot.projectPath = reported;
}

void readRoadBounds(Record &snapshot, const QVariantMap &map, const char *, bool)
{
    // A missing or unreadable number gives 0, so a map without the four keys gives an empty
    // rectangle at the origin. Whether the bounds count is told by a member of its own,
    // roadBoundsValid.
    const auto real = [&map](const char *key) { return map.value(QLatin1String(key)).toReal(); };
    snapshot.roadBounds = QRectF(real(Snapshot::RoadBoundsX), real(Snapshot::RoadBoundsY),
                                 real(Snapshot::RoadBoundsWidth), real(Snapshot::RoadBoundsHeight));
}

TrovaAutoRuntimeEventItems readTypedEvents(const QVariant &value)
{
    const int type = qMetaTypeId<TrovaAutoRuntimeEventItems>();
    if (value.userType() == type)
        return value.value<TrovaAutoRuntimeEventItems>();
    // convert() changes the variant in place, so it works on a copy of the const argument.
    QVariant converted = value;
    if (value.isValid() && converted.convert(type))
        return converted.value<TrovaAutoRuntimeEventItems>();
    // A value that is invalid or does not convert gives no events and no error.
    return {};
}

TrovaAutoRuntimeEventItems readListedEvents(const QVariantList &list)
{
    TrovaAutoRuntimeEventItems events;
    // An item that is not a map is appended as an empty one, so the number of events stays that of
    // the list.
    for (const QVariant &item : list)
        events.append(item.toMap());
    return events;
}

// A runtime snapshot carries the events as a TrovaAutoRuntimeEventItems
// value, a full one as a list of maps.
void readRuntimeEvents(Record &snapshot, const QVariantMap &map, const char *key, bool typedEvents)
{
    const QVariant value = map.value(QLatin1String(key));
    // The choice rests on the caller's flag, not on the type found in the map.
    snapshot.runtimeEventItems = typedEvents ? readTypedEvents(value) : readListedEvents(value.toList());
}

// Every member the host's maps fill, but valid and errorText, which the
// project-open service reads before the rest. Adding a member is adding a row.
constexpr Field fields[] = {
    {Snapshot::ProjectPath, &readReportedPath, &copyValue<&Record::projectPath>},
    full<&Record::sourceNetPath>(Snapshot::SourceNetPath),
    runtime<&Record::simulationMode>(Snapshot::SimulationMode),
    runtime<&Record::simulationSource>(Snapshot::SimulationSource),
    runtime<&Record::projectSessionToken>(Snapshot::ProjectSessionToken),
    runtime<&Record::runGeneration>(Snapshot::RunGeneration),
    runtime<&Record::snapshotTimestampMs>(Snapshot::SnapshotTimestampMs),
    runtime<&Record::simulationTimeMs>(Snapshot::SimulationTimeMs),
    runtime<&Record::simulationBatchNumber>(Snapshot::SimulationBatchNumber),
    runtime<&Record::developerSimulationElapsedMs>(Snapshot::DeveloperSimulationElapsedMs),
    runtime<&Record::simulationFps>(Snapshot::SimulationFps),
    runtime<&Record::simulationMultiplier>(Snapshot::SimulationMultiplier),
    runtime<&Record::simulationRunning>(Snapshot::SimulationRunning),
    runtime<&Record::simulationPaused>(Snapshot::SimulationPaused),
    runtime<&Record::developerSimulationTimingEnabled>(Snapshot::DeveloperSimulationTimingEnabled),
    runtime<&Record::runtimeWarnings>(Snapshot::RuntimeWarnings),

    full<&Record::linkCount>(Snapshot::LinkCount),
    full<&Record::laneCount>(Snapshot::LaneCount),
    full<&Record::connectorCount>(Snapshot::ConnectorCount),
    full<&Record::laneConnectorCount>(Snapshot::LaneConnectorCount),
    full<&Record::signalLampCount>(Snapshot::SignalLampCount),
    full<&Record::autoScriptCount>(Snapshot::AutoScriptCount),
    full<&Record::fragmentSceneCount>(Snapshot::FragmentSceneCount),
    full<&Record::continuousSceneCount>(Snapshot::ContinuousSceneCount),
    full<&Record::singleRoutingCount>(Snapshot::SingleRoutingCount),
    full<&Record::obstacleCount>(Snapshot::ObstacleCount),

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

    {nullptr, &readRoadBounds, &copyValue<&Record::roadBounds>},
    full<&Record::roadBoundsValid>(Snapshot::RoadBoundsValid),

    runtime<&Record::vehicleItems>(Snapshot::VehicleItems),
    runtime<&Record::triggerTtcItems>(Snapshot::TriggerTtcItems),
    runtime<&Record::dispatchProgressItems>(Snapshot::DispatchProgressItems),
    full<&Record::signalItems>(Snapshot::SignalItems),
    full<&Record::obstacleItems>(Snapshot::ObstacleItems),
    full<&Record::pedestrianAreaItems>(Snapshot::PedestrianAreaItems),
    full<&Record::scriptRouteItems>(Snapshot::ScriptRouteItems),
    full<&Record::fragmentSceneItems>(Snapshot::FragmentSceneItems),
    full<&Record::sceneFolderItems>(Snapshot::SceneFolderItems),
    full<&Record::scenePlacementItems>(Snapshot::ScenePlacementItems),
    full<&Record::fragmentRevisionItems>(Snapshot::FragmentRevisionItems),
    full<&Record::continuousSceneItems>(Snapshot::ContinuousSceneItems),
    full<&Record::sceneSectionTypeItems>(Snapshot::SceneSectionTypeItems),
    runtime<&Record::continuousRuntime>(Snapshot::ContinuousRuntime),
    full<&Record::autoHistory>(Snapshot::AutoHistory),
    runtimeOrFull<&Record::externalEgoItems>(Snapshot::ExternalEgoItems),
    full<&Record::externalTrajectoryItems>(Snapshot::ExternalTrajectoryItems),
    full<&Record::externalTrajectoryTargetItems>(Snapshot::ExternalTrajectoryTargetItems),
    full<&Record::standaloneRouteItems>(Snapshot::StandaloneRouteItems),
    runtime<&Record::trajectoryItems>(Snapshot::TrajectoryItems),
    runtime<&Record::manualDrive>(Snapshot::ManualDrive),

    runtime<&Record::evaluationContractVersion>(Snapshot::EvaluationContractVersion),
    {Snapshot::RuntimeEventItems, &readRuntimeEvents, nullptr},
    runtime<&Record::evaluationItems>(Snapshot::EvaluationItems),
    runtime<&Record::resultContractVersion>(Snapshot::ResultContractVersion),
    runtime<&Record::resultState>(Snapshot::ResultState),
    runtime<&Record::resultMessage>(Snapshot::ResultMessage),
    runtime<&Record::resultRunId>(Snapshot::ResultRunId),
    runtime<&Record::resultSceneName>(Snapshot::ResultSceneName),
    runtime<&Record::resultArchivePath>(Snapshot::ResultArchivePath),
    runtime<&Record::resultSimulationStartUtcMs>(Snapshot::ResultSimulationStartUtcMs),
    runtime<&Record::resultSimulationEndUtcMs>(Snapshot::ResultSimulationEndUtcMs),
    runtime<&Record::resultProjectSessionToken>(Snapshot::ResultProjectSessionToken),
    runtime<&Record::resultRunGeneration>(Snapshot::ResultRunGeneration),
    runtime<&Record::resultQuality>(Snapshot::ResultQuality),
    runtime<&Record::evaluationSummary>(Snapshot::EvaluationSummary),
    runtime<&Record::evaluationVehicleItems>(Snapshot::EvaluationVehicleItems),
    runtime<&Record::evaluationDimensionItems>(Snapshot::EvaluationDimensionItems),
    runtime<&Record::evaluationEventItems>(Snapshot::EvaluationEventItems),
    runtime<&Record::evaluationInteractionItems>(Snapshot::EvaluationInteractionItems),
    runtime<&Record::evaluationSceneItems>(Snapshot::EvaluationSceneItems),
};

} // namespace

// Every row is read, so a member whose key is missing loses what it held before and ends at its
// default, zero or empty value. The project path is the exception: it stays, which is why callers
// can set it beforehand.
void TrovaAutoWorkspaceSnapshot::readHostMap(const QVariantMap &hostMap, bool typedRuntimeEvents)
{
    for (const Field &field : fields)
        field.read(*this, hostMap, field.key, typedRuntimeEvents);
}

// Call it on a runtime snapshot that has already been read, as a later readHostMap() would put the
// defaults back. With 8 running vehicles here, and 5 running vehicles and 12 links in the source,
// the result has 8 vehicles and 12 links. The source may itself be a merged runtime snapshot: that
// is how the full members travel from one refresh to the next.
void TrovaAutoWorkspaceSnapshot::copyFullMembersFrom(const TrovaAutoWorkspaceSnapshot &full)
{
    for (const Field &field : fields) {
        if (field.copyFromFull)
            field.copyFromFull(*this, full);
    }
}
