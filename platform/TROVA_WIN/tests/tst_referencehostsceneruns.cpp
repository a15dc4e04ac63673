/*
 * Runs sample road scenes through a host object from end to end: each test builds a network in
 * memory, saves it to a temporary folder and lets the host open that file and start a preview. Two
 * tests add elements inside a scene draft, commit it, and then poll runtime snapshots while the
 * simulation goes on. The other two hand their scene to a shared helper, which runs it for a given
 * simulated time and leaves result files that are then parsed and checked. The host is never given
 * the in-memory network, so what a test changes counts only once it is saved and opened.
 */
#include "EvaluationItems.h"
#include "ReferenceHostScenes.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "RoadSignalLamp.h"
#include "RoadSignalPlan.h"
#include "RunEvaluationRules.h"
#include "TrovaAutoHostProtocol.h"

#include <QDirIterator>
#include <QFile>
#include <QGraphicsPolygonItem>
#include <QGraphicsView>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

// What is drawn into a scene runs in its next preview: through the
// reference host's own commands a trigger and an obstacle go into a sample
// scene, which is saved, opened again and run.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

// The first file of that name in the result folder; empty for none.
QString resultFile(const QString &output, const QString &name)
{
    // The search goes into subfolders, so callers need not know how the results are laid out below
    // the folder. Qt promises no order for the walk, so the name should occur once per run.
    QDirIterator found(output, {name}, QDir::Files, QDirIterator::Subdirectories);
    return found.hasNext() ? found.next() : QString();
}

// The rows of the vehicles under test's trajectory, each by its columns'
// names; none without the file.
QList<QHash<QByteArray, QByteArray>> trajectoryRows(const QString &output)
{
    // With no matching file the open fails and the list comes back empty, which is why callers
    // check for rows before they look at one.
    QFile file(resultFile(output, QStringLiteral("被测车轨迹.csv")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Cells are split at each comma with no regard for quotes, so a quoted cell that holds a comma
    // would shift the columns after it. Trimming takes off the line end, which would otherwise
    // stick to the last column's name.
    const QList<QByteArray> header = file.readLine().trimmed().split(',');
    QList<QHash<QByteArray, QByteArray>> rows;
    while (!file.atEnd()) {
        const QList<QByteArray> cells = file.readLine().trimmed().split(',');
        QHash<QByteArray, QByteArray> row;
        for (int i = 0; i < header.size(); ++i)
            row.insert(header.at(i), cells.value(i));
        rows.append(row);
    }
    return rows;
}

// The vehicles' items of the result's evaluation.
QJsonArray evaluatedVehicles(const QString &output)
{
    // A missing file and unreadable JSON both end as an empty array, so the callers' check for
    // exactly one vehicle also catches a result that was never written.
    QFile evaluation(resultFile(output, QStringLiteral("评价结果.json")));
    if (!evaluation.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(evaluation.readAll()).object().value("vehicleItems").toArray();
}

// Projects the point onto the line as a distance along it, turns that back into a point and
// measures the gap. For a line from (0, 0) to (10, 0) and the point (4, 3) that is 4 along, the
// point (4, 0) and a distance of 3.
double distanceTo(const QVector<QPointF> &line, QPointF point)
{
    const QPointF nearest =
        TROVA_NET::RoadGeometry::pointAt(line, TROVA_NET::RoadGeometry::distanceAlong(line, point));
    return QLineF(nearest, point).length();
}

} // namespace

// Qt Test calls the private slots itself, initTestCase() before the others, and runs a test once
// for each row of the slot with the same name and the ending _data. Each test makes its own
// network and host; only the folder is shared.
class TestReferenceHostSceneRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawnElementsRunInThePreview();
    void sceneLampShowsItsColour();
    void egoWaitingAtRedKeepsItsComfort_data();
    void egoWaitingAtRedKeepsItsComfort();
    void stopAtRedDemoWaitsForGreen();

private:
    // Saves the network as `name`.trova, runs the scene's ego route with
    // that vehicle at 100 times real time for `seconds` of simulation, and
    // waits for its result files in the folder `name`.
    void runToResults(const TROVA_NET::RoadNet &net, const QString &name, const TROVA_NET::RoadFragmentScene &scene,
                         qint64 vehicle, int seconds);

    // Holds the networks, results and logs of all tests and is deleted with the test object. Since
    // it is shared, each run needs a file name of its own.
    QTemporaryDir mDir;
};

void TestReferenceHostSceneRuns::initTestCase()
{
    // A failure here makes Qt Test skip the tests, none of which could save a network without the
    // folder.
    QVERIFY(mDir.isValid());
    // Set before the first host is created, so that the variable is in place for whatever the host
    // reads at its start.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
}

// The background route that crosses the ego route waits for its trigger,
// then stops before the obstacle further on its way.
void TestReferenceHostSceneRuns::drawnElementsRunInThePreview()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    // The first scene gets a background route straight across the end of
    // its ego route (where the ego vehicle drives at its speed), from 30 m
    // before it, with an obstacle 350 m past it: far enough not to slow the
    // participant before the crossing.
    TROVA_NET::RoadFragmentScene edited = net.sceneLibrary().fragmentScenes().first();
    // The ego route has to be the first one: its path is used here, and its id is read from the
    // same position after the update.
    QVERIFY(!edited.routes.isEmpty() && edited.routes.first().kind == TROVA_NET::RoadParticipantKind::Ego);
    const QVector<QPointF> egoPath = edited.routes.first().path;
    // Nine tenths of the way along: on a route of 200 m the crossing lies at 180 m.
    const double middle = TROVA_NET::RoadGeometry::length(egoPath) * 0.9;
    const QPointF across = TROVA_NET::RoadGeometry::pointAt(egoPath, middle);
    // The direction is taken from the points 1 m before and 1 m after the crossing. Dividing by
    // the length makes the normal one metre long, so the factors below are metres: a tangent of
    // (2, 0) gives the normal (0, 1).
    const QLineF tangent(TROVA_NET::RoadGeometry::pointAt(egoPath, middle - 1),
                         TROVA_NET::RoadGeometry::pointAt(egoPath, middle + 1));
    const QPointF normal = QPointF(-tangent.dy(), tangent.dx()) / tangent.length();
    // Copying an existing route keeps the settings that are not overwritten below. The copy drops
    // its source's id; the one it runs under is read back from the library after the update.
    TROVA_NET::RoadSceneRoute crossingRoute = edited.routes.last();
    crossingRoute.id = 0;
    crossingRoute.name = QStringLiteral("Crossing traffic");
    crossingRoute.level = TROVA_NET::RoadRouteLevel::Trajectory;
    crossingRoute.dispatchTimeSec = 0;
    // A straight line of 430 m: the crossing comes after 30 m and the obstacle after 380 m, which
    // leaves 50 m of route behind the obstacle. A vehicle that ignored it would therefore drive on
    // into the box.
    crossingRoute.path = {across + normal * 30, across - normal * 400};
    // Only the end waypoints are kept, and they must be moved onto the new path's ends, as they
    // still carry the positions of the copied route.
    crossingRoute.waypoints = {crossingRoute.waypoints.first(), crossingRoute.waypoints.last()};
    crossingRoute.waypoints.first().position = crossingRoute.path.first();
    crossingRoute.waypoints.last().position = crossingRoute.path.last();
    // Appended last, because the crossing route's id is looked up below as that of the last route.
    edited.routes.append(crossingRoute);
    QString error;
    QVERIFY2(net.sceneLibrary().updateFragmentScene(edited, &error), qPrintable(error));
    // Points into the test's own network, which is not changed after this, so it can still be used
    // once the host has opened the file.
    const TROVA_NET::RoadFragmentScene *scene = net.sceneLibrary().fragmentScene(edited.id);
    const qint64 egoId = scene->routes.first().id;
    const qint64 crossingId = scene->routes.last().id;
    const QPointF obstacleAt = across - normal * 350;
    // Keeps the ego route clear of the obstacle, as the loop below fails for any vehicle inside
    // the box, the ego vehicle included.
    QVERIFY(distanceTo(egoPath, obstacleAt) > 15);
    const QString path = mDir.filePath(QStringLiteral("drawn.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    const QString sceneKey = QStringLiteral("scene:%1").arg(scene->id);

    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    // The trigger and the obstacle are both made between the beginning of the draft and its
    // commit, and only then is the network saved.
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, sceneKey}})));
    // The wanted value of 2.0 is what the measured time to collision is compared with at the end
    // of the test.
    const QVariantMap trigger = host.run(Command::TriggerUpdate, {{Payload::RoutingId, crossingId},
                                                                  {Payload::ExecutiveRoutingId, egoId},
                                                                  {Payload::ScriptType, 4},
                                                                  {RouteItem::DesiredParamValue, 2.0},
                                                                  {RouteItem::ProtectThirdParties, false}});
    QVERIFY2(succeeded(trigger), qPrintable(message(trigger)));
    // A square of 4 m around the obstacle's centre, with its corners in order round the edge. The
    // box used in the loop below must keep the same corners.
    QVariantMap obstacle = route("obstacle", "lane",
                                 {point(obstacleAt + QPointF(-2, -2)), point(obstacleAt + QPointF(2, -2)),
                                  point(obstacleAt + QPointF(2, 2)), point(obstacleAt + QPointF(-2, 2))},
                                 0, sceneKey);
    obstacle.insert(Payload::ObstacleId, 0);
    obstacle.insert(Payload::Name, QStringLiteral("障碍物1"));
    obstacle.insert(Payload::IsStatic, true);
    obstacle.insert(Payload::StartTime, 0);
    obstacle.insert(Payload::EndTime, 999999);
    const QVariantMap made = host.run(Command::ObstacleCreate, obstacle);
    QVERIFY2(succeeded(made), qPrintable(message(made)));
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    // Opening the file again makes the run depend on what was written to disk, not on what the
    // host still held in memory.
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));

    const QVariantList assignments{QVariantMap{{EgoAssignment::FragmentSceneId, scene->id},
                                               {EgoAssignment::RoutingId, egoId},
                                               {EgoAssignment::ExternalEgoId, -1}}};
    const QVariantMap started = host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                                    {Payload::SelectedSceneId, sceneKey},
                                                                    {Payload::EgoAssignments, assignments},
                                                                    {Payload::SimulationMultiplier, 50}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));

    const QPolygonF box({obstacleAt + QPointF(-2, -2), obstacleAt + QPointF(2, -2), obstacleAt + QPointF(2, 2),
                         obstacleAt + QPointF(-2, 2)});
    bool stoppedBefore = false;
    QVariantMap item;
    QElapsedTimer clock;
    clock.start();
    // Ends as soon as both a stop at the obstacle and a measured trigger value have been seen, in
    // whichever order they come. On a timeout the loop just ends, and the checks after it report
    // what is missing.
    while (clock.elapsed() < 60000 && !(stoppedBefore && value(item, TriggerTtcItem::ActualTtcAvailable).toBool())) {
        // Lets the event loop run, without which the host's timers would stand still. At 50 times
        // real time, 20 ms are about one simulated second between two looks.
        QTest::qWait(20);
        const QVariantMap runtime = host.snapshot();
        const QVariantList triggers = value(runtime, Snapshot::TriggerTtcItems).toList();
        // The last item seen is kept when a later snapshot lists no triggers, so it can still be
        // checked after the run has been stopped.
        if (!triggers.isEmpty())
            item = triggers.first().toMap();
        for (const QVariant &v : value(runtime, Snapshot::VehicleItems).toList()) {
            const QVariantMap vehicle = v.toMap();
            const QPointF at(value(vehicle, VehicleItem::X).toDouble(), value(vehicle, VehicleItem::Y).toDouble());
            // Tests the vehicle's reported position, a single point, and not its outline.
            QVERIFY2(!box.containsPoint(at, Qt::OddEvenFill), "a vehicle drove into the obstacle");
            // The 12 m are measured from the obstacle's centre, so they include the 2 m to its
            // near edge. The role keeps a standing ego vehicle from counting as the stop.
            if (value(vehicle, VehicleItem::Speed).toDouble() < 0.1 && QLineF(at, obstacleAt).length() < 12
                && value(vehicle, VehicleItem::Role).toString() == QLatin1String("background"))
                stoppedBefore = true;
        }
    }
    // Read while the run is still going, before the stop command can change the snapshot.
    QCOMPARE(value(host.snapshot(), Snapshot::RuntimeWarnings).toList(), QVariantList());

    // The host's view draws the obstacle where it stands, while the run's
    // option shows obstacles' areas.
    auto *view = host.window.findChild<QGraphicsView *>();
    QVERIFY(view && view->scene());
    // Looks through the scene's items afresh on each call, so no pointer to an item is kept across
    // a redraw. The polygon is in the item's own coordinates, so the match needs an item that is
    // drawn unmoved in the network's coordinates.
    const auto obstacleDrawn = [&] {
        const QList<QGraphicsItem *> items = view->scene()->items();
        return std::any_of(items.begin(), items.end(), [&](QGraphicsItem *item) {
            auto *polygon = qgraphicsitem_cast<QGraphicsPolygonItem *>(item);
            return polygon && polygon->data(0).toString() == QLatin1String("obstacle")
                   && polygon->polygon().containsPoint(obstacleAt, Qt::OddEvenFill);
        });
    };
    // The first drawing may come late and is waited for. The checks after the two option commands
    // do not wait, so those commands must have changed the view by the time they return.
    QTRY_VERIFY(obstacleDrawn());
    QVERIFY(succeeded(host.run(Command::SimulationVisualizationConfigure,
                               {{VisualizationOption::ObstacleAffectArea, false}})));
    QVERIFY(!obstacleDrawn());
    QVERIFY(succeeded(host.run(Command::SimulationVisualizationConfigure,
                               {{VisualizationOption::ObstacleAffectArea, true}})));
    QVERIFY(obstacleDrawn());
    QVERIFY(succeeded(host.run(Command::SimStop)));
    QVERIFY(!obstacleDrawn());
    QVERIFY(stoppedBefore);
    QCOMPARE(value(item, TriggerTtcItem::Name), QVariant("触发器1"));
    QCOMPARE(value(item, TriggerTtcItem::Status), QVariant("controlling"));
    QVERIFY(value(item, TriggerTtcItem::ActualTtcAvailable).toBool());
    const double actual = value(item, TriggerTtcItem::ActualTtcSeconds).toDouble();
    // Half a second either way is allowed: 1.6 passes, 2.5 does not.
    QVERIFY2(std::abs(actual - 2.0) < 0.5, qPrintable(QString::number(actual)));
}

// A lamp drawn into a scene lights up in the scene's run, in the colours of
// the network's phase it follows.
void TestReferenceHostSceneRuns::sceneLampShowsItsColour()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    const QString path = mDir.filePath(QStringLiteral("lamp.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    const TROVA_NET::RoadFragmentScene &scene = net.sceneLibrary().fragmentScenes().first();
    const QString sceneKey = QStringLiteral("scene:%1").arg(scene.id);
    const TROVA_NET::RoadLane *lane = net.links().first()->lanes().first();
    // Needs the signal plans added above, as the first plan and its first phase are taken without
    // a check.
    const qint64 phaseId = net.signalPlans().first().phases.first().id;

    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, sceneKey}})));
    // A lamp is a single point, here halfway along the lane: at 40 m on a lane of 80 m. It is tied
    // to the phase whose colours it should show.
    QVariantMap lamp = route("signal", "lane",
                             {point(TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * 0.5))},
                             phaseId, sceneKey);
    lamp.insert(Payload::PhaseId, phaseId);
    lamp.insert(Payload::RouteName, QStringLiteral("信号灯1"));
    const QVariantMap made = host.run(Command::SignalCreate, lamp);
    QVERIFY2(succeeded(made), qPrintable(message(made)));
    // The id from the answer is the only way the test recognises its lamp among the others in the
    // snapshots.
    const qint64 lampId = value(data(made), AnswerData::SignalLampId).toLongLong();
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));

    const QVariantMap started = host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                                    {Payload::SelectedSceneId, sceneKey},
                                                                    {Payload::SimulationMultiplier, 10}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    // Gives an empty string when the lamp is not listed, which the last check uses to tell that
    // the run is over.
    const auto colour = [&]() {
        for (const QVariant &item : value(host.snapshot(), Snapshot::SignalItems).toList()) {
            if (value(item.toMap(), SignalItem::Id).toLongLong() == lampId)
                return value(item.toMap(), SignalItem::Color).toString();
        }
        return QString();
    };
    // Another colour only prolongs the wait. By default the macro tries for 5 s, about 50
    // simulated seconds at this speed.
    QTRY_VERIFY(colour() == QLatin1String("green") || colour() == QLatin1String("red"));
    QVERIFY(succeeded(host.run(Command::SimStop)));
    QCOMPARE(colour(), QString());
}

// An ego vehicle drives up to a junction's stop line while the lamp there is
// red (its approach comes last in the plan) and waits among the network's
// own traffic. The result's trajectory never brakes harder than the vehicle
// can (6 m/s²), reports no braking while it stands, and waiting costs it no
// comfort.
// The vehicle under test waits: the simulation's own at the red lamp, a
// keyboard vehicle whose keys nobody presses where it was put. Either way
// its rows in the result name the vehicle and the ego route it stands for.
void TestReferenceHostSceneRuns::egoWaitingAtRedKeepsItsComfort_data()
{
    // The type named here, the casts in the rows and the QFETCH in the test must agree exactly,
    // since Qt Test does not convert between them.
    QTest::addColumn<qint64>("vehicle");
    QTest::newRow("simulation's vehicle at red") << qint64(BuiltinEgo::ModelCar);
    QTest::newRow("keyboard vehicle, no key held") << qint64(BuiltinEgo::KeyboardCarA);
}

void TestReferenceHostSceneRuns::egoWaitingAtRedKeepsItsComfort()
{
    QFETCH(qint64, vehicle);
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    TROVA_NET::RoadNetSamples::addFlows(net, 600);
    // The plans must exist before the next lines, which take the first plan, its last phase and
    // that phase's first lamp.
    QVERIFY(TROVA_NET::RoadNetSamples::addSignalPlans(net) > 0);
    const TROVA_NET::RoadSignalPlan plan = net.signalPlans().first();
    const TROVA_NET::RoadSignalLamp *lamp = net.signalLamp(plan.phases.last().lampIds.first());
    QVERIFY(lamp && lamp->lane());
    TROVA_NET::RoadSceneRoute route;
    route.name = QStringLiteral("等红灯");
    route.kind = TROVA_NET::RoadParticipantKind::Ego;
    route.path = lamp->lane()->centerLine();
    TROVA_NET::RoadSceneWaypoint start;
    start.position = route.path.first();
    start.desiredSpeedKmh = 40;
    // The end copies the start and so keeps the 40 km/h, about 11 m/s. The waypoints themselves
    // ask for no stop.
    TROVA_NET::RoadSceneWaypoint end = start;
    end.position = route.path.last();
    route.waypoints = {start, end};
    QString error;
    const TROVA_NET::RoadFragmentScene *scene = net.sceneLibrary().addFragmentScene(
        TROVA_NET::RoadFragmentScene::draft(QStringLiteral("红灯"), 0, 0, {route}), &error);
    QVERIFY2(scene, qPrintable(error));
    // Gives each data row its own network file and result folder: a vehicle id of -3 would become
    // "red3". Without this the second run could read the first one's results.
    const QString name = QStringLiteral("red%1").arg(-vehicle);
    runToResults(net, name, *scene, vehicle, 100);
    const QString output = mDir.filePath(name);
    // A failed QVERIFY in the helper returns only from the helper, so the test has to ask for the
    // failure itself and stop.
    if (QTest::currentTestFailed())
        return;

    const QList<QHash<QByteArray, QByteArray>> rows = trajectoryRows(output);
    QVERIFY(!rows.isEmpty());
    // A missing column would read as 0 further down and let the braking check pass with nothing
    // measured, so the names are checked first.
    for (const char *column : {"speedMps", "accelerationMps2", "externalEgoId", "routeId"})
        QVERIFY2(rows.first().contains(column), column);
    const QByteArray routeId = QByteArray::number(scene->routes.first().id);
    int standing = 0;
    // No real speed, so that the first row can never count as standing.
    double previousSpeed = -1;
    for (const QHash<QByteArray, QByteArray> &row : rows) {
        const double speed = row.value("speedMps").toDouble();
        const double acceleration = row.value("accelerationMps2").toDouble();
        const QByteArray at = row.value("speedMps") + ' ' + row.value("accelerationMps2");
        QVERIFY2(acceleration >= -6.0, at);
        QCOMPARE(row.value("externalEgoId").toLongLong(), vehicle);
        QCOMPARE(row.value("routeId"), routeId);
        // Only a second zero in a row counts, as the row in which the vehicle comes to rest may
        // still show braking. Speeds of 0.4, 0 and 0 add one to the count, and only the last row
        // must have no acceleration.
        if (speed == 0 && previousSpeed == 0) {
            ++standing;
            QVERIFY2(acceleration == 0, at);
        }
        previousSpeed = speed;
    }
    // It waited for more than half a minute.
    QVERIFY2(standing > 300, qPrintable(QString::number(standing)));

    const QJsonArray vehicles = evaluatedVehicles(output);
    QCOMPARE(vehicles.size(), 1);
    QCOMPARE(vehicles.first().toObject().value("routingName").toString(), QStringLiteral("等红灯"));
    // A score that is missing reads as 0 and fails the check just like a real 0.
    const double comfort = EvaluationItems::dimensionOf(vehicles.first().toObject(), "comfort").value("score").toDouble();
    QVERIFY2(comfort > 0, qPrintable(QString::number(comfort)));
}

// The demo crossroads' "Stop at red" with the simulation's own car: its
// route goes straight on in its lane, its approach meets red, the car comes to a stand before the junction (behind
// the scene's lead vehicle) until green and then drives on, hitting nobody (the network's traffic enters behind it)
// and passing no red lamp.
void TestReferenceHostSceneRuns::stopAtRedDemoWaitsForGreen()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("cross-intersection"), net));
    TROVA_NET::RoadNetSamples::addFlows(net, 600);
    QVERIFY(TROVA_NET::RoadNetSamples::addSignalPlans(net) > 0);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("cross-intersection"));
    TROVA_NET::RoadFragmentScene scene;
    for (const TROVA_NET::RoadFragmentScene &s : net.sceneLibrary().fragmentScenes()) {
        if (s.name == QLatin1String("Stop at red"))
            scene = s;
    }
    // Also fails when no scene has the wanted name, since the scene then stays as it was
    // constructed, without routes.
    QVERIFY(!scene.routes.isEmpty());
    const TROVA_NET::RoadSceneRoute ego = scene.routes.first();
    QCOMPARE(ego.kind, TROVA_NET::RoadParticipantKind::Ego);
    // Straight on in its lane across the junction: a route a controller can
    // drive without a turn of the wheel.
    for (const QPointF &point : ego.path)
        QVERIFY2(distanceTo({ego.path.first(), ego.path.last()}, point) < 0.01,
                 qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));
    // The lamp the route passes first.
    QPointF lampAt;
    // Any lamp on the route lies nearer than infinity, and a value that is still infinite after
    // the loop means that none was found.
    double lampAlong = std::numeric_limits<double>::infinity();
    for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps()) {
        const double along = TROVA_NET::RoadGeometry::distanceAlong(ego.path, lamp->position());
        // The limit of 1 m leaves out lamps of other lanes, which also have a nearest point on the
        // route. With lamps at 95 m and 60 m along it, the one at 60 m is kept.
        if (distanceTo(ego.path, lamp->position()) < 1 && along < lampAlong) {
            lampAlong = along;
            lampAt = lamp->position();
        }
    }
    QVERIFY(std::isfinite(lampAlong));
    // The scene is already part of the network, so the helper needs only its id and that of its
    // first route.
    runToResults(net, QStringLiteral("demo-cross-intersection"), scene, BuiltinEgo::ModelCar, 120);
    const QString output = mDir.filePath(QStringLiteral("demo-cross-intersection"));
    if (QTest::currentTestFailed())
        return;

    const QList<QHash<QByteArray, QByteArray>> rows = trajectoryRows(output);
    QVERIFY(!rows.isEmpty());
    for (const char *column : {"speedMps", "x", "y"})
        QVERIFY2(rows.first().contains(column), column);
    // Its slowest before the lamp, and whether it drove on past it after.
    double slowest = std::numeric_limits<double>::infinity();
    bool passed = false;
    for (const QHash<QByteArray, QByteArray> &row : rows) {
        // The files' Y points upwards, the network's downwards.
        const QPointF at(row.value("x").toDouble(), -row.value("y").toDouble());
        const double along = TROVA_NET::RoadGeometry::distanceAlong(ego.path, at);
        // Looks only at the last 40 m before the lamp, so a slow start further back is not taken
        // for the stop. With no row in that stretch the value stays infinite and the check below
        // fails.
        if (along < lampAlong && QLineF(at, lampAt).length() < 40)
            slowest = std::min(slowest, row.value("speedMps").toDouble());
        // Stays true once set. The 20 m beyond the lamp make sure that the car really drove on and
        // did not just roll over the line.
        passed = passed || along > lampAlong + 20;
    }
    QVERIFY2(slowest < 0.1, qPrintable(QString::number(slowest)));
    QVERIFY(passed);

    const QJsonArray vehicles = evaluatedVehicles(output);
    QCOMPARE(vehicles.size(), 1);
    const QJsonObject judged = vehicles.first().toObject();
    QCOMPARE(EvaluationItems::metricOf(judged, "collision").value("value").toInt(), 0);
    QCOMPARE(EvaluationItems::metricOf(judged, "redLight").value("value").toInt(), 0);
    // The limit comes from the evaluation's own constants, so a change there moves this check
    // along.
    const double lateralJerk = EvaluationItems::metricOf(judged, "lateralJerk").value("value").toDouble();
    QVERIFY2(lateralJerk <= TROVA_MODEL::RunEvaluationLimits::LateralJerk, qPrintable(QString::number(lateralJerk)));
}

// The scene must already be in the network, with its ego route first. Its checks end only this
// method, so callers must test for a failure before they read the results.
void TestReferenceHostSceneRuns::runToResults(const TROVA_NET::RoadNet &net, const QString &name,
                                             const TROVA_NET::RoadFragmentScene &scene, qint64 vehicle, int seconds)
{
    const QString path = mDir.filePath(name + QStringLiteral(".trova"));
    const QString output = mDir.filePath(name);
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    const QVariantList assignments{QVariantMap{{EgoAssignment::FragmentSceneId, scene.id},
                                               {EgoAssignment::RoutingId, scene.routes.first().id},
                                               {EgoAssignment::ExternalEgoId, vehicle}}};
    // Lives only as long as this method, so the results must be on disk before it returns.
    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    const QVariantMap started =
        host.run(Command::SimPreviewStart,
                 {{Payload::Mode, RunMode::Preview},
                  {Payload::SelectedSceneId, QStringLiteral("scene:%1").arg(scene.id)},
                  {Payload::EgoAssignments, assignments},
                  {Payload::SimulationMultiplier, 100},
                  {Payload::ResultOutputConfig, QVariantMap{{ResultOutput::Directory, output},
                                                            {ResultOutput::Enabled, true},
                                                            {ResultOutput::EvaluationEnabled, true},
                                                            {ResultOutput::AutoFinalize, true}}}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    // Compares simulated milliseconds: 100 seconds become 100000, about one real second at 100
    // times speed if the machine keeps up. The 60 s are real time and leave room for a slow one.
    QTRY_VERIFY_WITH_TIMEOUT(value(host.window.trovaAutoRuntimeSnapshotForUi(), Snapshot::SimulationTimeMs).toLongLong()
                                 > seconds * 1000,
                             60000);
    QVERIFY(succeeded(host.run(Command::SimStop)));
    // The evaluation is waited for after the stop, since it need not be there when the command
    // returns.
    QTRY_VERIFY_WITH_TIMEOUT(!resultFile(output, QStringLiteral("评价结果.json")).isEmpty(), 30000);
}

// Creates the application object that the host's window needs. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestReferenceHostSceneRuns)
#include "tst_referencehostsceneruns.moc"
