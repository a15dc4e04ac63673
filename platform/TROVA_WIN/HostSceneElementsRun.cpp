/*
 * Translates a fragment scene's lamps, obstacles and triggers into the simulation's own
 * structures. The lamps come back as a list for the network build, while obstacles and triggers go
 * straight into a simulation. Whatever the simulation refuses becomes a warning, so one bad
 * element does not keep the rest of the scene out of the run.
 */
#include "HostSceneElementsRun.h"

#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadNet.h"
#include "Simulation.h"

#include <algorithm>

using namespace TROVA_NET;
using TROVA_MODEL::SimulationNetwork;

std::vector<SimulationNetwork::SceneLamp> HostSceneElementsRun::sceneLamps(const RoadNet &net, const RoadFragmentScene &scene)
{
    std::vector<SimulationNetwork::SceneLamp> lamps;
    for (const RoadSceneLamp &lamp : scene.lamps) {
        const RoadLane *lane = net.lane(lamp.laneId);
        // A lamp whose laneId finds no lane gets distance 0, but it is still listed, with both ids
        // and its position.
        const double distance = lane ? RoadGeometry::distanceAlong(lane->centerLine(), lamp.position) : 0;
        lamps.push_back({lamp.id, lamp.laneId, lamp.laneConnectorId, distance, lamp.position, lamp.phaseId});
    }
    return lamps;
}

void HostSceneElementsRun::addObstacles(TROVA_MODEL::Simulation &simulation, const RoadFragmentScene &scene)
{
    QString error;
    for (const RoadSceneObstacle &obstacle : scene.obstacles) {
        TROVA_MODEL::SimulationObstacle closed;
        closed.polygon = QPolygonF(obstacle.polygon);
        closed.startSec = obstacle.startTimeSec;
        closed.endSec = obstacle.endTimeSec;
        // The message in error is read only right after a refusal, so one string can serve the
        // whole loop.
        if (!simulation.addObstacle(closed, &error))
            simulation.addWarning(QStringLiteral("障碍物“%1”未生效：%2").arg(obstacle.name, error));
    }
}

void HostSceneElementsRun::addTriggers(TROVA_MODEL::Simulation &simulation, const RoadFragmentScene &scene,
                                       const std::function<qint64(qint64 routeId)> &vehicleOfRoute)
{
    QString error;
    for (const RoadSceneRoute &route : scene.routes) {
        const RoadSceneTrigger &trigger = route.trigger;
        if (trigger.scriptType <= 0)
            continue;
        // The trigger's route must be in this same scene and be an ego route; a matching id of
        // another kind counts as not found.
        const auto ego = std::find_if(scene.routes.cbegin(), scene.routes.cend(), [&](const RoadSceneRoute &r) {
            return r.id == trigger.executiveRoutingId && r.kind == RoadParticipantKind::Ego;
        });
        if (ego == scene.routes.cend()) {
            simulation.addWarning(QStringLiteral("触发器“%1”没有关联的主车路径，未生效。").arg(trigger.name));
            continue;
        }
        TROVA_MODEL::SimulationTriggerSetup setup;
        setup.name = trigger.name;
        // The held vehicle drives the route that carries the trigger, the ego vehicle the route
        // the trigger names.
        setup.heldVehicleId = vehicleOfRoute(route.id);
        setup.egoVehicleId = vehicleOfRoute(ego->id);
        setup.heldPath = route.path;
        setup.egoPath = ego->path;
        setup.targetTtcSec = trigger.targetTtcSec;
        if (!simulation.addTrigger(setup, &error))
            simulation.addWarning(QStringLiteral("触发器“%1”未生效：%2").arg(trigger.name, error));
    }
}
