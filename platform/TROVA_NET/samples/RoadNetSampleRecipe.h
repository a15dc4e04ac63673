#pragma once

#include "RoadNetSamples.h"

namespace TROVA_NET {

// What a recipe's build placed.
struct RoadNetSamplePlaced
{
    int flows = 0;
    int signalPlans = 0;
    RoadNetSamples::FacilityCounts facilities;
    RoadNetSamples::DetectorCounts detectors;
    int collectors = 0;
    RoadNetSamples::ZoneCounts zones;
    RoadNetSamples::TollParkingCounts tolls;
    RoadNetSamples::TollParkingCounts parks;
};

// A sample network and what to add to it: what the sample tool's options and
// the host's "new network" dialog choose alike.
struct TROVA_NET_EXPORT RoadNetSampleRecipe
{
    QString kind;
    // The grid's junctions per side and their spacing (m); other kinds
    // have a fixed size.
    int gridSide = 3;
    qreal gridSpacing = 200;
    // A flow of this many vehicles per hour on every link vehicles enter by;
    // none when not `flows`.
    bool flows = false;
    qreal vehiclesPerHour = 0;
    bool signalPlans = false;
    bool sceneLibrary = false;
    bool facilities = false;
    bool detectors = false;
    // Collectors spread over the lanes (RoadNetSamples::addCollectors).
    int collectorCount = 0;
    bool zones = false;
    bool tollStation = false;
    bool carPark = false;

    static constexpr int MinGridSide = 2;
    static constexpr int MaxGridSide = 12;

    // Replaces `net` by the network the recipe makes; false with the reason
    // for a recipe that makes none (an unknown kind, a size out of range),
    // and `net` is left as it was.
    bool build(RoadNet &net, RoadNetSamplePlaced *placed, QString *reason) const;
    // One line for each thing built, as the sample tool reports it.
    QStringList report(const RoadNet &net, const RoadNetSamplePlaced &placed) const;
};

} // namespace TROVA_NET
