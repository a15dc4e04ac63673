/*
 * Sends route options through a reference host command by command and reads the answer maps, the
 * saved file and a run plan to see where each option ends up. initTestCase builds one crossroads
 * network, saves it to a temporary directory and keeps the copy in memory; onLane takes waypoints
 * from that copy, so they lie on lanes of the file the hosts open. The draft tests start from
 * draftWithRoute, which opens the file anew in a Host of their own, and the one that saves writes
 * to another path. The test of the run plan needs no Host: it builds and edits its own network and
 * hands it to HostSceneRun::build.
 */
#include "HostSceneRun.h"
#include "ReferenceHostScenes.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "TrovaAutoHostProtocol.h"

#include <QLineF>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// The participant cards' route switches and departure mode on the
// reference host: what a draft update sets is kept through the commit and
// the file, and a lane-level route without forcePass keeps its lane past a
// middle waypoint on another lane. On the crossroads sample (two-lane
// links; link 1 leads into the junction, link 4 out of it on another arm).

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

// Shortest distance from p to the polyline, taken segment by segment. A line of fewer than two
// points has no segment and gives infinity, so the callers' upper bounds fail on an empty route
// instead of passing.
qreal distanceToLine(QPointF p, const QVariantList &line)
{
    qreal nearest = std::numeric_limits<qreal>::infinity();
    for (int i = 1; i < line.size(); ++i) {
        const QPointF a = sceneOf(line.at(i - 1));
        const QPointF d = sceneOf(line.at(i)) - a;
        const qreal squared = QPointF::dotProduct(d, d);
        // The foot of the perpendicular as a share of the segment, held within 0 and 1 so that it
        // cannot leave the segment's ends. From a = (0, 0), d = (10, 0) and p = (12, 3) comes 120
        // / 100 = 1.2, held at 1, so the distance is that to (10, 0), about 3.6. Two equal points
        // would divide by zero; t = 0 then measures to the point itself.
        const qreal t = squared > 0 ? qBound<qreal>(0, QPointF::dotProduct(p - a, d) / squared, 1) : 0;
        nearest = qMin(nearest, QLineF(p, a + d * t).length());
    }
    return nearest;
}

// The item with this routing id, or an empty map when the list has none; a missing route therefore
// shows up in the values the caller reads from the map, not here.
QVariantMap routeOf(const QVariantList &items, qint64 routingId)
{
    for (const QVariant &item : items) {
        if (value(item.toMap(), RouteItem::RoutingId).toLongLong() == routingId)
            return item.toMap();
    }
    return {};
}

} // namespace

class TestReferenceHostSwitches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void switchesAndFlowTravelToFile();
    void forcePassDecidesTheMiddleLane();
    void switchesReachTheRun();
    // QtTest calls a slot with the suffix _data before the test of that name and then runs the
    // test once for each row added there.
    void refusals_data();
    void refusals();

private:
    QPointF onLane(qint64 linkId, int laneNumber, qreal share) const;
    // Opens the file in a draft of scene 1 and creates the route; its id.
    qint64 draftWithRoute(Host &host, const QVariantMap &payload);

    // Holds the network files and the log directory; it is deleted together with the test object,
    // so no path into it outlives the run.
    QTemporaryDir mDir;
    QString mPath;
    // The network that was saved to mPath. The tests only take points from it; a change made here
    // would not reach the file the hosts open.
    TROVA_NET::RoadNet mNet;
};

void TestReferenceHostSwitches::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Set before a test creates its first Host, so that code reading the variable at start-up
    // already finds it.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), mNet));
    TROVA_NET::RoadNetSamples::addFlows(mNet, 600);
    TROVA_NET::RoadNetSamples::addSceneLibrary(mNet);
    mPath = mDir.filePath(QStringLiteral("switches.trova"));
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(mNet, mPath, &error), qPrintable(error));
}

// share runs from 0 at the start of the lane's centre line to 1 at its end, and laneNumber is the
// index into the link's lanes, counted from 0. Link and lane must exist in mNet, since neither is
// checked.
QPointF TestReferenceHostSwitches::onLane(qint64 linkId, int laneNumber, qreal share) const
{
    const TROVA_NET::RoadLane *lane = mNet.link(linkId)->lanes().at(laneNumber);
    return TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * share);
}

// Returns 0 as soon as one of the three commands is refused, which is why callers check for an id
// above 0 first. The draft is not asked for when the file did not open.
qint64 TestReferenceHostSwitches::draftWithRoute(Host &host, const QVariantMap &payload)
{
    if (!succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mPath}}))
        || !succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})))
        return 0;
    const QVariantMap created = host.run(Command::RoutingCreate, payload);
    return succeeded(created) ? value(data(created), AnswerData::RoutingId).toLongLong() : 0;
}

// New routes pass every waypoint, heed no limits and the ego yields; the
// cards' changes and a flow chosen for a background route survive the
// commit, the file and its reopening.
void TestReferenceHostSwitches::switchesAndFlowTravelToFile()
{
    const QString saved = mDir.filePath(QStringLiteral("saved.trova"));
    const QVariantList twoPoints{point(onLane(1, 0, 0.3)), point(onLane(4, 0, 0.5))};
    // Both ids are needed after the block, when the host that gave them is gone, to find the same
    // routes in the reopened file.
    qint64 motorId = 0;
    qint64 egoId = 0;
    {
        // This host ends with the block. What the second host reports below comes from the saved
        // file, not from anything this one still holds.
        Host host;
        motorId = draftWithRoute(host, route("motor", "lane", twoPoints, 1));
        QVERIFY(motorId > 0);
        const QVariantMap ego = host.run(Command::RoutingCreate, route("ego", "lane", twoPoints));
        QVERIFY2(succeeded(ego), qPrintable(message(ego)));
        egoId = value(data(ego), AnswerData::RoutingId).toLongLong();
        const QVariantMap fresh = routeOf(value(data(host.run(Command::SceneDraftRead)), SceneDraft::Participants).toList(), motorId);
        QCOMPARE(value(fresh, RouteItem::ForcePass).toBool(), true);
        QCOMPARE(value(fresh, RouteItem::ObeyRoadSpeedLimits).toBool(), false);

        // Each update sends one field, so a refusal points to that field. The two switches checked
        // above are turned the other way (forcePass from true to false, the speed limits from
        // false to true), so the checks after reopening cannot pass on the values a new route
        // starts with.
        for (const QVariantMap &update :
             {QVariantMap{{Payload::RoutingId, motorId}, {RouteItem::ForcePass, false}},
              QVariantMap{{Payload::RoutingId, motorId}, {RouteItem::ObeyRoadSpeedLimits, true}},
              QVariantMap{{Payload::RoutingId, motorId}, {RouteItem::DispatchSelection, RouteItem::DispatchFlow}},
              QVariantMap{{Payload::RoutingId, egoId}, {RouteItem::EgoAssertiveToBackground, true}}}) {
            const QVariantMap answer = host.run(Command::SceneDraftUpdate, update);
            QVERIFY2(succeeded(answer), qPrintable(message(answer)));
        }
        QVERIFY(succeeded(host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "开关修改"}})));
        QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
        QVERIFY(succeeded(host.run(Command::FileSaveNetAs, {{Payload::Path, saved}})));
    }
    Host reopened;
    QVERIFY(succeeded(reopened.run(Command::FileOpenNet, {{Payload::Path, saved}})));
    const QVariantList routes = reopened.list(Snapshot::ScriptRouteItems);
    const QVariantMap motor = routeOf(routes, motorId);
    QCOMPARE(value(motor, RouteItem::ForcePass).toBool(), false);
    QCOMPARE(value(motor, RouteItem::ObeyRoadSpeedLimits).toBool(), true);
    // The flow takes the place of the single departure: no departure times are left and one
    // interval stands instead, here 600 vehicles between 1 and 3600. Choosing the single departure
    // again below turns this round, with no interval and one time.
    QCOMPARE(value(motor, RouteItem::DispatchTimes).toList().size(), 0);
    const QVariantList intervals = value(motor, RouteItem::DispatchIntervals).toList();
    QCOMPARE(intervals.size(), 1);
    QCOMPARE(value(intervals.first().toMap(), FlowInterval::FromTime).toInt(), 1);
    QCOMPARE(value(intervals.first().toMap(), FlowInterval::ToTime).toInt(), 3600);
    QCOMPARE(value(intervals.first().toMap(), FlowInterval::VehicleCount).toInt(), 600);
    QCOMPARE(value(routeOf(routes, egoId), RouteItem::EgoAssertiveToBackground).toBool(), true);

    // Back to a single departure: the flow goes, the departure returns.
    QVERIFY(succeeded(reopened.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    QVERIFY(succeeded(reopened.run(Command::SceneDraftUpdate, {{Payload::RoutingId, motorId},
                                                               {RouteItem::DispatchSelection, RouteItem::DispatchSingle}})));
    // Read from the open draft; this second change is neither committed nor saved.
    const QVariantMap single = routeOf(value(data(reopened.run(Command::SceneDraftRead)), SceneDraft::Participants).toList(), motorId);
    QCOMPARE(value(single, RouteItem::DispatchIntervals).toList().size(), 0);
    QCOMPARE(value(single, RouteItem::DispatchTimes).toList().size(), 1);
}

// Through lane 1's waypoint in the middle of link 1 the route changes
// lanes twice; without forcePass it stays on lane 0, and back on it runs
// through the waypoint again.
void TestReferenceHostSwitches::forcePassDecidesTheMiddleLane()
{
    Host host;
    // Lies on lane 1, while the first and the last waypoint are on lane 0; without that difference
    // both settings of forcePass would give the same line.
    const QPointF middle = onLane(1, 1, 0.6);
    const qint64 id = draftWithRoute(
        host, route("motor", "lane", {point(onLane(1, 0, 0.1)), point(middle), point(onLane(4, 0, 0.5))}, 1));
    QVERIFY(id > 0);
    // Asks the host again at each call, so that the line measured is the one after the latest
    // update and not one kept from before it.
    const auto line = [&] {
        return value(routeOf(value(data(host.run(Command::SceneDraftRead)), SceneDraft::Participants).toList(), id),
                     RouteItem::Points)
            .toList();
    };
    const qreal laneWidth = QLineF(onLane(1, 0, 0.6), middle).length();
    QVERIFY(distanceToLine(middle, line()) < 0.01);
    // Off first, then on: the route was made with forcePass on, so the first pass shows the line
    // leaving the waypoint and the second shows it coming back.
    for (const bool forcePass : {false, true}) {
        QVERIFY(succeeded(host.run(Command::SceneDraftUpdate, {{Payload::RoutingId, id}, {RouteItem::ForcePass, forcePass}})));
        const qreal off = distanceToLine(middle, line());
        if (forcePass)
            QVERIFY2(off < 0.01, qPrintable(QString::number(off)));
        else
            QVERIFY2(std::abs(off - laneWidth) < 0.1, qPrintable(QString::number(off)));
    }
}

// A run's participants get the limits of the links they pass when their
// route obeys them (from link 1's 40 km/h, at least 20, on), and the ego
// vehicle of an assertive route is assertive.
void TestReferenceHostSwitches::switchesReachTheRun()
{
    // A network of its own, because speed limits and the scene library are changed below and mNet
    // serves the other tests. The points from onLane still fit, as both are built from the same
    // sample.
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    net.link(1)->setSpeedLimit(40);
    net.link(1)->setMinSpeed(20);
    // A copy: the edits below reach the network only through updateFragmentScene.
    TROVA_NET::RoadFragmentScene scene = net.sceneLibrary().fragmentScenes().first();
    QVERIFY(scene.routes.size() >= 2 && scene.routes.first().kind == TROVA_NET::RoadParticipantKind::Ego);
    scene.routes.first().egoAssertiveToBackground = true;
    TROVA_NET::RoadSceneRoute bound = scene.routes.last();
    QVERIFY(bound.kind != TROVA_NET::RoadParticipantKind::Ego);
    // The copy must not carry the id of the route it was made from. The id it is looked up by
    // later is read from the library after the update.
    bound.id = 0;
    bound.name = QStringLiteral("限速车");
    bound.level = TROVA_NET::RoadRouteLevel::Trajectory;
    bound.dispatchIntervals.clear();
    bound.trigger = {};
    // The path stays within link 1, so exactly one speed limit is expected for it. The waypoints
    // are cut to two and moved onto the path's ends to keep both descriptions of the route in
    // agreement.
    bound.path = {onLane(1, 0, 0.1), onLane(1, 0, 0.9)};
    bound.waypoints = {bound.waypoints.first(), bound.waypoints.last()};
    bound.waypoints.first().position = bound.path.first();
    bound.waypoints.last().position = bound.path.last();
    bound.obeyRoadSpeedLimits = true;
    scene.routes.append(bound);
    QVERIFY(net.sceneLibrary().updateFragmentScene(scene));
    scene = net.sceneLibrary().fragmentScenes().first();

    const QVariantList assignments{QVariantMap{{EgoAssignment::FragmentSceneId, scene.id},
                                               {EgoAssignment::RoutingId, scene.routes.first().id},
                                               {EgoAssignment::ExternalEgoId, BuiltinEgo::ModelCar}}};
    const HostSceneRun::Plan plan =
        HostSceneRun::build(net, QStringLiteral("scene:%1").arg(scene.id), assignments);
    QVERIFY2(plan.error.isEmpty(), qPrintable(plan.error));
    // Counts the participants that were really examined. Without it a plan lacking the ego vehicle
    // or the added route would pass, as the loop would have nothing to object to.
    int checked = 0;
    for (const TROVA_MODEL::SceneParticipant &p : plan.scene.segments.first().participants) {
        if (p.role == TROVA_MODEL::SceneParticipant::Role::Ego) {
            QVERIFY(p.assertive);
            ++checked;
        } else if (p.routeId == scene.routes.last().id) {
            QCOMPARE(p.speedLimits.size(), 1);
            // The link holds km/h, the plan m/s: 40 / 3.6 is about 11.11 and 20 / 3.6 about 5.56.
            QCOMPARE(p.speedLimits.first().highest, 40 / 3.6);
            QCOMPARE(p.speedLimits.first().lowest, 20 / 3.6);
            QVERIFY(!p.assertive);
            ++checked;
        } else {
            QVERIFY(p.speedLimits.isEmpty());
        }
    }
    QCOMPARE(checked, 2);
}

// Each refusal names its reason and leaves the draft as it was.
void TestReferenceHostSwitches::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("sent");
    QTest::addColumn<QString>("reason");

    QTest::newRow("switch as a word") << "motor" << RouteItem::ForcePass << QVariant("yes")
                                      << "“forcePass”必须是 true 或 false。";
    // A number is refused although 1 converts to true; the switch has to arrive as a boolean.
    QTest::newRow("switch as a number") << "motor" << RouteItem::ObeyRoadSpeedLimits << QVariant(1)
                                        << "“obeyRoadSpeedLimits”必须是 true 或 false。";
    QTest::newRow("assertive background") << "motor" << RouteItem::EgoAssertiveToBackground << QVariant(true)
                                          << "只有主车路径可以设置背景车交互模式。";
    QTest::newRow("unknown departure mode") << "motor" << RouteItem::DispatchSelection << QVariant("both")
                                            << "发车模式必须是“single”或“flow”。";
    // The value itself is a valid mode, as is true in the row for the background vehicle; what is
    // refused is the kind of route it is sent for.
    QTest::newRow("departure mode of the ego") << "ego" << RouteItem::DispatchSelection << QVariant("flow")
                                               << "主车路径没有发车设置。";
}

void TestReferenceHostSwitches::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QVariant, sent);
    QFETCH(QString, reason);

    Host host;
    const qint64 id = draftWithRoute(
        host, route(kind, "lane", {point(onLane(1, 0, 0.3)), point(onLane(4, 0, 0.5))}, kind == "ego" ? 0 : 1));
    QVERIFY(id > 0);
    // The whole draft is compared before and after, not just the field sent, so a change made
    // elsewhere on the way to the refusal would be seen as well.
    const QVariantMap before = data(host.run(Command::SceneDraftRead));
    const QVariantMap answer = host.run(Command::SceneDraftUpdate, {{Payload::RoutingId, id}, {field, sent}});
    QVERIFY(!succeeded(answer));
    QCOMPARE(message(answer), reason);
    QCOMPARE(data(host.run(Command::SceneDraftRead)), before);
}

// The class is declared in this source file, so the code moc generates for it has to be included
// here, after the declaration.
QTEST_MAIN(TestReferenceHostSwitches)
#include "tst_referencehostswitches.moc"
