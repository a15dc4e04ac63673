#pragma once

namespace TROVA_NET {

class RoadNet;

namespace RoadNetSamples {

// A road of two lanes each way with a signalised crosswalk between two
// pedestrian areas (a plaza with a fountain to the north, a bus stop's
// boarding platform to the south), a path from the plaza over the crosswalk
// to the platform, pedestrian types, a composition and a flow on the path,
// and the signal plan that lets the road and the crosswalk go in turn.
void buildPlaza(RoadNet &net);

} // namespace RoadNetSamples
} // namespace TROVA_NET
