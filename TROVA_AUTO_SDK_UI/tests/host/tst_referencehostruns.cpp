/*
 * Drives simulation runs through the workbench's service and reads them back from command answers,
 * from refreshed workbench snapshots and from the maps the host returns when asked directly. A
 * test writes a network file, opens it, sends commands through run() and polls with the QTRY
 * macros until the run has got far enough. A run goes on between two calls, so figures that are
 * compared across calls are read while it is paused. The run generation tells runs apart and the
 * session token tells openings apart. The fixture is set up for every test call; the folder is
 * shared.
 */
#include "ReferenceHostFixture.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "SignalLampLayerItem.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoRuntimeVehicleItems.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>
#include <QtTest>

using namespace TrovaAutoHostProtocol;

using TrovaAutoProtocolKeys::key;

namespace {

// What the workbench sends with a start (its payload keys and values), here
// of no scene: the network's own traffic alone.
QVariantMap startPayload(int multiplier, const QString &sceneKey = QString(),
                         const QVariantList &assignments = QVariantList())
{
    // The multiplier goes in as given. At 100, the 60000 ms of simulated time that
    // previewRunThroughTheWorkbench() waits for take at least 600 ms of real time, which fits the
    // few seconds a QTRY macro allows.
    return {{key(Payload::Mode), key(RunMode::Preview)},
            {key(Payload::SelectedSceneId), sceneKey},
            {key(Payload::EgoAssignments), assignments},
            {key(Payload::ResultOutputConfig), QVariantMap{{"enabled", true}, {"autoFinalize", true}}},
            {key(Payload::SimulationMultiplier), multiplier}};
}

} // namespace

// The reference host's runs through the workbench's host link: the run
// commands in the order the workbench sends them, and the run as the
// workbench reads it from the snapshots.
class TestReferenceHostRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void previewRunThroughTheWorkbench();
    void heldVehicleListsKeepTheirFrame();
    void liveRunKeepsRealTime();
    void refusals();
    void unservedDemandIsCounted();
    void pedestriansWalkAndAreCounted();
    void sceneRunsItsParticipants();
    void runEndLeavesTheNetworksSignalPlans_data();
    void runEndLeavesTheNetworksSignalPlans();

private:
    QString network(const QString &name, bool traffic);
    TrovaAutoWorkspaceCommandResult run(const char *command, const QVariantMap &payload = {});
    // A refresh tick of the workbench, and the snapshot it publishes.
    TrovaAutoWorkspaceSnapshot refreshed();
    QVariantMap fullSnapshot();
    QVariantMap runtimeSnapshot();

    QTemporaryDir mDir;
    // Declared after mDir and so destroyed before it, while the folder with the network files
    // still exists.
    ReferenceHostFixture mFixture;
};

void TestReferenceHostRuns::initTestCase()
{
    QVERIFY(mDir.isValid());
}

void TestReferenceHostRuns::init()
{
    QVERIFY(mFixture.setUp());
}

// Qt Test calls this after a failed test too, so the next one does not begin on a fixture left in
// the middle of a run.
void TestReferenceHostRuns::cleanup()
{
    QVERIFY(mFixture.tearDown());
}

// Returns the path of the saved crossroads network, or an empty string when the save fails.
// Without traffic the network has no flows and a start is refused, which refusals() relies on.
QString TestReferenceHostRuns::network(const QString &name, bool traffic)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    if (traffic) {
        TROVA_NET::RoadNetSamples::addFlows(net, 900);
        TROVA_NET::RoadNetSamples::addSignalPlans(net);
    }
    const QString path = mDir.filePath(name);
    return TROVA_NET::RoadNetFile::save(net, path) ? path : QString();
}

// Commands take the workbench's way through the service, so a project must be open and the
// service's current snapshot follows the command.
TrovaAutoWorkspaceCommandResult TestReferenceHostRuns::run(const char *command, const QVariantMap &payload)
{
    return mFixture.service->runWorkspaceCommand(key(command), payload);
}

// The refresh has to come first, as currentSnapshot() hands out what was published last. Inside a
// QTRY macro the call is repeated on every try, and that is what moves the polling on.
TrovaAutoWorkspaceSnapshot TestReferenceHostRuns::refreshed()
{
    mFixture.service->refreshRuntimeSnapshot();
    return mFixture.service->currentSnapshot();
}

// Asks the host directly, past the service, so the snapshot the service has published stays as it
// was. The direct connection makes the call synchronous; a queued one could not bring a return
// value back. If the member cannot be called, the map stays empty.
QVariantMap TestReferenceHostRuns::fullSnapshot()
{
    QVariantMap map;
    QMetaObject::invokeMethod(mFixture.host, HostMember::WorkspaceSnapshot, Qt::DirectConnection,
                              Q_RETURN_ARG(QVariantMap, map));
    return map;
}

// Like fullSnapshot(), for the member that serves the refresh ticks. Two calls during a run can
// return different frames, so values that belong together have to be taken from one map.
QVariantMap TestReferenceHostRuns::runtimeSnapshot()
{
    QVariantMap map;
    QMetaObject::invokeMethod(mFixture.host, HostMember::RuntimeSnapshotForUi, Qt::DirectConnection,
                              Q_RETURN_ARG(QVariantMap, map));
    return map;
}

void TestReferenceHostRuns::previewRunThroughTheWorkbench()
{
    QVERIFY(mFixture.service->openProject(network(QStringLiteral("cross.trova"), true)).ok);
    TrovaAutoWorkspaceSnapshot snapshot = mFixture.service->currentSnapshot();
    QVERIFY(!snapshot.run.simulationRunning);
    QCOMPARE(snapshot.run.simulationMode, key(RunMode::Preview));
    // Generation 0 means that no run has started since the open; the first start below makes it 1.
    QCOMPARE(snapshot.run.runGeneration, quint64(0));
    QVERIFY(snapshot.result.state.isEmpty());
    // Signal plans in the file do not light the lamps; before a run they read off.
    QCOMPARE(snapshot.scene.signalItems.first().toMap().value(key(SignalItem::Color)).toString(), QStringLiteral("off"));

    // As the workbench starts a fragment scene: save, its signal plan, start.
    QVERIFY(run(Command::FileSaveNet).success);
    const TrovaAutoWorkspaceCommandResult applied = run(Command::SceneSignalApply, {{"selectedSceneId", "scene:1"}});
    QVERIFY2(applied.success, qPrintable(applied.message));
    const TrovaAutoWorkspaceCommandResult started = run(Command::SimPreviewStart, startPayload(100));
    QVERIFY2(started.success, qPrintable(started.message));
    QCOMPARE(started.message, QStringLiteral("虚拟仿真已启动。"));
    // The answer to a start carries the run's state under the snapshot's own keys, so the new
    // state is known before the first refresh tick.
    QCOMPARE(started.data.value(key(Snapshot::SimulationRunning)), QVariant(true));
    QCOMPARE(started.data.value(key(Snapshot::SimulationPaused)), QVariant(false));
    QCOMPARE(started.data.value(key(Snapshot::SimulationMode)).toString(), key(RunMode::Preview));
    QCOMPARE(started.data.value(key(Snapshot::SimulationMultiplier)).toInt(), 100);
    QCOMPARE(started.data.value(key(Snapshot::SimulationFps)).toInt(), 10);
    const quint64 generation = started.data.value(key(Snapshot::RunGeneration)).toULongLong();
    QCOMPARE(generation, quint64(1));

    // The refresh ticks see the run go on: time, vehicles, counts, result.
    QTRY_VERIFY(refreshed().run.simulationTimeMs > 60000 && !mFixture.service->currentSnapshot().monitor.vehicleItems.isEmpty());
    // Reads the snapshot that the last try published, without another refresh, so the two
    // conditions just met hold for this very frame.
    snapshot = mFixture.service->currentSnapshot();
    // Tells a refresh tick's snapshot from a full one; after the stop below the flag must be
    // false.
    QVERIFY(snapshot.runtimeRefresh);
    QVERIFY(snapshot.run.simulationRunning);
    QVERIFY(!snapshot.run.simulationPaused);
    QCOMPARE(snapshot.run.simulationMode, key(RunMode::Preview));
    QCOMPARE(snapshot.run.runGeneration, generation);
    // List and counters come from one frame and must agree: the list's length is the running
    // count, and motor and non-motor background vehicles add up to it, with no ego vehicle because
    // the start named no scene.
    QCOMPARE(snapshot.monitor.vehicleRunningCount, snapshot.monitor.vehicleItems.size());
    QCOMPARE(snapshot.monitor.backgroundMotorVehicleRunningCount + snapshot.monitor.backgroundNonMotorVehicleRunningCount,
             snapshot.monitor.vehicleRunningCount);
    // Created counts do not go down when vehicles leave, so they can exceed the running count but
    // not fall below it.
    QVERIFY(snapshot.monitor.backgroundMotorVehicleCreatedCount >= snapshot.monitor.backgroundMotorVehicleRunningCount);
    QCOMPARE(snapshot.monitor.egoVehicleRunningCount, 0);
    QCOMPARE(snapshot.result.state, key(ResultState::Capturing));
    // Generation and session token tie the result to this run of this opening.
    QCOMPARE(snapshot.result.runGeneration, generation);
    QCOMPARE(snapshot.result.projectSessionToken, snapshot.projectSessionToken);
    const QVariantMap vehicle = snapshot.monitor.vehicleItems.first().toMap();
    // Checks that the keys are present, whatever their values, so a vehicle with nobody ahead must
    // still carry the front vehicle's keys. On failure the macro prints the name of the missing
    // key.
    for (const char *name :
         {VehicleItem::Id, VehicleItem::RawId, VehicleItem::Name, VehicleItem::HasStatus, VehicleItem::Speed,
          VehicleItem::Acceleration, VehicleItem::HasFrontVehicle, VehicleItem::FrontVehicleGap,
          VehicleItem::FrontVehicleId, VehicleItem::Role, VehicleItem::External, VehicleItem::X, VehicleItem::Y})
        QVERIFY2(vehicle.contains(key(name)), name);
    QCOMPARE(vehicle.value(key(VehicleItem::Id)).toString(), vehicle.value(key(VehicleItem::RawId)).toString());
    // The lamps show their colours, in the snapshot and in the view.
    QSet<QString> colours;
    // Asked of the host directly, because the service's current snapshot is a runtime one at this
    // point.
    for (const QVariant &lamp : fullSnapshot().value(key(Snapshot::SignalItems)).toList())
        colours.insert(lamp.toMap().value(key(SignalItem::Color)).toString());
    QVERIFY(colours.contains(QStringLiteral("red")));
    auto *view = mFixture.shell->nativeCanvasHost()->findChild<QGraphicsView *>(QStringLiteral("roadNetworkView"));
    QVERIFY(view);
    // The lambda is called on the spot and again on each try, since the scene may show a colour
    // later than the snapshot does. One lamp in this red, anywhere in the scene, is enough.
    QTRY_VERIFY([&] {
        for (QGraphicsItem *item : view->scene()->items()) {
            // The cast gives null for other kinds of items, and the loop's condition then ends it
            // before the first lamp is read.
            const auto *lamps = dynamic_cast<SignalLampLayerItem *>(item);
            for (int i = 0; lamps && i < lamps->count(); ++i) {
                // rgba() packs the alpha value too, so the lamp has to be opaque as well as of
                // this colour.
                if (lamps->lampAt(i).colour == QColor(0xff, 0x3b, 0x30).rgba())
                    return true;
            }
        }
        return false;
    }());

    // Speed and pause, as the run bar sends them.
    QVERIFY(run(Command::SimPreviewSpeed, {{"multiplier", 1000}}).success);
    QCOMPARE(refreshed().run.simulationMultiplier, 1000);
    const TrovaAutoWorkspaceCommandResult paused =
        run(Command::SimPreviewPause, {{"mode", "preview"}, {"selectedSceneId", "scene:1"}});
    QVERIFY(paused.success);
    QCOMPARE(paused.data.value(key(Snapshot::SimulationPaused)), QVariant(true));
    // Read by a refresh after the pause was answered, so this is the time at which the clock
    // stands still.
    const qint64 pausedAt = refreshed().run.simulationTimeMs;
    QVERIFY(mFixture.service->currentSnapshot().run.simulationPaused);
    // At a multiplier of 1000 these 300 ms would carry a running clock on by up to 300 simulated
    // seconds, so an unchanged time can only mean that the pause holds.
    QTest::qWait(300);
    QCOMPARE(refreshed().run.simulationTimeMs, pausedAt);
    QVERIFY(run(Command::SimPreviewResume, {{"mode", "preview"}, {"selectedSceneId", "scene:1"}}).success);
    QTRY_VERIFY(refreshed().run.simulationTimeMs > pausedAt);

    // The figures can be asked for while the run is still going; the stop comes after.
    const TrovaAutoWorkspaceCommandResult output = run(Command::SimOutput);
    QVERIFY(output.success);
    QVERIFY(output.data.value(key(AnswerData::VehiclesEntered)).toInt() > 0);

    // The stop ends the run with its result and publishes a full snapshot.
    const TrovaAutoWorkspaceCommandResult stopped = run(Command::SimStop, {{"mode", "preview"}});
    QVERIFY(stopped.success);
    QVERIFY2(stopped.message.startsWith(QStringLiteral("仿真已停止。仿真 ")), qPrintable(stopped.message));
    QCOMPARE(stopped.data.value(key(Snapshot::SimulationRunning)), QVariant(false));
    // No refresh in between: the stop itself has to have published this snapshot.
    snapshot = mFixture.service->currentSnapshot();
    QVERIFY(!snapshot.runtimeRefresh);
    QVERIFY(!snapshot.run.simulationRunning);
    QCOMPARE(snapshot.run.simulationMode, key(RunMode::Preview));
    // Both states belong to a finished result, and the test leaves open which of them this run
    // earns. Any other state fails and is printed.
    QVERIFY2(snapshot.result.state == key(ResultState::Ready) || snapshot.result.state == key(ResultState::Warning),
             qPrintable(snapshot.result.state));
    QCOMPARE(snapshot.result.runGeneration, generation);
    QVERIFY(snapshot.result.simulationEndUtcMs >= snapshot.result.simulationStartUtcMs);
    QVERIFY(snapshot.monitor.vehicleItems.isEmpty());
    QCOMPARE(snapshot.monitor.vehicleRunningCount, 0);
    // The vehicles are gone from the list and the running count, but the total of the run has to
    // outlive it.
    QVERIFY(snapshot.monitor.vehicleTotalCount > 0);
    // A second stop finds no run and says so.
    QCOMPARE(run(Command::SimStop).message, QStringLiteral("当前没有运行的仿真。"));
    // Takes back the signal plan that was applied before the start.
    QVERIFY(run(Command::SceneSignalRestoreNetwork).success);
}

// The host makes a snapshot's vehicle list over an earlier one that nobody
// holds any more: one still held keeps the vehicles of its own frame,
// however many snapshots follow; one frame gives one list.
void TestReferenceHostRuns::heldVehicleListsKeepTheirFrame()
{
    QVERIFY(mFixture.service->openProject(network(QStringLiteral("cross.trova"), true)).ok);
    QVERIFY(run(Command::FileSaveNet).success);
    QVERIFY(run(Command::SimPreviewStart, startPayload(100)).success);
    // Turns the snapshot's vehicles into a plain list, so that two frames are compared by content
    // and not by storage.
    const auto vehiclesOf = [](const QVariantMap &snapshot) {
        return TrovaAutoRuntimeVehicleItems::fromVariant(snapshot.value(key(Snapshot::VehicleItems))).toList();
    };
    // Keeping this map alive through the loop is the point of the test: while it exists, the host
    // must not build a newer frame over its vehicles.
    QVariantMap held;
    // The assignment inside the condition replaces held on every try, so what stays is the last
    // snapshot asked for, one with vehicles in it.
    QTRY_VERIFY(!vehiclesOf(held = runtimeSnapshot()).isEmpty());
    const QVariantList taken = vehiclesOf(held);
    qint64 time = held.value(key(Snapshot::SimulationTimeMs)).toLongLong();
    QVariantList later;
    // Four frames, each later than the one before, because time moves up with every pass. One
    // further frame might not yet show an early list being used again.
    for (int snapshot = 0; snapshot < 4; ++snapshot) {
        QTRY_VERIFY(runtimeSnapshot().value(key(Snapshot::SimulationTimeMs)).toLongLong() > time);
        // The maps polled while waiting are dropped at once, and next goes at the end of the pass,
        // so the host gets released lists to build on beside the held one.
        const QVariantMap next = runtimeSnapshot();
        time = next.value(key(Snapshot::SimulationTimeMs)).toLongLong();
        later = vehiclesOf(next);
    }
    QCOMPARE(vehiclesOf(held), taken);
    // Shows that the vehicles did move on. If all frames were alike, the equality above would
    // prove nothing.
    QVERIFY(later != taken);

    // A paused run is asked for the same frame again and again: it gets
    // the same list, and the frames after the pause lists of their own.
    QVERIFY(run(Command::SimPreviewPause, {{"mode", "preview"}}).success);
    // Keeps the typed object in place of a plain list, because shared storage can be seen only on
    // its container.
    const auto itemsOf = [](const QVariantMap &snapshot) {
        return TrovaAutoRuntimeVehicleItems::fromVariant(snapshot.value(key(Snapshot::VehicleItems)));
    };
    const TrovaAutoRuntimeVehicleItems paused = itemsOf(runtimeSnapshot());
    // isSharedWith() looks at the storage, not at the contents: two snapshots of the paused frame
    // must refer to the same container.
    QVERIFY(itemsOf(runtimeSnapshot()).vehicles.isSharedWith(paused.vehicles));
    const QVariantList pausedList = paused.toList();
    QVERIFY(run(Command::SimPreviewResume, {{"mode", "preview"}}).success);
    // Five simulated seconds past the resume, some 50 ms of real time at a multiplier of 100, are
    // enough for the vehicles to differ from the paused frame.
    time = runtimeSnapshot().value(key(Snapshot::SimulationTimeMs)).toLongLong();
    QTRY_VERIFY(runtimeSnapshot().value(key(Snapshot::SimulationTimeMs)).toLongLong() > time + 5000);
    QVERIFY(vehiclesOf(runtimeSnapshot()) != pausedList);
    // paused is still held here, so its list must read as it did before the run went on.
    QCOMPARE(paused.toList(), pausedList);
    QVERIFY(run(Command::SimStop).success);
}

void TestReferenceHostRuns::liveRunKeepsRealTime()
{
    QVERIFY(mFixture.service->openProject(network(QStringLiteral("live.trova"), true)).ok);
    // Set while nothing runs, this is remembered for later preview runs: the live run below
    // ignores it and runs at 1, and the preview after it starts at 50.
    QVERIFY(run(Command::SimPreviewSpeed, {{"multiplier", 50}}).success);
    const TrovaAutoWorkspaceCommandResult started = run(Command::SimLiveStart, {{"mode", "live"}});
    QVERIFY2(started.success, qPrintable(started.message));
    QCOMPARE(started.data.value(key(Snapshot::SimulationMode)).toString(), key(RunMode::Live));
    QCOMPARE(started.data.value(key(Snapshot::SimulationMultiplier)).toInt(), 1);
    QCOMPARE(run(Command::SimPreviewPause).message, QStringLiteral("实车仿真不支持暂停。"));
    QCOMPARE(run(Command::SimPreviewSpeed, {{"multiplier", 2}}).message, QStringLiteral("实车仿真固定为 1 倍。"));
    // The two refused commands must not have touched the run, which is still live.
    QCOMPARE(refreshed().run.simulationMode, key(RunMode::Live));
    QVERIFY(run(Command::SimStop).success);
    // The short key starts in the payload's mode, at the preview speed.
    const TrovaAutoWorkspaceCommandResult again = run(Command::SimStart, {{"mode", "preview"}});
    QCOMPARE(again.data.value(key(Snapshot::SimulationMode)).toString(), key(RunMode::Preview));
    QCOMPARE(again.data.value(key(Snapshot::SimulationMultiplier)).toInt(), 50);
    // The live run was the first of this opening, so this one is the second.
    QCOMPARE(again.data.value(key(Snapshot::RunGeneration)).toULongLong(), quint64(2));
    // This key is a toggle: the first call pauses, the second goes on. The preview commands have a
    // separate key for each.
    QCOMPARE(run(Command::SimPause).data.value(key(Snapshot::SimulationPaused)), QVariant(true));
    QCOMPARE(run(Command::SimPause).data.value(key(Snapshot::SimulationPaused)), QVariant(false));
    QVERIFY(run(Command::SimStop).success);
}

void TestReferenceHostRuns::refusals()
{
    // Without traffic, so that the last start of this test has a reason to be refused.
    QVERIFY(mFixture.service->openProject(network(QStringLiteral("quiet.trova"), false)).ok);
    QCOMPARE(run(Command::SimOutput).message, QStringLiteral("还没有运行过仿真。"));
    QCOMPARE(run(Command::SimPreviewPause).message, QStringLiteral("当前没有正在运行的仿真。"));
    QCOMPARE(run(Command::SimPreviewSpeed, {{"multiplier", 0}}).message,
             QStringLiteral("仿真倍速无效：0；倍速为 1 到 1000 的整数。"));
    // The refused value comes back as it was sent; a text that is no number is quoted as fast and
    // not turned into 0.
    QCOMPARE(run(Command::SimPreviewSpeed, {{"multiplier", "fast"}}).message,
             QStringLiteral("仿真倍速无效：fast；倍速为 1 到 1000 的整数。"));
    const TrovaAutoWorkspaceCommandResult started = run(Command::SimPreviewStart, startPayload(1));
    QVERIFY(!started.success);
    QCOMPARE(started.message,
             QStringLiteral("仿真未启动：路网没有流量，任何车辆都不会驶入。"));
    QVERIFY(!refreshed().run.simulationRunning);
    // A refused start is not counted as a run, so the generation stays where it was.
    QCOMPARE(mFixture.service->currentSnapshot().run.runGeneration, quint64(0));
}

// Far more demand than the junction takes: the vehicles waiting at the
// inputs, the same count in the runtime snapshot, the figures and the result.
void TestReferenceHostRuns::unservedDemandIsCounted()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    // Built here because network() has a fixed flow of 900; the demand has to be large enough for
    // a queue to form at the inputs.
    TROVA_NET::RoadNetSamples::addFlows(net, 20000);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    const QString path = mDir.filePath(QStringLiteral("busy.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    QVERIFY(mFixture.service->openProject(path).ok);
    QVERIFY(run(Command::SimPreviewStart, startPayload(1000)).success);
    QTRY_VERIFY(refreshed().run.simulationTimeMs > 30000);
    // Three separate calls below report the waiting vehicles. Paused, the run gives them the same
    // moment to count; otherwise the queue could change from one call to the next.
    QVERIFY(run(Command::SimPreviewPause, {{"mode", "preview"}}).success);

    const qint64 waiting = runtimeSnapshot().value(key(Snapshot::VehicleWaitingCount)).toLongLong();
    // A real queue is asked for, since three zeros would agree as well.
    QVERIFY2(waiting > 100, qPrintable(QString::number(waiting)));
    QCOMPARE(run(Command::SimOutput).data.value(key(AnswerData::VehiclesWaiting)).toLongLong(), waiting);
    const TrovaAutoWorkspaceCommandResult stopped = run(Command::SimStop, {{"mode", "preview"}});
    // The count is also part of the text the user reads: with 150 waiting, the message must
    // contain 入口等待 150 辆.
    QVERIFY2(stopped.message.contains(QStringLiteral("入口等待 %1 辆").arg(waiting)), qPrintable(stopped.message));
}

// The plaza's pedestrians in the snapshots; a fragment scene's pedestrian
// walks when the start names its scene, and alone makes the run.
void TestReferenceHostRuns::pedestriansWalkAndAreCounted()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("plaza"), net);
    const QString path = mDir.filePath(QStringLiteral("plaza.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    QVERIFY(mFixture.service->openProject(path).ok);
    QVERIFY(run(Command::SimPreviewStart, startPayload(1000)).success);
    QTRY_VERIFY(refreshed().monitor.pedestrianRunningCount > 3);
    QVERIFY(run(Command::SimPreviewPause, {{"mode", "preview"}}).success);
    const TrovaAutoWorkspaceSnapshot snapshot = refreshed();
    // Pedestrians who have finished still count as created, so this figure may be larger than the
    // running one.
    QVERIFY(snapshot.monitor.pedestrianCreatedCount >= snapshot.monitor.pedestrianRunningCount);
    QCOMPARE(snapshot.monitor.vehicleRunningCount, 0);
    QVERIFY(run(Command::SimStop, {{"mode", "preview"}}).success);
    QCOMPARE(refreshed().monitor.pedestrianRunningCount, 0);

    // Without its flow, the network alone has nobody to run.
    TROVA_NET::RoadNet walker;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("plaza"), walker);
    // The layers and regions are carried over one by one and the rest is left behind, the flow
    // with it, so there is ground to walk on but nobody to walk.
    TROVA_NET::RoadPedestrianNet pedestrians;
    for (const TROVA_NET::RoadPedestrianLayer &layer : walker.pedestrians().layers())
        pedestrians.addLayer(layer);
    for (const TROVA_NET::RoadPedestrianRegion &region : walker.pedestrians().regions())
        pedestrians.addRegion(region);
    // Assigned after both loops, which still read from the object that is replaced here.
    walker.pedestrians() = pedestrians;
    TROVA_NET::RoadSceneRoute route;
    route.kind = TROVA_NET::RoadParticipantKind::Pedestrian;
    route.level = TROVA_NET::RoadRouteLevel::Trajectory;
    TROVA_NET::RoadSceneWaypoint from;
    from.position = {70, -55};
    from.desiredSpeedKmh = 4.5;
    // Copied to take over the desired speed; the position alone is then changed, which gives a
    // straight walk from x 70 to x 160 at y -55.
    TROVA_NET::RoadSceneWaypoint to = from;
    to.position = {160, -55};
    route.waypoints = {from, to};
    route.path = {{70, -55}, {160, -55}};
    // The id is read from the scene the library hands back, because the start below names the
    // scene by it.
    const qint64 sceneId =
        walker.sceneLibrary()
            .addFragmentScene(TROVA_NET::RoadFragmentScene::draft(QStringLiteral("Walker"), 0, 0, {route}))
            ->id;
    const QString walkerPath = mDir.filePath(QStringLiteral("walker.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(walker, walkerPath));
    QVERIFY(mFixture.service->openProject(walkerPath).ok);
    // The same network and command with no scene named must be refused; this shows that the next
    // start owes its pedestrian to the scene.
    QVERIFY(!run(Command::SimPreviewStart, {{key(Payload::SimulationMultiplier), 1000}}).success);
    QVERIFY(run(Command::SimPreviewStart,
                {{key(Payload::SelectedSceneId), QStringLiteral("scene:%1").arg(sceneId)},
                 {key(Payload::SimulationMultiplier), 1000}})
                .success);
    // Waits for the created count and not the running one: at this speed the walker may have come
    // and gone between two refresh ticks.
    QTRY_COMPARE(refreshed().monitor.pedestrianCreatedCount, 1);
    QVERIFY(run(Command::SimStop, {{"mode", "preview"}}).success);
}

// A sample scene: its ego route driven by the model's car, its background
// vehicles at their dispatch times, with the network's own traffic; the
// session and the run counted.
void TestReferenceHostRuns::sceneRunsItsParticipants()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    const QString path = mDir.filePath(QStringLiteral("scene.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    QVERIFY(mFixture.service->openProject(path).ok);
    const quint64 session = mFixture.service->currentSnapshot().projectSessionToken;
    QVERIFY(session > 0);
    QCOMPARE(fullSnapshot().value(key(Snapshot::ExternalEgoItems)).toList().size(), 4);

    const TROVA_NET::RoadFragmentScene scene = net.sceneLibrary().fragmentScenes().first();
    // Ends as the id of the last ego route in the scene, or 0 if it has none, which the check
    // below turns into a failure.
    qint64 egoRoute = 0;
    for (const TROVA_NET::RoadSceneRoute &route : scene.routes)
        egoRoute = route.kind == TROVA_NET::RoadParticipantKind::Ego ? route.id : egoRoute;
    QVERIFY(egoRoute > 0);
    // The -1 names none of the external vehicles, so the model's own car drives the route.
    const QVariantList assignments{QVariantMap{{"fragmentSceneId", scene.id}, {"routingId", egoRoute},
                                               {"routingName", "Ego route"}, {"externalEgoId", -1}}};
    // No flows in this network: the scene brings all the traffic.
    const TrovaAutoWorkspaceCommandResult unknown =
        run(Command::SimPreviewStart, startPayload(100, QStringLiteral("scene:99"), assignments));
    QCOMPARE(unknown.message, QStringLiteral("仿真未启动：场景 scene:99 不存在。"));
    QVariantList strange = assignments;
    // Swaps the whole assignment for one that names external vehicle 9, which the host does not
    // know; the scene and the route remain valid, so the vehicle alone can be the reason.
    strange[0] = QVariantMap{{"fragmentSceneId", scene.id}, {"routingId", egoRoute}, {"externalEgoId", 9}};
    QCOMPARE(run(Command::SimPreviewStart, startPayload(100, QStringLiteral("scene:1"), strange)).message,
             QStringLiteral("仿真未启动：被测车辆 9 不存在，不能驾驶主车路径 %1。").arg(egoRoute));

    const TrovaAutoWorkspaceCommandResult started =
        run(Command::SimPreviewStart, startPayload(100, QStringLiteral("scene:%1").arg(scene.id), assignments));
    QVERIFY2(started.success, qPrintable(started.message));
    // The two refused starts above left no trace in the count, so this is run 1.
    QCOMPARE(started.data.value(key(Snapshot::RunGeneration)).toULongLong(), quint64(1));
    QCOMPARE(started.data.value(key(Snapshot::ContinuousRuntime)).toMap(), QVariantMap());
    // The first condition refreshes and the second reads the snapshot just published, so both have
    // to hold in the same frame.
    QTRY_VERIFY(refreshed().monitor.egoVehicleRunningCount == 1
                && mFixture.service->currentSnapshot().monitor.backgroundMotorVehicleCreatedCount >= 2);
    TrovaAutoWorkspaceSnapshot snapshot = mFixture.service->currentSnapshot();
    QCOMPARE(snapshot.monitor.egoVehicleCreatedCount, 1);
    QCOMPARE(snapshot.monitor.vehicleRunningCount, snapshot.monitor.vehicleItems.size());
    QCOMPARE(snapshot.result.sceneName, scene.name);
    QVERIFY(run(Command::SimStop).success);

    // Another opening is another session.
    QVERIFY(mFixture.service->openProject(path).ok);
    // Exactly one more: neither the refused starts nor the run itself may change the token.
    QCOMPARE(mFixture.service->currentSnapshot().projectSessionToken, session + 1);
}

void TestReferenceHostRuns::runEndLeavesTheNetworksSignalPlans_data()
{
    QTest::addColumn<bool>("endsByItself");
    QTest::newRow("stopped") << false;
    QTest::newRow("run out") << true;
}

// However a run ends, the network's own plans are in force again: a save
// after it writes the network's plans, not the scene's.
void TestReferenceHostRuns::runEndLeavesTheNetworksSignalPlans()
{
    QFETCH(bool, endsByItself);
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addFlows(net, 300);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    // The settings are copied, changed and set back before the file is written, because the host
    // takes the duration from the file.
    TROVA_NET::RoadRunSettings settings = net.runSettings();
    // Five simulated seconds last no less than 5 ms at a multiplier of 1000, short enough for the
    // second row to see the run end by itself.
    settings.durationSec = 5;
    net.setRunSettings(settings);
    const QString path = mDir.filePath(QStringLiteral("plans.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    QVERIFY(mFixture.service->openProject(path).ok);

    // Puts the scene's plans in force. Without this step the save below could not write the wrong
    // ones, and the test would show nothing.
    QVERIFY(run(Command::SceneSignalApply, {{"selectedSceneId", "scene:1"}}).success);
    QVERIFY(run(Command::SimPreviewStart, startPayload(1000)).success);
    // One row waits through refresh ticks for the duration to run out, the other stops the run;
    // both then go through the same save.
    if (endsByItself)
        QTRY_VERIFY(!refreshed().run.simulationRunning);
    else
        QVERIFY(run(Command::SimStop).success);
    QVERIFY(run(Command::FileSaveNet).success);
    // Loaded from the disk, since what counts is what the save wrote. The plans are compared with
    // those of net, which the host has not had in its hands.
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, saved));
    QCOMPARE(saved.signalPlans(), net.signalPlans());
    QCOMPARE(run(Command::SceneSignalRestoreNetwork).message, QStringLiteral("已恢复路网自身的信控方案。"));
}

QTEST_MAIN(TestReferenceHostRuns)
#include "tst_referencehostruns.moc"
