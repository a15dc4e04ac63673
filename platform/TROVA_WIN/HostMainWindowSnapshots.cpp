/*
 * Builds the maps that describe the window's state to the workbench, from two run flags up to the
 * whole network with its scene library. The full and the light snapshot share one method: the run,
 * lamp and ego keys go into both, while counts, bounds, scenes, routes and history are added for
 * the full one. Stored scenes and the open draft are merged on the way, so that a scene being
 * edited appears with the draft's content. The run's keys have to be added before the lamps, whose
 * colours come from the frame those keys took.
 */
#include "HostMainWindow.h"

#include "HostContinuousScenes.h"
#include "HostPedestrianWalks.h"
#include "HostSceneItems.h"
#include "HostTrajectoryBatches.h"
#include "TrovaAutoProtocolKeys.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadNetworkScene.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"

#include <QDateTime>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::put;

namespace {

// Joins a word and a number into one key, so a folder and a scene that both have id 12 still get
// different keys as long as their prefixes differ. The plain number travels beside it as the raw
// id.
QString libraryKey(const char *prefix, qint64 id)
{
    return QLatin1String(prefix) + QString::number(id);
}

// Any type other than Continuous gets the fragment word.
QString typeWord(TROVA_NET::RoadSceneType type)
{
    return QLatin1String(type == TROVA_NET::RoadSceneType::Continuous ? SceneLibraryWord::Continuous
                                                                      : SceneLibraryWord::Fragment);
}

// Says where one scene stands in the folder tree. Fragment and continuous scenes share this form,
// so the scene type is needed with the id to tell which list the id refers to.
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
void putSceneLibrary(QVariantMap &map, const TROVA_NET::RoadSceneLibrary &library)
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
    // Both scene loops below add to this one list, the fragment scenes first and the continuous
    // ones after them. The order inside a folder is carried by the order index, not by the
    // position in the list.
    QVariantList placements;
    QVariantList fragments;
    for (const TROVA_NET::RoadFragmentScene &scene : library.fragmentScenes()) {
        QVariantMap item;
        put(item, SceneLibraryItem::Id, libraryKey(SceneLibraryWord::ScenePrefix, scene.id));
        put(item, SceneLibraryItem::RawId, scene.id);
        put(item, SceneLibraryItem::Name, scene.name);
        // Vehicles and pedestrians count together: 3 routes and 2 pedestrian routes give 5.
        put(item, SceneLibraryItem::ParticipantCount, scene.routes.size() + scene.pedestrianRoutes.size());
        HostSceneItems::putParticipants(item, scene.routes, scene.pedestrianRoutes, scene.id,
                                        QLatin1String(RouteWord::Scene));
        fragments << item;
        placements << placementItem(RoadSceneType::Fragment, scene.id, scene.folderId, scene.orderIndex);
    }
    QVariantList continuous;
    for (const TROVA_NET::RoadContinuousScene &scene : library.continuousScenes()) {
        // Built first because validity and segment count are both read from this list, which keeps
        // the three keys in agreement.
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
        continuous << item;
        placements << placementItem(RoadSceneType::Continuous, scene.id, scene.folderId, scene.orderIndex);
    }
    put(map, Snapshot::SceneFolderItems, folders);
    put(map, Snapshot::ScenePlacementItems, placements);
    put(map, Snapshot::FragmentSceneItems, fragments);
    put(map, Snapshot::ContinuousSceneItems, continuous);
    put(map, Snapshot::FragmentRevisionItems, HostContinuousScenes::fragmentRevisionItems(library));
    // Counted from the lists just built, so the numbers match the items sent.
    put(map, Snapshot::FragmentSceneCount, fragments.size());
    put(map, Snapshot::ContinuousSceneCount, continuous.size());
}

// The stored scenes' routes, but those of the scene the draft edits: the
// draft's own take their place. Pedestrian area routes are listed with the
// routes; the areas they walk with them.
void putSceneRoutes(QVariantMap &map, const TROVA_NET::RoadNet &net, const HostSceneDraft &draft)
{
    const TROVA_NET::RoadSceneLibrary &library = net.sceneLibrary();
    QVariantList stored;
    QVariantList obstacles;
    for (const TROVA_NET::RoadFragmentScene &scene : library.fragmentScenes()) {
        // Skipping the whole scene leaves out its routes, pedestrian routes and obstacles at once;
        // the draft's are added further down. Without this they would appear twice, once stored
        // and once drafted. A draft of a continuous scene hides nothing, as its id belongs to
        // another list.
        if (draft.isOpen() && !draft.continuous() && scene.id == draft.sceneId())
            continue;
        for (const TROVA_NET::RoadSceneRoute &route : scene.routes)
            stored << HostSceneItems::routeItem(route, scene.id, QLatin1String(RouteWord::Scene));
        for (const TROVA_NET::RoadScenePedestrianRoute &route : scene.pedestrianRoutes)
            stored << HostSceneItems::pedestrianRouteItem(route, scene.id, QLatin1String(RouteWord::Scene));
        for (const TROVA_NET::RoadSceneObstacle &obstacle : scene.obstacles)
            obstacles << HostSceneItems::obstacleItem(obstacle, scene.id, QLatin1String(RouteWord::Scene));
    }
    QVariantList batches;
    // Unlike the loop above, this one keeps the scene being edited and swaps in the draft's
    // routes, so its batches follow unsaved edits and stay at the scene's place in the order.
    for (const TROVA_NET::RoadFragmentScene &scene : library.fragmentScenes()) {
        const bool drafting = draft.isOpen() && !draft.continuous() && scene.id == draft.sceneId();
        batches += HostTrajectoryBatches::batchItems(drafting ? draft.routes() : scene.routes, scene.id);
    }
    put(map, Snapshot::ExternalTrajectoryItems, batches);
    // Sent as an empty list, so the key is present in every full snapshot.
    put(map, Snapshot::ExternalTrajectoryTargetItems, QVariantList());
    QVariantList drafted;
    for (const TROVA_NET::RoadSceneRoute &route : draft.routes())
        drafted << HostSceneItems::routeItem(route, draft.sceneId(), QLatin1String(RouteWord::Draft));
    // Appended to the stored scenes' obstacles; the route word in each item tells the two apart.
    for (const TROVA_NET::RoadSceneObstacle &obstacle : draft.obstacles())
        obstacles << HostSceneItems::obstacleItem(obstacle, draft.sceneId(), QLatin1String(RouteWord::Draft));
    QVariantList walkers;
    for (const TROVA_NET::RoadScenePedestrianRoute &route : draft.pedestrianRoutes())
        walkers << HostSceneItems::pedestrianRouteItem(route, draft.sceneId(), QLatin1String(RouteWord::Draft));
    put(map, Snapshot::ObstacleItems, obstacles);
    put(map, Snapshot::ScriptRouteItems, stored);
    // Counts the draft's vehicle routes alone. With 2 of them, 1 pedestrian route and 3 obstacles,
    // this says 2 while the standalone list below holds 6 items.
    put(map, Snapshot::SingleRoutingCount, drafted.size());
    // The canvas draws the obstacles of the scenes it shows among these.
    put(map, Snapshot::StandaloneRouteItems, drafted + walkers + obstacles);
    put(map, Snapshot::PedestrianAreaItems, HostPedestrianWalks::areaItems(net.pedestrians()));
}

} // namespace

// The network's lamps, with the colour each shows in the frame the run keys
// were taken from ("off" when no run is going or no plan controls it).
QVariantList HostMainWindow::signalItems()
{
    // Stays empty without an active run or a taken frame, and each lookup below then falls back to
    // "off".
    QHash<qint64, TROVA_MODEL::LampColour> colours;
    const auto frame = mSimulation.takenFrame();
    if (mSimulation.active() && frame) {
        for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame->lamps)
            colours.insert(lamp.id, lamp.colour);
    }
    QVariantList items;
    for (const TROVA_NET::RoadSignalLamp *lamp : mNet.signalLamps()) {
        QVariantMap item;
        put(item, SignalItem::Id, lamp->id());
        put(item, SignalItem::Name, lamp->name());
        put(item, SignalItem::X, lamp->position().x());
        put(item, SignalItem::Y, lamp->position().y());
        // The lane and lane connector keys are present just when the lamp has one, so a reader
        // must allow for their absence.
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
        mSimulation.active() ? mNet.sceneLibrary().fragmentScene(mSimulation.fragmentSceneId()) : nullptr;
    // A null scene gives an empty list here, so the loop adds nothing without a run or without a
    // fragment scene to show.
    for (const TROVA_NET::RoadSceneLamp &lamp : scene ? scene->lamps : QVector<TROVA_NET::RoadSceneLamp>()) {
        QVariantMap item;
        put(item, SignalItem::Id, lamp.id);
        put(item, SignalItem::Name, lamp.name);
        put(item, SignalItem::X, lamp.position.x());
        put(item, SignalItem::Y, lamp.position.y());
        // These lamps hold ids instead of pointers; an id of 0 or less counts as none and its key
        // is left out.
        if (lamp.laneId > 0)
            put(item, SignalItem::LaneId, lamp.laneId);
        if (lamp.laneConnectorId > 0)
            put(item, SignalItem::LaneConnectorId, lamp.laneConnectorId);
        // Looked up in the same table as the network's lamps, since the frame lists its lamps by
        // id alone.
        put(item, SignalItem::Color, TROVA_NET::lampColourName(colours.value(lamp.id, TROVA_MODEL::LampColour::Off)));
        items << item;
    }
    return items;
}

// What every snapshot says: whether there is a network and which, and the
// run: its state, vehicles, counts, events and result, and the lamps.
QVariantMap HostMainWindow::snapshot(bool full)
{
    // Without a network the answer still carries the two run flags, next to the invalid mark and
    // the error text, and none of the keys below.
    if (!mNetOpen) {
        QVariantMap map = runtimeState();
        put(map, Snapshot::Valid, false);
        put(map, Snapshot::ErrorText, QStringLiteral("CORVEX 当前没有打开的路网。"));
        return map;
    }
    // The run's keys below hold the run flags too.
    QVariantMap map;
    put(map, Snapshot::Valid, true);
    put(map, Snapshot::ProjectPath, mNet.filePath());
    put(map, Snapshot::SourceNetPath, mNet.filePath());
    put(map, Snapshot::ProjectSessionToken, mSessionToken);
    put(map, Snapshot::SnapshotTimestampMs, QDateTime::currentMSecsSinceEpoch());
    // Must come before signalItems, which reads the frame taken here; the other way round, the
    // lamps could show an earlier moment than the vehicles. The second argument is the reverse of
    // `full`: true asks for the light form.
    mSimulation.addRunKeys(map, !full);
    put(map, Snapshot::SignalItems, signalItems());
    // Asks the network alone, whereas the list above also holds the lamps of a running fragment
    // scene, so the two can differ in size.
    put(map, Snapshot::SignalLampCount, mNet.signalLampCount());
    putEgoKeys(map, full);
    // The light snapshot ends here and leaves out the network's counts, the scene library, the
    // routes and the history.
    if (!full)
        return map;
    put(map, Snapshot::LinkCount, mNet.linkCount());
    put(map, Snapshot::LaneCount, mNet.laneCount());
    put(map, Snapshot::ConnectorCount, mNet.connectorCount());
    put(map, Snapshot::LaneConnectorCount, mNet.laneConnectorCount());
    // The scene shows the network and knows its bounds.
    const QRectF bounds = mScene->networkRect();
    // A rectangle is null when width and height are both 0. A single straight road 100 wide and 0
    // high therefore still counts as valid. The four numbers are sent either way, so a reader has
    // to check this flag first.
    put(map, Snapshot::RoadBoundsValid, !bounds.isNull());
    put(map, Snapshot::RoadBoundsX, bounds.x());
    put(map, Snapshot::RoadBoundsY, bounds.y());
    put(map, Snapshot::RoadBoundsWidth, bounds.width());
    put(map, Snapshot::RoadBoundsHeight, bounds.height());
    putSceneLibrary(map, mNet.sceneLibrary());
    // Takes the draft as well as the network, so unsaved edits are part of the full snapshot.
    putSceneRoutes(map, mNet, mDraft);
    put(map, Snapshot::AutoHistory, mHistory.state(documentState()));
    return map;
}

// Paused is reported just together with an active run, so a pause flag left set after a run ends
// does not show.
QVariantMap HostMainWindow::runtimeState() const
{
    return {{QLatin1String(Snapshot::SimulationRunning), mSimulation.active()},
            {QLatin1String(Snapshot::SimulationPaused), mSimulation.active() && mSimulation.paused()}};
}

// The full form, which rebuilds the scene library and route lists on each call.
QVariantMap HostMainWindow::trovaAutoWorkspaceSnapshot()
{
    return snapshot(true);
}

// The light form, without the parts that describe the network and its scenes.
QVariantMap HostMainWindow::trovaAutoRuntimeSnapshotForUi()
{
    return snapshot(false);
}

// Gives the two run flags alone; it takes no frame and does not look at whether a network is open.
QVariantMap HostMainWindow::trovaAutoRuntimeSnapshot()
{
    return runtimeState();
}
