#include "HostSnapshots.h"

#include "HostContinuousScenes.h"
#include "HostEgos.h"
#include "HostPedestrianWalks.h"
#include "HostSceneItems.h"
#include "HostServerWindow.h"
#include "HostSession.h"
#include "HostTrajectoryBatches.h"
#include "RoadLane.h"
#include "RoadRunSettings.h"
#include "RoadLaneConnector.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QDateTime>

#include <utility>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::put;

namespace {

QString libraryKey(const char *prefix, qint64 id)
{
    return QLatin1String(prefix) + QString::number(id);
}

QString typeWord(TROVA_NET::RoadSceneType type)
{
    return QLatin1String(type == TROVA_NET::RoadSceneType::Continuous ? SceneLibraryWord::Continuous
                                                                      : SceneLibraryWord::Fragment);
}

QVariantMap placementItem(TROVA_NET::RoadSceneType type, qint64 sceneId, qint64 folderId, int orderIndex)
{
    QVariantMap item;
    put(item, SceneLibraryItem::SceneType, typeWord(type));
    put(item, SceneLibraryItem::SceneId, sceneId);
    put(item, SceneLibraryItem::FolderId, folderId);
    put(item, SceneLibraryItem::OrderIndex, orderIndex);
    return item;
}

// The scene library's folders, placements, fragment and continuous scenes.
// A continuous scene's entry is its editor data: it carries the network's
// run settings, which every scene runs with.
void putSceneLibrary(QVariantMap &map, const TROVA_NET::RoadSceneLibrary &library,
                     const TROVA_NET::RoadRunSettings &settings)
{
    using TROVA_NET::RoadSceneType;
    QVariantList folders;
    for (const TROVA_NET::RoadSceneFolder &folder : library.folders()) {
        QVariantMap item;
        put(item, SceneLibraryItem::Id, libraryKey(SceneLibraryWord::FolderPrefix, folder.id));
        put(item, SceneLibraryItem::RawId, folder.id);
        put(item, SceneLibraryItem::Name, folder.name);
        put(item, SceneLibraryItem::ParentFolderId, folder.parentId);
        put(item, SceneLibraryItem::OrderIndex, folder.orderIndex);
        put(item, SceneLibraryItem::SceneType, typeWord(folder.sceneType));
        folders << item;
    }
    QVariantList placements;
    QVariantList fragments;
    for (const TROVA_NET::RoadFragmentScene &scene : library.fragmentScenes()) {
        QVariantMap item;
        put(item, SceneLibraryItem::Id, libraryKey(SceneLibraryWord::ScenePrefix, scene.id));
        put(item, SceneLibraryItem::RawId, scene.id);
        put(item, SceneLibraryItem::Name, scene.name);
        put(item, SceneLibraryItem::ParticipantCount, scene.routes.size() + scene.pedestrianRoutes.size());
        // The list shows the routes' names and settings; a card asks for its
        // route's waypoints, and the canvas draws the routes of scriptRouteItems.
        HostSceneItems::putListedParticipants(item, scene.routes, scene.pedestrianRoutes, scene.id);
        fragments << item;
        placements << placementItem(RoadSceneType::Fragment, scene.id, scene.folderId, scene.orderIndex);
    }
    QVariantList continuous;
    for (const TROVA_NET::RoadContinuousScene &scene : library.continuousScenes()) {
        const QVariantList segments = HostContinuousScenes::segmentItems(scene, library);
        QVariantMap item;
        put(item, SceneLibraryItem::Id, libraryKey(SceneLibraryWord::ContinuousPrefix, scene.id));
        put(item, SceneLibraryItem::RawId, scene.id);
        put(item, SceneLibraryItem::Name, scene.name);
        // A continuous scene without fragments has nothing to run.
        put(item, SceneLibraryItem::Valid, !segments.isEmpty());
        put(item, SceneLibraryItem::SegmentCount, segments.size());
        put(item, SceneLibraryItem::InfiniteLoop, scene.infiniteLoop);
        put(item, SceneLibraryItem::LoopCount, scene.loopCount);
        put(item, SceneLibraryItem::SequencePolicy, QLatin1String(HostContinuousScenes::OrderedPolicy));
        put(item, SceneLibraryItem::Segments, segments);
        put(item, Payload::SimulationDurationSec, settings.durationSec);
        put(item, Payload::SimulationAccuracy, settings.accuracyHz);
        put(item, Payload::SimulationMultiplier, settings.multiplier);
        put(item, Payload::RandomSeed, settings.randomSeed);
        continuous << item;
        placements << placementItem(RoadSceneType::Continuous, scene.id, scene.folderId, scene.orderIndex);
    }
    put(map, Snapshot::SceneFolderItems, folders);
    put(map, Snapshot::ScenePlacementItems, placements);
    put(map, Snapshot::FragmentSceneItems, fragments);
    put(map, Snapshot::ContinuousSceneItems, continuous);
    put(map, Snapshot::FragmentRevisionItems, HostContinuousScenes::fragmentRevisionItems(library));
    put(map, Snapshot::FragmentSceneCount, fragments.size());
    put(map, Snapshot::ContinuousSceneCount, continuous.size());
}

// The stored scenes' routes, but those of the scene the draft edits: the
// draft's own take their place; as the canvas draws them. Pedestrian area routes are listed with the
// routes; the areas they walk with them.
void putSceneRoutes(QVariantMap &map, const TROVA_NET::RoadNet &net, const HostSceneDraft &draft)
{
    const TROVA_NET::RoadSceneLibrary &library = net.sceneLibrary();
    QVariantList stored;
    QVariantList obstacles;
    for (const TROVA_NET::RoadFragmentScene &scene : library.fragmentScenes()) {
        if (draft.isOpen() && !draft.continuous() && scene.id == draft.sceneId())
            continue;
        stored += HostSceneItems::routeItemLists(scene.routes, scene.id, QLatin1String(RouteWord::Scene),
                                                 HostSceneItems::RouteShape::Drawn)
                      .all;
        for (const TROVA_NET::RoadScenePedestrianRoute &route : scene.pedestrianRoutes)
            stored << HostSceneItems::pedestrianRouteItem(route, scene.id, QLatin1String(RouteWord::Scene));
        for (const TROVA_NET::RoadSceneObstacle &obstacle : scene.obstacles)
            obstacles << HostSceneItems::obstacleItem(obstacle, scene.id, QLatin1String(RouteWord::Scene));
    }
    QVariantList batches;
    for (const TROVA_NET::RoadFragmentScene &scene : library.fragmentScenes()) {
        const bool drafting = draft.isOpen() && !draft.continuous() && scene.id == draft.sceneId();
        batches += HostTrajectoryBatches::batchItems(drafting ? draft.routes() : scene.routes, scene.id);
    }
    put(map, Snapshot::ExternalTrajectoryItems, batches);
    put(map, Snapshot::ExternalTrajectoryTargetItems, QVariantList());
    // A fragment draft's routes are drawn from its record's items, which
    // the host keeps anyway: a second set in the drawn shape would double
    // what an import of many objects holds. Only a fragment draft has routes.
    const QVariantList drafted = draft.isOpen() && !draft.continuous()
                                     ? HostSceneItems::draftRouteItems(draft.routes(), net, draft.sceneId()).all
                                     : QVariantList();
    for (const TROVA_NET::RoadSceneObstacle &obstacle : draft.obstacles())
        obstacles << HostSceneItems::obstacleItem(obstacle, draft.sceneId(), QLatin1String(RouteWord::Draft));
    QVariantList walkers;
    for (const TROVA_NET::RoadScenePedestrianRoute &route : draft.pedestrianRoutes())
        walkers << HostSceneItems::pedestrianRouteItem(route, draft.sceneId(), QLatin1String(RouteWord::Draft));
    put(map, Snapshot::ObstacleItems, obstacles);
    put(map, Snapshot::ScriptRouteItems, stored);
    put(map, Snapshot::SingleRoutingCount, drafted.size());
    // The canvas draws the obstacles of the scenes it shows among these.
    put(map, Snapshot::StandaloneRouteItems, drafted + walkers + obstacles);
}

} // namespace

HostSnapshots::HostSnapshots(HostSession &session, const HostServerWindow &window)
    : mSession(session)
    , mWindow(window)
{
}

// The network's lamps, with the colour each shows in the frame the run keys
// were taken from ("off" when no run is going or no plan controls it).
QVariantList HostSnapshots::signalItems()
{
    HostSimulation &simulation = mSession.simulation();
    const TROVA_NET::RoadNet &net = mSession.net();
    QHash<qint64, TROVA_MODEL::LampColour> colours;
    const auto frame = simulation.takenFrame();
    if (simulation.active() && frame) {
        for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame->lamps)
            colours.insert(lamp.id, lamp.colour);
    }
    QVariantList items;
    for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps()) {
        QVariantMap item;
        put(item, SignalItem::Id, lamp->id());
        put(item, SignalItem::Name, lamp->name());
        // Worked out along its lane's centre line: once.
        const QPointF position = lamp->position();
        put(item, SignalItem::X, position.x());
        put(item, SignalItem::Y, position.y());
        if (const TROVA_NET::RoadLane *lane = lamp->lane())
            put(item, SignalItem::LaneId, lane->id());
        if (const TROVA_NET::RoadLaneConnector *laneConnector = lamp->laneConnector())
            put(item, SignalItem::LaneConnectorId, laneConnector->id());
        put(item, SignalItem::Color,
            TROVA_NET::lampColourName(colours.value(lamp->id(), TROVA_MODEL::LampColour::Off)));
        items << item;
    }
    // While a fragment scene runs, its own lamps show their colours too.
    const TROVA_NET::RoadFragmentScene *scene =
        simulation.active() ? net.sceneLibrary().fragmentScene(simulation.fragmentSceneId()) : nullptr;
    for (const TROVA_NET::RoadSceneLamp &lamp : scene ? scene->lamps : QVector<TROVA_NET::RoadSceneLamp>()) {
        QVariantMap item;
        put(item, SignalItem::Id, lamp.id);
        put(item, SignalItem::Name, lamp.name);
        put(item, SignalItem::X, lamp.position.x());
        put(item, SignalItem::Y, lamp.position.y());
        if (lamp.laneId > 0)
            put(item, SignalItem::LaneId, lamp.laneId);
        if (lamp.laneConnectorId > 0)
            put(item, SignalItem::LaneConnectorId, lamp.laneConnectorId);
        put(item, SignalItem::Color, TROVA_NET::lampColourName(colours.value(lamp.id, TROVA_MODEL::LampColour::Off)));
        items << item;
    }
    return items;
}

// What every snapshot says: whether there is a network and which, and the
// run: its state, vehicles, counts, events and result; the full one the
// lamps too.
QVariantMap HostSnapshots::snapshot(bool full)
{
    if (!mSession.isOpen()) {
        QVariantMap map = runtimeState();
        put(map, Snapshot::Valid, false);
        put(map, Snapshot::ErrorText, QStringLiteral("CORVEX 当前没有打开的路网。"));
        return map;
    }
    HostSimulation &simulation = mSession.simulation();
    const TROVA_NET::RoadNet &net = mSession.net();
    // The run's keys below hold the run flags too.
    QVariantMap map;
    put(map, Snapshot::Valid, true);
    put(map, Snapshot::ProjectPath, net.filePath());
    put(map, Snapshot::SourceNetPath, net.filePath());
    put(map, Snapshot::ProjectSessionToken, mSession.token());
    put(map, Snapshot::SnapshotTimestampMs, QDateTime::currentMSecsSinceEpoch());
    simulation.addRunKeys(map, !full);
    put(map, Snapshot::SignalLampCount, net.signalLampCount());
    putEgoKeys(map, full);
    // The workbench takes the lamps from the full snapshot only; the
    // runtime one, ten a second, leaves them out.
    if (!full)
        return map;
    put(map, Snapshot::SignalItems, signalItems());
    put(map, Snapshot::LinkCount, net.linkCount());
    put(map, Snapshot::LaneCount, net.laneCount());
    put(map, Snapshot::ConnectorCount, net.connectorCount());
    put(map, Snapshot::LaneConnectorCount, net.laneConnectorCount());
    // The window draws the network and knows its bounds.
    const QRectF bounds = mWindow.networkBounds();
    put(map, Snapshot::RoadBoundsValid, !bounds.isNull());
    put(map, Snapshot::RoadBoundsX, bounds.x());
    put(map, Snapshot::RoadBoundsY, bounds.y());
    put(map, Snapshot::RoadBoundsWidth, bounds.width());
    put(map, Snapshot::RoadBoundsHeight, bounds.height());
    putSceneItems(map);
    put(map, Snapshot::PedestrianAreaItems, HostPedestrianWalks::areaItems(net.pedestrians()));
    put(map, Snapshot::AutoHistory, mSession.history().state(mSession.documentState()));
    return map;
}

bool HostSnapshots::SceneSource::operator==(const SceneSource &other) const
{
    return folders == other.folders && fragmentScenes == other.fragmentScenes
           && continuousScenes == other.continuousScenes && settings == other.settings && draftOpen == other.draftOpen
           && draftContinuous == other.draftContinuous && draftSceneId == other.draftSceneId
           && draftRoutes == other.draftRoutes && draftObstacles == other.draftObstacles
           && draftPedestrianRoutes == other.draftPedestrianRoutes;
}

HostSnapshots::SceneSource HostSnapshots::sceneSource() const
{
    const TROVA_NET::RoadNet &net = mSession.net();
    const TROVA_NET::RoadSceneLibrary &library = net.sceneLibrary();
    const HostSceneDraft &draft = mSession.draft();
    return {library.folders(),       library.fragmentScenes(), library.continuousScenes(),
            net.runSettings(),       draft.isOpen(),           draft.continuous(),
            draft.sceneId(),         draft.routes(),           draft.obstacles(),
            draft.pedestrianRoutes()};
}

// The scene library and the scenes' routes: made anew only when the scenes
// or the draft changed, as an import of many routes leaves them between
// refreshes.
void HostSnapshots::putSceneItems(QVariantMap &map)
{
    SceneSource source = sceneSource();
    if (!mSceneItemsMade || !(source == mSceneSource)) {
        const TROVA_NET::RoadNet &net = mSession.net();
        QVariantMap items;
        // The routes first: the draft's record lists they make are those the
        // library lists the drafted scene's stored routes by.
        putSceneRoutes(items, net, mSession.draft());
        putSceneLibrary(items, net.sceneLibrary(), net.runSettings());
        HostSceneItems::forgetUnusedRouteItems();
        mSceneItems = items;
        mSceneSource = std::move(source);
        mSceneItemsMade = true;
    }
    for (auto item = mSceneItems.cbegin(); item != mSceneItems.cend(); ++item)
        map.insert(item.key(), item.value());
}

QVariantMap HostSnapshots::runtimeState() const
{
    const HostSimulation &simulation = mSession.simulation();
    return {{QLatin1String(Snapshot::SimulationRunning), simulation.active()},
            {QLatin1String(Snapshot::SimulationPaused), simulation.active() && simulation.paused()}};
}

// The snapshot's vehicles under test, the keyboard driving, and the run's
// vehicles, the driven ones named as the egos they are: typed in the runtime
// snapshot, a list of maps in the full one.
void HostSnapshots::putEgoKeys(QVariantMap &map, bool full) const
{
    HostEgos &egos = mSession.egos();
    map.insert(QLatin1String(Snapshot::ManualDrive), egos.manualDrive().state(mSession.manualDriveRun()));
    if (full)
        map.insert(QLatin1String(Snapshot::ExternalEgoItems), egos.items(mSession.net().externalEgos()));
    TrovaAutoRuntimeVehicleItems vehicles = mSession.simulation().vehicleItems();
    for (int i = 0; i < vehicles.size(); ++i) {
        if (vehicles.vehicles.at(i).rawId < TROVA_MODEL::DrivenVehicles::FirstId)
            continue;
        TrovaAutoRuntimeVehicle &item = vehicles.vehicles[i];
        item.spellTexts();
        item.name = egos.drivenName(item.rawId);
        item.role = QStringLiteral("ego");
        item.external = true;
        item.manualDriveSlot = egos.manualDrive().slotOf(item.rawId);
        item.keys |= TrovaAutoRuntimeVehicle::ManualDriveSlot;
    }
    map.insert(QLatin1String(Snapshot::VehicleItems), full ? QVariant(vehicles.toList()) : vehicles.toVariant());
}
