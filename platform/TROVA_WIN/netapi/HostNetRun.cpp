/*
 * Steps a simulation of the network from start to end and reads each frame for two results: the
 * times vehicles enter connectors, and the grams motor vehicles emit by link and interval. If the
 * simulation network cannot be built, the result comes back with only its error and the two times
 * asked for.
 */
#include "HostNetRun.h"

#include <EmissionModel.h>
#include <RoadConnector.h>
#include <RoadLane.h>
#include <RoadLaneConnector.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <Simulation.h>
#include <SimulationNetwork.h>


#include <cmath>

using namespace TROVA_MODEL;

HostNetRun HostNetRun::run(const TROVA_NET::RoadNet &net, double durationSec, double intervalSec)
{
    HostNetRun result;
    result.durationSec = durationSec;
    result.intervalSec = intervalSec;
    SimulationNetwork network;
    if (!SimulationNetwork::build(net, network, &result.error))
        return result;
    const TROVA_NET::RoadRunSettings settings = net.runSettings();
    SimulationOptions options;
    options.seed = quint64(settings.randomSeed);
    // 10 Hz gives steps of 100 ms and 3 Hz gives 333 ms. The lower bound of 1 keeps very high
    // rates from rounding to a step of 0, by which the step count below divides.
    options.stepMs = qMax(1, qRound(1000.0 / settings.accuracyHz));
    Simulation simulation(std::move(network), options);

    const QStringList pollutants = EmissionModel::pollutants();
    // Rounded up, so 1000 s in intervals of 300 s makes 4, the last covering 100 s.
    const int intervals = qMax(1, int(std::ceil(durationSec / intervalSec)));
    const double stepSec = options.stepMs / 1000.0;
    // The lane connector each vehicle was last seen on, so that it counts
    // once per connector it drives over.
    QHash<qint64, qint64> lastLaneConnector;
    const qint64 steps = qint64(std::ceil(durationSec * 1000 / options.stepMs));
    for (qint64 i = 0; i < steps; ++i) {
        simulation.step();
        const SimulationFrame frame = simulation.frame();
        const double time = frame.timeMs / 1000.0;
        // A frame at exactly 1200 s would fall in interval 4 of 0 to 3, so it is counted in the
        // last one.
        const int interval = qMin(intervals - 1, int(time / intervalSec));
        for (const SimulationFrame::Vehicle &vehicle : frame.vehicles) {
            if (vehicle.driven)
                continue;
            qint64 linkId = 0;
            if (vehicle.onLaneConnector) {
                const TROVA_NET::RoadLaneConnector *laneConnector = net.laneConnector(vehicle.laneId);
                if (!laneConnector)
                    continue;
                linkId = laneConnector->fromLane()->link()->id();
                // An unseen vehicle yields 0, taken as no previous lane connector. Changing to
                // another lane connector of the same connector updates the record without counting
                // a second entry.
                if (lastLaneConnector.value(vehicle.id) != vehicle.laneId) {
                    const qint64 connectorId = laneConnector->connector()->id();
                    const qint64 previous = lastLaneConnector.value(vehicle.id);
                    const TROVA_NET::RoadLaneConnector *before = previous ? net.laneConnector(previous) : nullptr;
                    if (!before || before->connector()->id() != connectorId)
                        result.connectorEntries[connectorId].append(time);
                    lastLaneConnector.insert(vehicle.id, vehicle.laneId);
                }
            } else {
                const TROVA_NET::RoadLane *lane = net.lane(vehicle.laneId);
                if (!lane)
                    continue;
                linkId = lane->link()->id();
                // Forgotten once back on a lane, so driving over the same connector again later
                // counts as a new entry.
                lastLaneConnector.remove(vehicle.id);
            }
            // Placed after the connector count: non-motor vehicles are part of the flows but add
            // no emissions.
            if (vehicle.nonMotor)
                continue;
            for (int p = 0; p < pollutants.size(); ++p) {
                QVector<double> &sums = result.emissions[pollutants.at(p)][linkId];
                if (sums.isEmpty())
                    sums.fill(0, intervals);
                sums[interval] += EmissionModel::gramsPerSecond(p, vehicle.speed, vehicle.acceleration) * stepSec;
            }
        }
    }
    return result;
}
