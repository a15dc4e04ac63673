// The simulation's step against its floor: vehicle-steps per second on a
// signalised 10 x 10 grid and a 32 x 32 one with 1,000, 10,000 and 100,000
// vehicles, and the same number of vehicles run through nothing but the
// car-following rule in one flat array (no network, no lookups), measured
// in the same run in this thread's processor time. A step's cost should
// grow with the traffic, not with the network: the 32 x 32 grid's cost per
// vehicle-step against the 10 x 10 grid's comes last, after the 10 x 10
// grid's against the floor, and the 32 x 32 grid's growth from 1,000 to
// 10,000 vehicles. Beside each run: the peak resident memory it took and
// how dense its traffic was at the end (the share of vehicles standing,
// the mean and largest number of vehicles on a path with any), since
// denser traffic costs each vehicle more.

#include "BenchRuns.h"
#include "BenchSupport.h"
#include "CarFollowing.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace TROVA_MODEL;
using BenchSupport::Measure;

namespace {

// Seconds of this thread's processor time: a loaded machine stretches the
// wall-clock time of both sides unequally.
double threadSeconds()
{
    return BenchSupport::threadProcessorMs() / 1e3;
}

// Takes `warmUp` steps, then times `measured` more, each counting the
// units `unitsNow()` says are stepped at its start.
template<typename Step, typename Units>
Measure timeSteps(int warmUp, int measured, Step step, Units unitsNow)
{
    for (int i = 0; i < warmUp; ++i)
        step();
    Measure measure;
    const double start = threadSeconds();
    for (int i = 0; i < measured; ++i) {
        measure.units += unitsNow();
        step();
    }
    measure.seconds = threadSeconds() - start;
    return measure;
}

constexpr int WarmUpSteps = 300;
constexpr int MeasuredSteps = 600;
constexpr int SmallGrid = 10;
constexpr int LargeGrid = 32;
constexpr double GridSpacing = 200;
constexpr int Counts[] = {1000, 10000, 100000};

// The grid with flows on its inputs and signal plans at its junctions,
// `count` vehicles put on its lanes, spread evenly.
std::unique_ptr<Simulation> populatedGrid(int side, int count)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::buildGrid(net, side, GridSpacing);
    TROVA_NET::RoadNetSamples::addFlows(net, 600);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    return BenchRuns::populated(net, count);
}

// How dense a run's traffic is: the share of its vehicles standing, and
// the mean and largest number of vehicles on each path with any.
struct Density
{
    double standing = 0;
    double meanOnPath = 0;
    int mostOnPath = 0;
};

Density densityOf(const Simulation &simulation)
{
    const SimulationFrame frame = simulation.frame();
    QHash<qint64, int> onPath;
    int standing = 0;
    for (const SimulationFrame::Vehicle &vehicle : frame.vehicles) {
        ++onPath[vehicle.laneId];
        standing += vehicle.speed < 0.1;
    }
    Density density;
    if (frame.vehicles.isEmpty())
        return density;
    density.standing = double(standing) / frame.vehicles.size();
    density.meanOnPath = double(frame.vehicles.size()) / onPath.size();
    for (int on : onPath)
        density.mostOnPath = std::max(density.mostOnPath, on);
    return density;
}

struct ModelRun
{
    Measure measure;
    long peakKiB = -1;
    Density density;
};

// The peak counts from the run's start: each run's own, as far as the
// system lets it be reset.
ModelRun measureModel(int side, int count)
{
    BenchSupport::resetPeakResident();
    ModelRun run;
    auto simulation = populatedGrid(side, count);
    if (!simulation)
        return run;
    run.measure = timeSteps(
        WarmUpSteps, MeasuredSteps, [&] { simulation->step(); }, [&] { return simulation->vehicleCount(); });
    run.peakKiB = BenchSupport::peakResidentKiB();
    run.density = densityOf(*simulation);
    return run;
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
    out << QStringLiteral(
        "Simulation step on signalised grids against the bare car-following rule, in processor time\n")
        << QStringLiteral("(%1 steps of 100 ms after %2 to warm up)\n\n").arg(MeasuredSteps).arg(WarmUpSteps)
        << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
               .arg(QStringLiteral("grid"), 7)
               .arg(QStringLiteral("vehicles"), 9)
               .arg(QStringLiteral("model veh-steps/s"), 18)
               .arg(QStringLiteral("floor veh-steps/s"), 18)
               .arg(QStringLiteral("ratio"), 7)
               .arg(QStringLiteral("model us/veh-step"), 18)
               .arg(QStringLiteral("peak MiB"), 9)
               .arg(QStringLiteral("standing"), 9)
               .arg(QStringLiteral("per path (most)"), 16);
    // Per count: nanoseconds per vehicle-step on the small grid and the
    // large one, and the floor's.
    struct Row
    {
        double small = 0;
        double large = 0;
        double floor = 0;
    };
    std::vector<Row> rows;
    for (int count : Counts) {
        const Measure floor = measureFloor(count);
        Row row{0, 0, floor.nanoseconds()};
        for (int side : {SmallGrid, LargeGrid}) {
            const ModelRun run = measureModel(side, count);
            const Measure &model = run.measure;
            (side == SmallGrid ? row.small : row.large) = model.nanoseconds();
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                       .arg(QStringLiteral("%1x%1").arg(side), 7)
                       .arg(count, 9)
                       .arg(model.rate(), 18, 'f', 0)
                       .arg(floor.rate(), 18, 'f', 0)
                       .arg(floor.rate() / model.rate(), 6, 'f', 2)
                       .arg(model.nanoseconds() / 1000, 18, 'f', 4)
                       .arg(run.peakKiB / 1024.0, 9, 'f', 0)
                       .arg(QStringLiteral("%1 %").arg(100 * run.density.standing, 0, 'f', 0), 9)
                       .arg(QStringLiteral("%1 (%2)").arg(run.density.meanOnPath, 0, 'f', 2).arg(run.density.mostOnPath),
                            16);
            out.flush();
        }
        rows.push_back(row);
    }
    out << QStringLiteral("\n%1x%1 at %2 vehicles against the floor: %3x (aim: within 8x)\n")
               .arg(SmallGrid)
               .arg(Counts[1])
               .arg(rows[1].small / rows[1].floor, 0, 'f', 2);
    for (size_t i = 0; i < rows.size(); ++i)
        out << QStringLiteral("%1x%1 against %2x%2 at %3 vehicles: %4x (aim: within 1.5x)\n")
                   .arg(LargeGrid)
                   .arg(SmallGrid)
                   .arg(Counts[i])
                   .arg(rows[i].large / rows[i].small, 0, 'f', 2);
    out << QStringLiteral("%1x%1 at %2 vehicles against %3, per vehicle-step: %4x (aim: within 1.2x)\n")
               .arg(LargeGrid)
               .arg(Counts[1])
               .arg(Counts[0])
               .arg(rows[1].large / rows[0].large, 0, 'f', 2);
    return 0;
}
