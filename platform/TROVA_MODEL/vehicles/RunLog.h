#pragma once

#include "EventPairs.h"
#include "RunClock.h"
#include "SimulationCounts.h"
#include "SimulationEvent.h"

#include <QPointF>
#include <QVector>

namespace TROVA_MODEL {

class SimulationNetwork;
class VehicleArrays;

// What a run counts and the events it reports: each situation (an event
// type and the pair of vehicles, or a vehicle and a lamp) once while it
// lasts.
class RunLog
{
public:
    RunLog(const SimulationNetwork &network, const VehicleArrays &vehicles, const RunClock &clock);

    // Between the vehicles in those slots (`secondary` -1 when a red lamp,
    // `lamp`, was passed).
    void report(SimulationEvent::Type type, int primary, int secondary, int lamp = -1);
    // What the vehicles of an event are: ids and where their middles are.
    struct Party
    {
        qint64 id;
        QPointF position;
    };
    // Between vehicles (or a vehicle and a lamp, `second` without an id),
    // at `position`.
    void record(SimulationEvent::Type type, const Party &first, const Party &second, qint64 lampId, QPointF position);
    // At the end of a step: a pair not seen in it may be reported again
    // later.
    void endStep();

    QVector<SimulationEvent> events;
    SimulationCounts counts;

private:
    const SimulationNetwork &mNetwork;
    const VehicleArrays &mVehicles;
    const RunClock &mClock;
    EventPairs mActivePairs;
    EventPairs mStepPairs;
};

} // namespace TROVA_MODEL
