#include "Simulation.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace TROVA_MODEL {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// Each vehicle looks at the closures ahead every fifth step, not all in the
// same one.
constexpr int LookEverySteps = 5;

bool inForce(const SimulationNetwork::ZoneStretch &zone, double time)
{
    return zone.startTime <= time && time < zone.endTime;
}

// How far from a mean a vehicle keeps, in standard deviations: a normal
// draw made from its id alone, so that it keeps it all its way and the
// run's random numbers stay as they were. Within half and one and a half
// of the mean, as pedestrians' draws are.
double limitFor(const SimulationNetwork::ZoneStretch &zone, qint64 vehicleId)
{
    if (!(zone.speedDeviation > 0))
        return zone.speedLimit;
    Random draw{quint64(vehicleId)};
    const double u = 1 - draw.uniform();
    const double z = std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * draw.uniform());
    return std::clamp(zone.speedLimit + zone.speedDeviation * z, zone.speedLimit * 0.5, zone.speedLimit * 1.5);
}

} // namespace

// The lowest limit of the zones it is in, and of those ahead it must slow
// down for now, among those for every vehicle and for its type.
double Simulation::zoneSpeedLimit(int path, const Driver &driver, double position, double speed,
                                  double deceleration) const
{
    const int vehicleType = driver.type;
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
    double limit = Infinity;
    for (int i = p.zoneBegin; i < p.zoneEnd; ++i) {
        const SimulationNetwork::ZoneStretch &zone = mNetwork.zoneStretches[size_t(i)];
        if (zone.closed || zone.to <= position || !inForce(zone, mTime)
            || (zone.vehicleType >= 0 && zone.vehicleType != vehicleType))
            continue;
        const double zoneLimit = limitFor(zone, driver.id);
        const double braking = (speed * speed - zoneLimit * zoneLimit) / (2 * deceleration) + speed;
        if (position >= zone.from || zone.from - position < braking)
            limit = std::min(limit, zoneLimit);
    }
    return limit;
}

// How far ahead the next closed stretch of the lane starts; infinite for
// none. A vehicle already in one when it closed drives out of it.
double Simulation::closureAhead(int path, double position) const
{
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
    for (int i = p.zoneBegin; i < p.zoneEnd; ++i) {
        const SimulationNetwork::ZoneStretch &zone = mNetwork.zoneStretches[size_t(i)];
        if (zone.closed && zone.from >= position && inForce(zone, mTime))
            return zone.from - position;
    }
    return Infinity;
}

// Whether a closed stretch of the lane lies ahead of a vehicle whose rear
// is at `rear`, or beside it.
bool Simulation::closedBeyond(int lane, double rear) const
{
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(lane)];
    for (int i = p.zoneBegin; i < p.zoneEnd; ++i) {
        const SimulationNetwork::ZoneStretch &zone = mNetwork.zoneStretches[size_t(i)];
        if (zone.closed && zone.to > rear && inForce(zone, mTime))
            return true;
    }
    return false;
}

// A vehicle whose lane closes ahead heads for an open one; past the closure
// it finds its way again.
void Simulation::avoidClosures(int slot)
{
    const Route &route = mRoutes[size_t(slot)];
    if ((mSteps + slot) % LookEverySteps || route.cleared || mNetwork.paths[size_t(route.path)].isLaneConnector)
        return;
    const double rear = mMotion[size_t(slot)].position - mDrivers[size_t(slot)].length;
    const bool closed = closedBeyond(route.path, rear);
    const bool heading = route.targetLane >= 0 && !closedBeyond(route.targetLane, rear);
    const bool lost = route.laneConnector < 0 && route.nextConnector >= 0 && route.targetLane < 0;
    if ((closed && !heading) || (!closed && lost))
        chooseLane(slot);
}

} // namespace TROVA_MODEL
