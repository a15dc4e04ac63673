#pragma once

// The basic settings of a simulation run; -1 leaves a setting to the host.
namespace Online {

struct SimuConfig
{
    int simuTimeInterval = -1;
    int acceMultiples = -1;
    int simuAccuracy = -1;
    int threadCount = -1;
};

} // namespace Online
