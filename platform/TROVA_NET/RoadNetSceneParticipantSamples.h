#pragma once

namespace TROVA_NET {

class RoadNet;

namespace RoadNetSceneParticipantSamples {

// Gives every fragment scene of the network's library that has no routes
// an ego route along the lanes and a few background vehicles: one ahead of
// the ego vehicle and one behind it on its route, and one on a route from
// another entry, of the network's first motor vehicle type (a car type is
// added when there is none). Each continuous scene's segments drive their
// fragment's ego route. So a sample scene can be run as it is.
void addParticipants(RoadNet &net);

} // namespace RoadNetSceneParticipantSamples
} // namespace TROVA_NET
