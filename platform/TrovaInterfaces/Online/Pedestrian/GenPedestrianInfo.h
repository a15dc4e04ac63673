#pragma once

namespace Online::Pedestrian {

// How many pedestrians of which composition a start point generates in one
// time interval.
struct GenPedestrianInfo
{
    int timeInterval = 0;
    int pedestrianCount = 0;
    int pedestrianCompositionCode = 0;
};

} // namespace Online::Pedestrian
