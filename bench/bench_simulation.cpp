// The simulation's step against its floor: vehicle-steps per second on a
// signalised 10 x 10 grid with 1,000 and 10,000 vehicles, and the same
// number of vehicles run through nothing but the car-following rule in one
// flat array (no network, no lookups), measured in the same run.

#include "BenchSupport.h"
#include "BenchRuns.h"
#include "CarFollowing.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace TROVA_MODEL;
using BenchSupport::Measure;
using BenchSupport::timeSteps;

namespace {

constexpr int WarmUpSteps = 300;
constexpr int MeasuredSteps = 600;
constexpr int GridSide = 10;
constexpr double GridSpacing = 200;

// The grid with flows on its inputs and signal plans at its junctions,
// `count` vehicles put on its lanes, spread evenly.
std::unique_ptr<Simulation> populatedGrid(int count)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::buildGrid(net, GridSide, GridSpacing);
    TROVA_NET::RoadNetSamples::addFlows(net, 600);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    return BenchRuns::populated(net, count);
}

Measure measureModel(int count)
{
    auto simulation = populatedGrid(count);
    if (!simulation)
        return {};
    return timeSteps(
        WarmUpSteps, MeasuredSteps, [&] { simulation->step(); }, [&] { return simulation->vehicleCount(); });
}

// The floor: the same rule, one queue of `count` vehicles in one array,
// each following the one before it.
Measure measureFloor(int count)
{
    const CarFollowing::Driver car{70 / 3.6, 2, 3, 2, 1.2, CarFollowing::brakingTerm(2, 3)};
    std::vector<CarFollowing::Driver> drivers(static_cast<size_t>(count), car);
    std::vector<double> position(static_cast<size_t>(count));
    std::vector<double> speed(static_cast<size_t>(count), 8);
    std::vector<double> acceleration(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        position[size_t(i)] = -6.5 * i;
    constexpr double dt = 0.1;
    constexpr double length = 4.5;
    const auto step = [&] {
        acceleration[0] = CarFollowing::freeRoad(drivers[0], speed[0]);
        for (size_t i = 1; i < size_t(count); ++i) {
            const double gap = position[i - 1] - length - position[i];
            acceleration[i] = std::clamp(CarFollowing::acceleration(drivers[i], speed[i], gap, speed[i] - speed[i - 1]),
                                         -8.0, drivers[i].maxAcceleration);
        }
        for (size_t i = 0; i < size_t(count); ++i) {
            const double v = speed[i] + acceleration[i] * dt;
            position[i] +=
                v < 0 ? -speed[i] * speed[i] / (2 * acceleration[i]) : (speed[i] + acceleration[i] * dt / 2) * dt;
            speed[i] = std::max(v, 0.0);
        }
    };
    const Measure measure = timeSteps(WarmUpSteps, MeasuredSteps, step, [count] { return count; });
    // Keeps the work from being optimised away.
    std::fprintf(stderr, "floor check sum %.3f\n", position.back());
    return measure;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << QStringLiteral("Simulation step on a signalised %1 x %1 grid against the bare car-following rule\n")
               .arg(GridSide)
        << QStringLiteral("(%1 steps of 100 ms after %2 to warm up)\n\n").arg(MeasuredSteps).arg(WarmUpSteps)
        << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("vehicles"), 9)
               .arg(QStringLiteral("model veh-steps/s"), 18)
               .arg(QStringLiteral("floor veh-steps/s"), 18)
               .arg(QStringLiteral("ratio"), 7)
               .arg(QStringLiteral("model us/veh-step"), 18);
    for (int count : {1000, 10000}) {
        const Measure model = measureModel(count);
        const Measure floor = measureFloor(count);
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(count, 9)
                   .arg(model.rate(), 18, 'f', 0)
                   .arg(floor.rate(), 18, 'f', 0)
                   .arg(floor.rate() / model.rate(), 6, 'f', 2)
                   .arg(model.nanoseconds() / 1000, 18, 'f', 4);
        out.flush();
    }
    return 0;
}
