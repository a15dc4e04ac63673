#pragma once

#include <QtGlobal>

namespace TROVA_NET {

// The basic parameters of a run of the network: how long a run lasts (s of
// simulated time), how many steps a simulated second has, how many times
// faster than real time a preview runs, and the seed that makes a run
// repeat exactly.
struct RoadRunSettings
{
    static constexpr int MaximumAccuracyHz = 1000;
    static constexpr int MaximumMultiplier = 1000;

    int durationSec = 3600;
    int accuracyHz = 10;
    int multiplier = 1;
    qint64 randomSeed = 1;
};

inline bool operator==(const RoadRunSettings &a, const RoadRunSettings &b)
{
    return a.durationSec == b.durationSec && a.accuracyHz == b.accuracyHz && a.multiplier == b.multiplier
           && a.randomSeed == b.randomSeed;
}

inline bool operator!=(const RoadRunSettings &a, const RoadRunSettings &b)
{
    return !(a == b);
}

} // namespace TROVA_NET
