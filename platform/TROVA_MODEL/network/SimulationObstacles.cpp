#include "SimulationNetwork.h"

#include "PlaneMath.h"

#include <algorithm>
#include <limits>

// A scene's obstacle closes the stretches of lanes and lane connectors that
// pass under it, like a zone's closed stretch: vehicles change to a lane
// beside that is open there, or stop before it.

namespace TROVA_MODEL {
namespace {

// How finely a path is searched for the polygon, metres.
constexpr double SearchStep = 0.5;

} // namespace

QString SimulationNetwork::closeUnder(const SimulationObstacle &obstacle,
                                      std::vector<std::vector<ZoneStretch>> &stretches) const
{
    if (obstacle.polygon.size() < 3 || !(obstacle.startSec >= 0) || !(obstacle.endSec >= obstacle.startSec))
        return QStringLiteral("它需要至少三个角点，且结束时间不早于开始时间。");
    bool closesSome = false;
    for (size_t p = 0; p < paths.size(); ++p) {
        const Path &path = paths[p];
        double from = Infinity;
        double to = -Infinity;
        for (double d = 0; d <= path.length + SearchStep / 2; d += SearchStep) {
            const double at = std::min(d, path.length);
            // Anywhere across the lane's width.
            for (double side : {-0.5, 0.0, 0.5}) {
                if (obstacle.polygon.containsPoint(pointAt(int(p), at, side * path.width), Qt::OddEvenFill)) {
                    from = std::min(from, at);
                    to = std::max(to, at);
                }
            }
        }
        if (from <= to) {
            stretches[p].push_back({from, to, obstacle.startSec, obstacle.endSec, Infinity, true});
            closesSome = true;
            // The lanes beside hold a stretch without a limit, so that a
            // vehicle that went round the obstacle on one finds its way back.
            for (int side = path.left; !path.isLaneConnector && side >= 0; side = paths[size_t(side)].left)
                stretches[size_t(side)].push_back({from, to, obstacle.startSec, obstacle.endSec, Infinity, false});
            for (int side = path.right; !path.isLaneConnector && side >= 0; side = paths[size_t(side)].right)
                stretches[size_t(side)].push_back({from, to, obstacle.startSec, obstacle.endSec, Infinity, false});
        }
    }
    return closesSome ? QString() : QStringLiteral("它不在任何车道上。");
}

} // namespace TROVA_MODEL
