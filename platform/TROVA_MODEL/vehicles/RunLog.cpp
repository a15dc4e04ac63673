/*
 * Turns situations seen during a step into events and counts, each once while it lasts. Callers
 * with slots go through report(), which looks up ids and positions and hands them to record(). Two
 * sets of pairs, of this step and of the one before, tell a new situation from a lasting one, so
 * endStep() must close every step.
 */
#include "RunLog.h"

#include "SimulationNetwork.h"
#include "VehicleArrays.h"

#include <algorithm>

namespace TROVA_MODEL {

RunLog::RunLog(const SimulationNetwork &network, const VehicleArrays &vehicles, const RunClock &clock)
    : mNetwork(network)
    , mVehicles(vehicles)
    , mClock(clock)
{
}

void RunLog::report(SimulationEvent::Type type, int primary, int secondary, int lamp)
{
    // Index 0 is a real lamp; id 0 stands for none.
    const qint64 lampId = lamp >= 0 ? mNetwork.lamps[size_t(lamp)].id : 0;
    const Party first{mVehicles.profiles[size_t(primary)].id, mVehicles.positionOf(primary)};
    const Party second = secondary >= 0 ? Party{mVehicles.profiles[size_t(secondary)].id, mVehicles.positionOf(secondary)}
                                        : Party{0, QPointF()};
    record(type, first, second, lampId, lamp >= 0 ? mNetwork.lamps[size_t(lamp)].position : first.position);
}

// Once while the situation lasts: a pair seen in the step before, or
// already in this one, is not reported again.
void RunLog::record(SimulationEvent::Type type, const Party &first, const Party &second, qint64 lampId,
                    QPointF position)
{
    const qint64 other = second.id ? second.id : lampId;
    // Smaller id first, so vehicles 7 and 3 make the same pair as 3 and 7.
    const EventPairs::Pair pair{int(type), std::min(first.id, other), std::max(first.id, other)};
    // Inserted before the other test, so that a lasting situation is carried into the next step
    // too.
    if (!mStepPairs.insert(pair) || mActivePairs.contains(pair))
        return;
    SimulationEvent event;
    event.id = events.size() + 1;
    event.type = type;
    event.timeMs = mClock.timeMs();
    event.primaryVehicleId = first.id;
    event.secondaryVehicleId = second.id;
    event.position = position;
    event.primaryPosition = first.position;
    event.secondaryPosition = second.position;
    event.lampId = lampId;
    events.append(event);
    switch (type) {
    case SimulationEvent::Type::Collision:
        ++counts.collisions;
        break;
    case SimulationEvent::Type::NearMiss:
        ++counts.nearMisses;
        break;
    case SimulationEvent::Type::RedLightViolation:
        ++counts.redLightViolations;
        break;
    }
}

void RunLog::endStep()
{
    // This step's pairs become those of the step before; a pair missing from them counts as new
    // again.
    mActivePairs.swap(mStepPairs);
    mStepPairs.clear();
}

} // namespace TROVA_MODEL
