#include "ZoneControl.h"

#include "PlaneMath.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace TROVA_MODEL {
namespace {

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

ZoneControl::ZoneControl(const SimulationNetwork &network, const RunClock &clock)
    : mNetwork(network)
    , mClock(clock)
{
}

// The lowest limit of the zones it is in, and of those ahead it must slow
// down for now, among those for every vehicle and for its type.
double ZoneControl::speedLimit(int path, const VehicleArrays::Profile &vehicle, double position, double speed,
                               double deceleration) const
{
    const int vehicleType = vehicle.type;
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
    double limit = Infinity;
    for (int i = p.zoneBegin; i < p.zoneEnd; ++i) {
        const SimulationNetwork::ZoneStretch &zone = mNetwork.zoneStretches[size_t(i)];
        if (zone.closed || zone.to <= position || !inForce(zone, mClock.time)
            || (zone.vehicleType >= 0 && zone.vehicleType != vehicleType))
            continue;
        const double zoneLimit = limitFor(zone, vehicle.id);
        const double braking = (speed * speed - zoneLimit * zoneLimit) / (2 * deceleration) + speed;
        if (position >= zone.from || zone.from - position < braking)
            limit = std::min(limit, zoneLimit);
    }
    return limit;
}

// How far ahead the next closed stretch of the lane starts; infinite for
// none. A vehicle already in one when it closed drives out of it.
double ZoneControl::closureAhead(int path, double position) const
{
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
    for (int i = p.zoneBegin; i < p.zoneEnd; ++i) {
        const SimulationNetwork::ZoneStretch &zone = mNetwork.zoneStretches[size_t(i)];
        if (zone.closed && zone.from >= position && inForce(zone, mClock.time))
            return zone.from - position;
    }
    return Infinity;
}

// Whether a closed stretch of the lane lies ahead of a vehicle whose rear
// is at `rear`, or beside it.
bool ZoneControl::closedBeyond(int lane, double rear) const
{
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(lane)];
    for (int i = p.zoneBegin; i < p.zoneEnd; ++i) {
        const SimulationNetwork::ZoneStretch &zone = mNetwork.zoneStretches[size_t(i)];
        if (zone.closed && zone.to > rear && inForce(zone, mClock.time))
            return true;
    }
    return false;
}

} // namespace TROVA_MODEL
