#pragma once

namespace TROVA_NET {

class RoadNet;

// The sample kinds the workbench ships as its demos, each with a scene
// library of its own. RoadNetSamples lists them with the other kinds.
namespace RoadNetDemoSamples {

// A closed test circuit with a shortcut across it that meets the circuit
// at a signalised junction, and an entrance and an exit road.
void buildTestField(RoadNet &net);
// A crossroads of two main roads: three lanes into the junction (the inner
// one for left turns), two out, a signal lamp on every lane into it.
void buildCrossIntersection(RoadNet &net);
// A main road of two lanes each way crossed by a minor road of one lane
// each way, without signals.
void buildUncontrolledIntersection(RoadNet &net);
// A two-lane ring, driven anticlockwise, with four arms of one lane each way.
void buildRoundabout(RoadNet &net);
// A motorway of three lanes each way with an off-ramp and an on-ramp on
// each carriageway.
void buildHighway(RoadNet &net);

void addTestFieldLibrary(RoadNet &net);
void addCrossIntersectionLibrary(RoadNet &net);
void addUncontrolledIntersectionLibrary(RoadNet &net);
void addRoundaboutLibrary(RoadNet &net);
void addHighwayLibrary(RoadNet &net);

} // namespace RoadNetDemoSamples
} // namespace TROVA_NET
