/*
 * Translates a fragment scene's stored lamps, signal plans, obstacles and triggers into the types
 * a simulation run takes. networkElements gathers the first three, calling signalPlans and
 * obstacles for their parts, while addTrigger works on one participant at a time. firstBeyondReach
 * and triggerRuns decide what is left out, and they report the reason only as an index or a flag.
 * Nothing is kept between calls, and the scene itself is not changed.
 */
#include "HostSceneElementsRun.h"

#include "Online/OnlineEnums.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadNet.h"

#include <algorithm>
#include <cmath>

using namespace TROVA_NET;
using TROVA_MODEL::SimulationNetwork;

SimulationNetwork::SceneElements HostSceneElementsRun::networkElements(const RoadNet &net,
                                                                       const RoadFragmentScene &scene)
{
    SimulationNetwork::SceneElements elements;
    for (const RoadSceneLamp &lamp : scene.lamps) {
        // The lamp's place is measured along its lane's centre line, or along its connector's when
        // the lane is not found. With neither, the distance is 0 and the lamp is still added.
        const RoadLane *lane = net.lane(lamp.laneId);
        const RoadLaneConnector *connector = net.laneConnector(lamp.laneConnectorId);
        const double distance = lane        ? RoadGeometry::distanceAlong(lane->centerLine(), lamp.position)
                                : connector ? RoadGeometry::distanceAlong(connector->centerLine(), lamp.position)
                                            : 0;
        elements.lamps.push_back({lamp.id, lamp.laneId, lamp.laneConnectorId, distance, lamp.position, lamp.phaseId});
    }
    for (const TROVA_MODEL::SimulationObstacle &obstacle : obstacles(scene))
        elements.obstacles.push_back(obstacle);
    // For an empty control the field is not assigned at all, so it stays as SceneElements makes
    // it.
    if (!scene.signalControl.isEmpty())
        elements.signalPlans = signalPlans(scene.signalControl);
    return elements;
}

QVector<RoadSignalPlan> HostSceneElementsRun::signalPlans(const RoadSceneSignalControl &control)
{
    QVector<RoadSignalPlan> plans;
    for (const RoadSceneSignalPlan &scenePlan : control.plans) {
        RoadSignalPlan plan;
        plan.id = scenePlan.id;
        plan.name = scenePlan.name;
        plan.controllerId = scenePlan.controllerId;
        plan.cycle = scenePlan.cycle;
        plan.offset = scenePlan.offset;
        plan.fromTime = scenePlan.fromTime;
        plan.toTime = scenePlan.toTime;
        for (const RoadSceneSignalPhase &scenePhase : scenePlan.phases) {
            // Filled by position, so the order must match the fields of Phase. The colour list
            // starts empty and the loop below appends to it in the scene's order.
            RoadSignalPlan::Phase phase{scenePhase.id, scenePhase.name, {}, scenePhase.lampIds};
            for (const RoadSceneColourInterval &interval : scenePhase.colours) {
                RoadLampColour colour = RoadLampColour::Red;
                // The scene's documents hold known words only.
                lampColourOf(interval.colour, &colour);
                phase.colours.append({colour, interval.duration});
            }
            plan.phases.append(phase);
        }
        plans.append(plan);
    }
    return plans;
}

QVector<TROVA_MODEL::SimulationObstacle> HostSceneElementsRun::obstacles(const RoadFragmentScene &scene)
{
    QVector<TROVA_MODEL::SimulationObstacle> closed;
    for (const RoadSceneObstacle &obstacle : scene.obstacles) {
        // One corner out of reach drops the whole obstacle; it is not clipped.
        if (firstBeyondReach(obstacle) < 0)
            closed.append({obstacle.name, QPolygonF(obstacle.polygon), obstacle.startTimeSec, obstacle.endTimeSec});
    }
    return closed;
}

int HostSceneElementsRun::firstBeyondReach(const RoadSceneObstacle &obstacle)
{
    const auto beyond = std::find_if(obstacle.polygon.cbegin(), obstacle.polygon.cend(),
                                     [](QPointF point) { return !RoadGeometry::isWithinReach(point); });
    // Tells which corner it was, counted from 0. A polygon without corners gives -1, like one
    // wholly within reach.
    return beyond == obstacle.polygon.cend() ? -1 : int(beyond - obstacle.polygon.cbegin());
}

bool HostSceneElementsRun::triggerRuns(const RoadSceneTrigger &trigger)
{
    // The limit is on the size of the value, so -60 and 60 both run and 60.5 does not.
    return trigger.scriptType == int(Online::ScriptType::InteractionTtc) && std::isfinite(trigger.targetTtcSec)
           && std::abs(trigger.targetTtcSec) <= LongestTargetTtcSec;
}

void HostSceneElementsRun::addTrigger(TROVA_MODEL::SceneParticipant &participant, const RoadSceneRoute &route)
{
    const RoadSceneTrigger &trigger = route.trigger;
    // Returning before anything is set leaves the participant untouched, so it is not marked as
    // waiting for a trigger that cannot run.
    if (!triggerRuns(trigger))
        return;
    participant.triggered = true;
    participant.trigger = {trigger.name, trigger.executiveRoutingId, trigger.targetTtcSec};
}
