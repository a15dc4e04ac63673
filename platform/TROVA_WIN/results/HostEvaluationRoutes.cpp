/*
 * Turns a run's plan into the ego routes its evaluation is given: the scene's ego participants
 * first, segment by segment, then the outside egos. Each route keeps its own path as the line, and
 * the lanes of the roads found under that line are gathered beside it. One locator, made from the
 * net when the first ego turns up, serves the whole call.
 */
#include "HostEvaluationRoutes.h"

#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "SceneRouteRoads.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// The lanes of every link and connector under the line.
QVector<TROVA_MODEL::RouteLane> lanesAlong(const TROVA_NET::RoadLocator &roads, const QVector<QPointF> &line)
{
    QVector<TROVA_MODEL::RouteLane> lanes;
    // Holds links and connectors together, by address: a line that comes back to a road adds that
    // road's lanes once, at the place where it is first met.
    QSet<const void *> taken;
    for (const TROVA_NET::RouteRoad &road : roads.roadsAlong(line, {})) {
        if (const TROVA_NET::RoadLink *link = road.entry.link) {
            if (!taken.contains(link)) {
                taken.insert(link);
                for (const TROVA_NET::RoadLane *lane : link->lanes())
                    lanes.append({lane->centerLine(), lane->width()});
            }
        } else if (const TROVA_NET::RoadConnector *connector = road.entry.connector) {
            if (!taken.contains(connector)) {
                taken.insert(connector);
                // A connector's lane has a width at each end but a route lane has only one, so the
                // wider end counts: 3.0 and 3.5 give 3.5.
                for (const TROVA_NET::RoadLaneConnector *lane : connector->laneConnectors())
                    lanes.append({lane->centerLine(), std::max(lane->startWidth(), lane->endWidth())});
            }
        }
    }
    return lanes;
}

} // namespace

QVector<TROVA_MODEL::RunEvaluationInput::EgoRoute> HostEvaluationRoutes::of(const TROVA_NET::RoadNet &net,
                                                                             const HostSceneRun::Plan &plan)
{
    QVector<TROVA_MODEL::RunEvaluationInput::EgoRoute> routes;
    // A large network's lanes are looked at only for a run with egos.
    std::optional<TROVA_NET::RoadLocator> roads;
    const auto add = [&](qint64 routeId, const QString &name, qint64 externalEgoId, double speed,
                         const QVector<QPointF> &line) {
        if (!roads)
            roads.emplace(net);
        routes.append({routeId, name, externalEgoId, QString(), speed, line, lanesAlong(*roads, line)});
    };
    for (const TROVA_MODEL::SceneSegment &segment : plan.scene.segments) {
        for (const TROVA_MODEL::SceneParticipant &p : segment.participants) {
            if (p.role == TROVA_MODEL::SceneParticipant::Role::Ego)
                add(p.routeId, p.name, p.externalEgoId, p.desiredSpeed, p.path);
        }
    }
    // These come from a list of their own, not from the scene's participants, so no role is
    // checked.
    for (const HostSceneRun::OutsideEgo &ego : plan.outsideEgos)
        add(ego.routeId, ego.routeName, ego.externalEgoId, ego.speed, ego.path);
    return routes;
}
