#include "Simulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

// A scene's obstacles close the stretches of lanes and lane connectors that
// pass under them. A vehicle takes a closed stretch ahead like a standing
// vehicle there; on a lane it first tries to move to a lane beside that is
// open at that place.

namespace TROVA_MODEL {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
// How finely a path is searched for the polygon, metres.
constexpr double SearchStep = 0.5;
// How far ahead a vehicle looks for a closed stretch to steer around.
constexpr double SteerDistance = 80;

} // namespace

bool Simulation::addObstacle(const SimulationObstacle &obstacle, QString *error)
{
    if (obstacle.polygon.size() < 3 || !(obstacle.startSec >= 0) || !(obstacle.endSec >= obstacle.startSec)) {
        if (error)
            *error = tr("An obstacle needs three corners and a time that does not end before it starts.");
        return false;
    }
    bool closesSome = false;
    for (size_t p = 0; p < mNetwork.paths.size(); ++p) {
        const SimulationNetwork::Path &path = mNetwork.paths[p];
        double from = Infinity;
        double to = -Infinity;
        for (double d = 0; d <= path.length + SearchStep / 2; d += SearchStep) {
            const double at = std::min(d, path.length);
            // Anywhere across the lane's width.
            for (double side : {-0.5, 0.0, 0.5}) {
                if (obstacle.polygon.containsPoint(mNetwork.pointAt(int(p), at, side * path.width), Qt::OddEvenFill)) {
                    from = std::min(from, at);
                    to = std::max(to, at);
                }
            }
        }
        if (from <= to) {
            mClosed.push_back({int(p), from, to, obstacle.startSec, obstacle.endSec});
            closesSome = true;
        }
    }
    if (!closesSome && error)
        *error = tr("The obstacle lies on no lane.");
    return closesSome;
}

double Simulation::closedAhead(int path, double position) const
{
    double nearest = Infinity;
    for (const ClosedStretch &closed : mClosed) {
        if (closed.path == path && mTime >= closed.startSec && mTime < closed.endSec && closed.to >= position)
            nearest = std::min(nearest, std::max(0.0, closed.from - position));
    }
    return nearest;
}

// On its path from its front on, and on the path it goes to next.
double Simulation::obstacleStop(int slot, int path) const
{
    if (mClosed.empty())
        return Infinity;
    const Motion &m = mMotion[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(path)];
    const double ahead = closedAhead(path, m.position);
    if (ahead < Infinity)
        return ahead;
    const int next = here.isLaneConnector ? here.toLane : mRoutes[size_t(slot)].laneConnector;
    return next >= 0 ? here.length - m.position + closedAhead(next, 0) : Infinity;
}

// A vehicle that has a closed stretch ahead on its lane wants the lane
// beside that is open there, nearer its own way first.
void Simulation::steerAroundObstacles(int slot)
{
    Route &route = mRoutes[size_t(slot)];
    const SimulationNetwork::Path &here = mNetwork.paths[size_t(route.path)];
    const double position = mMotion[size_t(slot)].position;
    if (mClosed.empty() || here.isLaneConnector || closedAhead(route.path, position) > SteerDistance)
        return;
    const auto open = [&](int lane) { return lane >= 0 && closedAhead(lane, position) > SteerDistance; };
    const bool targetOpen = route.targetLane >= 0 && open(route.targetLane > route.path ? here.left : here.right);
    if (targetOpen)
        return;
    if (open(here.left))
        route.targetLane = here.left;
    else if (open(here.right))
        route.targetLane = here.right;
}

} // namespace TROVA_MODEL
