/*
 * Builds five demonstration networks and, separately, a library of folders and scenes for each.
 * The build functions lay out links first and then join them lane by lane, since a connector needs
 * both of its links. The library functions share a small writer that numbers entries within their
 * folder and hands back ids, which later scenes use to refer to earlier ones. The library of the
 * crossroads looks up a link by name, so its network must be built before it; the others take
 * nothing from the roads.
 */
#include "RoadNetDemoSamples.h"

#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSceneParticipantSamples.h"
#include "RoadSceneLibrary.h"
#include "RoadSignalLamp.h"

#include <QHash>
#include <QPair>
#include <QtMath>

namespace TROVA_NET {
namespace RoadNetDemoSamples {
namespace {

constexpr qreal LaneWidth = 3.5;

using LanePairs = QVector<QPair<int, int>>;

// Lanes get numbers from 0 in the order they are added. The layouts below treat lane 0 as the
// outer one, on the right in the direction of travel.
RoadLink *addLink(RoadNet &net, const QString &name, int lanes, const QVector<QPointF> &centerLine, qreal speedLimit)
{
    RoadLink *link = net.addLink(centerLine);
    link->setName(name);
    link->setSpeedLimit(speedLimit);
    for (int i = 0; i < lanes; ++i)
        net.addLane(link->id(), LaneWidth);
    return link;
}

// Joins lane numbers of `from` to lane numbers of `to`, pair by pair.
void join(RoadNet &net, const RoadLink *from, const RoadLink *to, const LanePairs &lanes, const QString &name,
          qreal speedLimit)
{
    RoadConnector *connector = net.addConnector(from->id(), to->id());
    connector->setName(name);
    connector->setSpeedLimit(speedLimit);
    // The numbers index the lane lists directly, so each pair must name lanes that exist on both
    // links.
    for (const auto &pair : lanes)
        net.addLaneConnector(connector->id(), from->lanes()[pair.first]->id(), to->lanes()[pair.second]->id());
}

// Pairs each lane with its own number: a count of 2 gives 0 to 0 and 1 to 1.
LanePairs sameLanes(int count)
{
    LanePairs pairs;
    for (int i = 0; i < count; ++i)
        pairs.append({i, i});
    return pairs;
}

void addStopLamps(RoadNet &net, const RoadLink *link)
{
    for (const RoadLane *lane : link->lanes()) {
        // The lamp stands at the very end of the lane, where the connectors begin. Lane numbers
        // start at 0, the names at 1.
        RoadSignalLamp *lamp = net.addSignalLampOnLane(lane->id(), lane->length());
        lamp->setName(QStringLiteral("%1 signal %2").arg(link->name()).arg(lane->number() + 1));
    }
}

// Turned about the origin, clockwise on screen (y points down).
QPointF rotated(QPointF p, qreal degrees)
{
    // With y pointing down, a positive angle turns clockwise: 90 degrees takes (-20, 5.25) on the
    // west arm to (-5.25, -20) on the north arm.
    const qreal a = qDegreesToRadians(degrees);
    return QPointF(p.x() * qCos(a) - p.y() * qSin(a), p.x() * qSin(a) + p.y() * qCos(a));
}

QVector<QPointF> rotated(const QVector<QPointF> &line, qreal degrees)
{
    QVector<QPointF> turned;
    for (const QPointF &p : line)
        turned.append(rotated(p, degrees));
    return turned;
}

// Arms counted clockwise on screen from the west.
const QString ArmNames[] = {QStringLiteral("West"), QStringLiteral("North"), QStringLiteral("East"),
                            QStringLiteral("South")};

// The lane counts of one arm; its position in the array gives its direction, in the order of the
// arm names.
struct Arm
{
    int entryLanes;
    int exitLanes;
};

// Four arms of `length` metres around a junction at the origin. The links
// into the junction end, and the links out of it start, `half` metres from
// its centre. Every turn is connected: right turns from and to the outer
// lane, left turns from the inner lane to the inner lane, straight on over
// as many lanes as both sides have. An exit lies in line with the outer
// lanes of the entry across the junction (a narrower exit leaves room
// beside the median), so that straight on keeps its lane.
void buildFourArmJunction(RoadNet &net, const Arm (&arms)[4], qreal half, qreal length, qreal speedLimit, bool lamps)
{
    RoadLink *entries[4];
    RoadLink *exits[4];
    for (int k = 0; k < 4; ++k) {
        // Puts the inner edge of the approach on the arm's axis: three lanes are 10.5 m wide, so
        // their center line lies 5.25 m from it.
        const qreal in = arms[k].entryLanes * LaneWidth / 2;
        // For an exit of 2 lanes facing an approach of 3, `across` is 3 and `out` is 7 m. The exit
        // then covers 3.5 m to 10.5 m from the axis and the approach 0 to 10.5 m, so their outer
        // lanes line up.
        const int across = qMax(arms[k].exitLanes, arms[(k + 2) % 4].entryLanes);
        const qreal out = (across - arms[k].exitLanes / 2.0) * LaneWidth;
        entries[k] = addLink(net, ArmNames[k] + QStringLiteral(" approach"), arms[k].entryLanes,
                             rotated({{-(half + length), in}, {-half, in}}, 90 * k), speedLimit);
        exits[k] = addLink(net, ArmNames[k] + QStringLiteral(" exit"), arms[k].exitLanes,
                           rotated({{-half, -out}, {-(half + length), -out}}, 90 * k), speedLimit);
    }
    // A second pass, because the turns of one arm lead to exits of the other three, which must all
    // exist by now.
    for (int k = 0; k < 4; ++k) {
        // Arms are counted clockwise, so the next one is on the left of a driver coming in: from
        // the west, heading east, that is the north.
        const int left = (k + 1) % 4;
        const int ahead = (k + 2) % 4;
        const int right = (k + 3) % 4;
        const auto name = [k](int to) { return ArmNames[k] + QStringLiteral(" to ") + ArmNames[to]; };
        join(net, entries[k], exits[left], {{arms[k].entryLanes - 1, arms[left].exitLanes - 1}}, name(left), 30);
        // The smaller count keeps the lane numbers valid on both sides. With 3 lanes in and 2 out,
        // lanes 0 and 1 go straight on and lane 2 only turns left.
        join(net, entries[k], exits[ahead], sameLanes(qMin(arms[k].entryLanes, arms[ahead].exitLanes)), name(ahead),
             speedLimit);
        join(net, entries[k], exits[right], {{0, 0}}, name(right), 25);
    }
    if (lamps) {
        for (const RoadLink *entry : entries)
            addStopLamps(net, entry);
    }
}

// Places folders and scenes after those already in their folder.
class LibraryWriter
{
public:
    // Keeps a reference to the library of `net`, so the network must outlive the writer. Positions
    // start at 0 with each writer, so one writer has to place the whole of a library.
    explicit LibraryWriter(RoadNet &net)
        : mLibrary(net.sceneLibrary())
    {
    }

    // Returns the id of the new folder, to be used as the parent of others. A parent of 0 is the
    // top level.
    qint64 folder(RoadSceneType type, const QString &name, qint64 parentId = 0)
    {
        return mLibrary.addFolder({0, type, name, parentId, next(QStringLiteral("folder"), type, parentId)})->id;
    }

    qint64 fragment(const QString &name, qint64 folderId = 0, const QVector<RoadSceneRoute> &routes = {})
    {
        // Folders and scenes are counted apart, so the first scene beside a first folder also gets
        // position 0.
        return mLibrary
            .addFragmentScene(RoadFragmentScene::draft(
                name, folderId, next(QStringLiteral("scene"), RoadSceneType::Fragment, folderId), routes))
            ->id;
    }

    // Runs `fragments` `loops` times; 0 loops without end.
    void continuous(const QString &name, qint64 folderId, const QVector<RoadContinuousSegment> &fragments, int loops)
    {
        // The flag for running without end is separate from the count, which stays at least 1: 0
        // loops become true and 1, 3 loops become false and 3.
        mLibrary.addContinuousScene({0, name, folderId,
                                     next(QStringLiteral("scene"), RoadSceneType::Continuous, folderId), loops == 0,
                                     qMax(loops, 1), fragments});
    }

private:
    int next(const QString &what, RoadSceneType type, qint64 parentId)
    {
        // The key joins kind, type and parent, so each combination counts for itself. A key seen
        // for the first time starts at 0, and the increment comes after the value is taken: the
        // calls return 0, 1, 2.
        return mPlaces[QStringLiteral("%1/%2/%3").arg(what, RoadSceneLibrary::typeName(type)).arg(parentId)]++;
    }

    RoadSceneLibrary &mLibrary;
    QHash<QString, int> mPlaces;
};

constexpr RoadSceneType Fragment = RoadSceneType::Fragment;
constexpr RoadSceneType Continuous = RoadSceneType::Continuous;

} // namespace

void buildTestField(RoadNet &net)
{
    // The circuit runs clockwise on screen round a rectangle 600 m by 240 m;
    // the corners are its connectors.
    constexpr qreal circuit = 80;
    net.setName(QStringLiteral("Test field"));
    // The straight is split around x = 0 to leave 30 m for the connectors to its eastern half and
    // to the shortcut. At the corners the links stop 30 m short of the rectangle's edges, which
    // gives the curves their room.
    RoadLink *northWest = addLink(net, QStringLiteral("North straight, west"), 2, {{-270, -120}, {-15, -120}}, circuit);
    RoadLink *northEast = addLink(net, QStringLiteral("North straight, east"), 2, {{15, -120}, {270, -120}}, circuit);
    RoadLink *east = addLink(net, QStringLiteral("East straight"), 2, {{300, -90}, {300, 90}}, circuit);
    RoadLink *southEast = addLink(net, QStringLiteral("South straight, east"), 2, {{270, 120}, {15, 120}}, circuit);
    RoadLink *southWest = addLink(net, QStringLiteral("South straight, west"), 2, {{-15, 120}, {-270, 120}}, circuit);
    RoadLink *west = addLink(net, QStringLiteral("West straight"), 2, {{-300, 90}, {-300, -90}}, circuit);
    // Starts and ends 15 m short of the center lines of the two straights, at y = -120 and 120.
    RoadLink *shortcut = addLink(net, QStringLiteral("Shortcut"), 2, {{0, -105}, {0, 105}}, 40);
    // The one link of this network that no connector leads into, so traffic enters here.
    RoadLink *entrance = addLink(net, QStringLiteral("Entrance"), 2, {{-480, -120}, {-330, -120}}, 60);
    RoadLink *exit = addLink(net, QStringLiteral("Exit"), 2, {{-330, 120}, {-480, 120}}, 60);

    const LanePairs both = sameLanes(2);
    join(net, northWest, northEast, both, QStringLiteral("North straight"), circuit);
    // Driving clockwise, the shortcut lies on the right, so only the outer lane turns off; it also
    // comes out with a right turn into the outer lane.
    join(net, northWest, shortcut, {{0, 0}}, QStringLiteral("Into the shortcut"), 30);
    join(net, northEast, east, both, QStringLiteral("North-east curve"), 50);
    join(net, east, southEast, both, QStringLiteral("South-east curve"), 50);
    join(net, southEast, southWest, both, QStringLiteral("South straight"), circuit);
    join(net, shortcut, southWest, {{0, 0}}, QStringLiteral("Out of the shortcut"), 30);
    join(net, southWest, west, both, QStringLiteral("South-west curve"), 50);
    join(net, west, northWest, both, QStringLiteral("North-west curve"), 50);
    // Shares its target with the north-west curve: both bring two lanes onto the start of the
    // north straight.
    join(net, entrance, northWest, both, QStringLiteral("Onto the circuit"), 60);
    join(net, southWest, exit, both, QStringLiteral("Off the circuit"), 60);
    // These two links both lead into the western half of the south straight, so the signals stand
    // where their traffic merges.
    addStopLamps(net, southEast);
    addStopLamps(net, shortcut);
}

// Four equal arms with three lanes in and two out. The inner approach lane is left for the left
// turn alone, and each approach lane gets a lamp.
void buildCrossIntersection(RoadNet &net)
{
    net.setName(QStringLiteral("Signalised crossroads"));
    buildFourArmJunction(net, {{3, 2}, {3, 2}, {3, 2}, {3, 2}}, 20, 200, 60, true);
}

// The road from west to east has two lanes each way and the one across it a single lane, which
// serves all three turns. There are no lamps.
void buildUncontrolledIntersection(RoadNet &net)
{
    net.setName(QStringLiteral("Unsignalised crossing"));
    buildFourArmJunction(net, {{2, 2}, {1, 1}, {2, 2}, {1, 1}}, 12, 150, 50, false);
}

void buildRoundabout(RoadNet &net)
{
    constexpr qreal radius = 40;
    constexpr qreal armStart = radius + 18;
    constexpr qreal armLength = 150;
    // With a lane of 3.5 m this leaves 2.5 m between the entry and the exit of an arm.
    constexpr qreal side = 3;      // from an arm's axis to the center line of its links
    // Taken off both ends of a section, so 24 degrees stay open at an arm, about 16.8 m along the
    // center line of the ring.
    constexpr int gapDegrees = 12; // at each arm, room on the ring for its connectors
    constexpr int stepDegrees = 6;

    net.setName(QStringLiteral("Roundabout"));
    // The arm k lies at 180 + 90k degrees (clockwise on screen from the
    // east); the ring section k leaves it anticlockwise for the arm k - 1.
    QVector<RoadLink *> sections;
    QVector<RoadLink *> entries;
    QVector<RoadLink *> exits;
    for (int k = 0; k < 4; ++k) {
        const int at = 180 + 90 * k;
        QVector<QPointF> arc;
        // The angle falls, which is anticlockwise on screen. Section 0 goes from 168 down to 102
        // degrees, 12 points from the west towards the south. The step has to divide the span of
        // 66 degrees, or the section would end early and widen the gap.
        for (int degrees = at - gapDegrees; degrees >= at - 90 + gapDegrees; degrees -= stepDegrees) {
            const qreal a = qDegreesToRadians(qreal(degrees));
            arc.append(QPointF(radius * qCos(a), radius * qSin(a)));
        }
        sections.append(
            addLink(net, QStringLiteral("Ring from %1 to %2").arg(ArmNames[k], ArmNames[(k + 3) % 4]), 2, arc, 30));
        entries.append(addLink(net, ArmNames[k] + QStringLiteral(" entry"), 1,
                               rotated({{-(armStart + armLength), side}, {-armStart, side}}, 90 * k), 50));
        exits.append(addLink(net, ArmNames[k] + QStringLiteral(" exit"), 1,
                             rotated({{-armStart, -side}, {-(armStart + armLength), -side}}, 90 * k), 50));
    }
    // Needs all sections, since the one arriving at an arm has the next higher index: section 1
    // runs from the north to the west, arm 0.
    for (int k = 0; k < 4; ++k) {
        // The section that arrives at the arm k.
        const RoadLink *arriving = sections[(k + 1) % 4];
        join(net, arriving, sections[k], sameLanes(2), QStringLiteral("Ring at ") + ArmNames[k], 30);
        // The ring has its centre on the left of the traffic, so entries and exits use its outer
        // lane 0. The inner lane only goes on round the ring.
        join(net, entries[k], sections[k], {{0, 0}}, QStringLiteral("Into the ring at ") + ArmNames[k], 30);
        join(net, arriving, exits[k], {{0, 0}}, QStringLiteral("Out of the ring at ") + ArmNames[k], 30);
    }
}

void buildHighway(RoadNet &net)
{
    constexpr qreal motorway = 120;
    constexpr qreal ramp = 60;
    // 1.5 m and half of the 10.5 m of three lanes give 6.75 m. The other carriageway mirrors this,
    // so 3 m stay free between the two.
    constexpr qreal carriageway = 1.5 + 3 * LaneWidth / 2; // from the median to a center line

    net.setName(QStringLiteral("Motorway section"));
    // The eastbound carriageway; the westbound one is the same turned half
    // round.
    for (const qreal turn : {0.0, 180.0}) {
        const QString direction = turn == 0 ? QStringLiteral("Eastbound") : QStringLiteral("Westbound");
        const auto link = [&](const QString &name, int lanes, const QVector<QPointF> &line, qreal speedLimit) {
            return addLink(net, direction + QLatin1Char(' ') + name, lanes, rotated(line, turn), speedLimit);
        };
        // The three links follow each other with gaps of 40 m, which the connectors at the exit
        // and at the entry bridge.
        RoadLink *before =
            link(QStringLiteral("before the exit"), 3, {{-900, carriageway}, {-300, carriageway}}, motorway);
        RoadLink *between =
            link(QStringLiteral("between the ramps"), 3, {{-260, carriageway}, {260, carriageway}}, motorway);
        RoadLink *after =
            link(QStringLiteral("after the entry"), 3, {{300, carriageway}, {900, carriageway}}, motorway);
        // The ramps leave and join as at a junction with a road beneath.
        RoadLink *offRamp = link(QStringLiteral("off-ramp"), 1,
                                 RoadGeometry::joiningCurve({-250, 22}, {1, 0}, {-30, 170}, {0, 1}), ramp);
        // Comes up from the south and bends east until it runs parallel to the carriageway. It
        // ends at x = 250, 50 m before the link it joins begins.
        RoadLink *onRamp =
            link(QStringLiteral("on-ramp"), 1, RoadGeometry::joiningCurve({30, 170}, {0, -1}, {250, 22}, {1, 0}), ramp);

        join(net, before, between, sameLanes(3), direction + QStringLiteral(" at the exit"), motorway);
        // The ramp lies to the right of the carriageway, so it is reached from lane 0 and the
        // on-ramp joins lane 0 too. The three through lanes keep their numbers past both ramps.
        join(net, before, offRamp, {{0, 0}}, direction + QStringLiteral(" exit"), ramp);
        join(net, between, after, sameLanes(3), direction + QStringLiteral(" at the entry"), motorway);
        join(net, onRamp, after, {{0, 0}}, direction + QStringLiteral(" entry"), ramp);
    }
}

// Two folders and five fragments, two of them in no continuous scene, so their ids are not kept.
void addTestFieldLibrary(RoadNet &net)
{
    LibraryWriter library(net);
    const qint64 circuit = library.folder(Fragment, QStringLiteral("Circuit"));
    const qint64 shortcut = library.folder(Fragment, QStringLiteral("Shortcut"));
    const qint64 entering = library.fragment(QStringLiteral("Entering the field"));
    const qint64 cruise = library.fragment(QStringLiteral("Steady cruise"), circuit);
    const qint64 curve = library.fragment(QStringLiteral("Curve at speed"), circuit);
    library.fragment(QStringLiteral("Turn into the shortcut"), shortcut);
    library.fragment(QStringLiteral("Merge at the signal"), shortcut);
    // Fragments are named by id, so they have to be added before the scene that runs them; they
    // run in the order listed, here twice.
    library.continuous(QStringLiteral("Lap of the field"), 0, {entering, cruise, curve}, 2);
}

void addCrossIntersectionLibrary(RoadNet &net)
{
    LibraryWriter library(net);
    const qint64 ahead = library.folder(Fragment, QStringLiteral("Straight ahead"));
    const qint64 turns = library.folder(Fragment, QStringLiteral("Turns"));
    const qint64 conflicts = library.folder(Fragment, QStringLiteral("Conflicts"), turns);
    const qint64 cutIn = library.fragment(QStringLiteral("Cut-in at the stop line"));
    // The sample plans let the approaches go in turn from the north: coming
    // from the east, the ego vehicle meets red and sets off at green.
    RoadLink *east = nullptr;
    // Found by the name that the junction builder gave it, so a change to the arm names or to the
    // word " approach" must be made in both places.
    for (RoadLink *link : net.links()) {
        if (link->name() == ArmNames[2] + QStringLiteral(" approach"))
            east = link;
    }
    // The only fragment here that gets a route, on lane 0 of the eastern approach; the others
    // start without one.
    const qint64 stop = library.fragment(QStringLiteral("Stop at red"), ahead,
                                         {RoadNetSceneParticipantSamples::egoRoute(net, east, 0)});
    const qint64 start = library.fragment(QStringLiteral("Start on green"), ahead);
    const qint64 protectedLeft = library.fragment(QStringLiteral("Protected left turn"), turns);
    const qint64 right = library.fragment(QStringLiteral("Right turn on green"), turns);
    const qint64 oncoming = library.fragment(QStringLiteral("Left turn against oncoming traffic"), conflicts);
    const qint64 cycles = library.folder(Continuous, QStringLiteral("Signal cycles"));
    // The order of running is independent of the order of adding: `stop` was added first and comes
    // last.
    library.continuous(QStringLiteral("Through the junction"), cycles, {start, protectedLeft, stop}, 3);
    // A count of 0 makes this scene run without end.
    library.continuous(QStringLiteral("Rush hour"), 0, {cutIn, oncoming, right}, 0);
}

// The continuous scene takes one fragment from each folder and one from the top level, so
// fragments need not share a folder to run together.
void addUncontrolledIntersectionLibrary(RoadNet &net)
{
    LibraryWriter library(net);
    const qint64 main = library.folder(Fragment, QStringLiteral("Main road"));
    const qint64 minor = library.folder(Fragment, QStringLiteral("Minor road"));
    const qint64 together = library.fragment(QStringLiteral("Arriving together"));
    const qint64 through = library.fragment(QStringLiteral("Through on the main road"), main);
    library.fragment(QStringLiteral("Left turn into the minor road"), main);
    const qint64 giveWay = library.fragment(QStringLiteral("Give way to the main road"), minor);
    library.fragment(QStringLiteral("Crossing the main road"), minor);
    library.continuous(QStringLiteral("Priority check"), 0, {giveWay, through, together}, 2);
}

void addRoundaboutLibrary(RoadNet &net)
{
    LibraryWriter library(net);
    const qint64 entries = library.folder(Fragment, QStringLiteral("Entries"));
    const qint64 ring = library.folder(Fragment, QStringLiteral("Ring"));
    const qint64 circle = library.fragment(QStringLiteral("Full circle"));
    const qint64 enter = library.fragment(QStringLiteral("Enter with ring traffic"), entries);
    library.fragment(QStringLiteral("Give way at the entry"), entries);
    library.fragment(QStringLiteral("Change to the outer lane"), ring);
    const qint64 leave = library.fragment(QStringLiteral("Leave at the next exit"), ring);
    // Enters, circles and leaves, then starts over without end.
    library.continuous(QStringLiteral("Tour of the arms"), 0, {enter, circle, leave}, 0);
}

void addHighwayLibrary(RoadNet &net)
{
    LibraryWriter library(net);
    const qint64 carriageway = library.folder(Fragment, QStringLiteral("Main carriageway"));
    // Its parent is another folder, so it counts from 0 in there and the ramps folder still gets
    // position 1 at the top level.
    const qint64 congestion = library.folder(Fragment, QStringLiteral("Congestion"), carriageway);
    const qint64 ramps = library.folder(Fragment, QStringLiteral("Ramps"));
    const qint64 keeping = library.fragment(QStringLiteral("Lane keeping at speed"), carriageway);
    const qint64 overtaking = library.fragment(QStringLiteral("Overtaking"), carriageway);
    library.fragment(QStringLiteral("Cut-in at speed"), carriageway);
    library.fragment(QStringLiteral("Approaching a queue"), congestion);
    const qint64 merge = library.fragment(QStringLiteral("Merge from the on-ramp"), ramps);
    const qint64 leave = library.fragment(QStringLiteral("Leave by the off-ramp"), ramps);
    // Folders belong to one scene type. This one is for continuous scenes and gets position 0
    // although two fragment folders are already at the top level.
    const qint64 journeys = library.folder(Continuous, QStringLiteral("Journeys"));
    library.continuous(QStringLiteral("Junction to junction"), journeys, {merge, keeping, overtaking, leave}, 1);
}

} // namespace RoadNetDemoSamples
} // namespace TROVA_NET
