// Detectors and zones against the same run without them: vehicle-steps per
// second on a signalised 10 x 10 grid carrying 500 detectors (collectors on
// lanes, queue counters at lamps, travel-time detectors along links) and 50
// zones (road works, accidents and limited zones on links of two lanes),
// and on the same grid without them (the floor). The two alternate, five
// times each, in one run; the medians and their ratio are printed.

#include "BenchRuns.h"
#include "BenchSupport.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"
#include "Simulation.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

constexpr int WarmUpSteps = 300;
constexpr int MeasuredSteps = 600;
constexpr int Rounds = 5;
constexpr int GridSide = 10;
constexpr double GridSpacing = 200;
constexpr int Vehicles = 3000;
constexpr int Collectors = 300;
constexpr int QueueCounters = 150;
constexpr int TravelDetectors = 50;
constexpr int Zones = 50;

RoadNet grid()
{
    RoadNet net;
    RoadNetSamples::buildGrid(net, GridSide, GridSpacing);
    RoadNetSamples::addFlows(net, 600);
    RoadNetSamples::addSignalPlans(net);
    return net;
}

// Spread over the network: collectors on lanes, queue counters at lamps,
// travel-time detectors along links; zones on links of two lanes, in turn
// road works (closing the left lane), accidents (closing the right lane)
// and limited zones, over the middle third of the link.
void addDetectorsAndZones(RoadNet &net)
{
    const RoadDetectorTimes hour{0, 3600, 60};
    QVector<const RoadLane *> lanes;
    QVector<const RoadLink *> roads;
    for (const RoadLink *link : net.links()) {
        for (const RoadLane *lane : link->lanes())
            lanes.append(lane);
        if (link->laneCount() >= 2 && link->length() >= 60)
            roads.append(link);
    }
    for (int i = 0; i < Collectors; ++i) {
        const RoadLane *lane = lanes[i * lanes.size() / Collectors];
        net.addCollector({0, {}, {lane->id(), 0, 0, lane->length() / 2}, hour});
    }
    const QVector<RoadSignalLamp *> lamps = net.signalLamps();
    for (int i = 0; i < QueueCounters; ++i) {
        const RoadSignalLamp *lamp = lamps[i % lamps.size()];
        net.addQueueCounter({0, {}, {lamp->lane()->id(), 0, 0, lamp->distance() - (i / lamps.size()) * 10}, hour});
    }
    for (int i = 0; i < TravelDetectors; ++i) {
        const RoadLink *link = roads[i * roads.size() / TravelDetectors];
        net.addTravelDetector({0, {}, {0, link->id(), 0, 5}, {0, link->id(), 0, link->length() - 5}, hour});
    }
    for (int i = 0; i < Zones; ++i) {
        const RoadLink *link = roads[(i * roads.size() / Zones + roads.size() / 2) % roads.size()];
        const RoadZoneStretch middle{link->id(), 0, 0, link->length() / 3, link->length() / 3};
        switch (i % 3) {
        case 0: {
            RoadWorkZone works;
            works.stretch = middle;
            works.stretch.laneNumber = works.stretch.toLaneNumber = link->laneCount() - 1;
            net.addRoadWorkZone(works);
            break;
        }
        case 1: {
            RoadAccidentZone accident;
            accident.stretch = middle;
            accident.intervals = {{0, 0, 3600, middle.location, middle.length, 20, 30, {0}}};
            net.addAccidentZone(accident);
            break;
        }
        default: {
            RoadLimitedZone limited;
            limited.stretch = middle;
            limited.stretch.toLaneNumber = link->laneCount() - 1;
            net.addLimitedZone(limited);
        }
        }
    }
}

// Vehicle-steps per second.
double measure(const RoadNet &net)
{
    auto simulation = BenchRuns::populated(net, Vehicles);
    if (!simulation)
        return 0;
    return BenchSupport::timeSteps(
               WarmUpSteps, MeasuredSteps, [&] { simulation->step(); }, [&] { return simulation->vehicleCount(); })
        .rate();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const RoadNet floor = grid();
    RoadNet measured = grid();
    addDetectorsAndZones(measured);
    QTextStream out(stdout);
    out << QStringLiteral("Detectors and zones on a signalised %1 x %1 grid, %2 vehicles to start with\n")
               .arg(GridSide)
               .arg(Vehicles)
        << QStringLiteral("(%1 collectors, %2 queue counters, %3 travel-time detectors, %4 zones; %5 steps of 100 ms "
                          "after %6 to warm up, %7 rounds)\n\n")
               .arg(measured.collectors().size())
               .arg(measured.queueCounters().size())
               .arg(measured.travelDetectors().size())
               .arg(measured.roadWorkZones().size() + measured.accidentZones().size() + measured.limitedZones().size())
               .arg(MeasuredSteps)
               .arg(WarmUpSteps)
               .arg(Rounds);
    std::vector<double> withThem;
    std::vector<double> without;
    for (int round = 0; round < Rounds; ++round) {
        without.push_back(measure(floor));
        withThem.push_back(measure(measured));
    }
    const double a = BenchSupport::median(withThem);
    const double b = BenchSupport::median(without);
    out << QStringLiteral("with detectors and zones: %1 veh-steps/s\n").arg(a, 0, 'f', 0)
        << QStringLiteral("without (floor):          %1 veh-steps/s\n").arg(b, 0, 'f', 0)
        << QStringLiteral("ratio (time with / without): %1\n").arg(b / a, 0, 'f', 2);
    return 0;
}
