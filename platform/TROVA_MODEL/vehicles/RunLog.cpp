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
    const qint64 lampId = lamp >= 0 ? mNetwork.lamps[size_t(lamp)].id : 0;
    record(type, mVehicles.drivers[size_t(primary)].id, secondary >= 0 ? mVehicles.drivers[size_t(secondary)].id : 0,
           lampId, lamp >= 0 ? mNetwork.lamps[size_t(lamp)].position : mVehicles.positionOf(primary));
}

// Once while the situation lasts: a pair seen in the step before, or
// already in this one, is not reported again.
void RunLog::record(SimulationEvent::Type type, qint64 first, qint64 second, qint64 lampId, QPointF position)
{
    const qint64 other = second ? second : lampId;
    const EventPairs::Pair pair{int(type), std::min(first, other), std::max(first, other)};
    const bool known = mActivePairs.contains(pair) || mStepPairs.contains(pair);
    mStepPairs.insert(pair);
    if (known)
        return;
    SimulationEvent event;
    event.id = events.size() + 1;
    event.type = type;
    event.timeMs = mClock.timeMs();
    event.primaryVehicleId = first;
    event.secondaryVehicleId = second;
    event.position = position;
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
    mActivePairs.swap(mStepPairs);
    mStepPairs.clear();
}

} // namespace TROVA_MODEL
