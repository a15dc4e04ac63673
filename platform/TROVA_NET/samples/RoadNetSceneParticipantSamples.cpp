/*
 * Works in two passes over a network's scene library. The first gives fragment scenes their
 * routes: a path is traced link by link through lanes and lane connectors into one polyline,
 * trimmed where a vehicle must start further ahead, and wrapped as a route with its end points as
 * waypoints. The second pass points the segments of continuous scenes at the ego routes the first
 * one stored, so the order of the two matters. Scenes are edited as copies, and a change counts
 * only once it is handed back to the library.
 */
#include "RoadNetSceneParticipantSamples.h"

#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadSceneLibrary.h"

#include <QLineF>
#include <QSet>

namespace TROVA_NET {
namespace RoadNetSceneParticipantSamples {
namespace {

// A route is cut after this many links or this length, metres.
constexpr int MaxLinks = 4;
constexpr qreal MaxLength = 700;
// How far ahead of the ego vehicle's start the vehicle in front starts.
constexpr qreal LeadStart = 45;

// Drops a point within 1 cm of the last one kept, so that a lane and the connector continuing it
// share one point at the joint instead of leaving a segment of almost no length.
void append(QVector<QPointF> &line, const QVector<QPointF> &more)
{
    for (const QPointF &point : more) {
        if (line.isEmpty() || QLineF(line.last(), point).length() > 0.01)
            line.append(point);
    }
}

qreal lengthOf(const QVector<QPointF> &line)
{
    qreal length = 0;
    for (int i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    return length;
}

// The line without its first `distance` metres.
QVector<QPointF> after(const QVector<QPointF> &line, qreal distance)
{
    QVector<QPointF> rest;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        // The strict comparison also keeps a zero-length segment out of the division. For points
        // at 0, 30 and 100 m and a distance of 45, the first segment leaves 15 to go, the second
        // is cut at 15/70 of its length, and the rest runs from 45 to 100 m. A line no longer than
        // the distance gives an empty result.
        if (rest.isEmpty() && distance < segment.length()) {
            rest.append(segment.pointAt(distance / segment.length()));
        } else if (rest.isEmpty()) {
            distance -= segment.length();
            continue;
        }
        rest.append(line[i]);
    }
    return rest;
}

// Links no connector leads into, where traffic comes from; all links of a
// network that has none (a closed circuit).
QVector<RoadLink *> entryLinks(const RoadNet &net)
{
    QSet<qint64> entered;
    for (const RoadConnector *connector : net.connectors())
        entered.insert(connector->toLink()->id());
    QVector<RoadLink *> entries;
    for (RoadLink *link : net.links()) {
        if (!entered.contains(link->id()) && !link->lanes().isEmpty())
            entries.append(link);
    }
    return entries.isEmpty() ? net.links() : entries;
}

// Along the lanes from the start link, taking at each link the connector
// `turn` picks among those leaving it.
QVector<QPointF> lanePath(const RoadNet &net, RoadLink *start, int turn)
{
    QVector<QPointF> line;
    if (start->lanes().isEmpty())
        return line;
    RoadLane *lane = start->lanes().first();
    QSet<qint64> passed;
    // Both limits are tested before a link is added, so a path of 650 m still takes one more whole
    // link and can end beyond 700 m.
    for (int links = 0; lane && links < MaxLinks && lengthOf(line) < MaxLength; ++links) {
        RoadLink *link = lane->link();
        passed.insert(link->id());
        append(line, lane->centerLine());
        QVector<RoadLaneConnector *> onward;
        for (const RoadConnector *connector : net.connectors()) {
            // Links already on the path are left out, the current one included, so a route can't
            // circle back on itself.
            if (connector->fromLink() != link || passed.contains(connector->toLink()->id()))
                continue;
            for (RoadLaneConnector *laneConnector : connector->laneConnectors()) {
                if (laneConnector->fromLane() == lane) {
                    onward.append(laneConnector);
                    // One lane connector per connector is enough: `turn` chooses between
                    // connectors, not between the lanes one of them leads to.
                    break;
                }
            }
        }
        if (onward.isEmpty())
            break;
        // Wraps around, so turn 5 with three ways onward takes index 2. `turn` must not be
        // negative.
        RoadLaneConnector *next = onward.at(turn % onward.size());
        append(line, next->centerLine());
        lane = next->toLane();
    }
    return line;
}

// Needs a path of at least one point, as its ends become the waypoints. The full shape is kept in
// `path`.
RoadSceneRoute route(const QString &name, RoadParticipantKind kind, qint64 vehicleTypeId, qreal dispatchTimeSec,
                     const QVector<QPointF> &path)
{
    RoadSceneRoute made;
    made.name = name;
    made.kind = kind;
    made.level = RoadRouteLevel::Lane;
    made.vehicleTypeId = vehicleTypeId;
    made.dispatchTimeSec = dispatchTimeSec;
    RoadSceneWaypoint first;
    first.position = path.first();
    RoadSceneWaypoint last;
    last.position = path.last();
    made.waypoints = {first, last};
    made.path = path;
    return made;
}

// The network's first motor vehicle type; a car of the sample flows' kind
// when it has none, since a background vehicle must name one.
qint64 motorType(RoadNet &net)
{
    for (const RoadVehicleType &type : net.vehicleTypes()) {
        if (type.category == RoadVehicleType::Category::Motor)
            return type.id;
    }
    return net.addVehicleType({0, QStringLiteral("Car"), RoadVehicleType::Category::Motor, 4.5, 1.8, 70, 2, 3, 8, 2,
                               1.2})
        ->id;
}

} // namespace

RoadSceneRoute egoRoute(const RoadNet &net, RoadLink *start, int turn)
{
    return route(QStringLiteral("Ego route"), RoadParticipantKind::Ego, 0, 0, lanePath(net, start, turn));
}

void addParticipants(RoadNet &net)
{
    RoadSceneLibrary &library = net.sceneLibrary();
    const QVector<RoadLink *> entries = entryLinks(net);
    if (entries.isEmpty())
        return;
    qint64 car = 0;
    int index = 0;
    for (RoadFragmentScene scene : library.fragmentScenes()) {
        // Counts skipped scenes too, so a scene's entry and turn depend on its place in the
        // library. With three entries, scene 4 starts from entry 1 with turn 1.
        const int at = index++;
        // A scene of its own ego route alone gets the traffic around it.
        const bool egoAlone = scene.routes.size() == 1 && scene.routes.first().kind == RoadParticipantKind::Ego;
        if (!scene.routes.isEmpty() && !egoAlone)
            continue;
        if (!egoAlone)
            scene.routes.append(egoRoute(net, entries.at(at % entries.size()), at / entries.size()));
        const QVector<QPointF> egoPath = scene.routes.first().path;
        // Leaves before the update below, so an ego route appended just above is not stored
        // either.
        if (egoPath.size() < 2)
            continue;
        // The other traffic comes from the entry after the ego's.
        int entry = at;
        for (int e = 0; e < entries.size(); ++e) {
            // An ego route that came with the scene may start at a different entry than the
            // scene's index suggests, so the entry is found by an exact match of the start point;
            // without a match the index stands.
            if (entries[e]->lanes().first()->centerLine().first() == egoPath.first())
                entry = e;
        }
        // Looked up only when a scene needs vehicles, because the lookup may add a type to the
        // network.
        if (car == 0)
            car = motorType(net);
        const QVector<QPointF> leadPath = after(egoPath, LeadStart);
        if (leadPath.size() >= 2)
            scene.routes.append(route(QStringLiteral("Lead vehicle"), RoadParticipantKind::Motor, car, 0, leadPath));
        const QVector<QPointF> otherPath =
            lanePath(net, entries.at((entry + 1) % entries.size()), at / entries.size() + 1);
        if (otherPath.size() >= 2)
            scene.routes.append(route(QStringLiteral("Other traffic"), RoadParticipantKind::Motor, car, 1, otherPath));
        // Shares the ego's path and start, so the later dispatch time of 6 against the ego's 0 is
        // what puts it behind.
        scene.routes.append(route(QStringLiteral("Following vehicle"), RoadParticipantKind::Motor, car, 6, egoPath));
        library.updateFragmentScene(scene);
    }
    for (RoadContinuousScene scene : library.continuousScenes()) {
        for (RoadContinuousSegment &segment : scene.segments) {
            // A route already chosen is kept.
            if (segment.executiveRoutingId != 0)
                continue;
            // Fetched from the library again, since the routes appended above are in its stored
            // scenes. With no such fragment, or none of its routes an ego route, the id stays 0.
            if (const RoadFragmentScene *fragment = library.fragmentScene(segment.fragmentSceneId)) {
                for (const RoadSceneRoute &candidate : fragment->routes) {
                    if (candidate.kind == RoadParticipantKind::Ego) {
                        segment.executiveRoutingId = candidate.id;
                        break;
                    }
                }
            }
        }
        library.updateContinuousScene(scene);
    }
}

} // namespace RoadNetSceneParticipantSamples
} // namespace TROVA_NET
