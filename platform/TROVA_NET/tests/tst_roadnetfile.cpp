/*
 * Saves networks to SQLite files and loads them again, checking that nothing is lost, that older
 * schema versions still open and that unusable files are refused with a precise message. The
 * builder functions at the top make networks that stretch the format; several extend one another,
 * so a file taken back to an older version can be compared with the builder for that step. Older
 * and damaged files are made the same way: save a good network, then run SQL on the file. A
 * refused load must leave the caller's network as it was, and a refused save the file on disk.
 * Each test row works in a temporary folder of its own.
 */
#include "OlderSchemas.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetFileReader.h"
#include "RoadNetSamples.h"
#include "RoadNetSchema.h"
#include "RoadSignalLamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace TROVA_NET;

namespace {

// Distributions on the sample toll and parking decision points: a window
// for every vehicle and one for a vehicle type, ETC ratios, a parking time.
void addDistributions(RoadNet &net)
{
    // The car below is the first vehicle type of the network, so there has to be one. Networks
    // that already have types keep them, which lets fileBeforeDistributionsHasNone() call this on
    // a loaded network.
    if (net.vehicleTypes().isEmpty())
        RoadNetSamples::addVehicleTypes(net);
    // A reference into the network: the setters below change it in place. The code takes the first
    // two toll routings, the first parking routing and the first time distribution, so it runs
    // after the toll station and the car park have been added.
    RoadTollParking &f = net.tollParking();
    const RoadFacilityRouting &toll1 = f.tollRoutings[0];
    const RoadFacilityRouting &toll2 = f.tollRoutings[1];
    const qint64 car = net.vehicleTypes().first().id;
    // From 0 to 1800 s: an ETC ratio of 0.4 on the first routing, then shares for vehicle type 0,
    // which stands for every vehicle. They add up to 1: 0.7 for the first routing with target 0
    // and 0.3 for the second with its own target.
    RoadTollWindow morning{0, 1800, {{toll1.id, toll1.targetId, 0.4}}, {{0, {{toll1.id, 0, 0.7}, {toll2.id, toll2.targetId, 0.3}}}}};
    // Takes over at 1800 s, where the first window ends. It has no ETC ratios and sends the whole
    // share of cars over the second routing.
    RoadTollWindow cars{1800, 3600, {}, {{car, {{toll2.id, toll2.targetId, 1}}}}};
    f.setTollDistributions({f.tollDecisionPoints[0].id, {{0, {morning, cars}}}});
    const RoadFacilityRouting &park = f.parkingRoutings[0];
    // One window of an hour with one share: routing, region, vehicle type, proportion 0.5, time
    // distribution and selection, in the order of the JSON keys that tollParkingFaults_data()
    // writes.
    f.setParkingDistributions({f.parkingDecisionPoints[0].id,
                               {{0, {{0, 3600, {{park.id, park.targetId, car, 0.5, f.timeDistributions[0].id, 2}}}}}}});
}

// A sample kind, with "+library" for the sample scene library and
// "+facilities" for the sample bus line, dispatch points and so on.
RoadNet sample(const QString &kind)
{
    RoadNet net;
    // The part before the "+" names the sample: "crossroads+tolls" builds "crossroads". A kind
    // without a "+" is passed on whole.
    RoadNetSamples::build(kind.section(QLatin1Char('+'), 0, 0), net);
    if (kind.endsWith(QLatin1String("+library")))
        RoadNetSamples::addSceneLibrary(net);
    if (kind.endsWith(QLatin1String("+facilities")))
        RoadNetSamples::addFacilities(net);
    // The distributions name routings of both the toll station and the car park, so they come
    // last. The suffix is compared with the end of the kind, so one suffix takes effect per kind.
    if (kind.endsWith(QLatin1String("+tolls"))) {
        RoadNetSamples::addTollStation(net);
        RoadNetSamples::addCarPark(net);
        addDistributions(net);
    }
    if (kind.endsWith(QLatin1String("+control"))) {
        RoadNetSamples::addSignalPlans(net);
        RoadNetSamples::addDetectors(net);
        RoadNetSamples::addZones(net);
    }
    return net;
}

// Every attribute away from its default, sparse ids, a lamp on a lane connector.
RoadNet everyAttribute()
{
    RoadNet net;
    // Chinese text and quotation marks check that names keep their encoding and need no escaping
    // on the way through the database.
    net.setName(QStringLiteral("测试路网 \"quoted\""));
    net.setSourceType(QStringLiteral("Imported"));
    net.setCenterPoint({12.5, -7.25});
    net.setBackgroundUrl(QStringLiteral("maps/背景.png"));
    net.setOtherAttrs({{"zone", "A"}, {"levels", QJsonArray{1, 2.5}}, {"nested", QJsonObject{{"k", true}}}});
    // The ids 7 and 42 leave gaps, so a reader that numbered links afresh would break the
    // references below and fail the comparison.
    RoadLink *a = net.addLink({{0, 0}, {50.125, 0.1}, {100, 30}}, 7);
    // The name contains SQL. It comes back unchanged only when the writer stores it as a value and
    // does not build it into a statement.
    a->setName(QStringLiteral("Link 'a'; DROP TABLE link;--"));
    a->setLinkType(QStringLiteral("urban"));
    a->setSpeedLimit(72.5);
    a->setMinSpeed(10);
    a->setOtherAttrs({{"surface", "asphalt"}});
    RoadLink *b = net.addLink({{120, 30}, {220, 30}}, 42);
    // Lane 100 is added before lane 90, so the order of the lanes on the link runs against their
    // ids. A file that gave them back sorted by id would differ.
    net.addLane(7, 3.25, 100)->setActionType(QStringLiteral("机动车道"));
    net.addLane(7, 3.75, 90)->setEmergencyLane(true);
    net.addLane(42, 3.5, 3);
    // Connector 9 needs both links, and its lane connectors need the lanes of both sides: 55 joins
    // lane 100 to lane 3, 54 joins lane 90 to lane 3. The ids again descend in order of addition.
    RoadConnector *c = net.addConnector(a->id(), b->id(), 9);
    c->setName(QStringLiteral("a to b"));
    c->setSpeedLimit(30);
    c->setMinSpeed(5);
    c->setOtherAttrs({{"turn", "through"}});
    net.addLaneConnector(9, 100, 3, 55);
    net.addLaneConnector(9, 90, 3, 54);
    // A lamp stands either on a lane connector or on a lane. This one, 8, is on lane connector 55;
    // lamp 2 below is on lane 90, so both ways are saved.
    net.addSignalLampOnLaneConnector(55, 2.5, 8)->setName(QStringLiteral("lamp"));
    net.addSignalLampOnLane(90, 12, 2);
    net.lane(100)->setLineColor(QStringLiteral("#ffcc00"));
    net.lane(90)->setOtherAttrs({{"marking", "dashed"}});
    net.laneConnector(54)->setLineColor(QStringLiteral("white"));
    net.laneConnector(54)->setOtherAttrs({{"curve", 2}});
    // The two restrictions have opposite flags, true and false here and false and true on the next
    // line, so columns that were swapped would show. The second has a null name, which Qt compares
    // as equal to the empty text that is read back.
    net.addLaneLimitChange(90, {16, QStringLiteral("no overtaking"), 5.5, 20, 0.25, 0.5, true, false, 2});
    net.addLaneLimitChange(3, {4, QString(), 0, 0, 0, 0, false, true, 0});

    // None of the sizes, speeds and accelerations is a round default, and no two neighbouring
    // values are the same, so a mix-up between columns is noticed.
    RoadVehicleType bike{
        31, QStringLiteral("自行车"), RoadVehicleType::Category::NonMotor, 1.75, 0.6, 18.5, 1.1, 1.9, 4.5, 1.25, 0.8};
    net.addVehicleType(bike);
    net.addVehicleType({4, QStringLiteral("car")});
    // The shares 0.25 and 3 are weights and need not add up to 1. The vehicle types they name were
    // added just before; the composition after it, with no shares at all, is valid too.
    net.addVehicleComposition({12, QStringLiteral("mix"), {{31, 0.25}, {4, 3}}});
    net.addVehicleComposition({13, QStringLiteral("empty"), {}});
    net.addDecisionPoint({6, QStringLiteral("split"), 7, 20.5});
    // Routing 21 belongs to decision point 6; routing 22 has 0 there and stands on its own. The
    // flow "bus line" below uses 22 as its fixed routing, so the routings come before the flows.
    net.addRouting({21, QStringLiteral("via b"), 6, 0.75, {7, 42}, {}});
    net.addRouting({22, QStringLiteral("fixed"), 0, 0, {42}, {}});
    net.addFlow({3, QStringLiteral("in"), 7, 12, 450.5, 30, 930, 0});
    net.addFlow({5, QStringLiteral("bus line"), 42, 13, 12, 0, 60, 22});
    const RoadSignalController *controller = net.addSignalController({3, QStringLiteral("东 junction")});
    RoadSignalPlan plan{17, QStringLiteral("plan"), 4.5, {}, controller->id, 60, 120, 7200};
    // Phase 40 comes before phase 11, which fixes their order apart from their ids. Its colours
    // last 25 + 3.5 + 1.5 = 30 s and it drives lamps 8 and 2, again not in id order. The second
    // phase has neither colours nor lamps.
    plan.phases = {
        RoadSignalPlan::Phase{40,
                              QStringLiteral("first"),
                              {{RoadLampColour::Green, 25}, {RoadLampColour::Amber, 3.5}, {RoadLampColour::Off, 1.5}},
                              {8, 2}},
        RoadSignalPlan::Phase{11, QStringLiteral("second"), {}, {}}};
    net.addSignalPlan(plan);
    // Four values away from those of a new network, so that settings lost on the way would not go
    // unnoticed.
    net.setRunSettings({900, 50, 20, 4242});
    RoadExternalEgo ego;
    ego.id = 3;
    ego.name = QStringLiteral("被测车辆 'A'");
    ego.remotePort = 6202;
    ego.maxDeceleration = 7.5;
    net.setExternalEgos({ego});

    net.addBusStation({14, QStringLiteral("站 'A'"), 90, 10.5, 15, 2});
    net.addBusStation({15, QString(), 3, 0, 40, 0});
    RoadBusLine line{8, QStringLiteral("Line 8"), {7, 42}, 4, 300, 7200, 35.5, 12, {}};
    // Stop 77 at station 15 comes before stop 5 at station 14, though station 14 lies on the
    // line's first link. The order of the stops is data of its own and is not derived from ids or
    // places.
    line.stops = {{77, 15, 45, 12.5, 1.5, 2.5, {}}, {5, 14, 0, 100, 0, 0, {}}};
    net.addBusLine(line);
    // This point lies on lane connector 55, so its link is 0; a dispatch point has one place. It
    // works by times, yet holds intervals as well: both lists are kept whichever mode is set.
    net.addDispatchPoint({23,
                          QStringLiteral("gate"),
                          QStringLiteral("north"),
                          0,
                          55,
                          RoadDispatchPoint::ByTimes,
                          {{61, 12, 300, 10, false}, {2, 13, 1, 0, true}},
                          {{9, 31, 12.5, 0}, {3, 4, 0, 0}}});
    net.addDispatchPoint(
        {24, QStringLiteral("link gate"), QString(), 7, 0, RoadDispatchPoint::ByIntervals, {}, {{0, 4, 3600, 1}}});
    // Arrow type 9 is the last of the types 0 to 9; loadErrors_data() shows that 10 is refused.
    net.addGuideArrow({19, 100, 4.5, 0, 9});
    RoadReduceSpeedArea area{33, QStringLiteral("school"), 7, 0, 1, 20.25, 15, {}};
    // The interval from 600 s is listed before the one from 0 s. They touch at 600 s without
    // overlapping, as the network demands, and the second has no vehicle types.
    area.intervals = {{71, 600, 1200, {{5, 31, 10, 1.5}, {6, 4, 25, 0}}}, {70, 0, 600, {}}};
    net.addReduceSpeedArea(area);
    return net;
}

// The plaza with a controller for a crosswalk lamp and, with `points`, a
// path joined to a start and an end point, both points' settings and a
// decision point; without, the same path with ends of its own.
RoadNet withPedestrianPoints(bool points)
{
    RoadNet net = sample(QStringLiteral("plaza"));
    RoadPedestrianNet &p = net.pedestrians();
    RoadPedestrianRegion crosswalk = *p.region(4);
    // Both branches add the controller; they differ in whether the lamp refers to it. A file taken
    // back to the time before such references still holds the controller, so the version without
    // points needs it too.
    if (points)
        crosswalk.lamps[0].controllerId = net.addSignalController({0, QStringLiteral("walk")})->id;
    else
        net.addSignalController({0, QStringLiteral("walk")});
    p.updateRegion(crosswalk);
    // The path has id 0, to be given by the network, and three points with radii. The start and
    // end nodes made below stand at its first and last points, (1, 2) and (30, 2).
    RoadPedestrianPath path{0, QStringLiteral("joined"), false, {{0, {1, 2}, 0.75}, {0, {15, 2}, 0.5}, {0, {30, 2}, 0.5}}};
    if (!points) {
        p.addPath(path);
        return net;
    }
    // Returns a copy of the node with the id the network gave it, so the result stays usable while
    // further nodes are added.
    const auto point = [&p](RoadPedestrianNodeKind kind, QPointF position) {
        RoadPedestrianNode node;
        node.kind = kind;
        node.position = position;
        node.radius = 0.75;
        return *p.addNode(node);
    };
    // The order below is forced by the ids: the path names its end nodes, so they come first; the
    // settings of the nodes name the path, so they follow through updateNodeSettings() once the
    // path has its id.
    RoadPedestrianNode start = point(RoadPedestrianNodeKind::Start, {1, 2});
    path.startNodeId = start.id;
    path.endNodeId = point(RoadPedestrianNodeKind::End, {30, 2}).id;
    RoadPedestrianNode decision = point(RoadPedestrianNodeKind::Decision, {15, 2});
    const int pathId = int(p.addPath(path)->id);
    start.generations = {{600, 40, 1}, {300, 0, 1}};
    // Weights 3 and 1 between the new path and path 1, the one the plaza sample already has.
    start.distributions = {{900, {{pathId, 3}, {1, 1}}}};
    p.updateNodeSettings(start);
    // The second entry has no shares, so an empty list inside a list has to survive the file as
    // well.
    decision.decisions.insert(7, {{60, {{pathId, 2}}}, {30, {}}});
    p.updateNodeSettings(decision);
    return net;
}

// Every attribute, with a raised link, a routing that keeps to one of the
// lane connectors of its connector, a drawn junction, the name of a
// connector area's junction and an evaluation area.
RoadNet withHeightsAndChoices()
{
    RoadNet net = everyAttribute();
    // One height for each of the link's three points; any other count is refused on loading, as
    // heightAndChoiceFaults_data() shows.
    net.link(7)->setHeights({0, 1.5, 4.25});
    RoadRouting routing = *net.routing(21);
    // Routing 21 goes from link 7 to link 42 over connector 9, which has lane connectors 54 and
    // 55. Naming 54 alone narrows the choice to one of them.
    routing.laneConnectorIds = {54};
    net.updateRouting(routing);
    net.addJunction({60, QStringLiteral("东 crossing"), QRectF(100, 20, 30, 20)});
    // This junction has the id of connector 9 and an empty rectangle: it names the area that the
    // connector already forms. Junction 60 above has a rectangle of its own and an id no connector
    // uses.
    net.addJunction({9, QStringLiteral("named area"), QRectF()});
    net.addEvaluationArea({2, QStringLiteral("评价 'A'"), QRectF(0, -10, 50, 20)});
    return net;
}

// With heights and choices, passengers coming to a bus stop in two
// windows, a lane connector given its center line with heights and one
// given its edges.
RoadNet withPassengersAndShapes()
{
    RoadNet net = withHeightsAndChoices();
    // The network hands out its records read-only, so the line is copied, changed and handed back
    // through updateBusLine(), which checks it again.
    RoadBusLine line = *net.busLine(8);
    // Two windows that touch at 600 s; the second brings no passengers, which is allowed and must
    // not be dropped as empty.
    line.stops[0].passengerArrivals = {{3, 0, 600, 25}, {0, 600, 3600, 0}};
    net.updateBusLine(line);
    // The center line is given and the edges are left empty. It starts at a height of 4.25 m, the
    // height of link 7 at its end, and comes down to 0.
    net.laneConnector(55)->setShape({{{100, 28, 4.25}, {110, 31.5, 2}, {120, 28.25, 0}}, {}, {}});
    // The other way to give a shape: no center line but both edges, which then need the same
    // number of points, here two each.
    net.laneConnector(54)->setShape({{}, {{100, 31, 4}, {120, 30, 0.5}}, {{100, 35, 4}, {120, 33.5, 0.5}}});
    return net;
}

// A sample with flows and signal plans.
RoadNet withTraffic(const QString &kind)
{
    RoadNet net = sample(kind);
    RoadNetSamples::addFlows(net, 600);
    RoadNetSamples::addSignalPlans(net);
    return net;
}

// The network as a file from before the signal controllers holds it: its
// plans without one.
RoadNet withoutControllers(RoadNet net)
{
    for (const RoadSignalController &controller : net.signalControllers())
        net.removeSignalController(controller.id);
    // The parameter was taken by value, so the caller's network keeps its controllers and a
    // temporary can be passed straight in.
    return net;
}

// Reads the file in binary, so comparing two results compares the files byte for byte. A file that
// cannot be opened gives an empty array.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nothing because QVERIFY leaves the function by a plain return. It records the failure
// and ends this helper, not the test that called it. The file is closed, and its content flushed,
// when the object goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A scene route with what the sample scenes set; the rest as a new route has it.
RoadSceneRoute route(qint64 id, const QString &name, RoadParticipantKind kind, RoadRouteLevel level,
                     qint64 vehicleTypeId, qreal dispatchTimeSec, int interactionMode,
                     const QVector<RoadSceneWaypoint> &waypoints, const QVector<QPointF> &path)
{
    RoadSceneRoute route;
    route.id = id;
    route.name = name;
    route.kind = kind;
    route.level = level;
    route.vehicleTypeId = vehicleTypeId;
    route.dispatchTimeSec = dispatchTimeSec;
    route.interactionMode = interactionMode;
    route.waypoints = waypoints;
    route.path = path;
    return route;
}

// The sample library with routes in two scenes: every kind and level, a
// trajectory with control points, the car and bicycle of the sample flows;
// with `elements` also a trigger, an obstacle and a lamp in the first.
RoadNet withSceneRoutes(bool elements = true)
{
    // The traffic comes first because it brings the vehicle types: the routes below name type 1,
    // the car, and type 3, the bicycle, and a route with a type the network lacks is refused.
    RoadNet net = withTraffic(QStringLiteral("crossroads"));
    RoadNetSamples::addSceneLibrary(net);
    // Fills in place and speed and leaves the rest of the waypoint as a new one has it.
    const auto waypoint = [](qreal x, qreal y, qreal speed) {
        RoadSceneWaypoint point;
        point.position = {x, y};
        point.desiredSpeedKmh = speed;
        return point;
    };
    // The control points lie opposite each other at equal distance, as a smooth waypoint has them:
    // from (30, -6) to (40, -3.5) and on to (50, -1) is a step of (10, 2.5) both times.
    RoadSceneWaypoint bent = waypoint(40, -3.5, 15);
    bent.stopTimeSec = 2.5;
    bent.hasIncomingControl = true;
    bent.incomingControl = {30, -6};
    bent.hasOutgoingControl = true;
    bent.outgoingControl = {50, -1};
    bent.smoothControl = true;
    using Kind = RoadParticipantKind;
    using Level = RoadRouteLevel;
    // A copy of scene 1. Its routes get the ids 7, 3 and 9, out of order, and cover the lane, link
    // and trajectory levels for an ego, a motor and a non-motor participant.
    RoadFragmentScene cutIn = *net.sceneLibrary().fragmentScene(1);
    cutIn.routes = {
        route(7, QStringLiteral("主车路径1"), Kind::Ego, Level::Lane, 0, 0, 0,
              {waypoint(-80, 1.75, 0), waypoint(-20, 1.75, 30)}, {{-80, 1.75}, {-50, 1.75}, {-20, 1.75}}),
        route(3, QStringLiteral("背景机动车路径1"), Kind::Motor, Level::Link, 1, 4.5, 0,
              {waypoint(-80, 3.5, 0), waypoint(-10, 3.5, 60)}, {{-80, 3.5}, {-10, 3.5}}),
        route(9, QStringLiteral("bike"), Kind::NonMotor, Level::Trajectory, 3, 0, 1,
              {waypoint(0, 0, 0), bent, waypoint(80, 0, 10)}, {{0, 0}, {40, -3.5}, {80, 0}}),
    };
    // The elements came into the format later than the routes. Tests that take a file back further
    // than that ask for a network without them, so the expected network stays simple.
    if (elements) {
        cutIn.routes[2].trigger = {4, QStringLiteral("触发器1"), 7, -1.25, false};
        cutIn.obstacles = {{20, QStringLiteral("锥桶"), {{-40, 0}, {-35, 0}, {-35, 3.5}}, 5, 60}};
        cutIn.lamps = {{21, QStringLiteral("信号灯1"), 3, {-15, 1.75}, 11, 0}};
    }
    // The changes so far are in the copy; this puts them into the library. The same holds for the
    // second scene below.
    net.sceneLibrary().updateFragmentScene(cutIn);
    RoadFragmentScene crossing = *net.sceneLibrary().fragmentScene(3);
    // Route 10 stands in another scene but takes an id that no route of the first scene has, as
    // ids are shared by the scenes.
    crossing.routes = {route(10, QStringLiteral("walker"), Kind::Pedestrian, Level::Trajectory, 0, 12, 0,
                             {waypoint(5, 5, 0), waypoint(5, 25, 5)}, {{5, 5}, {5, 25}})};
    net.sceneLibrary().updateFragmentScene(crossing);
    return net;
}

// The scene routes with a pedestrian area route in the second scene.
RoadNet withAreaRoute()
{
    RoadNet net = withSceneRoutes();
    RoadFragmentScene crossing = *net.sceneLibrary().fragmentScene(3);
    // Two waypoints and a path of three points, so the two lists differ in length and cannot be
    // mistaken for one another. The id 11 must also differ from that of the scene's ordinary
    // route, 10.
    crossing.pedestrianRoutes = {
        {11, QStringLiteral("人群 'A'"), 2, 90, 45, {{-5, -5}, {-5, 30}}, {{-5, -5}, {-12.5, 10.25}, {-5, 30}}}};
    net.sceneLibrary().updateFragmentScene(crossing);
    return net;
}

// What takes a file back from schema version 14 to 13, 13 to 12, 12 to 11,
// 11 to 10 and 10 to 9
// (tests/support/OlderSchemas.h), from 9 to 8, from 8 to 7
// (and, with it, from 7 to 6), from 6 to 5, from 5 to 4, from 4 to 3 and from
// 3 to 2.
const QStringList PedestrianDrops{"DROP TABLE pedestrian_flow",
                                  "DROP TABLE pedestrian_composition_share",
                                  "DROP TABLE pedestrian_composition",
                                  "DROP TABLE pedestrian_type",
                                  "DROP TABLE pedestrian_path_point",
                                  "DROP TABLE pedestrian_path",
                                  "DROP TABLE pedestrian_crosswalk_lamp",
                                  "DROP TABLE pedestrian_region_point",
                                  "DROP TABLE pedestrian_region",
                                  "DROP TABLE pedestrian_layer",
                                  "DROP TABLE pedestrian_heatmap_color",
                                  "DROP TABLE pedestrian_heatmap",
                                  "DROP TABLE pedestrian_evaluation"};
// Kept apart from the scene routes below because the details came one step later: a version-7 file
// has the routes but not the details.
const QStringList SegmentDetailDrops{"DROP TABLE continuous_segment_detail"};
// Includes the segment details, so a test that goes back before the scene routes does not need to
// name both lists. The tables holding points and waypoints go before the route table they belong
// to.
const QStringList SceneRouteDrops = SegmentDetailDrops
                                    + QStringList{"DROP TABLE scene_route_point", "DROP TABLE scene_route_waypoint",
                                                  "DROP TABLE scene_route"};
// Tables that hold parts go before the tables of their owners: stops and line links before bus
// lines, intervals and times before dispatch points. Combined with the lists of later steps this
// makes a version-5 file.
const QStringList FacilityDrops{"DROP TABLE bus_stop",
                                "DROP TABLE bus_line_link",
                                "DROP TABLE bus_line",
                                "DROP TABLE bus_station",
                                "DROP TABLE dispatch_interval",
                                "DROP TABLE dispatch_time",
                                "DROP TABLE dispatch_point",
                                "DROP TABLE guide_arrow",
                                "DROP TABLE reduce_speed_vehicle_type",
                                "DROP TABLE reduce_speed_interval",
                                "DROP TABLE reduce_speed_area"};
// Colours, attributes and restrictions have tables of their own beside lane and lane_connector, so
// dropping them leaves the lanes themselves as they were.
const QStringList LaneDetailDrops{"DROP TABLE lane_attribute", "DROP TABLE lane_connector_attribute",
                                  "DROP TABLE lane_limit_change"};
const QStringList RunSettingsDrops{"DROP TABLE run_settings"};
// Dropped together with the scene routes and segment details, since a file from before the library
// cannot hold anything that refers to its scenes.
const QStringList SceneLibraryDrops{"DROP TABLE scene_folder", "DROP TABLE fragment_scene",
                                    "DROP TABLE continuous_scene", "DROP TABLE continuous_scene_segment"};

// Runs statements on a file through a connection of the test's own.
void runSql(const QString &path, const QStringList &statements)
{
    {
        // The connection has a name of its own so that it does not meet the ones the file code
        // opens. The inner block ends the life of the connection object and its queries before
        // removeDatabase(): Qt warns and leaves queries unusable when a connection is removed
        // while still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        database.setDatabaseName(path);
        QVERIFY(database.open());
        for (const QString &statement : statements) {
            QSqlQuery query(database);
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        database.close();
    }
    // Without this the connection would stay registered and the check in cleanup() would fail.
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
}

} // namespace

// A slot named with "_data" supplies the rows for the slot of the same name without it. init() and
// cleanup() run around each row, not just around each test function, so rows cannot see one
// another's files.
class TestRoadNetFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void savedFileOpensReadOnly();
    void saveReplacesTheFileWhole();
    void saveKeepsASymbolicLink();
    void saveKeepsModeAndOwner_data();
    void saveKeepsModeAndOwner();
    void saveRemovesStaleTemporaries();
    void saveFailures_data();
    void saveFailures();
    void loadErrors_data();
    void loadErrors();
    void readingIsBounded();
    void versionOneFileOpens();
    void versionTwoFileHasAnEmptyLibrary();
    void versionThreeFileHasDefaultRunSettings();
    void versionFourFileHasNoLaneDetails();
    void versionFiveFileHasNoFacilities();
    void versionSixFileHasNoSceneRoutes();
    void versionSevenFileHasNoSegmentDetails();
    void versionEightFileHasNoPedestrians();
    void versionNineFilePlansRunInTurn();
    void versionTenFileHasNoVehiclesUnderTest();
    void versionElevenFileHasNoSceneElements();
    void versionTwelveFileHasNoSceneControl();
    void versionThirteenFileHasNoTollsOrParking();
    void importedTrajectories();
    void routeSwitches();
    void importedTrajectoryFaults_data();
    void importedTrajectoryFaults();
    void tollParkingFaults_data();
    void tollParkingFaults();
    void fileBeforeDistributionsHasNone();
    void pedestrianPoints();
    void timeDistributionDetails();
    void fileBeforeHeightsIsFlat();
    void heightAndChoiceFaults_data();
    void heightAndChoiceFaults();
    void fileBeforePassengersHasNone();
    void passengerAndLaneConnectorPointFaults_data();
    void passengerAndLaneConnectorPointFaults();
    void fileBeforeAreaRoutesHasNone();
    void areaRouteFaults_data();
    void areaRouteFaults();
    void recordDetails_data();
    void recordDetails();
    void recordDetailFaults_data();
    void recordDetailFaults();

private:
    // Joins a name to the temporary folder; the file need not exist.
    QString path(const QString &name) const { return mDir->filePath(name); }
    // Why the network, saved and then changed by `sql`, does not load;
    // empty when it does.
    QString refusalAfter(const RoadNet &net, const QString &sql) const;

    // Made in init() and released in cleanup(). Destroying it deletes the folder and what is in
    // it.
    std::unique_ptr<QTemporaryDir> mDir;
};

// A new folder per row lets the tests use fixed names such as "old.trova" and list the whole
// folder to find files left behind.
void TestRoadNetFile::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
}

void TestRoadNetFile::cleanup()
{
    // Every connection the file code opened is gone again.
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    // Comes after the check above, so that no connection still holds a file open when the folder
    // is deleted.
    mDir.reset();
}

// A row carries the name of a network, not the network itself; roundTrip() turns the name into
// one. Names it does not know go to sample().
void TestRoadNetFile::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty") << QString();
    QTest::newRow("every attribute") << QStringLiteral("every attribute");
    QTest::newRow("grid with traffic") << QStringLiteral("grid with traffic");
    // Takes the kinds from the samples themselves, so a new kind is tested without a change here.
    for (const QString &kind : RoadNetSamples::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
    QTest::newRow("scene library") << QStringLiteral("crossroads+library");
    QTest::newRow("facilities") << QStringLiteral("grid+facilities");
    QTest::newRow("signal control, detectors, zones") << QStringLiteral("crossroads+control");
    QTest::newRow("scene routes") << QStringLiteral("scene routes");
    QTest::newRow("toll station and car park") << QStringLiteral("crossroads+tolls");
    QTest::newRow("heights, lane choices, junctions") << QStringLiteral("heights");
    QTest::newRow("passengers, lane connector lines") << QStringLiteral("passengers");
    QTest::newRow("pedestrian area route") << QStringLiteral("area route");
}

void TestRoadNetFile::roundTrip()
{
    QFETCH(QString, kind);
    // The names with a builder of their own are tried first; the last branch treats the name as a
    // sample kind with an optional suffix.
    const RoadNet original = kind == QLatin1String("every attribute")     ? everyAttribute()
                             : kind == QLatin1String("grid with traffic") ? withTraffic(QStringLiteral("grid"))
                             : kind == QLatin1String("scene routes")      ? withSceneRoutes()
                             : kind == QLatin1String("heights")           ? withHeightsAndChoices()
                             : kind == QLatin1String("area route")        ? withAreaRoute()
                             : kind == QLatin1String("passengers")        ? withPassengersAndShapes()
                                                                          : sample(kind);

    QString error;
    QVERIFY2(RoadNetFile::save(original, path("a.trova"), &error), qPrintable(error));
    RoadNet loaded;
    QVERIFY2(RoadNetFile::load(path("a.trova"), loaded, &error), qPrintable(error));
    QVERIFY(loaded == original);
    // The original has no file path, and the two networks still compared as equal: the path is set
    // by loading and does not take part in the comparison.
    QCOMPARE(loaded.filePath(), path("a.trova"));
    QCOMPARE(loaded.roadBounds(), original.roadBounds());

    // Ids go on where they left off.
    QCOMPARE(loaded.addLink({{0, 0}, {1, 0}})->id(), original.linkCount() ? original.links().last()->id() + 1 : 1);

    // The same network gives the same bytes, so an unchanged copy compares equal.
    QVERIFY(RoadNetFile::save(original, path("b.trova"), &error));
    QCOMPARE(contentOf(path("b.trova")), contentOf(path("a.trova")));
    // Hidden files are listed too, because a temporary of a save starts with a dot.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.trova", "b.trova"}));
}

void TestRoadNetFile::savedFileOpensReadOnly()
{
    QVERIFY(RoadNetFile::save(sample("crossroads"), path("x.trova")));
    // Taken before loading. Reading must not write to the file, not even to bring it up to date.
    const QByteArray before = contentOf(path("x.trova"));
    RoadNet net;
    QVERIFY(RoadNetFile::load(path("x.trova"), net));
    QCOMPARE(contentOf(path("x.trova")), before);

    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        // Set before open(), since Qt applies connect options when the connection is opened. A
        // reader with no right to write must be able to use the file.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        database.setDatabaseName(path("x.trova"));
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
        QStringList tables;
        while (query.next())
            tables.append(query.value(0).toString());
        // The complete list of tables in alphabetical order, as the query returns them. A change
        // to the schema that adds, renames or drops a table has to be repeated here.
        QCOMPARE(tables, (QStringList{"accident_zone",
                                      "accident_zone_detail",
                                      "accident_zone_interval",
                                      "accident_zone_interval_lane",
                                      "bus_line",
                                      "bus_line_link",
                                      "bus_station",
                                      "bus_stop",
                                      "bus_stop_passenger_arrival",
                                      "connector",
                                      "continuous_scene",
                                      "continuous_scene_segment",
                                      "continuous_segment_detail",
                                      "decision_point",
                                      "dispatch_interval",
                                      "dispatch_point",
                                      "dispatch_time",
                                      "evaluation_area",
                                      "external_ego",
                                      "flow",
                                      "fragment_scene",
                                      "guide_arrow",
                                      "junction",
                                      "lane",
                                      "lane_attribute",
                                      "lane_connector",
                                      "lane_connector_attribute",
                                      "lane_connector_point",
                                      "lane_limit_change",
                                      "limited_zone",
                                      "link",
                                      "link_point",
                                      "link_point_height",
                                      "meta",
                                      "model_parameter",
                                      "model_parameter_choice",
                                      "network",
                                      "parking_decision_point",
                                      "parking_distribution",
                                      "parking_region",
                                      "parking_region_detail",
                                      "parking_routing",
                                      "parking_routing_link",
                                      "parking_stall",
                                      "pedestrian_composition",
                                      "pedestrian_composition_share",
                                      "pedestrian_crosswalk_lamp",
                                      "pedestrian_crosswalk_lamp_controller",
                                      "pedestrian_evaluation",
                                      "pedestrian_flow",
                                      "pedestrian_heatmap",
                                      "pedestrian_heatmap_color",
                                      "pedestrian_layer",
                                      "pedestrian_node",
                                      "pedestrian_path",
                                      "pedestrian_path_end",
                                      "pedestrian_path_point",
                                      "pedestrian_region",
                                      "pedestrian_region_point",
                                      "pedestrian_type",
                                      "reconstruction",
                                      "reduce_speed_area",
                                      "reduce_speed_interval",
                                      "reduce_speed_vehicle_type",
                                      "road_work_zone",
                                      "road_work_zone_logo",
                                      "routing",
                                      "routing_lane_connector",
                                      "routing_link",
                                      "run_settings",
                                      "scene_folder",
                                      "scene_obstacle",
                                      "scene_obstacle_detail",
                                      "scene_obstacle_point",
                                      "scene_pedestrian_route",
                                      "scene_pedestrian_route_point",
                                      "scene_route",
                                      "scene_route_behaviour",
                                      "scene_route_detail",
                                      "scene_route_flow",
                                      "scene_route_import",
                                      "scene_route_point",
                                      "scene_route_timeline",
                                      "scene_route_waypoint",
                                      "scene_route_waypoint_detail",
                                      "scene_signal_control",
                                      "scene_signal_lamp",
                                      "scene_trigger",
                                      "signal_controller",
                                      "signal_lamp",
                                      "signal_phase",
                                      "signal_phase_color",
                                      "signal_phase_lamp",
                                      "signal_plan",
                                      "toll_decision_point",
                                      "toll_distribution",
                                      "toll_lane",
                                      "toll_lane_detail",
                                      "toll_point",
                                      "toll_routing",
                                      "toll_routing_link",
                                      "toll_time_dis",
                                      "toll_time_dis_detail",
                                      "vehicle_collector",
                                      "vehicle_composition",
                                      "vehicle_composition_share",
                                      "vehicle_queue_counter",
                                      "vehicle_travel_detector",
                                      "vehicle_type"}));
        // The crossroads sample has eight signal lamps. This checks that the rows can be read by
        // plain SQL, not just that the tables exist.
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM \"signal_lamp\"")) && query.next());
        QCOMPARE(query.value(0).toInt(), 8);
    }
    // Follows the end of the block above, by which time the connection object and the query are
    // gone.
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    // A single file: no journal or write-ahead log beside it.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.trova"});
}

void TestRoadNetFile::saveReplacesTheFileWhole()
{
    const QString target = path("net.trova");
    QVERIFY(RoadNetFile::save(sample("crossroads"), target));
    // Read and write for the owner, read for the group: unlike what a new file commonly gets, so
    // the comparison below can tell whether the save carried the permissions over.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));

    QVERIFY(RoadNetFile::save(sample("straight"), target));
    RoadNet net;
    QVERIFY(RoadNetFile::load(target, net));
    QVERIFY(net == sample("straight"));
    // One hexadecimal digit each for owner, user, group and other. The mask leaves out the user
    // digit, which says what the current user may do and so depends on who runs the test.
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    QCOMPARE(QFile::permissions(target) & ownerGroupOther,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"net.trova"});
}

void TestRoadNetFile::saveKeepsASymbolicLink()
{
    QVERIFY(QDir(mDir->path()).mkdir("projects"));
    QVERIFY(RoadNetFile::save(sample("crossroads"), path("projects/net.trova")));
    // The link lies in another folder than its target, so the new file has to be written in the
    // folder of the target and not beside the link.
    QVERIFY(QFile::link(path("projects/net.trova"), path("link.trova")));

    QVERIFY(RoadNetFile::save(sample("ring"), path("link.trova")));
    // Replacing the link by a regular file would pass a simple load of "link.trova". Hence the
    // check that it is still a link, and the load through the real path afterwards.
    QVERIFY(QFileInfo(path("link.trova")).isSymLink());
    RoadNet net;
    QVERIFY(RoadNetFile::load(path("projects/net.trova"), net));
    QVERIFY(net == sample("ring"));
}

void TestRoadNetFile::saveKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    // With mode 0444 even the owner may not write to the file. A user other than root can then
    // save only by putting a new file in its place, and that file has to end up read-only as well.
    QTest::newRow("read-only") << 0444;
    QTest::newRow("group may read") << 0640;
    QTest::newRow("others may read") << 0604;
}

// The bits of the file replaced, not those its user may use; as root the
// owner and group as well.
void TestRoadNetFile::saveKeepsModeAndOwner()
{
    QFETCH(int, mode);
    const QString target = path("net.trova");
    QVERIFY(RoadNetFile::save(sample("crossroads"), target));
    const QByteArray name = QFile::encodeName(target);
    // Only root may give a file to another owner, so the owner is checked in a run as root and the
    // mode in both cases.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot)
        QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);

    // A different sample from the first, so that a save which left the old file in place would
    // fail the comparison at the end.
    QVERIFY(RoadNetFile::save(sample("straight"), target));
    struct stat status = {};
    QCOMPARE(::stat(name.constData(), &status), 0);
    // The mask keeps the permission bits together with the set-id and sticky bits and cuts off the
    // file type, which st_mode also holds.
    QCOMPARE(int(status.st_mode & 07777), mode);
    if (asRoot) {
        QCOMPARE(status.st_uid, uid_t(65534));
        QCOMPARE(status.st_gid, gid_t(65534));
    }
    RoadNet net;
    QVERIFY(RoadNetFile::load(target, net));
    QVERIFY(net == sample("straight"));
}

// Saves cut short leave their temporary and its journal; the next save to
// the same target removes them, but not those of a save under way nor
// anything else.
void TestRoadNetFile::saveRemovesStaleTemporaries()
{
    const QString target = path("net.trova");
    QVERIFY(RoadNetFile::save(sample("crossroads"), target));
    // The pattern is a dot, the file name, ".saving-" and six characters, with "-journal" for the
    // journal. The last name is a journal whose temporary is gone; it has to be removed too.
    const QStringList stale{".net.trova.saving-AbCdEf", ".net.trova.saving-AbCdEf-journal",
                            ".net.trova.saving-GhIjKl-journal"};
    // Close to the pattern but to be kept: a temporary in use and its journal, a name whose ending
    // is not six characters, one of another target and one without ".saving-".
    const QStringList kept{".net.trova.saving-InUse1", ".net.trova.saving-InUse1-journal",
                           ".net.trova.saving-notes.txt", ".other.trova.saving-AbCdEf", ".net.trova.AbCdEf"};
    for (const QString &name : stale + kept)
        writeFile(path(name), "left over");
    QFile inUse(path(".net.trova.saving-InUse1"));
    QVERIFY(inUse.open(QIODevice::ReadOnly));
    // An exclusive lock marks a temporary as belonging to a save under way. Locks of flock()
    // belong to the open file, so this one stands in the way of the save below though both are in
    // one process. It lasts until inUse is closed at the end of the test, so the save runs while
    // it is held.
    QCOMPARE(::flock(inUse.handle(), LOCK_EX | LOCK_NB), 0);

    QVERIFY(RoadNetFile::save(sample("ring"), target));
    QStringList expected = kept + QStringList{"net.trova"};
    // The folder is listed by name, so the expected names have to be sorted before the two lists
    // can be compared.
    expected.sort();
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void TestRoadNetFile::saveFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("invalidNetwork");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing folder") << "missing/net.trova" << false << "the folder does not exist.";
    QTest::newRow("a folder") << "folder" << false << "it is a folder.";
    // The straight sample has one link; the test adds a second without lanes. The target is the
    // existing "net.trova", which must keep its content.
    QTest::newRow("invalid network") << "net.trova" << true << "Link 2 has no lanes.";
    // Replacing any of these would destroy what it stands for.
    QTest::newRow("named pipe") << "pipe.trova" << false << "it is a named pipe (FIFO), not a regular file.";
    QTest::newRow("link to a named pipe") << "pipe-link.trova" << false
                                          << "it is a named pipe (FIFO), not a regular file.";
    QTest::newRow("socket") << "socket.trova" << false << "it is a socket, not a regular file.";
    QTest::newRow("device") << "device.trova" << false << "it is a character device, not a regular file.";
}

// The special files are made for each row, though a row uses one of them at most. The later checks
// can therefore also show that a failed save leaves its neighbours alone.
void TestRoadNetFile::saveFailures()
{
    QFETCH(QString, target);
    QFETCH(bool, invalidNetwork);
    QFETCH(QString, error);

    QVERIFY(QDir(mDir->path()).mkdir("folder"));
    QVERIFY(RoadNetFile::save(sample("crossroads"), path("net.trova")));
    const QByteArray before = contentOf(path("net.trova"));
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.trova")).constData(), 0644), 0);
    QVERIFY(QFile::link(path("pipe.trova"), path("pipe-link.trova")));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(socketFd >= 0);
    // Closes the socket on each way out, including the early return of a failed check.
    const auto closeSocket = qScopeGuard([socketFd] { ::close(socketFd); });
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The address has room for a path of fixed size; qstrncpy() cuts at that size and writes the
    // closing zero. Binding is what creates the socket file.
    qstrncpy(address.sun_path, QFile::encodeName(path("socket.trova")).constData(), sizeof address.sun_path);
    QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // The name is compared first, so a device node is attempted in its own row alone. Without root
    // the attempt fails and that row is skipped.
    if (target == QLatin1String("device.trova")
        && ::mknod(QFile::encodeName(path(target)).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    // Zeroed, because stat() fails for a target that does not exist and then leaves it alone: the
    // type is 0 before and after. For a link it describes the file the link leads to.
    struct stat special = {};
    ::stat(QFile::encodeName(path(target)).constData(), &special);

    RoadNet net = sample("straight");
    if (invalidNetwork)
        net.addLink({{0, 0}, {1, 1}});
    QString actual;
    QVERIFY(!RoadNetFile::save(net, path(target), &actual));
    // When the target is a link, the message names the file behind it, which is the one that
    // cannot be replaced.
    const QFileInfo named(path(target));
    QVERIFY2(actual.startsWith(QStringLiteral("Cannot save the network to \"%1\": ")
                                   .arg(named.isSymLink() ? named.symLinkTarget() : path(target))),
             qPrintable(actual));
    QVERIFY2(actual.endsWith(error), qPrintable(actual));
    QCOMPARE(contentOf(path("net.trova")), before);
    // Files without System lists regular files, so the pipe, the socket and the device do not
    // appear, and the link is excluded by its own flag. A temporary of the failed save would
    // appear.
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks), QStringList{"net.trova"});
    // A special file is still what it was.
    struct stat after = {};
    ::stat(QFile::encodeName(path(target)).constData(), &after);
    // Compares the type bits: a pipe replaced by a regular file would have different ones.
    QCOMPARE(after.st_mode & S_IFMT, special.st_mode & S_IFMT);
}

void TestRoadNetFile::loadErrors_data()
{
    // "missing", "folder", "fifo", "device", "raw" (content below) or "sql" (on a sample)
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("error"); // after the file's path and what follows it

    // Shortens the rows that damage a saved network by SQL: it fixes the setup and leaves the raw
    // content empty. The SQL statements run in the order given.
    const auto damage = [](const char *name, const QString &kind, const QStringList &sql, const QString &error) {
        QTest::newRow(name) << "sql" << kind << QByteArray() << sql << error;
    };
    const QString crossroads = QStringLiteral("crossroads");
    const QString bypassChecks = QStringLiteral("PRAGMA ignore_check_constraints = ON");

    // The expected texts start with the closing quotation mark because loadErrors() puts the
    // file's path in front of them.
    QTest::newRow("missing") << "missing" << QString() << QByteArray() << QStringList() << "\" does not exist.";
    QTest::newRow("folder") << "folder" << QString() << QByteArray() << QStringList()
                            << "\" is a folder, not a network file.";
    QTest::newRow("named pipe") << "fifo" << QString() << QByteArray() << QStringList()
                                << "\" is a named pipe (FIFO), not a network file.";
    QTest::newRow("device") << "device" << QString() << QByteArray() << QStringList()
                            << "\" is a character device, not a network file.";
    QTest::newRow("text file") << "raw" << QString() << QByteArray("<network/>\n") << QStringList()
                               << "\" is not a TROVA road network: it is not an SQLite database.";
    QTest::newRow("empty file") << "raw" << QString() << QByteArray() << QStringList()
                                << "\" is not a TROVA road network: it is not an SQLite database.";
    // The header text is 16 bytes with its closing zero, so the length is given; without it the
    // array would end before the zero. The file passes a look at its header, and the error comes
    // from SQLite itself.
    QTest::newRow("garbage after the SQLite header")
        << "raw" << QString() << QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\x5a') << QStringList()
        << "\": file is not a database";
    // No kind is given, so no network is saved first: runSql() opens a path that does not exist
    // yet, and SQLite creates the database.
    damage("other SQLite database", QString(), {"CREATE TABLE other (x)"},
           "\" is not a TROVA road network: it has no meta table.");
    damage("other format", crossroads, {"UPDATE meta SET value = 'city-model' WHERE key = 'format'"},
           "\" is not a TROVA road network: its meta table gives the format \"city-model\".");
    // Taken from the schema, so the row for a newer file stays one version ahead when the current
    // version goes up.
    const int current = RoadNetSchema::currentVersion();
    damage("newer schema", crossroads,
           {QStringLiteral("UPDATE meta SET value = '%1' WHERE key = 'schema_version'").arg(current + 1)},
           QStringLiteral("\" has schema version %1, from a newer version of the program; this one reads up to "
                          "version %2.")
               .arg(current + 1)
               .arg(current));
    damage("schema version not a number", crossroads, {"UPDATE meta SET value = 'one' WHERE key = 'schema_version'"},
           "\" has an unknown schema version \"one\".");
    damage("schema version missing", crossroads, {"DELETE FROM meta WHERE key = 'schema_version'"},
           "\" has an unknown schema version \"\".");
    damage("table missing", crossroads, {"DROP TABLE signal_lamp"}, "\" is damaged: the signal_lamp table is missing.");
    // Only tables as the writer makes them are read: anything else runs a
    // query of the file's own, here an endless one.
    const QString endless = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ");
    // The view has the columns of the link table, so a check of column names would accept it. Only
    // the kind of object gives it away, and that has to be looked at before the first row is read.
    damage("endless view for a table", crossroads,
           {"DROP TABLE link", "CREATE VIEW link AS " + endless
                + "SELECT n AS id, 'x' AS name, 50.0 AS speed_limit_kmh, 0.0 AS min_speed_kmh,"
                  " '{}' AS other_attrs, '' AS link_type FROM r"},
           "\" is not a TROVA road network: \"link\" is a view, not a table.");
    // SQLite does not tell upper from lower case in names, so a view called "Meta" answers for the
    // meta table. The check has to compare the same way.
    damage("endless view for meta", crossroads,
           {"DROP TABLE meta", "CREATE VIEW Meta AS " + endless + "SELECT 'format' AS key, n AS value FROM r"},
           "\" is not a TROVA road network: \"meta\" is a view, not a table.");
    // A full-text table with the right columns: it is listed as a table but runs module code when
    // read, so it is refused like a view.
    damage("virtual table", crossroads,
           {"DROP TABLE signal_lamp",
            "CREATE VIRTUAL TABLE signal_lamp USING fts4(id, name, lane_id, lane_connector_id, distance)"},
           "\" is not a TROVA road network: \"signal_lamp\" is a virtual table, not a stored one.");
    // The column x is worked out anew for each row that is read, and each time makes a billion
    // bytes. The old table is renamed to keep its rows while the new one takes its name.
    damage("computed column", crossroads,
           {"ALTER TABLE link_point RENAME TO p",
            "CREATE TABLE link_point (link_id INTEGER, seq INTEGER, y REAL, x REAL AS (length(zeroblob(1e9))))",
            "INSERT INTO link_point (link_id, seq, y) SELECT link_id, seq, y FROM p", "DROP TABLE p"},
           "\" is not a TROVA road network: the column \"x\" of \"link_point\" is computed, not stored.");
    // One height for a link of several points. The expected text stops before the number of
    // points, since loadErrors() looks for it inside the message.
    damage("heights not matching points", crossroads, {"INSERT INTO link_point_height VALUES (1, 0, 1.5)"},
           "\" is damaged: link 1 has 1 heights for ");
    damage("no network row", crossroads, {"DELETE FROM network"},
           "\" is damaged: the network table has 0 rows instead of one.");
    damage("lane on unknown link", crossroads, {"UPDATE lane SET link_id = 999 WHERE id = 1"},
           "\" is damaged: Lane 1 refers to the unknown link 999.");
    damage("connector to unknown link", crossroads, {"UPDATE connector SET to_link_id = 999 WHERE id = 1"},
           "\" is damaged: Connector 1 refers to the unknown link 999.");
    damage("lane connector from unknown lane", crossroads,
           {"UPDATE lane_connector SET from_lane_id = 999 WHERE id = 1"},
           "\" is damaged: Lane connector 1 refers to the unknown lane 999.");
    // Lane 3 exists, so no reference is broken; it just does not lie on the link from which
    // connector 1 starts.
    damage("lane connector from the wrong link", crossroads,
           {"UPDATE lane_connector SET from_lane_id = 3 WHERE id = 1"},
           "\" is damaged: Lane connector 1 starts on lane 3, which is not on link 1 where connector 1 starts.");
    damage("signal lamp on unknown lane", crossroads, {"UPDATE signal_lamp SET lane_id = 999 WHERE id = 1"},
           "\" is damaged: Signal lamp 1 refers to the unknown lane 999.");
    // The lamp keeps its lane and gets a lane connector in addition. The check of the table would
    // refuse that, so it is switched off to reach the reader's own.
    damage("signal lamp on two places", crossroads,
           {bypassChecks, "UPDATE signal_lamp SET lane_connector_id = 1 WHERE id = 1"},
           "\" is damaged: Signal lamp 1 must stand on either a lane or a lane connector.");
    damage("points of unknown link", crossroads, {"UPDATE link_point SET link_id = 999 WHERE link_id = 1"},
           "\" is damaged: the link_point table has points of the unknown link 999.");
    damage("one point", crossroads, {"DELETE FROM link_point WHERE link_id = 2 AND seq > 0"},
           "\" is damaged: Link 2 has fewer than two center-line points.");
    // A number this large overflows to infinity in SQLite, which is how a value that is not finite
    // can get into the file.
    damage("infinite point", crossroads, {"UPDATE link_point SET y = 9e999 WHERE link_id = 3 AND seq = 1"},
           "\" is damaged: Link 3 has a center-line point that is not a finite number.");
    // A column type in SQLite is a preference: text that does not look like a number stays text in
    // a REAL column. The reader therefore checks the type of each value it takes.
    damage("text for a number", crossroads, {"UPDATE link_point SET x = 'east' WHERE link_id = 1 AND seq = 0"},
           "\" is damaged: the link_point table has a row whose x is not a number.");
    damage("zero width", crossroads, {"UPDATE lane SET width = 0 WHERE id = 4"},
           "\" is damaged: Lane 4 has a width of 0 m; widths must be finite and above 0.");
    damage("no lanes", QStringLiteral("straight"), {"DELETE FROM lane"}, "\" is damaged: Link 1 has no lanes.");
    damage("id zero", crossroads, {bypassChecks, "UPDATE signal_lamp SET id = 0 WHERE id = 1"},
           "\" is damaged: the signal_lamp table has a row whose id is not a whole number above 0.");
    // A table made from a SELECT takes over the columns without their NOT NULL rule, so after the
    // swap a NULL can be written.
    damage("NULL name", crossroads, {"CREATE TABLE l AS SELECT * FROM link", "DROP TABLE link",
                                     "ALTER TABLE l RENAME TO link", "UPDATE link SET name = NULL WHERE id = 2"},
           "\" is damaged: the link table has a row (id 2) whose name is not text.");
    damage("attributes not an object", crossroads, {"UPDATE link SET other_attrs = '[1]' WHERE id = 1"},
           "\" is damaged: the link table has a row (id 1) whose other_attrs is not a JSON object.");
    damage("attributes of unknown lane", crossroads,
           {"INSERT INTO lane_attribute (lane_id, line_color, other_attrs) VALUES (404, '', '{}')"},
           "\" is damaged: Lane attributes refer to the unknown lane 404.");
    damage("attributes of unknown lane connector", crossroads,
           {"INSERT INTO lane_connector_attribute (lane_connector_id, line_color, other_attrs) VALUES (77, 'red', '{}')"},
           "\" is damaged: Lane connector attributes refer to the unknown lane connector 77.");
    damage("lane attributes not an object", crossroads,
           {"INSERT INTO lane_attribute (lane_id, line_color, other_attrs) VALUES (2, '', 'x')"},
           "\" is damaged: the lane_attribute table has a row whose other_attrs is not a JSON object.");
    // The columns are named here once; the rows below add their values in this order.
    const QString restriction = QStringLiteral("INSERT INTO lane_limit_change (id, lane_id, name, location, length,"
                                               " dist_to_left, dist_to_right, allow_forced_change, full_lane,"
                                               " direction) VALUES ");
    damage("restriction on unknown lane", crossroads, {restriction + "(1, 404, '', 0, 1, 0, 0, 0, 0, 0)"},
           "\" is damaged: Lane-change restriction 1 refers to the unknown lane 404.");
    damage("restriction of negative length", crossroads, {restriction + "(3, 1, '', 0, -1, 0, 0, 0, 0, 0)"},
           "\" is damaged: Lane-change restriction 3 has a location, length or side distance that is not finite "
           "or below 0.");
    // 9e9 is more than a 32-bit integer holds. The message shows the number as stored, so it was
    // compared before being narrowed.
    damage("restriction direction out of range", crossroads, {restriction + "(2, 1, '', 0, 1, 0, 0, 0, 0, 9e9)"},
           "\" is damaged: Lane-change restriction 2 has the direction 9000000000, beyond the range of directions.");
    // loadErrors() takes the first word as the sample and adds flows and signal plans to it.
    const QString traffic = QStringLiteral("crossroads with traffic");
    damage("flow on unknown link", traffic, {"UPDATE flow SET link_id = 999 WHERE id = 2"},
           "\" is damaged: Flow 2 refers to the unknown link 999.");
    damage("share of unknown vehicle type", traffic,
           {"UPDATE vehicle_composition_share SET vehicle_type_id = 9 WHERE vehicle_type_id = 3"},
           "\" is damaged: Vehicle composition 1 refers to the unknown vehicle type 9.");
    damage("shares of unknown composition", traffic,
           {"UPDATE vehicle_composition_share SET composition_id = 4 WHERE vehicle_type_id = 2"},
           "\" is damaged: the vehicle_composition_share table has shares of the unknown vehicle composition 4.");
    damage("unknown category", traffic, {bypassChecks, "UPDATE vehicle_type SET category = 'truck' WHERE id = 2"},
           "\" is damaged: the vehicle_type table has a row (id 2) whose category is not one of \"motor\", "
           "\"nonmotor\".");
    damage("phase of unknown lamp", traffic, {"UPDATE signal_phase_lamp SET lamp_id = 99 WHERE lamp_id = 5"},
           "\" is damaged: Signal phase 2 refers to the unknown signal lamp 99.");
    damage("lamps of unknown phase", traffic, {"UPDATE signal_phase_lamp SET phase_id = 77 WHERE phase_id = 2"},
           "\" is damaged: the signal_phase_lamp table has lamps of the unknown signal phase 77.");
    damage("phases of unknown plan", traffic, {"UPDATE signal_phase SET plan_id = 5 WHERE id = 4"},
           "\" is damaged: the signal_phase table has phases of the unknown signal plan 5.");
    // Link 1 exists and link 404 does not, so the second step of the routing is at fault. Two
    // statements are needed because the sample flows come without routings of this id.
    damage("routing over unknown link", traffic,
           {"INSERT INTO routing (id, name, ratio) VALUES (1, 'r', 1)",
            "INSERT INTO routing_link (routing_id, seq, link_id) VALUES (1, 0, 1), (1, 1, 404)"},
           "\" is damaged: Routing 1 refers to the unknown link 404.");
    damage("flow ends before it starts", traffic, {"UPDATE flow SET end_time = 10, start_time = 20 WHERE id = 1"},
           "\" is damaged: Flow 1 ends at 10 s, not after its start at 20 s.");
    // A limit on sense and not on storage: 1e12 is finite and above 0 but far beyond the 100000
    // vehicles per hour that a flow may ask for.
    damage("flow beyond any real demand", traffic, {"UPDATE flow SET vehicles_per_hour = 1e12 WHERE id = 1"},
           "\" is damaged: Flow 1 (\"West approach\") asks for 1000000000000 vehicles per hour; a flow may ask for "
           "at most 100000 (a lane carries about 2000).");
    damage("decision point beyond its link's end", traffic,
           {"INSERT INTO decision_point (id, name, link_id, distance) VALUES (1, 'far', 1, 1e6)"},
           "\" is damaged: Decision point 1 stands 1000000 m along link 1, which is only 150.0 m long.");
    // Tables made without their unique rules, as a hand-made file may be.
    const auto withoutRules = [](const QString &table, const QString &columns, const QString &change) {
        // Copies the rows aside, makes the table anew with the given columns and without its
        // unique rules, puts the rows back and then applies the change. The rows go back by
        // position, so the columns have to be listed in the order of the real table.
        return QStringList{"CREATE TABLE copied AS SELECT * FROM " + table, "DROP TABLE " + table,
                           "CREATE TABLE " + table + " (" + columns + ")",
                           "INSERT INTO " + table + " SELECT * FROM copied", "DROP TABLE copied", change};
    };
    // Plan 1 already has a phase numbered 0. Phase 2 gets the same number, which leaves the order
    // of the two undecided.
    damage("two phases of one number", traffic,
           withoutRules("signal_phase",
                        "id INTEGER PRIMARY KEY, plan_id INTEGER NOT NULL, number INTEGER NOT NULL, name TEXT NOT NULL",
                        "UPDATE signal_phase SET number = 0 WHERE id = 2"),
           "\" is damaged: Signal plan 1 has more than one phase numbered 0.");
    // With two rows for one key the version would depend on which row is read first, so the file
    // is refused although one of them is valid.
    damage("two schema versions", crossroads,
           withoutRules("meta", "key TEXT NOT NULL, value TEXT NOT NULL",
                        "INSERT INTO meta VALUES ('schema_version', '99')"),
           "\" is damaged: the meta table has more than one \"schema_version\" row.");
    damage("negative lamp distance", crossroads, {"UPDATE signal_lamp SET distance = -1 WHERE id = 2"},
           "\" is damaged: Signal lamp 2 stands at a distance of -1 m; distances must be finite and not below 0.");

    // The plaza: layer 1; regions 1 (the plaza), 2 (the fountain), 3 (the
    // platform) and 4 (the crosswalk, lamps 1 and 2); path 1 of points 1 to
    // 5; types 1 to 3; composition 1; flow 1; signal phases 1 and 2.
    const QString plaza = QStringLiteral("plaza");
    damage("pedestrian region on unknown layer", plaza, {"UPDATE pedestrian_region SET layer_id = 9 WHERE id = 1"},
           "\" is damaged: Pedestrian region 1 lies on the unknown layer 9.");
    damage("pedestrian region of unknown kind", plaza,
           {bypassChecks, "UPDATE pedestrian_region SET kind = 'hexagon' WHERE id = 2"},
           "\" is damaged: Pedestrian region 2 is of the unknown kind \"hexagon\".");
    damage("pedestrian region without colour", plaza, {"UPDATE pedestrian_region SET color = 'teal-ish' WHERE id = 3"},
           "\" is damaged: Pedestrian region 3 has no colour.");
    // Adds a third point to the plaza, a rectangle given by two corners.
    damage("rectangle of three points", plaza, {"INSERT INTO pedestrian_region_point VALUES (1, 2, 0, 0)"},
           "\" is damaged: Pedestrian region 1 is of the kind rectangle with 3 points; that kind has 2.");
    damage("crosswalk lamp of unknown phase", plaza, {"UPDATE pedestrian_crosswalk_lamp SET phase_id = 77 WHERE id = 1"},
           "\" is damaged: Crosswalk lamp 1 follows the unknown signal phase 77.");
    damage("lamps of unknown region", plaza, {"UPDATE pedestrian_crosswalk_lamp SET region_id = 99 WHERE id = 2"},
           "\" is damaged: the pedestrian_crosswalk_lamp table has lamps of the unknown pedestrian region 99.");
    damage("pedestrian path of one point", plaza, {"DELETE FROM pedestrian_path_point WHERE seq > 0"},
           "\" is damaged: Pedestrian path 1 has 1 points; a path has at least two.");
    damage("pedestrian flow on unknown path", plaza, {"UPDATE pedestrian_flow SET path_id = 5"},
           "\" is damaged: Pedestrian flow 1 starts on the unknown pedestrian path 5.");
    damage("pedestrian type of no size", plaza, {"UPDATE pedestrian_type SET radius = 0 WHERE id = 2"},
           "\" is damaged: Pedestrian type 2 has a radius of 0 m; it must be finite and above 0.");
    // The rows are inserted into the table they are selected from, which doubles the single row.
    damage("two heat-map settings", plaza,
           withoutRules("pedestrian_heatmap",
                        "id INTEGER, start_record_time INTEGER NOT NULL, end_record_time INTEGER NOT NULL,"
                        " data_interval_time INTEGER NOT NULL, enable_heatmap INTEGER NOT NULL,"
                        " enable_global_heatmap INTEGER NOT NULL, use_latest_aggregation INTEGER NOT NULL,"
                        " visualization_type INTEGER NOT NULL, auto_colors INTEGER NOT NULL",
                        "INSERT INTO pedestrian_heatmap SELECT * FROM pedestrian_heatmap"),
           "\" is damaged: the pedestrian_heatmap table has 2 rows instead of one.");

    // The sample library: fragment folders 1 and 2 (inside 1), continuous
    // folder 3; fragment scenes 1 to 5; continuous scenes 1 (fragments 1,
    // 4) and 2 (fragments 3, 4, 1).
    const QString library = QStringLiteral("crossroads+library");
    damage("scene library table missing", library, {"DROP TABLE scene_folder"},
           "\" is damaged: the scene_folder table is missing.");
    damage(
        "view for a scene table", library,
        {"DROP TABLE fragment_scene", "CREATE VIEW fragment_scene AS " + endless
                                          + "SELECT n AS id, 'x' AS name, NULL AS folder_id, 0 AS order_index FROM r"},
        "\" is not a TROVA road network: \"fragment_scene\" is a view, not a table.");
    // A loop of one: the folder is its own parent. The next row makes a loop of two, folder 1 in 2
    // and 2 in 1. Walking up from a folder to the top would not end in either.
    damage("scene folder inside itself", library, {"UPDATE scene_folder SET parent_id = 1 WHERE id = 1"},
           "\" is damaged: Scene folder 1 lies in a chain of folders that contains itself.");
    damage("scene folders inside each other", library, {"UPDATE scene_folder SET parent_id = 2 WHERE id = 1"},
           "\" is damaged: Scene folder 1 lies in a chain of folders that contains itself.");
    damage("scene folder under unknown folder", library, {"UPDATE scene_folder SET parent_id = 99 WHERE id = 2"},
           "\" is damaged: Scene folder 2 refers to the unknown scene folder 99.");
    damage("scene folder of unknown type", library,
           {bypassChecks, "UPDATE scene_folder SET scene_type = 'mixed' WHERE id = 3"},
           "\" is damaged: Scene folder 3 holds scenes of the unknown type \"mixed\".");
    damage("fragment scene in a continuous folder", library, {"UPDATE fragment_scene SET folder_id = 3 WHERE id = 1"},
           "\" is damaged: Fragment scene 1 lies in the scene folder 3, which holds continuous scenes.");
    // 3000000000 lies above 2147483647, the largest position that fits; a plain conversion would
    // turn it into a different number.
    damage("scene position out of range", library, {"UPDATE fragment_scene SET order_index = 3000000000 WHERE id = 2"},
           "\" is damaged: Fragment scene 2 has the position 3000000000, beyond the range of positions.");
    damage("segment of unknown fragment", library,
           {"UPDATE continuous_scene_segment SET fragment_scene_id = 99 WHERE scene_id = 1 AND seq = 1"},
           "\" is damaged: Continuous scene 1 refers to the unknown fragment scene 99.");
    damage("segments of unknown continuous scene", library,
           {"UPDATE continuous_scene_segment SET scene_id = 99 WHERE scene_id = 2"},
           "\" is damaged: the continuous_scene_segment table has segments of the unknown continuous scene 99.");
    // Scene 1 has two segments, numbered 0 and 1, so a detail for number 7 belongs to nothing.
    damage("segment detail of no segment", library,
           {"INSERT INTO continuous_segment_detail VALUES (1, 7, 0, 0)"},
           "\" is damaged: the continuous_segment_detail table has a row of no segment.");
    damage("segment of a negative revision", library,
           {"UPDATE continuous_segment_detail SET fragment_revision = -1 WHERE scene_id = 1 AND seq = 1"},
           "\" is damaged: A segment of continuous scene 1 has a negative revision or route.");
    damage("continuous scene that never runs", library, {"UPDATE continuous_scene SET loop_count = 0 WHERE id = 1"},
           "\" is damaged: Continuous scene 1 runs 0 times; it must run at least once.");

    // The scene routes: 7, 3 and 9 of scene 1, 10 of scene 3.
    const QString routes = QStringLiteral("scene routes");
    damage("route of unknown scene", routes, {"UPDATE scene_route SET scene_id = 99 WHERE id = 10"},
           "\" is damaged: the scene_route table has routes of the unknown fragment scene 99.");
    damage("waypoints of unknown route", routes, {"UPDATE scene_route_waypoint SET route_id = 99 WHERE route_id = 7"},
           "\" is damaged: the scene_route_waypoint table has waypoints of the unknown route 99.");
    damage("path of unknown route", routes, {"UPDATE scene_route_point SET route_id = 98 WHERE route_id = 3"},
           "\" is damaged: the scene_route_point table has points of the unknown route 98.");
    damage("route of unknown kind", routes,
           {bypassChecks, "UPDATE scene_route SET participant_kind = 'tram' WHERE id = 3"},
           "\" is damaged: the scene_route table");
    // Route 7 has two waypoints and three path points; with one waypoint deleted the message
    // counts 1 and 3.
    damage("route with one waypoint", routes, {"DELETE FROM scene_route_waypoint WHERE route_id = 7 AND seq = 1"},
           "\" is damaged: Route 7 needs two waypoints and two path points; it has 1 and 3.");
    damage("ego trajectory", routes, {"UPDATE scene_route SET route_level = 'trajectory' WHERE id = 7"},
           "\" is damaged: Route 7 is a route of ego vehicles, which cannot be given at the trajectory level.");
    // The table counts waypoints from 0 and the message from 1, so seq 1 is reported as waypoint
    // 2.
    damage("negative waypoint speed", routes,
           {"UPDATE scene_route_waypoint SET desired_speed_kmh = -1 WHERE route_id = 9 AND seq = 1"},
           "\" is damaged: Waypoint 2 of route 9 has a speed or stop time that is not a finite number of at least 0.");
    damage("route of unknown vehicle type", routes, {"UPDATE scene_route SET vehicle_type_id = 77 WHERE id = 3"},
           "\" is damaged: Route 3 names the vehicle type 77, which the network has for no motor vehicles.");
    // Vehicle type 3 exists, unlike 77 in the row before, but it is the bicycle. The same message
    // covers both, as neither is a type for motor vehicles.
    damage("motor route with a bicycle", routes, {"UPDATE scene_route SET vehicle_type_id = 3 WHERE id = 3"},
           "\" is damaged: Route 3 names the vehicle type 3, which the network has for no motor vehicles.");
    // The two intervals, 1 to 60 s and 61 to 120 s, would be fine together; what is at fault is
    // that both have the number 0, so their order is not settled.
    damage("two flow intervals of one number", routes,
           withoutRules("scene_route_flow",
                        "route_id INTEGER NOT NULL, seq INTEGER NOT NULL, from_time INTEGER NOT NULL,"
                        " to_time INTEGER NOT NULL, vehicle_count INTEGER NOT NULL, composition_id INTEGER NOT NULL,"
                        " force_departure INTEGER NOT NULL",
                        "INSERT INTO scene_route_flow VALUES (3, 0, 1, 60, 5, 0, 1), (3, 0, 61, 120, 5, 0, 1)"),
           "\" is damaged: the scene_route_flow table holds two flow intervals of route 3 with the sequence "
           "number 0.");

    // 1e308 is still a finite number, so a test for infinity would accept it. The limit of 1000
    // km/h refuses it.
    damage("vehicle under test at 1e308 km/h", crossroads,
           {"INSERT INTO external_ego VALUES (1, 'Rocket', 4.5, 1.9, 1.5, 1e308, 3, 6, '127.0.0.1', 6202, 1000, 2000)"},
           "\" is damaged: Vehicle under test \"Rocket\" has the top speed 1e+308 km/h; it must be at most 1000 km/h.");
    damage("second run settings row", crossroads, {bypassChecks, "INSERT INTO run_settings VALUES (2, 60, 10, 1, 1)"},
           "\" is damaged: the run_settings table has 2 rows instead of one.");
    // The value does not fit a 32-bit integer. The message has to give it in full, not what would
    // be left after narrowing.
    damage("run settings beyond their column", crossroads, {"UPDATE run_settings SET accuracy_hz = 3000000000"},
           "\" is damaged: the run_settings table's accuracy_hz is 3000000000; it must be 1 to 1000.");
    damage("run settings out of range", crossroads, {"UPDATE run_settings SET multiplier = 0"},
           "\" is damaged: the run_settings table's multiplier is 0; it must be 1 to 1000.");
    damage("run duration beyond its column", crossroads, {"UPDATE run_settings SET duration_sec = 1e12"},
           "\" is damaged: the run_settings table's duration_sec is 1000000000000; it must be 1 to 2147483647.");
    damage("run settings of the wrong type", crossroads, {"UPDATE run_settings SET random_seed = 'x'"},
           "\" is damaged: the run_settings table");

    // Bus stations 1 (lane 1) and 2 (lane 11) on line 1 (links 1 and 6);
    // dispatch points 1 (link 1, times 1) and 2 (lane connector 1, times 2
    // to 4); guide arrows 1 and 2; reduce-speed area 1 on link 1 with
    // interval 1 (0 s to 1800 s, vehicle types 1 to 3).
    const QString facilities = QStringLiteral("crossroads+facilities");
    damage("bus station on an unknown lane", facilities, {"UPDATE bus_station SET lane_id = 999 WHERE id = 2"},
           "\" is damaged: Bus station 2 refers to the unknown lane 999.");
    damage("bus stop of an unknown line", facilities, {"UPDATE bus_stop SET line_id = 99 WHERE id = 2"},
           "\" is damaged: the bus_stop table has rows of the unknown bus line 99.");
    // Station 2 moves to lane 5, which lies on neither of the line's links, 1 and 6. The same rule
    // stops such a change in a network that is open.
    damage("bus stop off the line", facilities, {"UPDATE bus_station SET lane_id = 5 WHERE id = 2"},
           "\" is damaged: Bus line 1 stops at bus station 2, which lies on none of its links.");
    // Both links exist, but the line would have to jump: a bus line needs a connector between each
    // link and the next.
    damage("bus line that leads nowhere", facilities, {"UPDATE bus_line_link SET link_id = 2 WHERE seq = 1"},
           "\" is damaged: Bus line 1 leads nowhere: no connector goes from link 1 to link 2.");
    // Point 2 lies on lane connector 1 and is given link 1 as well. The table's own check has to
    // be switched off to store that.
    damage("dispatch point in two places", facilities,
           {bypassChecks, "UPDATE dispatch_point SET link_id = 1 WHERE id = 2"},
           "\" is damaged: Dispatch point 2 must lie on a link or on a lane connector, and on one only.");
    damage("dispatch time on a lane the link lacks", facilities,
           {"UPDATE dispatch_time SET lane_number = 2 WHERE id = 1"},
           "\" is damaged: Dispatch time 1 sends its vehicle on lane 2; dispatch point 1 has lanes 0 to 1.");
    damage("dispatch count beyond its type", facilities,
           {"UPDATE dispatch_interval SET vehicle_count = 3000000000 WHERE id = 1"},
           "\" is damaged: the dispatch_interval table has a row (id 1) whose vehicle_count is not a whole number "
           "from -2147483648 to 2147483647.");
    damage("guide arrow of an unknown type", facilities, {"UPDATE guide_arrow SET arrow_type = 10 WHERE id = 1"},
           "\" is damaged: Guide arrow 1 has the arrow type 10; the types are 0 to 9.");
    // 1000 to 2000 s runs into the sample interval from 0 to 1800 s. The insert itself succeeds,
    // as overlaps between rows are found by the network and not by the table.
    damage("overlapping reduce-speed intervals", facilities,
           {"INSERT INTO reduce_speed_interval VALUES (2, 1, 1000, 2000)"},
           "\" is damaged: Reduce-speed intervals 1 and 2 of area 1 overlap.");
    damage("reduce-speed vehicle type of an unknown interval", facilities,
           {"UPDATE reduce_speed_vehicle_type SET interval_id = 9 WHERE id = 3"},
           "\" is damaged: the reduce_speed_vehicle_type table has rows of the unknown reduce-speed interval 9.");
    damage("reduce-speed area beyond its lanes", facilities, {"UPDATE reduce_speed_area SET to_lane_number = 2"},
           "\" is damaged: Reduce-speed area 1 covers lanes 0 to 2; link 1 has lanes 0 to 1.");
}

// Prepares one unusable file in the way its row asks for and loads it into a network that already
// has content. The message must match, and the network must be unharmed.
void TestRoadNetFile::loadErrors()
{
    QFETCH(QString, setup);
    QFETCH(QString, kind);
    QFETCH(QByteArray, raw);
    QFETCH(QStringList, sql);
    QFETCH(QString, error);

    const QString file = path("bad.trova");
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir(mDir->path()).mkdir("bad.trova"));
    if (setup == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    // A link to a device that supplies zeros without end. Unlike a device node it can be made
    // without root, and a reader that tried to take in the whole file would not finish.
    if (setup == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    if (setup == QLatin1String("raw"))
        writeFile(file, raw);
    if (setup == QLatin1String("sql")) {
        // Without a kind there is no network to damage, and the SQL alone makes the file.
        if (!kind.isEmpty())
            QVERIFY(RoadNetFile::save(kind == QLatin1String("scene routes") ? withSceneRoutes()
                                      : kind.endsWith(QLatin1String(" with traffic"))
                                          ? withTraffic(kind.section(' ', 0, 0))
                                          : sample(kind),
                                      file));
        runSql(file, sql);
    }

    RoadNet net = sample("ring");
    // A path unlike the one being loaded: if the failed load set it, the last comparison would
    // show it.
    net.setFilePath(QStringLiteral("/projects/ring.trova"));
    QString actual;
    QVERIFY(!RoadNetFile::load(file, net, &actual));
    QVERIFY2(actual.contains(QStringLiteral("\"%1").arg(file) + error), qPrintable(actual));
    // The fault passes through several layers of the reader; the words that introduce it must not
    // be added by more than one of them.
    QVERIFY2(actual.count(QLatin1String("is damaged:")) <= 1, qPrintable(actual));
    QVERIFY(net == sample("ring"));
    QCOMPARE(net.filePath(), QStringLiteral("/projects/ring.trova"));
}

// Whatever a file holds, SQLite's work on it is bounded by its size.
void TestRoadNetFile::readingIsBounded()
{
    const QString file = path("net.trova");
    QVERIFY(RoadNetFile::save(sample("crossroads"), file));
    RoadNet net;
    QString error;
    // The reader is used directly here. With its usual allowance of work a normal file is read
    // without trouble.
    QVERIFY2(RoadNetFileReader(file).read(net, &error), qPrintable(error));

    RoadNet untouched = sample("ring");
    // The second argument sets the allowance, and 0 leaves none, so even a good file is given up.
    // This tests the limit without needing a file that takes long to read.
    QVERIFY(!RoadNetFileReader(file, 0).read(untouched, &error));
    QCOMPARE(error, QStringLiteral("Cannot read \"%1\": it takes far more work to read than a network file "
                                   "of its size; reading was given up.")
                        .arg(file));
    QVERIFY(untouched == sample("ring"));
}

// A file of the first schema version, before there was traffic: it opens
// with no traffic, and reading it changes nothing on disk.
void TestRoadNetFile::versionOneFileOpens()
{
    const QString file = path("old.trova");
    QVERIFY(RoadNetFile::save(withTraffic(QStringLiteral("crossroads")), file));
    // Drops what came after version 1 and then sets the version, as the reader goes by that number
    // to decide which tables to expect. VACUUM stands last and rebuilds the file without the pages
    // of the dropped tables.
    runSql(file,
           ExternalEgoDrops + ControlDrops + QStringList{"DROP TABLE flow", "DROP TABLE routing_link", "DROP TABLE routing", "DROP TABLE decision_point",
                       "DROP TABLE vehicle_composition_share", "DROP TABLE vehicle_composition",
                       "DROP TABLE vehicle_type", "DROP TABLE signal_phase_lamp", "DROP TABLE signal_phase",
                       "DROP TABLE signal_plan", "UPDATE meta SET value = '1' WHERE key = 'schema_version'"}
               + PedestrianDrops + SceneRouteDrops + SceneLibraryDrops + RunSettingsDrops + LaneDetailDrops + FacilityDrops
               + QStringList{"VACUUM"});
    // Taken after the SQL, so it is the content of the old file as such.
    const QByteArray before = contentOf(file);

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // The flows, plans and vehicle types went with their tables, so what is left equals the plain
    // sample without traffic.
    QVERIFY(net == sample(QStringLiteral("crossroads")));
    QCOMPARE(net.filePath(), file);
    // Older files are brought up to date in memory. The file on disk changes when the user saves
    // and not before.
    QCOMPARE(contentOf(file), before);
    QCOMPARE(QDir(mDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.trova"});

    // Saved again, it is a file of the current version.
    QVERIFY(RoadNetFile::save(net, file));
    // Loaded into a new network, so nothing can be left over from the first load.
    RoadNet again;
    QVERIFY(RoadNetFile::load(file, again));
    QVERIFY(again == net);

    // A version-1 file that is damaged says so as any other.
    runSql(file,
           ExternalEgoDrops + ControlDrops + QStringList{"DROP TABLE flow", "DROP TABLE routing_link", "DROP TABLE routing", "DROP TABLE decision_point",
                       "DROP TABLE vehicle_composition_share", "DROP TABLE vehicle_composition",
                       "DROP TABLE vehicle_type", "DROP TABLE signal_phase_lamp", "DROP TABLE signal_phase",
                       "DROP TABLE signal_plan", "UPDATE meta SET value = '1' WHERE key = 'schema_version'",
                       "UPDATE lane SET link_id = 999 WHERE id = 1"}
               + PedestrianDrops + SceneRouteDrops + SceneLibraryDrops + RunSettingsDrops + LaneDetailDrops + FacilityDrops);
    QVERIFY(!RoadNetFile::load(file, net, &error));
    QVERIFY2(error.endsWith(QStringLiteral("\" is damaged: Lane 1 refers to the unknown link 999.")),
             qPrintable(error));
    // The failed load was given the network that had been loaded well before; it still equals the
    // copy read after saving.
    QVERIFY(net == again);
}

// A file from before the scene library: its traffic, and an empty library.
void TestRoadNetFile::versionTwoFileHasAnEmptyLibrary()
{
    const QString file = path("old.trova");
    RoadNet original = withTraffic(QStringLiteral("crossroads"));
    // Added so that the saved file really has a library to lose. Without it an empty library on
    // loading would prove nothing.
    RoadNetSamples::addSceneLibrary(original);
    QVERIFY(RoadNetFile::save(original, file));
    runSql(file, ExternalEgoDrops + ControlDrops + PedestrianDrops + SceneRouteDrops + SceneLibraryDrops + RunSettingsDrops + LaneDetailDrops + FacilityDrops
                     + QStringList{"UPDATE meta SET value = '2' WHERE key = 'schema_version'"});

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net.sceneLibrary().isEmpty());
    // The library is gone but the traffic stays. The signal controllers came later than version 2
    // too, so the expected plans have none.
    QVERIFY(net == withoutControllers(withTraffic(QStringLiteral("crossroads"))));
}

// A file from before the run settings: its library, and the default settings.
void TestRoadNetFile::versionThreeFileHasDefaultRunSettings()
{
    const QString file = path("old.trova");
    RoadNet original = sample(QStringLiteral("crossroads+library"));
    // All four values differ from the defaults, so the defaults found after loading cannot have
    // come from the file.
    original.setRunSettings({120, 20, 5, 9});
    QVERIFY(RoadNetFile::save(original, file));
    runSql(file, ExternalEgoDrops + ControlDrops + PedestrianDrops + SceneRouteDrops + RunSettingsDrops + LaneDetailDrops + FacilityDrops
                     + QStringList{"UPDATE meta SET value = '3' WHERE key = 'schema_version'"});

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net.runSettings() == RoadRunSettings());
    QVERIFY(net.sceneLibrary() == original.sceneLibrary());
}

// A file from before the lane details: lanes without colours, attributes or
// restrictions.
void TestRoadNetFile::versionFourFileHasNoLaneDetails()
{
    const QString file = path("old.trova");
    QVERIFY(RoadNetFile::save(everyAttribute(), file));
    runSql(file, ExternalEgoDrops + ControlDrops + PedestrianDrops + SceneRouteDrops + LaneDetailDrops + FacilityDrops
                     + QStringList{"UPDATE meta SET value = '4' WHERE key = 'schema_version'"});

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // Makes sure that something was lost; the checks after it say what. The width of lane 100 is
    // still 3.25 because it is kept in the lane table itself.
    QVERIFY(net != everyAttribute());
    QCOMPARE(net.lane(100)->lineColor(), QString());
    QVERIFY(net.lane(90)->otherAttrs().isEmpty() && net.lane(90)->limitChanges().isEmpty());
    QVERIFY(net.laneConnector(54)->otherAttrs().isEmpty());
    QCOMPARE(net.lane(100)->width(), 3.25);
}

// A file from before bus lines, dispatch points, guide arrows and
// reduce-speed areas: the rest of it, without them.
void TestRoadNetFile::versionFiveFileHasNoFacilities()
{
    const QString file = path("old.trova");
    QVERIFY(RoadNetFile::save(sample(QStringLiteral("crossroads+facilities")), file));
    // The scene library, run settings and lane details are left in place, since a version-5 file
    // has them.
    runSql(file,
           ExternalEgoDrops + ControlDrops + PedestrianDrops + SceneRouteDrops + FacilityDrops + QStringList{"UPDATE meta SET value = '5' WHERE key = 'schema_version'"});

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net.busLines().isEmpty() && net.busStations().isEmpty() && net.dispatchPoints().isEmpty()
            && net.guideArrows().isEmpty() && net.reduceSpeedAreas().isEmpty());
    // The decision point and its routings were there before.
    QCOMPARE(net.routings().size(), 3);
    QCOMPARE(net.decisionPoints().size(), 1);
}

// A file from before the scene routes: all of it, the bus lines and the
// rest of the step before included, with scenes without routes.
void TestRoadNetFile::versionSixFileHasNoSceneRoutes()
{
    const QString file = path("old.trova");
    RoadNet original = withSceneRoutes(false);
    RoadNetSamples::addFacilities(original);
    QVERIFY(RoadNetFile::save(original, file));
    runSql(file, ExternalEgoDrops + ControlDrops + PedestrianDrops + SceneRouteDrops + QStringList{"UPDATE meta SET value = '6' WHERE key = 'schema_version'"});

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    RoadNet expected = withSceneRoutes(false);
    RoadNetSamples::addFacilities(expected);
    // The loop variable is a copy of the scene, so the routes are cleared there and the scene is
    // handed back through the update.
    for (RoadFragmentScene scene : expected.sceneLibrary().fragmentScenes()) {
        scene.routes.clear();
        QVERIFY(expected.sceneLibrary().updateFragmentScene(scene));
    }
    // Guards the test: if the sample scenes had no routes, clearing them would change nothing and
    // the last comparison would show little.
    QVERIFY(expected != original);
    QVERIFY(net == withoutControllers(std::move(expected)));
    QVERIFY(!net.busLines().isEmpty() && !net.dispatchPoints().isEmpty());
}

// A file from before the segments' details: it reads, every segment noting
// no revision and no ego route; a file of this version keeps both.
void TestRoadNetFile::versionSevenFileHasNoSegmentDetails()
{
    const QString file = path("old.trova");
    RoadNet original = withSceneRoutes(false);
    RoadContinuousScene scene = original.sceneLibrary().continuousScenes().first();
    QVERIFY(!scene.segments.isEmpty());
    // The revision is large and the route is 7, the ego route of fragment scene 1. Neither equals
    // the 0 that a segment without details has.
    scene.segments.first().fragmentRevision = 1234567;
    scene.segments.first().executiveRoutingId = 7;
    QVERIFY(original.sceneLibrary().updateContinuousScene(scene));
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet kept;
    QVERIFY(RoadNetFile::load(file, kept));
    // The file of the current version is read before it is taken back. It shows that the details
    // were in it and that the SQL is what removes them.
    QVERIFY(kept == original);

    runSql(file, ExternalEgoDrops + ControlDrops + PedestrianDrops + SegmentDetailDrops
                     + QStringList{"UPDATE meta SET value = '7' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // Makes the segment anew from the id of its fragment alone, which is the state an older file
    // leads to.
    scene.segments.first() = RoadContinuousSegment(scene.segments.first().fragmentSceneId);
    QVERIFY(original.sceneLibrary().updateContinuousScene(scene));
    QVERIFY(net == withoutControllers(std::move(original)));
}

// A file from before the signal controllers, detectors and zones: its
// fixed-time plans, whose phases ran in turn, have the colours that run them
// so, and no controller.
void TestRoadNetFile::versionNineFilePlansRunInTurn()
{
    const QString file = path("old.trova");
    QVERIFY(RoadNetFile::save(withTraffic(QStringLiteral("grid")), file));
    runSql(file, ExternalEgoDrops + ControlDrops + QStringList{"UPDATE meta SET value = '9' WHERE key = 'schema_version'"});

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // Makes sure the sample has controllers, so that their absence from the loaded network means
    // something.
    QVERIFY(!withTraffic(QStringLiteral("grid")).signalControllers().isEmpty());
    QCOMPARE(net.signalPlans().size(), 9);
    // The second phase of a plan whose phases ran in turn, written out over one cycle: red for 25
    // s while the first phase runs, green for 20 s, amber for 3 s, then red for the rest. 25 + 20
    // + 3 + 52 gives the cycle of 100 s.
    QCOMPARE(net.signalPlans()[4].phases[1].colours, (QVector<RoadSignalPlan::Interval>{{RoadLampColour::Red, 25},
                                                                                        {RoadLampColour::Green, 20},
                                                                                        {RoadLampColour::Amber, 3},
                                                                                        {RoadLampColour::Red, 52}}));
    QVERIFY(net == withoutControllers(withTraffic(QStringLiteral("grid"))));
}

// A file from before the scenes' triggers, obstacles and lamps reads with
// none of them.
void TestRoadNetFile::versionElevenFileHasNoSceneElements()
{
    const QString file = path("old.trova");
    RoadNet original = withSceneRoutes();
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet kept;
    QVERIFY(RoadNetFile::load(file, kept));
    // Checks the current version first, so a fault in saving the elements is not taken for one in
    // reading older files.
    QVERIFY(kept == original);

    runSql(file, SceneElementDrops + QStringList{"UPDATE meta SET value = '11' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    RoadFragmentScene scene = *original.sceneLibrary().fragmentScene(1);
    // The scene must have obstacles and lamps to lose. They are then cleared by hand, together
    // with the triggers, to form the expected scene.
    QVERIFY(!scene.obstacles.isEmpty() && !scene.lamps.isEmpty());
    scene.obstacles.clear();
    scene.lamps.clear();
    for (RoadSceneRoute &route : scene.routes)
        route.trigger = RoadSceneTrigger();
    QVERIFY(original.sceneLibrary().updateFragmentScene(scene));
    QVERIFY(net == original);
}

// A file from before toll stations and car parks reads with none.
void TestRoadNetFile::versionThirteenFileHasNoTollsOrParking()
{
    const QString file = path("old.trova");
    RoadNet original = sample(QStringLiteral("crossroads+tolls"));
    // Both halves must be present beforehand, as one step of the format brought the toll stations
    // and the car parks together.
    QVERIFY(!original.tollParking().tollLanes.isEmpty() && !original.tollParking().parkingRegions.isEmpty());
    QVERIFY(RoadNetFile::save(original, file));
    runSql(file, TollParkingDrops + QStringList{"UPDATE meta SET value = '13' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // tollParking() gives a reference, so this assignment empties the part inside the network; the
    // vehicle types that were added for the distributions remain.
    original.tollParking() = RoadTollParking();
    QVERIFY(net == original);
}

namespace {

// The sample library with its first scene's last route imported: its
// recorded points and where it came from.
RoadNet withImportedRoute()
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    // A copy, changed and handed back at the end. The last route is the one that the tests look
    // for again by routes.last().
    RoadFragmentScene scene = net.sceneLibrary().fragmentScenes().first();
    RoadSceneRoute &route = scene.routes.last();
    route.level = RoadRouteLevel::Trajectory;
    route.import.batchId = 4;
    route.import.batchName = QStringLiteral("样例");
    route.import.sourceFileName = QStringLiteral("样例.csv");
    route.import.objectId = QStringLiteral("motor_001");
    route.import.coordinateSystem = QStringLiteral("local");
    route.import.executionMode = 1;
    // Each entry is time, position, heading and speed. From 0.5 s to 1.5 s the vehicle goes from x
    // = 1 to x = 11, which is 10 m in a second and fits the 36 km/h of the first entry. The times
    // have to increase.
    route.import.timeline = {{0.5, {1, 2}, 90, 36}, {1.5, {11, 2}, 91.5, 18}};
    net.sceneLibrary().updateFragmentScene(scene);
    return net;
}

} // namespace

// Imported routes keep their batch and recorded points; a file from the
// step before has none.
void TestRoadNetFile::importedTrajectories()
{
    const QString file = path("imported.trova");
    RoadNet original = withImportedRoute();
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net == original);
    // The comparison above covers this value already; 91.5 is checked by itself because a heading
    // stored as a whole number would lose its half.
    QCOMPARE(net.sceneLibrary().fragmentScenes().first().routes.last().import.timeline.last().headingDeg, 91.5);

    runSql(file, SceneTrajectoryDrops + QStringList{"UPDATE meta SET value = '15' WHERE key = 'schema_version'"});
    // Loads into the network that still holds the result of the first load, so what the older file
    // lacks has to be cleared and not left standing.
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    RoadFragmentScene scene = original.sceneLibrary().fragmentScenes().first();
    // The batch and the recorded points go, but the route remains with its trajectory level, its
    // waypoints and its path.
    scene.routes.last().import = RoadRouteImport();
    original.sceneLibrary().updateFragmentScene(scene);
    QVERIFY(net == original);
}

// The routes' switches are kept; routes of a file from the step before
// pass every waypoint's lane, heed no limits and yield.
void TestRoadNetFile::routeSwitches()
{
    const QString file = path("switches.trova");
    RoadNet original;
    RoadNetSamples::build(QStringLiteral("crossroads"), original);
    RoadNetSamples::addSceneLibrary(original, QStringLiteral("crossroads"));
    RoadFragmentScene scene = original.sceneLibrary().fragmentScenes().first();
    // With two routes at least, first and last are different ones, and the switches set below do
    // not end up on the same route.
    QVERIFY(scene.routes.size() >= 2);
    // The switches are moved away from what a new route has: forcePass is on by default and the
    // other two are off.
    scene.routes.first().forcePass = false;
    scene.routes.first().egoAssertiveToBackground = true;
    scene.routes.last().obeyRoadSpeedLimits = true;
    QVERIFY(original.sceneLibrary().updateFragmentScene(scene));
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net == original);

    const QString setVersion = QStringLiteral("UPDATE meta SET value = '%1' WHERE key = 'schema_version'");
    // Dropping the table and setting version 16 makes a file from before the switches.
    runSql(file, SceneRouteBehaviourDrops + QStringList{setVersion.arg(16)});
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    for (const RoadFragmentScene &read : net.sceneLibrary().fragmentScenes()) {
        for (const RoadSceneRoute &route : read.routes)
            QVERIFY(route.forcePass && !route.obeyRoadSpeedLimits && !route.egoAssertiveToBackground);
    }

    // Puts the table back with a single row for a route that does not exist. The version goes up
    // to 17 again, because the reader does not look for the table in a version-16 file.
    runSql(file, {"CREATE TABLE scene_route_behaviour (route_id INTEGER PRIMARY KEY, force_pass INTEGER NOT NULL,"
                  " obey_road_speed_limits INTEGER NOT NULL, ego_assertive INTEGER NOT NULL)",
                  "INSERT INTO scene_route_behaviour VALUES (999, 1, 0, 0)", setVersion.arg(17)});
    QVERIFY(!RoadNetFile::load(file, net, &error));
    QVERIFY2(error.contains(QLatin1String("the scene_route_behaviour table names the unknown route 999.")),
             qPrintable(error));
}

void TestRoadNetFile::importedTrajectoryFaults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown route") << "UPDATE scene_route_import SET route_id = 999"
                                   << "the scene_route_import table names the unknown route 999.";
    // Sets both recorded times to 0.5, so equal times count as not increasing.
    QTest::newRow("times not increasing") << "UPDATE scene_route_timeline SET time_sec = 0.5"
                                          << "the recorded times of the imported route %1 do not increase.";
    // The expected text breaks off after the first faults that the message lists; the size is one
    // of several values checked together.
    QTest::newRow("negative size") << "UPDATE scene_route_import SET length = -1"
                                   << "is damaged: the imported route %1 has an unknown batch or execution mode";
}

// A file whose imported routes cannot be read is refused with the fault.
void TestRoadNetFile::importedTrajectoryFaults()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    const RoadNet original = withImportedRoute();
    const QString reason = refusalAfter(original, sql);
    const qint64 routeId = original.sceneLibrary().fragmentScenes().first().routes.last().id;
    // The id is filled in where the text has a place for it. Calling arg() on a text without one
    // would make Qt print a warning.
    QVERIFY2(reason.contains(error.contains(QLatin1String("%1")) ? error.arg(routeId) : error), qPrintable(reason));
}

void TestRoadNetFile::tollParkingFaults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown lane") << "UPDATE toll_lane SET lane_id = 99 WHERE id = 1"
                                  << "Toll lane 1 lies on the unknown lane 99.";
    // The region starts 110 m along its lane, and 500 m from there reaches far past the lane's
    // end.
    QTest::newRow("off its lane") << "UPDATE parking_region SET length = 500"
                                  << "Parking region 1 does not lie on its lane: 110 m from its start over 500 m.";
    QTest::newRow("ends before it starts") << "UPDATE toll_lane SET start_time_sec = 10, end_time_sec = 5 WHERE id = 2"
                                           << "Toll lane 2 is open from 10 s to 5 s.";
    QTest::newRow("unknown time distribution") << "UPDATE toll_point SET time_dis_id = 9 WHERE id = 1"
                                               << "Toll point 1 uses the unknown time distribution 9.";
    QTest::newRow("stall outside") << "UPDATE parking_stall SET location = 40 WHERE id = 6"
                                   << "Parking stall 6 lies outside its region or has no usable size.";
    // Changes the first link of the routing, so its way no longer begins where its decision point
    // stands.
    QTest::newRow("links not joined") << "UPDATE toll_routing_link SET link_id = 3 WHERE routing_id = 1 AND seq = 0"
                                      << "Toll routing 1 does not run from its decision point's link to its "
                                         "target's.";
    QTest::newRow("points of no lane") << "UPDATE toll_point SET toll_lane_id = 7 WHERE id = 2"
                                       << "the toll_point table has points of the unknown toll lane 7.";
    // The distributions are stored as JSON. This is valid JSON, but the entry has no windows, and
    // that counts as unreadable.
    QTest::newRow("unreadable distribution") << "UPDATE toll_distribution SET content = '[{\"routingId\": 0}]'"
                                             << "Table toll_distribution holds unreadable distributions of decision"
                                                " point 1.";
    QTest::newRow("distribution of no point") << "UPDATE toll_distribution SET decision_point_id = 7"
                                              << "The distribution of toll decision point 7 is for no such decision "
                                                 "point.";
    // Readable this time, with a window that ends at 5 s and starts at 10 s. The refusal comes
    // from the rules for distributions and not from the parser.
    QTest::newRow("window ends before it starts")
        << "UPDATE toll_distribution SET content = '[{\"routingId\": 0, \"windows\": [{\"startTime\": 10,"
           " \"endTime\": 5, \"etcRatios\": [], \"vehicleTypes\": []}]}]'"
        << "The distribution of toll decision point 1 has a time window from 10 s to 5 s.";
    // Parking routing 9 is not one of decision point 1. All the keys of a share are given, so the
    // names alone are at fault.
    QTest::newRow("share of another point's routing")
        << "UPDATE parking_distribution SET content = '[{\"routingId\": 0, \"windows\": [{\"startTime\": 0,"
           " \"endTime\": 5, \"shares\": [{\"parkingRoutingId\": 9, \"parkingRegionId\": 0,"
           " \"vehicleType\": 0, \"prop\": 1, \"parkingTimeDisId\": 0, \"parkingSelection\": 0}]}]}]'"
        << "The distribution of parking decision point 1 names parking routing 9 and region 0, which its decision "
           "point does not lead to.";
    // Routing 0 stands for no routing in particular; a number above it has to be a routing of the
    // network, and 4 is none.
    QTest::newRow("distribution of an unknown routing")
        << "UPDATE toll_distribution SET content = '[{\"routingId\": 4, \"windows\": []}]'"
        << "The distribution of toll decision point 1 is for the unknown routing 4.";
}

// A file whose toll stations or car parks the network cannot hold is
// refused with the first fault.
void TestRoadNetFile::tollParkingFaults()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);

    // The fault closes the message, so the end is compared and the path of the temporary file in
    // front does not matter.
    const QString reason = refusalAfter(sample(QStringLiteral("crossroads+tolls")), sql);
    QVERIFY2(reason.endsWith(error), qPrintable(reason));
}

// Start, end and decision points with their settings, the points a path
// joins and a crosswalk lamp's controller are kept; a file from before
// them reads without them.
void TestRoadNetFile::pedestrianPoints()
{
    const QString file = path("points.trova");
    const RoadNet original = withPedestrianPoints(true);
    QString error;
    // The network has to be valid in its own right before it is saved, so a failure here points to
    // the builder and not to the file.
    QVERIFY2(original.check(&error), qPrintable(error));
    QCOMPARE(original.pedestrians().nodes().size(), 3);
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet net;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net == original);

    // Version 18 is the step before the nodes. Their settings and the links from paths and lamps
    // to them go with the same list.
    runSql(file, PedestrianNodeDrops
                     + QStringList{QStringLiteral("UPDATE meta SET value = '%1' WHERE key = 'schema_version'")
                                       .arg(18)});
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // The path survives with its own points, as the tables for joined ends stand beside the path
    // tables and not inside them.
    QVERIFY(net == withPedestrianPoints(false));
}

// A file from before the distributions of toll and parking decision points
// reads with none, and is saved with the current tables.
void TestRoadNetFile::fileBeforeDistributionsHasNone()
{
    const QString file = path("old.trova");
    RoadNet original = sample(QStringLiteral("crossroads+tolls"));
    // Both kinds of distribution must be in the file first, or their absence after loading would
    // mean nothing.
    QVERIFY(!original.tollParking().tollDistributions.isEmpty());
    QVERIFY(!original.tollParking().parkingDistributions.isEmpty());
    QVERIFY(RoadNetFile::save(original, file));
    runSql(file, FacilityDistributionDrops + QStringList{"UPDATE meta SET value = '14' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    original.tollParking().tollDistributions.clear();
    original.tollParking().parkingDistributions.clear();
    QVERIFY(net == original);

    // Puts the same distributions into the network that came from the older file. Saving must then
    // create the tables which that file did not have.
    addDistributions(net);
    QVERIFY(RoadNetFile::save(net, file));
    RoadNet again;
    QVERIFY(RoadNetFile::load(file, again));
    QVERIFY(again == net);
}

// A time distribution keeps its kind and its values with their
// proportions; a file from the step before has their means only.
void TestRoadNetFile::timeDistributionDetails()
{
    const QString file = path("times.trova");
    RoadNet original = sample(QStringLiteral("crossroads+tolls"));
    QVector<RoadTollTimeDis> &times = original.tollParking().timeDistributions;
    QVERIFY(times.size() >= 2);
    // Lists of values with their proportions. In each list that is not empty the proportions add
    // up to 1, as in 0.5 + 0.5 for the values 8 and 12; the second entry also has a list that is
    // empty.
    times[0].tollEntries = {{0, {{8, 0.5}, {12, 0.5}}, {{10, 1}}}, {2, {{20, 1}}, {}}};
    times[1].parking = true;
    // A parking time of 120 with proportion 0.25 and one of 240 with 0.75, on a distribution
    // marked as one for parking.
    times[1].parkingTimes = {{120, 0.25}, {240, 0.75}};
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net == original);

    runSql(file, TimeDistributionDetailDrops + QStringList{"UPDATE meta SET value = '17' WHERE key = 'schema_version'"});
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // The values were set beside the means and did not alter them, so without the details the
    // network equals the untouched sample.
    RoadNet before = sample(QStringLiteral("crossroads+tolls"));
    QVERIFY(net == before);

    // The file was taken back to version 17 above, so it is written anew before it is damaged. The
    // stored value then has no proportion, which makes the list unreadable.
    QVERIFY(RoadNetFile::save(original, file));
    runSql(file, {QStringLiteral("UPDATE toll_time_dis_detail SET content = '[{\"value\": 5}]' WHERE kind = 'parking'")});
    QVERIFY(!RoadNetFile::load(file, net, &error));
    QVERIFY2(error.contains(QStringLiteral("unreadable values of time distribution %1").arg(times[1].id)),
             qPrintable(error));
}

// A file from before the pedestrian network: all of it, the scene routes
// included, without pedestrians and with the default settings.
void TestRoadNetFile::versionEightFileHasNoPedestrians()
{
    const QString file = path("old.trova");
    const RoadNet original = sample(QStringLiteral("plaza"));
    QVERIFY(RoadNetFile::save(original, file));
    runSql(file, ExternalEgoDrops + ControlDrops + PedestrianDrops + QStringList{"UPDATE meta SET value = '8' WHERE key = 'schema_version'"});

    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net.pedestrians().isEmpty());
    QVERIFY(!original.pedestrians().isEmpty());
    // The plaza's plans are compared separately because the signal controllers are dropped along
    // with the pedestrians in this file, and the plans lose their controller with them.
    QCOMPARE(net.signalPlans(), withoutControllers(sample(QStringLiteral("plaza"))).signalPlans());
    QCOMPARE(net.linkCount(), original.linkCount());
}

// A file from before the vehicles under test reads without any.
void TestRoadNetFile::versionTenFileHasNoVehiclesUnderTest()
{
    const QString file = path("old.trova");
    // Without scene elements, which came after the vehicles under test.
    RoadNet original = withSceneRoutes(false);
    RoadExternalEgo ego;
    ego.id = 1;
    ego.name = QStringLiteral("ego");
    ego.remotePort = 6201;
    // One vehicle with a few values set and the rest as a new one has them; what matters is that
    // the file has a row to lose.
    original.setExternalEgos({ego});
    QVERIFY(RoadNetFile::save(original, file));

    runSql(file, ExternalEgoDrops + QStringList{"UPDATE meta SET value = '10' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net.externalEgos().isEmpty());
    original.setExternalEgos({});
    QVERIFY(net == original);
}

// A scene's signal control and flows and the model parameters come back as
// saved; a file from before them reads with none and the defaults.
void TestRoadNetFile::versionTwelveFileHasNoSceneControl()
{
    const QString file = path("control.trova");
    RoadNet original = withSceneRoutes();
    RoadFragmentScene scene = original.sceneLibrary().fragmentScenes().first();
    QVERIFY(!scene.routes.isEmpty());
    // The two intervals follow each other, 1 to 600 s and 601 to 1800 s, and differ in their last
    // flag, so both of its values are stored.
    scene.routes.first().dispatchIntervals = {{1, 600, 100, 0, true}, {601, 1800, 250, 0, false}};
    RoadSceneSignalPhase phase{7, QStringLiteral("东西直行"),
                               {{QStringLiteral("green"), 27}, {QStringLiteral("amber"), 3}}, {}};
    scene.signalControl.controllers = {{1, QStringLiteral("路口1"), 0}};
    // The plan names controller 1 of the line above and runs from 0 to 86400 s, a whole day. Its
    // phase shows green for 27 s and amber for 3 s.
    scene.signalControl.plans = {{2, 1, QStringLiteral("全天"), 60, 5, 0, 86400, {phase}}};
    QVERIFY(original.sceneLibrary().updateFragmentScene(scene));
    RoadModelParameters parameters = original.modelParameters();
    // Changes one value in one group and the index of the motor model, so both a parameter and a
    // choice differ from the defaults.
    parameters.values[QStringLiteral("following")].insert(QStringLiteral("motor.safeTimeInterval"), 2.5);
    parameters.motorModelIndex = 3;
    original.setModelParameters(parameters);
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet kept;
    QString error;
    QVERIFY2(RoadNetFile::load(file, kept, &error), qPrintable(error));
    QVERIFY(kept == original);

    runSql(file, SceneControlDrops + QStringList{"UPDATE meta SET value = '12' WHERE key = 'schema_version'"});
    RoadNet net;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // Takes back by hand what the older file cannot hold: the intervals, the signal control and,
    // below, the model parameters. The routes stay.
    scene.routes.first().dispatchIntervals.clear();
    scene.signalControl = RoadSceneSignalControl();
    QVERIFY(original.sceneLibrary().updateFragmentScene(scene));
    original.setModelParameters(RoadModelParameters());
    QVERIFY(net == original);
}

// The class is complete at this point and its slots are found through the meta-object code
// included at the end, so the functions defined further down run too.
QTEST_GUILESS_MAIN(TestRoadNetFile)
// A file from before heights, routings' lane connectors, drawn junctions
// and evaluation areas has flat links, routings free to take any lane
// connector, only connector areas' junctions and no evaluation areas.
void TestRoadNetFile::fileBeforeHeightsIsFlat()
{
    const QString file = path("old.trova");
    QVERIFY(RoadNetFile::save(withHeightsAndChoices(), file));
    // Version 19 is the step before heights, lane choices, drawn junctions and evaluation areas.
    runSql(file, HeightAndLaneChoiceDrops + QStringList{"UPDATE meta SET value = '19' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // withHeightsAndChoices() adds exactly this step's data to everyAttribute(), so the network
    // without it is the expected one.
    QVERIFY(net == everyAttribute());
    QVERIFY(net.link(7)->isFlat());
}

void TestRoadNetFile::heightAndChoiceFaults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    // Link 7 has three points and three heights; deleting the last height leaves two, and the
    // reader does not fill in the gap.
    QTest::newRow("a height too few") << "DELETE FROM link_point_height WHERE seq = 2"
                                      << "link 7 has 2 heights for 3 points.";
    QTest::newRow("heights of no link") << "UPDATE link_point_height SET link_id = 99"
                                        << "the link_point_height table has heights of the unknown link 99.";
    QTest::newRow("a height no number") << "UPDATE link_point_height SET z = 'high' WHERE seq = 1"
                                        << "link_point_height";
    // Routing 21 runs over connector 9, whose lane connectors are 54 and 55, so it cannot keep to
    // 99.
    QTest::newRow("lane connector off the routing") << "UPDATE routing_lane_connector SET lane_connector_id = 99"
                                                    << "Routing 21 keeps to lane connector 99";
    QTest::newRow("junction without area") << "UPDATE junction SET width = -5 WHERE id = 60"
                                           << "Junction 60 has no usable area.";
    // Junction 9 was a name for the area of connector 9. With a width and height it counts as a
    // drawn junction, and those may not use the id of a connector.
    QTest::newRow("drawn junction on a connector id")
        << "UPDATE junction SET width = 1, height = 1 WHERE id = 9" << "The junction id 9 is already in use.";
    QTest::newRow("evaluation area without area") << "UPDATE evaluation_area SET height = 0"
                                                  << "Evaluation area 2 has no usable area.";
}

// A file whose heights, lane choices, junctions or evaluation areas do not
// fit the network is refused with the fault.
void TestRoadNetFile::heightAndChoiceFaults()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    // The network is good before the change, so the reason comes from the one statement of the
    // row.
    const QString reason = refusalAfter(withHeightsAndChoices(), sql);
    QVERIFY2(reason.contains(error), qPrintable(reason));
}

// A file from before passenger arrivals and lane connectors' own points has
// bus stops without passengers coming and lane connectors between their
// lanes' ends.
void TestRoadNetFile::fileBeforePassengersHasNone()
{
    const QString file = path("old.trova");
    QVERIFY(RoadNetFile::save(withPassengersAndShapes(), file));
    // Version 21 is the step before passenger arrivals and the lane connectors' own points; both
    // go together.
    runSql(file, PassengerArrivalDrops + QStringList{"UPDATE meta SET value = '21' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    // The pedestrian routes and the heights came earlier and stay, so the result is the network of
    // the builder one step below.
    QVERIFY(net == withHeightsAndChoices());
    QVERIFY(net.laneConnector(55)->shape().isEmpty());
}

void TestRoadNetFile::passengerAndLaneConnectorPointFaults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    // The first window starts at 0 s, so an end at 0 s leaves it without duration.
    QTest::newRow("window ends before it starts")
        << "UPDATE bus_stop_passenger_arrival SET end_time = 0 WHERE seq = 0"
        << "Bus stop 77: passengers arriving from 0 s to 0 s";
    QTest::newRow("passengers below 0") << "UPDATE bus_stop_passenger_arrival SET passenger_count = -2 WHERE seq = 1"
                                        << "-2 passengers arriving from 600 s to 3600 s";
    QTest::newRow("passengers of no stop") << "UPDATE bus_stop_passenger_arrival SET stop_id = 99"
                                           << "bus_stop_passenger_arrival";
    QTest::newRow("points of no lane connector") << "UPDATE lane_connector_point SET lane_connector_id = 98"
                                                 << "lane_connector_point";
    // Removes all but the first of the three center-line points of lane connector 55; one point is
    // no line.
    QTest::newRow("a line of one point") << "DELETE FROM lane_connector_point WHERE line = 'center' AND seq > 0"
                                         << "lane connector 55: The center line of a lane connector needs two points";
    // Gives the left edge a third point while the right edge keeps two, so the edges can no longer
    // be paired point by point.
    QTest::newRow("edges of unequal counts")
        << "INSERT INTO lane_connector_point VALUES (54, 'left', 2, 130, 30, 0)"
        << "lane connector 54: A lane connector given no center line needs left and right lines";
    // Moves the points of the center line to (100, 28). Their heights still differ, 4.25 and 2 for
    // the first two, so a point counts as repeated by its place in the plane alone.
    QTest::newRow("a point repeated") << "UPDATE lane_connector_point SET x = 100, y = 28 WHERE line = 'center'"
                                      << "Point 2 of the center line of a lane connector repeats the one before.";
}

// A file whose passengers or lane connector points do not fit the network
// is refused with the fault.
void TestRoadNetFile::passengerAndLaneConnectorPointFaults()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    const QString reason = refusalAfter(withPassengersAndShapes(), sql);
    QVERIFY2(reason.contains(error), qPrintable(reason));
}

// A file from before the pedestrian area routes has scenes without them.
void TestRoadNetFile::fileBeforeAreaRoutesHasNone()
{
    const QString file = path("old.trova");
    QVERIFY(RoadNetFile::save(withAreaRoute(), file));
    // Version 20 is the step before the area routes; ordinary scene routes are older and stay.
    runSql(file, ScenePedestrianRouteDrops + QStringList{"UPDATE meta SET value = '20' WHERE key = 'schema_version'"});
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net == withSceneRoutes());
}

void TestRoadNetFile::areaRouteFaults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    QTest::newRow("route of no scene") << "UPDATE scene_pedestrian_route SET scene_id = 99"
                                       << "the pedestrian area route 11 belongs to the unknown fragment scene 99.";
    QTest::newRow("points of no route")
        << "UPDATE scene_pedestrian_route_point SET route_id = 99 WHERE kind = 'path'"
        << "the scene_pedestrian_route_point table has points of the unknown pedestrian area route 99.";
    // Two waypoints are needed and one is deleted; the three path points are still there, though
    // the message names both needs.
    QTest::newRow("one waypoint") << "DELETE FROM scene_pedestrian_route_point WHERE kind = 'waypoint' AND seq = 1"
                                  << "Pedestrian area route 11 needs two finite waypoints and two finite path points.";
    QTest::newRow("no composition") << "UPDATE scene_pedestrian_route SET composition_id = 0"
                                    << "the scene_pedestrian_route table has a row (id 11) whose composition_id is "
                                       "not a whole number above 0.";
    // Route 10 is the ordinary pedestrian route of the same scene. The two kinds of route have
    // separate tables but share their ids, so the clash is found by the library and not by a
    // table.
    QTest::newRow("id of a route") << "UPDATE scene_pedestrian_route SET id = 10"
                                   << "The route id 10 is already in use.";
}

// A file whose pedestrian area routes are not usable is refused with the
// fault.
void TestRoadNetFile::areaRouteFaults()
{
    QFETCH(QString, sql);
    QFETCH(QString, error);
    const QString reason = refusalAfter(withAreaRoute(), sql);
    QVERIFY2(reason.contains(error), qPrintable(reason));
}

// Saves, damages and loads in turn. A network that cannot be saved gives a text starting with "not
// saved:", which no row expects, so the caller's check fails and prints the cause. A load that
// succeeds gives an empty text, which fails there as well.
QString TestRoadNetFile::refusalAfter(const RoadNet &net, const QString &sql) const
{
    const QString file = path(QStringLiteral("damaged.trova"));
    QString reason;
    if (!RoadNetFile::save(net, file, &reason))
        return QStringLiteral("not saved: ") + reason;
    runSql(file, {sql});
    RoadNet loaded;
    if (RoadNetFile::load(file, loaded, &reason))
        return QString();
    // Reported through qFail() because the usual macros leave by a return without a value, which a
    // function returning a string cannot have.
    if (reason.count(QLatin1String("is damaged:")) > 1)
        QTest::qFail(qPrintable(QStringLiteral("the damage is told twice: ") + reason), __FILE__, __LINE__);
    return reason;
}

// What scripts give toll lanes, parking regions, scene routes, their
// waypoints and triggers, obstacles and accident zones, each away from a
// new one's values.
void addRecordDetails(RoadNet &net)
{
    // The loops over toll lanes and regions change the network in place. Each loop does nothing
    // when the network has no such objects, so one function serves the three kinds of
    // recordDetails_data().
    for (RoadTollLane &lane : net.tollParking().tollLanes) {
        lane.tollPointLength = 4.5;
        lane.speedId = 3;
    }
    for (RoadParkingRegion &region : net.tollParking().parkingRegions)
        region.search = {2, 1, 3, 10, 20, 30, 45.5, 2.25, 7.5, 3.25, 1, 60};
    // The scenes are copied and handed back by the update at the end of the loop, unlike the toll
    // lanes above.
    for (RoadFragmentScene scene : net.sceneLibrary().fragmentScenes()) {
        for (RoadSceneRoute &route : scene.routes) {
            route.desiredMode = 2;
            route.laneChangeMode = 1;
            route.trigger.stopChoiceDistance = 35;
            // Only the last waypoint of a route is changed, so details that were stored for the
            // wrong waypoint would show.
            RoadSceneWaypoint &last = route.waypoints.last();
            last.desiredTimeSec = 12.5;
            last.laneChangeMode = 3;
            last.removeVehicle = true;
            last.departurePointId = 8;
        }
        for (RoadSceneObstacle &obstacle : scene.obstacles) {
            obstacle.obstacleType = 5;
            // A new obstacle is static, so false is the value away from the default; the negative
            // elevation checks that the sign is allowed and kept.
            obstacle.isStatic = false;
            obstacle.elevationMeters = -1.5;
            obstacle.heightMeters = 2.25;
        }
        net.sceneLibrary().updateFragmentScene(scene);
    }
    // Zones are read-only from outside: each is copied, changed and checked in again.
    for (const RoadAccidentZone &held : net.accidentZones()) {
        RoadAccidentZone zone = held;
        zone.level = 3;
        zone.needStayed = true;
        zone.needRescue = 2;
        zone.rescueTime = 900;
        zone.waitTimeBeforeRescue = 120;
        net.updateAccidentZone(zone);
    }
}

// Lets a row name a sample, or leave the kind empty for the network with scene routes, which has
// no sample name.
RoadNet sampleOrScene(const QString &kind)
{
    return kind.isEmpty() ? withSceneRoutes() : sample(kind);
}

void TestRoadNetFile::recordDetails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("toll lanes and parking regions") << QStringLiteral("crossroads+tolls");
    QTest::newRow("accident zones") << QStringLiteral("crossroads+control");
    QTest::newRow("scene routes and obstacles") << QString();
}

// The details are kept; a file from the step before has a new object's
// values.
void TestRoadNetFile::recordDetails()
{
    QFETCH(QString, kind);
    const RoadNet plain = sampleOrScene(kind);
    RoadNet original = sampleOrScene(kind);
    addRecordDetails(original);
    // Makes sure the details changed something in this kind of network, so that the comparison
    // with the plain one at the end has a meaning.
    QVERIFY(!(original == plain));
    const QString file = path("details.trova");
    QVERIFY(RoadNetFile::save(original, file));
    RoadNet net;
    QString error;
    QVERIFY2(RoadNetFile::load(file, net, &error), qPrintable(error));
    QVERIFY(net == original);

    runSql(file, RecordDetailDrops + QStringList{"UPDATE meta SET value = '22' WHERE key = 'schema_version'"});
    RoadNet before;
    QVERIFY2(RoadNetFile::load(file, before, &error), qPrintable(error));
    // The details have tables of their own, so without them the records remain and take the values
    // of new objects, which is what the plain network has.
    QVERIFY(before == plain);
}

void TestRoadNetFile::recordDetailFaults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    const QString tolls = QStringLiteral("crossroads+tolls");
    // Moves one row, that of the lowest toll lane, to the unknown id. Moving several would give
    // them the same id.
    QTest::newRow("toll lane detail of no lane") << tolls << "UPDATE toll_lane_detail SET toll_lane_id = 999 WHERE toll_lane_id ="
                                                    " (SELECT MIN(toll_lane_id) FROM toll_lane_detail)"
                                                 << "the toll_lane_detail table names the unknown toll lane 999.";
    QTest::newRow("negative toll point length") << tolls << "UPDATE toll_lane_detail SET toll_point_length = -1"
                                                << "has toll points -1 m long.";
    QTest::newRow("parking detail of no region")
        << tolls << "UPDATE parking_region_detail SET region_id = 999"
        << "the parking_region_detail table names the unknown parking region 999.";
    // The text stays text in the number column. The expected part is just the table's name, which
    // the message on such a value contains.
    QTest::newRow("join gap no number") << tolls << "UPDATE parking_region_detail SET join_gap = 'wide'"
                                        << "parking_region";
    QTest::newRow("accident detail of no zone")
        << QStringLiteral("crossroads+control") << "UPDATE accident_zone_detail SET zone_id = 999"
        << "the accident_zone_detail table names the unknown accident zone 999.";
    QTest::newRow("route detail of no route") << QString() << "UPDATE scene_route_detail SET route_id = 999 WHERE"
                                                              " route_id = 7"
                                              << "the scene_route_detail table names the unknown route 999.";
    // Route 7 has two waypoints, numbered 0 and 1. The route exists, so the waypoint number has to
    // be checked as well as the route.
    QTest::newRow("waypoint detail of no waypoint")
        << QString() << "UPDATE scene_route_waypoint_detail SET seq = 9 WHERE route_id = 7 AND seq = 1"
        << "the scene_route_waypoint_detail table names the unknown waypoint 9 of route 7.";
    QTest::newRow("negative desired time") << QString() << "UPDATE scene_route_waypoint_detail SET desired_time_sec = -1"
                                           << "has the desired time -1 s; it must be finite and not below 0.";
    QTest::newRow("obstacle detail of no obstacle")
        << QString() << "UPDATE scene_obstacle_detail SET obstacle_id = 999"
        << "the scene_obstacle_detail table names the unknown obstacle 999.";
    // Obstacle 20 is the one withSceneRoutes() puts into the first scene. Its elevation may be
    // below 0 but its height may not.
    QTest::newRow("negative obstacle height") << QString() << "UPDATE scene_obstacle_detail SET height_m = -2"
                                              << "Obstacle 20 needs a finite elevation and a finite height";
}

// A file whose details name no object or cannot be kept is refused with
// the fault.
void TestRoadNetFile::recordDetailFaults()
{
    QFETCH(QString, kind);
    QFETCH(QString, sql);
    QFETCH(QString, error);
    RoadNet original = sampleOrScene(kind);
    // The details are set first, so the changed values stand beside valid ones away from their
    // defaults.
    addRecordDetails(original);
    const QString reason = refusalAfter(original, sql);
    QVERIFY2(reason.contains(error), qPrintable(reason));
}

#include "tst_roadnetfile.moc"
