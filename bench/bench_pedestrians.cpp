// The pedestrians' step against its floor: pedestrian-steps per second with
// 5,000 pedestrians walking a square in both directions (each kept clear of
// the others), and the same number of points moved towards their targets in
// flat arrays, with nothing else, measured in the same run.

#include "BenchSupport.h"
#include "PedestrianModel.h"
#include "RoadNet.h"
#include "Simulation.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace TROVA_MODEL;
using BenchSupport::Measure;
using BenchSupport::timeSteps;

namespace {

constexpr int Pedestrians = 5000;
constexpr int WarmUpSteps = 50;
constexpr int MeasuredSteps = 300;
constexpr int Rounds = 3;
// Walkers in rows across the square, every other row the other way.
constexpr int Rows = 100;
constexpr double RowSpacing = 1.6;
constexpr double WalkerSpacing = 8;
constexpr double Length = 500;

// A square of one region, a path from each walker's place to the far side
// of its row, and a type of walkers 0.25 m in radius at 1.3 m/s.
std::unique_ptr<Simulation> crowd()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadPedestrianNet &pedestrians = net.pedestrians();
    const qint64 layer = pedestrians.addLayer({0, QStringLiteral("Ground"), 0, true, false})->id;
    TROVA_NET::RoadPedestrianRegion square;
    square.kind = TROVA_NET::RoadPedestrianRegionKind::Rectangle;
    square.layerId = layer;
    square.points = {{-10, -10}, {Length + 10, Rows * RowSpacing + 10}};
    pedestrians.addRegion(square);
    const qint64 type = pedestrians.addType({0, 1, QStringLiteral("Walker"), 0.25, 0.02, 1.3, 0.15, 70, 10})->id;
    std::vector<qint64> paths;
    const int perRow = Pedestrians / Rows;
    for (int row = 0; row < Rows; ++row) {
        const bool east = row % 2 == 0;
        const double y = row * RowSpacing;
        for (int k = 0; k < perRow; ++k) {
            const double x = 20 + k * WalkerSpacing + (east ? 0 : 4);
            TROVA_NET::RoadPedestrianPath path;
            path.points = {{0, {x, y}, 0.5}, {0, {east ? Length : 0.0, y}, 0.5}};
            paths.push_back(pedestrians.addPath(path)->id);
        }
    }
    // Arrivals long after the measurement: a run needs some traffic.
    const qint64 composition = pedestrians.addComposition({0, QStringLiteral("Walkers"), {{type, 1}}})->id;
    pedestrians.addFlow({0, QStringLiteral("Later"), paths.front(), composition, 60, 1e6, 1e6 + 3600});
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    auto simulation = std::make_unique<Simulation>(std::move(network), SimulationOptions());
    for (qint64 path : paths)
        simulation->insertPedestrian(path, type);
    return simulation;
}

Measure measureModel()
{
    auto simulation = crowd();
    if (!simulation || simulation->pedestrians()->count() != Pedestrians) {
        std::fprintf(stderr, "the crowd is not all there\n");
        return {};
    }
    return timeSteps(
        WarmUpSteps, MeasuredSteps, [&] { simulation->step(); },
        [&] { return simulation->pedestrians()->count(); });
}

// The floor: each point moves towards its target at its speed, no faster
// than reaches it, in flat arrays.
Measure measureFloor()
{
    std::vector<double> x(Pedestrians), y(Pedestrians), targetX(Pedestrians), targetY(Pedestrians);
    std::vector<double> speed(Pedestrians, 1.3);
    for (int i = 0; i < Pedestrians; ++i) {
        x[size_t(i)] = 20 + (i % (Pedestrians / Rows)) * WalkerSpacing;
        y[size_t(i)] = (i / (Pedestrians / Rows)) * RowSpacing;
        targetX[size_t(i)] = (i / (Pedestrians / Rows)) % 2 ? 0 : Length;
        targetY[size_t(i)] = y[size_t(i)];
    }
    constexpr double dt = 0.1;
    const auto step = [&] {
        for (size_t i = 0; i < size_t(Pedestrians); ++i) {
            const double dx = targetX[i] - x[i];
            const double dy = targetY[i] - y[i];
            const double distance = std::sqrt(dx * dx + dy * dy);
            const double share = distance > 0 ? std::min(speed[i] * dt, distance) / distance : 0;
            x[i] += dx * share;
            y[i] += dy * share;
        }
    };
    const Measure measure = timeSteps(WarmUpSteps, MeasuredSteps, step, [] { return Pedestrians; });
    // Keeps the work from being optimised away.
    std::fprintf(stderr, "floor check sum %.3f\n", x.back() + y.back());
    return measure;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out << QStringLiteral("Pedestrian step with %1 pedestrians against moving them towards their targets\n")
               .arg(Pedestrians)
        << QStringLiteral("(%1 steps of 100 ms after %2 to warm up, %3 rounds)\n\n")
               .arg(MeasuredSteps)
               .arg(WarmUpSteps)
               .arg(Rounds)
        << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("round"), 6)
               .arg(QStringLiteral("model ped-steps/s"), 18)
               .arg(QStringLiteral("floor ped-steps/s"), 18)
               .arg(QStringLiteral("ratio"), 7)
               .arg(QStringLiteral("model ns/ped-step"), 18);
    for (int round = 1; round <= Rounds; ++round) {
        const Measure model = measureModel();
        const Measure floor = measureFloor();
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(round, 6)
                   .arg(model.rate(), 18, 'f', 0)
                   .arg(floor.rate(), 18, 'f', 0)
                   .arg(floor.rate() / model.rate(), 7, 'f', 2)
                   .arg(model.nanoseconds(), 18, 'f', 1);
        out.flush();
    }
    return 0;
}
