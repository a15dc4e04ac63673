/*
 * Splits the traffic at each decision point among its routings so that the flows through the
 * connectors come close to the given turning rates. Travel times under load give the first shares,
 * cheaper routes getting more; the shares are then scaled turning by turn until they fit or the
 * iterations run out. The result maps routing ids to shares that sum to 1 at each decision point
 * with traffic.
 */
#include "TurningAssignment.h"

#include "RoadConnector.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TROVA_NET {
namespace {

// What one lane carries at a volume-to-capacity ratio of 1, so it must be in the same unit as the
// rates.
constexpr double kLaneCapacity = 1800;
constexpr double kTolerance = 1e-4;

// For 1000 m at 60 km/h the free time is 1 minute; with one lane and a volume of 1800 the ratio is
// 1 and the result is 1 + bpra. The lower bounds of 1 keep a zero speed or lane count from
// dividing by zero.
double bprMinutes(double length, double speedLimitKmh, double volume, double lanes,
                  const TurningAssignment::Parameters &p)
{
    const double freeMinutes = length / (std::max(speedLimitKmh, 1.0) / 3.6) / 60;
    const double capacity = std::max(lanes, 1.0) * kLaneCapacity;
    return freeMinutes * (1 + p.bpra * std::pow(volume / capacity, p.bprb));
}

struct Route
{
    qint64 id;
    std::vector<qint64> turnings;
    double cost = 0;
    double share = 0;
};

// Once the scaling starts, pointers into routes are held elsewhere, so the vector must not grow
// after that.
struct Point
{
    double traffic = 0;
    std::vector<Route> routes;
};

} // namespace

QHash<qint64, double> TurningAssignment::shares(const RoadNet &net, const QHash<qint64, double> &rates,
                                                const Parameters &parameters)
{
    // A link's volume is the sum of the rates leaving it: turnings of 300, 500 and 200 give 1000.
    // A connector without a rate adds 0.
    QHash<qint64, double> linkVolume;
    for (const RoadConnector *connector : net.connectors())
        linkVolume[connector->fromLink()->id()] += rates.value(connector->id());

    QHash<qint64, Point> points;
    for (const RoadDecisionPoint &decisionPoint : net.decisionPoints())
        points[decisionPoint.id].traffic = linkVolume.value(decisionPoint.linkId);
    for (const RoadRouting &routing : net.routings()) {
        // Without this test, the points[...] access below would create a point for an unknown id.
        if (!points.contains(routing.decisionPointId))
            continue;
        Route route{routing.id, {}, 0, 0};
        for (int i = 0; i < routing.linkIds.size(); ++i) {
            const RoadLink *link = net.link(routing.linkIds[i]);
            route.cost += bprMinutes(link->length(), link->speedLimit(), linkVolume.value(link->id()),
                                     link->laneCount(), parameters);
            if (i == 0)
                continue;
            const RoadConnector *connector = net.connectorBetween(routing.linkIds[i - 1], routing.linkIds[i]);
            if (!connector)
                continue;
            route.turnings.push_back(connector->id());
            route.cost += bprMinutes(connector->length(), connector->speedLimit(), rates.value(connector->id()),
                                     connector->laneConnectors().size(), parameters);
        }
        points[routing.decisionPointId].routes.push_back(route);
    }

    // Makes the shares sum to 1: 2 and 6 become 0.25 and 0.75. If all are 0, the routes share
    // equally.
    const auto normalise = [](Point &point) {
        double total = 0;
        for (const Route &route : point.routes)
            total += route.share;
        for (Route &route : point.routes)
            route.share = total > 0 ? route.share / total : 1.0 / point.routes.size();
    };
    for (Point &point : points) {
        if (point.routes.empty())
            continue;
        const double cheapest = std::min_element(point.routes.begin(), point.routes.end(),
                                                 [](const Route &a, const Route &b) { return a.cost < b.cost; })
                                    ->cost;
        // Taking off the lowest cost gives the cheapest route weight 1, so the weights cannot all
        // shrink to 0; the ratios stay the same. With theta 0.5, costs 10 and 12 give 1 and 0.37,
        // so shares of about 0.73 and 0.27.
        for (Route &route : point.routes)
            route.share = std::exp(-parameters.theta * (route.cost - cheapest));
        normalise(point);
    }

    QSet<qint64> asked;
    for (auto rate = rates.begin(); rate != rates.end(); ++rate)
        if (rate.value() > 0)
            asked.insert(rate.key());
    // The routes through each turning asked for, with the traffic of their
    // point, found once for every iteration.
    QHash<qint64, std::vector<std::pair<double, Route *>>> through;
    for (Point &point : points) {
        for (Route &route : point.routes) {
            // The search up to the current position counts a route once for a turning it passes
            // twice.
            for (auto turning = route.turnings.begin(); turning != route.turnings.end(); ++turning)
                if (asked.contains(*turning) && std::find(route.turnings.begin(), turning, *turning) == turning)
                    through[*turning].emplace_back(point.traffic, &route);
        }
    }
    for (long iteration = 0; iteration < parameters.maxIterations; ++iteration) {
        bool fitted = true;
        for (qint64 turning : asked) {
            const std::vector<std::pair<double, Route *>> &routes = through[turning];
            double given = 0;
            for (const auto &[traffic, route] : routes)
                given += traffic * route->share;
            // No route brings traffic to this turning, so no factor can be formed, and it does not
            // hold up the end of the loop.
            if (given <= 0)
                continue;
            // With 1000 vehicles and a share of 0.5, 500 are given; a rate of 300 makes the factor
            // 0.6 and the share 0.3. Later turnings in the same pass already see the scaled
            // shares.
            const double factor = rates.value(turning) / given;
            fitted = fitted && std::abs(factor - 1) < kTolerance;
            for (const auto &[traffic, route] : routes)
                route->share *= factor;
        }
        // Scaling can move a point's sum away from 1. This runs before the exit test, so the last
        // pass is normalised too.
        for (Point &point : points)
            normalise(point);
        if (fitted)
            break;
    }

    QHash<qint64, double> result;
    // Routings of a point without traffic are left out of the result, not given as 0.
    for (const Point &point : points)
        if (point.traffic > 0)
            for (const Route &route : point.routes)
                result.insert(route.id, route.share);
    return result;
}

} // namespace TROVA_NET
