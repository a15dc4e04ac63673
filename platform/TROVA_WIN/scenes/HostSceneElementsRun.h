#pragma once

#include "RoadFragmentScene.h"
#include "ScenePlan.h"
#include "SimulationNetwork.h"

namespace TROVA_NET {
class RoadNet;
}

// What a fragment scene adds to a run besides its participants: its signal
// control, lamps and obstacles, built into the run's network, its
// obstacles in the way of its participants, and the TTC triggers of its
// background routes.
namespace HostSceneElementsRun {

// The scene's lamps and obstacles for SimulationNetwork::build.
TROVA_MODEL::SimulationNetwork::SceneElements networkElements(const TROVA_NET::RoadNet &net,
                                                              const TROVA_NET::RoadFragmentScene &scene);

// The scene's own signal control as the plans its run follows in place of
// the network's.
QVector<TROVA_NET::RoadSignalPlan> signalPlans(const TROVA_NET::RoadSceneSignalControl &control);

// Those of its obstacles that lie within the network's reach: one beyond it
// is left out (the scene check reports it).
QVector<TROVA_MODEL::SimulationObstacle> obstacles(const TROVA_NET::RoadFragmentScene &scene);
// The index of an obstacle's first corner beyond the network's reach; -1
// when all lie within it.
int firstBeyondReach(const TROVA_NET::RoadSceneObstacle &obstacle);

// The target TTC (s) a trigger may ask for either way: further apart the two
// never meet as a test means.
constexpr qreal LongestTargetTtcSec = 60;
// Whether a run can carry out the trigger: a TTC interaction with a target
// TTC within reach.
bool triggerRuns(const TROVA_NET::RoadSceneTrigger &trigger);

// The participant of a route with a trigger that runs stands until it
// releases it; one that cannot run holds nobody back (the scene check
// reports it).
void addTrigger(TROVA_MODEL::SceneParticipant &participant, const TROVA_NET::RoadSceneRoute &route);

} // namespace HostSceneElementsRun
