/*
 * Turns the host's loosely typed state map into the workbench's typed snapshot, and carries the
 * slower-changing part of one snapshot over to another. readHostMap fetches its values through a
 * small reader that supplies the defaults, so a key the map lacks resets its member instead of
 * keeping the old value, the project path excepted. copyFullMembersFrom then brings in the path,
 * the counts and the scene lists of a fuller snapshot and leaves run state, vehicle figures and
 * results alone. Keys and members are paired by hand, so a misspelt key reads as zero or empty
 * without an error.
 */
#include "TrovaAutoWorkspaceSnapshot.h"

namespace {

// Reads a host value by QVariant's conversions: a missing key or a value
// that does not convert gives the type's zero.
class HostMapReader
{
public:
    explicit HostMapReader(const QVariantMap &map)
        : mMap(map)
    {
    }

    bool boolean(const char *key) const { return mMap.value(QLatin1String(key)).toBool(); }
    QString text(const char *key) const { return mMap.value(QLatin1String(key)).toString(); }
    QVariantList list(const char *key) const { return mMap.value(QLatin1String(key)).toList(); }
    QVariantMap map(const char *key) const { return mMap.value(QLatin1String(key)).toMap(); }
    int integer(const char *key) const { return mMap.value(QLatin1String(key)).toInt(); }
    qreal real(const char *key) const { return mMap.value(QLatin1String(key)).toReal(); }
    // Tells an absent key from a present one, which the plain conversions cannot do. `missing`
    // stands in only for an absent key: with -1 passed, no key gives -1, but a text such as "abc"
    // still gives 0.
    qint64 int64(const char *key, qint64 missing = 0) const
    {
        const auto it = mMap.constFind(QLatin1String(key));
        return it == mMap.constEnd() ? missing : it->toLongLong();
    }
    quint64 uint64(const char *key) const { return mMap.value(QLatin1String(key)).toULongLong(); }
    bool contains(const char *key) const { return mMap.contains(QLatin1String(key)); }
    QVariant value(const char *key) const { return mMap.value(QLatin1String(key)); }

private:
    // Only a reference is held, so the map must outlive the reader; a temporary map handed to the
    // constructor would leave it dangling.
    const QVariantMap &mMap;
};

// Takes the list as it is when the variant already holds that very type, and otherwise tries a
// conversion known to Qt's type system. An invalid or unconvertible value gives an empty list, so
// the caller cannot tell failure from no events.
TrovaAutoRuntimeEventItems readTypedEvents(const QVariant &value)
{
    const int type = qMetaTypeId<TrovaAutoRuntimeEventItems>();
    if (value.userType() == type)
        return value.value<TrovaAutoRuntimeEventItems>();
    // convert() changes the variant in place, so it works on a copy and the caller's value stays
    // untouched.
    QVariant converted = value;
    if (value.isValid() && converted.convert(type))
        return converted.value<TrovaAutoRuntimeEventItems>();
    return {};
}

// Builds one event per element, in list order. An element that is not a map goes in as an empty
// map rather than being skipped, so the result is as long as the list.
TrovaAutoRuntimeEventItems readListedEvents(const QVariantList &list)
{
    TrovaAutoRuntimeEventItems events;
    for (const QVariant &item : list)
        events.append(item.toMap());
    return events;
}

} // namespace

// Overwrites the members listed below from one map. The flags `valid` and `runtimeRefresh` and the
// error text are not touched here and keep what the caller put there.
void TrovaAutoWorkspaceSnapshot::readHostMap(const QVariantMap &hostMap, bool typedRuntimeEvents)
{
    const HostMapReader r(hostMap);
    // An empty or absent path keeps the one already held, so a map that carries no path does not
    // wipe out which project the snapshot belongs to.
    const QString reportedPath = r.text("projectPath");
    if (!reportedPath.isEmpty())
        projectPath = reportedPath;
    sourceNetPath = r.text("sourceNetPath");
    simulationMode = r.text("simulationMode");
    simulationSource = r.text("simulationSource");
    // Session token and run generation are unsigned 64-bit values; read through the int
    // conversion, large ones would be cut and would no longer compare equal.
    projectSessionToken = r.uint64("projectSessionToken");
    runGeneration = r.uint64("runGeneration");
    snapshotTimestampMs = r.int64("snapshotTimestampMs");
    simulationTimeMs = r.int64("simulationTimeMs");
    simulationBatchNumber = r.int64("simulationBatchNumber");
    // Zero can be a real elapsed time, so an absent key is marked by -1 instead.
    developerSimulationElapsedMs = r.int64("developerSimulationElapsedMs", -1);
    simulationFps = r.integer("simulationFps");
    // A missing multiplier means normal speed, 1. A key that is present is taken as it stands, so
    // a reported 0 stays 0.
    simulationMultiplier = r.contains("simulationMultiplier") ? r.integer("simulationMultiplier") : 1;
    simulationRunning = r.boolean("simulationRunning");
    simulationPaused = r.boolean("simulationPaused");
    developerSimulationTimingEnabled = r.boolean("developerSimulationTimingEnabled");
    runtimeWarnings = r.list("runtimeWarnings");

    linkCount = r.integer("linkCount");
    laneCount = r.integer("laneCount");
    connectorCount = r.integer("connectorCount");
    laneConnectorCount = r.integer("laneConnectorCount");
    signalLampCount = r.integer("signalLampCount");
    autoScriptCount = r.integer("autoScriptCount");
    fragmentSceneCount = r.integer("fragmentSceneCount");
    continuousSceneCount = r.integer("continuousSceneCount");
    singleRoutingCount = r.integer("singleRoutingCount");
    obstacleCount = r.integer("obstacleCount");

    vehicleTotalCount = r.integer("vehicleTotalCount");
    vehicleRunningCount = r.integer("vehicleRunningCount");
    vehicleStatusCount = r.integer("vehicleStatusCount");
    egoVehicleRunningCount = r.integer("egoVehicleRunningCount");
    backgroundMotorVehicleRunningCount = r.integer("backgroundMotorVehicleRunningCount");
    backgroundNonMotorVehicleRunningCount = r.integer("backgroundNonMotorVehicleRunningCount");
    pedestrianRunningCount = r.integer("pedestrianRunningCount");
    egoVehicleCreatedCount = r.integer("egoVehicleCreatedCount");
    backgroundMotorVehicleCreatedCount = r.integer("backgroundMotorVehicleCreatedCount");
    backgroundNonMotorVehicleCreatedCount = r.integer("backgroundNonMotorVehicleCreatedCount");
    pedestrianCreatedCount = r.integer("pedestrianCreatedCount");

    // The rectangle is put together from four separate numbers, each 0 when missing. Whether it
    // may be used comes from the host's own flag on the next statement and is not worked out from
    // the size.
    roadBounds = QRectF(r.real("roadBoundsX"), r.real("roadBoundsY"), r.real("roadBoundsWidth"),
                        r.real("roadBoundsHeight"));
    roadBoundsValid = r.boolean("roadBoundsValid");

    // These lists are implicitly shared by Qt, so taking them over copies no items until one side
    // is changed.
    vehicleItems = r.list("vehicleItems");
    triggerTtcItems = r.list("triggerTtcItems");
    dispatchProgressItems = r.list("dispatchProgressItems");
    signalItems = r.list("signalItems");
    obstacleItems = r.list("obstacleItems");
    pedestrianAreaItems = r.list("pedestrianAreaItems");
    scriptRouteItems = r.list("scriptRouteItems");
    fragmentSceneItems = r.list("fragmentSceneItems");
    sceneFolderItems = r.list("sceneFolderItems");
    scenePlacementItems = r.list("scenePlacementItems");
    fragmentRevisionItems = r.list("fragmentRevisionItems");
    continuousSceneItems = r.list("continuousSceneItems");
    sceneSectionTypeItems = r.list("sceneSectionTypeItems");
    continuousRuntime = r.map("continuousRuntime");
    autoHistory = r.map("autoHistory");
    externalEgoItems = r.list("externalEgoItems");
    externalTrajectoryItems = r.list("externalTrajectoryItems");
    externalTrajectoryTargetItems = r.list("externalTrajectoryTargetItems");
    standaloneRouteItems = r.list("standaloneRouteItems");
    trajectoryItems = r.list("trajectoryItems");
    manualDrive = r.map("manualDrive");

    evaluationContractVersion = r.integer("evaluationContractVersion");
    // The caller says which form the map holds. The typed form needs the raw variant, because its
    // type is tested before any conversion; the listed form goes through a plain variant list.
    runtimeEventItems = typedRuntimeEvents ? readTypedEvents(r.value("runtimeEventItems"))
                                           : readListedEvents(r.list("runtimeEventItems"));
    evaluationItems = r.list("evaluationItems");
    resultContractVersion = r.integer("resultContractVersion");
    resultState = r.text("resultState");
    resultMessage = r.text("resultMessage");
    resultRunId = r.text("resultRunId");
    resultSceneName = r.text("resultSceneName");
    resultArchivePath = r.text("resultArchivePath");
    resultSimulationStartUtcMs = r.int64("resultSimulationStartUtcMs");
    resultSimulationEndUtcMs = r.int64("resultSimulationEndUtcMs");
    // A result carries its own session token and run generation beside the live ones read above,
    // so the two pairs can be compared to see whether the result belongs to the current run.
    resultProjectSessionToken = r.uint64("resultProjectSessionToken");
    resultRunGeneration = r.uint64("resultRunGeneration");
    resultQuality = r.map("resultQuality");
    evaluationSummary = r.map("evaluationSummary");
    evaluationVehicleItems = r.list("evaluationVehicleItems");
    evaluationDimensionItems = r.list("evaluationDimensionItems");
    evaluationEventItems = r.list("evaluationEventItems");
    evaluationInteractionItems = r.list("evaluationInteractionItems");
    evaluationSceneItems = r.list("evaluationSceneItems");
}

// Copies without looking at what is already there, so empty lists and zero counts in `full`
// replace filled ones. Call it after readHostMap on the receiving snapshot: that method assigns
// these same members and would reset those its map lacks.
void TrovaAutoWorkspaceSnapshot::copyFullMembersFrom(const TrovaAutoWorkspaceSnapshot &full)
{
    projectPath = full.projectPath;
    sourceNetPath = full.sourceNetPath;
    linkCount = full.linkCount;
    laneCount = full.laneCount;
    connectorCount = full.connectorCount;
    laneConnectorCount = full.laneConnectorCount;
    signalLampCount = full.signalLampCount;
    autoScriptCount = full.autoScriptCount;
    fragmentSceneCount = full.fragmentSceneCount;
    continuousSceneCount = full.continuousSceneCount;
    singleRoutingCount = full.singleRoutingCount;
    obstacleCount = full.obstacleCount;
    roadBounds = full.roadBounds;
    roadBoundsValid = full.roadBoundsValid;
    signalItems = full.signalItems;
    obstacleItems = full.obstacleItems;
    pedestrianAreaItems = full.pedestrianAreaItems;
    scriptRouteItems = full.scriptRouteItems;
    fragmentSceneItems = full.fragmentSceneItems;
    sceneFolderItems = full.sceneFolderItems;
    scenePlacementItems = full.scenePlacementItems;
    fragmentRevisionItems = full.fragmentRevisionItems;
    continuousSceneItems = full.continuousSceneItems;
    sceneSectionTypeItems = full.sceneSectionTypeItems;
    autoHistory = full.autoHistory;
    externalTrajectoryItems = full.externalTrajectoryItems;
    externalTrajectoryTargetItems = full.externalTrajectoryTargetItems;
    standaloneRouteItems = full.standaloneRouteItems;
    // The one list that keeps its own content: two items already here win over three in `full`,
    // while an empty list counts as not reported and takes the three.
    if (externalEgoItems.isEmpty())
        externalEgoItems = full.externalEgoItems;
}
