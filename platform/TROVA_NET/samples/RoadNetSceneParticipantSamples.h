#pragma once

#include "RoadSceneRoute.h"

namespace TROVA_NET {

class RoadLink;
class RoadNet;

namespace RoadNetSceneParticipantSamples {

// An ego route along the lanes from the first lane of `start`, taking at
// each link the turn-th (modulo their count) of the connectors that lead
// on from its lane, for up to four links or 700 m.
RoadSceneRoute egoRoute(const RoadNet &net, RoadLink *start, int turn);

// Gives every fragment scene of the network's library that has no routes
// an ego route along the lanes, and it and every scene with only an ego
// route a few background vehicles: one ahead of the ego vehicle and one
// behind it on its route, and one on a route from the next entry, of the
// network's first motor vehicle type (a car type is added when there is
// none). Each continuous scene's segments drive their fragment's ego
// route. So a sample scene can be run as it is.
void addParticipants(RoadNet &net);

} // namespace RoadNetSceneParticipantSamples
} // namespace TROVA_NET
