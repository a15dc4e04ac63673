/*
 * Keeps the table of sample kinds, builds the plain ones, and adds traffic, signal plans and
 * scenes to a network. The lookups and build find a kind by its name in AllKinds, so a new row is
 * enough to make a kind known to them. A builder lays links with their lanes first and joins them
 * afterwards, since a lane connector needs a lane on both sides; the crossroads and the grid share
 * connectJunctions for this. addFlows and addSignalPlans go by the connectors, links and lamps
 * they find, not by the kind, so they also work on networks built elsewhere.
 */
#include "RoadNetSamples.h"

#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetDemoSamples.h"
#include "RoadNetPlazaSample.h"
#include "RoadNetSceneParticipantSamples.h"
#include "RoadSceneLibrary.h"
#include "RoadSignalLamp.h"

#include <QLineF>
#include <QSet>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace TROVA_NET {
namespace RoadNetSamples {
namespace {

constexpr qreal LaneWidth = 3.5;

// One row of the table. The name is the key callers pass. The title and the caption are read as
// UTF-8, since they hold Chinese text, but the name and the description as Latin-1, so keep those
// two to plain ASCII.
struct Kind
{
    const char *name;
    const char *title;
    const char *caption;
    const char *description;
    void (*build)(RoadNet &);
    // The kind's own scene library; null: the general one.
    void (*addLibrary)(RoadNet &) = nullptr;
};

// The lanes are numbered in the order they are added, and the callers join them by number. Lane 0
// is the outer one.
RoadLink *addTwoLaneLink(RoadNet &net, const QString &name, const QVector<QPointF> &centerLine)
{
    RoadLink *link = net.addLink(centerLine);
    link->setName(name);
    net.addLane(link->id(), LaneWidth);
    net.addLane(link->id(), LaneWidth);
    return link;
}

// Joins lane i of `from` to lane i of `to` for each given lane number.
void connect(RoadNet &net, const RoadLink *from, const RoadLink *to, const QVector<int> &laneNumbers,
             const QString &name)
{
    RoadConnector *connector = net.addConnector(from->id(), to->id());
    connector->setName(name);
    // Both links need a lane of each given number. A lane leads to the one of the same number, so
    // nobody changes lanes on a connector.
    for (int number : laneNumbers)
        net.addLaneConnector(connector->id(), from->lanes()[number]->id(), to->lanes()[number]->id());
}

void buildStraight(RoadNet &net)
{
    net.setName(QStringLiteral("Straight road"));
    addTwoLaneLink(net, QStringLiteral("Main road"), {{0, 0}, {200, 0}});
}

// Room for many vehicles at once: parallel roads 20 m apart.
void buildLongRoads(RoadNet &net)
{
    net.setName(QStringLiteral("Long roads"));
    // Twelve roads of two lanes and 3 km make 72 km of lane, or 7.2 m for each of 10,000 vehicles.
    for (int road = 0; road < 12; ++road)
        addTwoLaneLink(net, QStringLiteral("Road %1").arg(road + 1), {{0, road * 20.0}, {3000, road * 20.0}});
}

// Arms counted clockwise on screen from the west; each quarter turn maps
// (x, y) to (-y, x).
QPointF turned(QPointF p, int quarterTurns)
{
    // For example, (-165, 3.5) on the west arm becomes (-3.5, -165) on the north arm after one
    // turn. With 0 turns the point stays as it is.
    for (int i = 0; i < quarterTurns; ++i)
        p = QPointF(-p.y(), p.x());
    return p;
}

// A junction's links by arm (west, north, east, south): the links that
// enter it and the links that leave it.
struct Junction
{
    // Put straight in front of the names of connectors and lamps, so it ends with a space where it
    // is not empty, as in the grid. The crossroads leaves it empty.
    QString name;
    // The same index means the same arm in both arrays. connectJunctions uses all eight links, so
    // they must be filled in before it runs.
    RoadLink *entries[4] = {};
    RoadLink *exits[4] = {};
};

const QString ArmNames[] = {QStringLiteral("West"), QStringLiteral("North"), QStringLiteral("East"),
                            QStringLiteral("South")};
// Links end this far from the junction's centre, which leaves the square between them to the
// connectors.
constexpr qreal JunctionHalf = 15;
constexpr qreal Side = LaneWidth; // from the road's axis to a link's center line

// Every turn, then a signal lamp at the end of every entering lane. Lane 0
// is the outer lane: right turns keep to it, left turns to the inner one.
void connectJunctions(RoadNet &net, const QVector<Junction> &junctions)
{
    for (const Junction &j : junctions) {
        for (int k = 0; k < 4; ++k) {
            const auto name = [&](int to) { return j.name + ArmNames[k] + QStringLiteral(" to ") + ArmNames[to]; };
            // Arms count clockwise, so from the west (0) the next arm, north, is a left turn, the
            // second, east, straight on, and the third, south, a right turn. The arm itself is
            // left out, so there are no U-turns. This gives 12 connectors and 16 lane connectors
            // for each junction.
            connect(net, j.entries[k], j.exits[(k + 1) % 4], {1}, name((k + 1) % 4));
            connect(net, j.entries[k], j.exits[(k + 2) % 4], {0, 1}, name((k + 2) % 4));
            connect(net, j.entries[k], j.exits[(k + 3) % 4], {0}, name((k + 3) % 4));
        }
    }
    for (const Junction &j : junctions) {
        for (int k = 0; k < 4; ++k) {
            for (const RoadLane *lane : j.entries[k]->lanes()) {
                // At the lane's full length, which is the edge of the junction. Two lanes on four
                // arms make eight lamps for each junction.
                RoadSignalLamp *lamp = net.addSignalLampOnLane(lane->id(), lane->length());
                lamp->setName(QStringLiteral("%1%2 signal %3").arg(j.name, ArmNames[k]).arg(lane->number() + 1));
            }
        }
    }
}

void buildCrossroads(RoadNet &net)
{
    // 165 m from the centre; less the 15 m of the junction, each link is 150 m long.
    constexpr qreal armEnd = JunctionHalf + 150;

    net.setName(QStringLiteral("Crossroads"));
    Junction junction;
    for (int k = 0; k < 4; ++k) {
        // On the west arm the approach runs east at y = 3.5 and the exit west at y = -3.5, which
        // is right-hand traffic. The other arms are the same two lines turned, so the side holds
        // for them too.
        junction.entries[k] = addTwoLaneLink(net, ArmNames[k] + QStringLiteral(" approach"),
                                             {turned({-armEnd, Side}, k), turned({-JunctionHalf, Side}, k)});
        junction.exits[k] = addTwoLaneLink(net, ArmNames[k] + QStringLiteral(" exit"),
                                           {turned({-JunctionHalf, -Side}, k), turned({-armEnd, -Side}, k)});
    }
    connectJunctions(net, {junction});
}

void buildSampleGrid(RoadNet &net)
{
    buildGrid(net, 3, 200);
}

void buildRing(RoadNet &net)
{
    constexpr qreal radius = 50;
    constexpr int stepDegrees = 5;
    constexpr int gapDegrees = 5; // at each end of a section, room for its connector

    net.setName(QStringLiteral("Ring road"));
    QVector<RoadLink *> sections;
    for (int k = 0; k < 4; ++k) {
        QVector<QPointF> arc;
        // The first section runs from 5° to 85° in 17 points. The span of 80° is a multiple of the
        // step, so the last point falls exactly on the end. Two sections lie 10° apart, about 8.7
        // m on this radius. Angles grow clockwise on screen.
        for (int degrees = k * 90 + gapDegrees; degrees <= (k + 1) * 90 - gapDegrees; degrees += stepDegrees) {
            const qreal a = qDegreesToRadians(qreal(degrees));
            arc.append(QPointF(radius * qCos(a), radius * qSin(a)));
        }
        sections.append(addTwoLaneLink(net, QStringLiteral("Ring section %1").arg(k + 1), arc));
    }
    // The last section leads back to the first, so the ring has no link to enter by, and addFlows
    // gives it no flow.
    for (int k = 0; k < 4; ++k)
        connect(net, sections[k], sections[(k + 1) % 4], {0, 1}, QStringLiteral("Ring joint %1").arg(k + 1));
}

// The order here is the order kinds() lists them in. A row without a last entry has a null library
// function, and addSceneLibrary then gives it the general library. The grid's row builds its
// default size; callers who want another call buildGrid.
const Kind AllKinds[] = {
    {"straight", "直行路段", "一条 200 米长的双车道道路。", "one road of two lanes, 200 m long", buildStraight},
    {"long-roads", "长直路段组", "十二条 3 公里长的平行双车道道路，可容纳一万辆车。",
     "twelve parallel roads of two lanes, 3 km long (room for 10,000 vehicles)", buildLongRoads},
    {"crossroads", "十字路口", "四条双向道路交汇的路口，各转向都有连接段，进口车道有信号灯。",
     "four two-way arms meeting at a junction, with connectors and signal lamps", buildCrossroads},
    {"ring", "环形道路", "由四段弯道和连接段组成的环形道路。",
     "a ring road of four curved sections joined by connectors", buildRing},
    {"grid", "方格路网", "由十字路口组成的方格路网，可设每边路口数和路口间距。",
     "3 x 3 junctions like the crossroads' one, 200 m apart", buildSampleGrid},
    {"plaza", "广场与人行横道", "广场与公交站之间的道路，设有信号控制的人行横道和过街行人。",
     "a road with a signalised crosswalk between a plaza and a bus stop, and pedestrians who walk over it", buildPlaza},
    {"shanghai-test-field", "上海测试场", "带信号控制捷径、入口和出口的测试环道。",
     "a test circuit with a signalised shortcut, an entrance and an exit", RoadNetDemoSamples::buildTestField,
     RoadNetDemoSamples::addTestFieldLibrary},
    {"cross-intersection", "十字交叉口", "每个进口都有左转车道的信号控制十字交叉口。",
     "a signalised crossroads with a left-turn lane on every approach", RoadNetDemoSamples::buildCrossIntersection,
     RoadNetDemoSamples::addCrossIntersectionLibrary},
    {"uncontrolled-intersection", "无信号交叉口", "次要道路与主路相交的无信号交叉口。",
     "a main road crossed by a minor road, without signals", RoadNetDemoSamples::buildUncontrolledIntersection,
     RoadNetDemoSamples::addUncontrolledIntersectionLibrary},
    {"roundabout", "环岛", "四个进出口的双车道环岛。", "a two-lane roundabout with four arms",
     RoadNetDemoSamples::buildRoundabout, RoadNetDemoSamples::addRoundaboutLibrary},
    {"highway", "高速公路", "双向各三车道的高速公路，每个方向各有一个出口匝道和入口匝道。",
     "a motorway section of three lanes each way with an off-ramp and an on-ramp each",
     RoadNetDemoSamples::buildHighway, RoadNetDemoSamples::addHighwayLibrary},
};

// The match is exact, upper and lower case included. Callers must test for null, the answer for an
// unknown name.
const Kind *findKind(const QString &name)
{
    for (const Kind &kind : AllKinds) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

} // namespace

// Makes side x side junctions, joined to their neighbours, with open arms at the edges. The size
// is not checked here: the spacing must exceed the 30 m that two half junctions take up, and 200 m
// leaves links of 170 m.
void buildGrid(RoadNet &built, int side, qreal spacing)
{
    RoadNet net;
    net.setName(QStringLiteral("Grid %1 x %1").arg(side));
    // Row by row: with 3 per side, column 2 of row 1 is junction 5.
    const auto index = [side](int column, int row) { return row * side + column; };
    // Arm k of a junction points to the neighbour at (column, row) + step[k].
    const QPoint step[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    QVector<Junction> junctions(side * side);
    // The names need a pass of their own, because a link is named after the neighbour it leads to,
    // which the main loop may not have reached yet.
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column)
            junctions[index(column, row)].name = QStringLiteral("J%1,%2 ").arg(column + 1).arg(row + 1);
    }
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            Junction &j = junctions[index(column, row)];
            const QPointF center(column * spacing, row * spacing);
            for (int k = 0; k < 4; ++k) {
                const int c = column + step[k].x();
                const int r = row + step[k].y();
                const QPointF start = center + turned({-JunctionHalf, -Side}, k);
                if (c >= 0 && c < side && r >= 0 && r < side) {
                    Junction &next = junctions[index(c, r)];
                    const QPointF nextCenter(c * spacing, r * spacing);
                    // A link between neighbours is made once, by the junction it leaves, and
                    // entered at both ends. The east exit of J1,1 is the west entry of J2,1 and
                    // runs from (15, 3.5) to (185, 3.5) at a spacing of 200 m. The opposite
                    // direction is made when the neighbour has its turn.
                    j.exits[k] = next.entries[(k + 2) % 4] =
                        addTwoLaneLink(net, j.name + QStringLiteral("to ") + next.name.trimmed(),
                                       {start, nextCenter + turned({-JunctionHalf, Side}, (k + 2) % 4)});
                    continue;
                }
                // An arm at the edge is half a spacing long: 100 m for 200 m, so it ends 115 m
                // from the centre. A 3 x 3 grid has 12 such arms, and so 12 links to enter by.
                const qreal armEnd = JunctionHalf + spacing / 2;
                j.entries[k] =
                    addTwoLaneLink(net, j.name + ArmNames[k] + QStringLiteral(" approach"),
                                   {center + turned({-armEnd, Side}, k), center + turned({-JunctionHalf, Side}, k)});
                j.exits[k] = addTwoLaneLink(net, j.name + ArmNames[k] + QStringLiteral(" exit"),
                                            {start, center + turned({-armEnd, -Side}, k)});
            }
        }
    }
    // Has to wait until the loops are done, since a junction's entries are partly filled in by
    // neighbours that come after it.
    connectJunctions(net, junctions);
    built = std::move(net);
}

// Adds three types and a composition of them at each call, without looking for ones already there,
// so a second call doubles them. The shares 0.9, 0.07 and 0.03 add up to 1. The result is the
// composition's id.
qint64 addVehicleTypes(RoadNet &net)
{
    using Category = RoadVehicleType::Category;
    // id, name, category, length, width, desired speed, maximum acceleration,
    // comfortable and maximum deceleration, minimum gap, time headway.
    const RoadVehicleType car{0, QStringLiteral("Car"), Category::Motor, 4.5, 1.8, 70, 2, 3, 8, 2, 1.2};
    const RoadVehicleType bus{0, QStringLiteral("Bus"), Category::Motor, 12, 2.5, 50, 1.2, 2.5, 7, 3, 1.5};
    const RoadVehicleType bicycle{0, QStringLiteral("Bicycle"), Category::NonMotor, 1.8, 0.7, 18, 1, 2, 5, 1.5, 1.2};
    RoadVehicleComposition mix;
    mix.name = QStringLiteral("Mixed traffic");
    mix.shares = {{net.addVehicleType(car)->id, 0.9},
                  {net.addVehicleType(bus)->id, 0.07},
                  {net.addVehicleType(bicycle)->id, 0.03}};
    return net.addVehicleComposition(mix)->id;
}

// Gives a flow to each link that no connector leads to; a lone road without connectors counts as
// one. The rate is for each link and is not divided: 300 on the crossroads' four approaches makes
// 1200 vehicles an hour in all.
int addFlows(RoadNet &net, qreal vehiclesPerHour, qreal seconds)
{
    // Runs before the links are looked at, so a network without an entry, such as the ring, still
    // gets the types and the composition.
    const qint64 compositionId = addVehicleTypes(net);
    QSet<qint64> entered;
    for (const RoadConnector *connector : net.connectors())
        entered.insert(connector->toLink()->id());
    int count = 0;
    for (const RoadLink *link : net.links()) {
        if (entered.contains(link->id()))
            continue;
        RoadFlow flow;
        flow.name = link->name();
        flow.linkId = link->id();
        flow.compositionId = compositionId;
        flow.vehiclesPerHour = vehiclesPerHour;
        flow.endTime = seconds;
        net.addFlow(flow);
        ++count;
    }
    return count;
}

// Works in three steps: collect the links that carry lamps without a plan, group them into
// junctions by where they end, and give each group a controller and a plan. The result is the
// number of plans, 0 when no lamps are left to plan.
int addSignalPlans(RoadNet &net)
{
    // A lamp follows one plan: those a plan controls already are left.
    QSet<qint64> planned;
    for (const RoadSignalPlan &plan : net.signalPlans()) {
        for (const RoadSignalPlan::Phase &phase : plan.phases)
            planned.unite(QSet<qint64>(phase.lampIds.cbegin(), phase.lampIds.cend()));
    }
    // The links that carry lamps, by where they end.
    QVector<const RoadLink *> approaches;
    for (const RoadSignalLamp *lamp : net.signalLamps()) {
        // A lamp without a lane is passed over, and a link with several lamps is taken once.
        if (lamp->lane() && !planned.contains(lamp->id()) && !approaches.contains(lamp->lane()->link()))
            approaches.append(lamp->lane()->link());
    }
    const auto endOf = [](const RoadLink *link) { return link->centerLine().last(); };
    QVector<QVector<const RoadLink *>> junctions;
    for (const RoadLink *link : qAsConst(approaches)) {
        // A link joins the first group whose first link ends within 50 m of its own end; the other
        // links of the group are not compared. At the crossroads the ends lie about 22 m apart on
        // adjacent arms and 31 m on opposite ones, so the four make one group. In a 200 m grid the
        // junctions stay apart.
        const auto near = std::find_if(junctions.begin(), junctions.end(), [&](const QVector<const RoadLink *> &j) {
            return QLineF(endOf(j.first()), endOf(link)).length() <= 50;
        });
        if (near == junctions.end())
            junctions.append({link});
        else
            near->append(link);
    }
    for (QVector<const RoadLink *> &junction : junctions) {
        QPointF center;
        // Each end is divided by the number of links before it is added, so the sum is their mean.
        for (const RoadLink *link : qAsConst(junction))
            center += endOf(link) / junction.size();
        // Sorts by the angle around the centre, which runs clockwise on screen from the west. The
        // crossroads' approaches come out as north, east, south, west, whatever order the lamps
        // were added in.
        std::sort(junction.begin(), junction.end(), [&](const RoadLink *a, const RoadLink *b) {
            const QPointF p = endOf(a) - center;
            const QPointF q = endOf(b) - center;
            return std::atan2(p.y(), p.x()) < std::atan2(q.y(), q.x());
        });
        RoadSignalPlan plan;
        // Counts on from the plans already there. Each plan is added within the loop, so the next
        // name gets the next number.
        plan.name = QStringLiteral("Junction %1").arg(net.signalPlans().size() + 1);
        plan.controllerId = net.addSignalController({0, plan.name})->id;
        // One phase for each approach, so traffic from different arms goes in turn.
        for (const RoadLink *link : qAsConst(junction)) {
            RoadSignalPlan::Phase phase;
            phase.name = link->name();
            for (const RoadSignalLamp *lamp : net.signalLamps()) {
                // Tested again, since a link may carry lamps with a plan beside lamps without one.
                if (lamp->lane() && lamp->lane()->link() == link && !planned.contains(lamp->id()))
                    phase.lampIds.append(lamp->id());
            }
            plan.phases.append(phase);
        }
        // Needs the phases in place, as it takes one turn for each of them.
        plan.runInTurn(QVector<RoadSignalPlan::Turn>(plan.phases.size(), RoadSignalPlan::Turn{20, 3, 2}));
        net.addSignalPlan(plan);
    }
    return junctions.size();
}

QStringList kinds()
{
    QStringList names;
    for (const Kind &kind : AllKinds)
        names.append(QString::fromLatin1(kind.name));
    return names;
}

// An unknown kind gives an empty string, as in caption and description below.
QString title(const QString &kind)
{
    const Kind *found = findKind(kind);
    return found ? QString::fromUtf8(found->title) : QString();
}

QString caption(const QString &kind)
{
    const Kind *found = findKind(kind);
    return found ? QString::fromUtf8(found->caption) : QString();
}

QString description(const QString &kind)
{
    const Kind *found = findKind(kind);
    return found ? QString::fromLatin1(found->description) : QString();
}

// The builder works on a new, empty network, so what the caller's held is replaced and not added
// to. For an unknown kind it stays as it was.
bool build(const QString &kind, RoadNet &net)
{
    const Kind *found = findKind(kind);
    if (!found)
        return false;
    RoadNet built;
    found->build(built);
    net = std::move(built);
    return true;
}

void addSceneLibrary(RoadNet &net, const QString &kind)
{
    const Kind *found = findKind(kind);
    // The general library also serves a kind that is not in the table. Participants are added in
    // either case, after the scenes.
    if (found && found->addLibrary)
        found->addLibrary(net);
    else
        addSceneLibrary(net);
    RoadNetSceneParticipantSamples::addParticipants(net);
}

void addSceneLibrary(RoadNet &net)
{
    RoadSceneLibrary &library = net.sceneLibrary();
    // The new id is returned, so a folder can be given as the parent of the next. The order index
    // starts again at 0 within each parent.
    const auto folder = [&library](RoadSceneType type, const QString &name, qint64 parentId, int orderIndex) {
        return library.addFolder({0, type, name, parentId, orderIndex})->id;
    };
    const auto fragment = [&library](const QString &name, qint64 folderId, int orderIndex) {
        return library.addFragmentScene(RoadFragmentScene::draft(name, folderId, orderIndex))->id;
    };
    // Parents go before what they hold, and fragment scenes before the continuous scenes that list
    // them by id. Ids that nothing refers to later are not kept.
    const qint64 junctions = folder(RoadSceneType::Fragment, QStringLiteral("Junctions"), 0, 0);
    const qint64 leftTurns = folder(RoadSceneType::Fragment, QStringLiteral("Left turns"), junctions, 0);
    const qint64 cutIn = fragment(QStringLiteral("Cut-in"), 0, 0);
    fragment(QStringLiteral("Emergency brake"), 0, 1);
    const qint64 crossing = fragment(QStringLiteral("Pedestrian crossing"), junctions, 0);
    const qint64 leftTurn = fragment(QStringLiteral("Left turn with oncoming traffic"), leftTurns, 0);
    fragment(QStringLiteral("Unprotected left turn"), leftTurns, 1);

    const qint64 commutes = folder(RoadSceneType::Continuous, QStringLiteral("Commutes"), 0, 0);
    library.addContinuousScene({0, QStringLiteral("Morning commute"), commutes, 0, false, 2, {cutIn, leftTurn}});
    // Uses the same fragment scenes as the commute, in another order: a fragment is referred to by
    // its id and may be part of several continuous scenes.
    library.addContinuousScene({0, QStringLiteral("Endless city loop"), 0, 0, true, 1, {crossing, leftTurn, cutIn}});
}

} // namespace RoadNetSamples
} // namespace TROVA_NET
