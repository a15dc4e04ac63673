#pragma once

#include "RoadFragmentScene.h"
#include "SimulationNetwork.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace TROVA_NET {
class RoadNet;
}
namespace TROVA_MODEL {
class Simulation;
}

// What a fragment scene adds to a run of the network besides its
// participants: its signal lamps (built into the run's network), its
// obstacles, and its triggers between the vehicles that drive its routes.
namespace HostSceneElementsRun {

// The scene's lamps for SimulationNetwork::build.
std::vector<TROVA_MODEL::SimulationNetwork::SceneLamp> sceneLamps(const TROVA_NET::RoadNet &net,
                                                                  const TROVA_NET::RoadFragmentScene &scene);

// Puts the scene's obstacles into the run; one that closes no lane is a
// warning of the run.
void addObstacles(TROVA_MODEL::Simulation &simulation, const TROVA_NET::RoadFragmentScene &scene);
// Puts the scene's triggers into the run. `vehicleOfRoute` names the
// vehicle that drives a route (0: none); a trigger that cannot be set is a
// warning of the run, in the user's words.
void addTriggers(TROVA_MODEL::Simulation &simulation, const TROVA_NET::RoadFragmentScene &scene,
                 const std::function<qint64(qint64 routeId)> &vehicleOfRoute);

} // namespace HostSceneElementsRun
