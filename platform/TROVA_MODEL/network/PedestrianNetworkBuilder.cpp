// How the pedestrian network is made from the road network and the roads
// compiled for stepping.

#include "PedestrianNetwork.h"

#include "CompositionShares.h"
#include "SimulationNetwork.h"

#include <QHash>
#include <QLineF>

#include <RoadNet.h>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace TROVA_NET;

namespace TROVA_MODEL {
namespace {

// A queue runs back this far from its head at first.
constexpr double QueueLength = 40;
// How near a walkable region a scene's area route may pass.
constexpr double BoundsMargin = 20;
// A path point's arrival radius at the least, so that a walker turned aside
// by others still reaches it.
constexpr double MinPointRadius = 0.3;
// The arrival radius of the corners of a scene's area route: its way is a
// guide through the areas, and a crowd flows round a corner of it.
constexpr double AreaRouteCornerRadius = 1;

// Gives false so that a caller can set the reason and stop in one return. The error pointer must
// not be null.
bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

// Two equal points give a zero vector, which becomes the x axis instead of a division by zero.
QPointF unit(QPointF v)
{
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

// The part of a polyline inside a crosswalk's band: the least and the most
// distance along the line of a point in it; false when it never enters.
bool clip(const PedestrianNetwork::Crosswalk &c, const std::vector<QPointF> &line, const std::vector<double> &distances,
          double *from, double *to)
{
    // The range starts out empty, low above high, and stays so if no segment enters, which makes
    // the result false. A line that leaves the band and comes back gets one range that includes
    // the gap.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        // The segment in the crosswalk's frame, clipped Liang-Barsky style.
        const QPointF a = line[i] - c.start;
        const QPointF d = line[i + 1] - line[i];
        // p is where the segment starts and q how far it runs, each split into along and across,
        // so that the band becomes an upright box and the two directions can be clipped alike.
        const double p[2] = {a.x() * c.axis.x() + a.y() * c.axis.y(), a.x() * c.across.x() + a.y() * c.across.y()};
        const double q[2] = {d.x() * c.axis.x() + d.y() * c.axis.y(), d.x() * c.across.x() + d.y() * c.across.y()};
        const double lows[2] = {0, -c.halfWidth};
        const double highs[2] = {c.length, c.halfWidth};
        // The part of the segment still inside, from 0 at its start to 1 at its end; each
        // direction can only narrow it.
        double t0 = 0;
        double t1 = 1;
        for (int k = 0; k < 2 && t0 <= t1; ++k) {
            // Parallel to this pair of edges, the segment lies between them throughout or not at
            // all. Dividing by q would blow up here; outside, a t0 of 2 exceeds any t1, so the
            // segment is dropped.
            if (std::abs(q[k]) < 1e-12) {
                if (p[k] < lows[k] || p[k] > highs[k])
                    t0 = 2;
                continue;
            }
            // Where the segment meets the two edges. With a half width of 2, one that starts at -5
            // across and runs 10 gets 3 / 10 = 0.3 and 7 / 10 = 0.7.
            double ta = (lows[k] - p[k]) / q[k];
            double tb = (highs[k] - p[k]) / q[k];
            // A segment running towards lower values meets the high edge first.
            if (ta > tb)
                std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        if (t0 > t1)
            continue;
        const double length = distances[i + 1] - distances[i];
        // Shares of the segment become distances along the whole line: 0.3 and 0.7 of a 10 m
        // segment that begins at 20 m give 23 and 27.
        low = std::min(low, distances[i] + t0 * length);
        high = std::max(high, distances[i] + t1 * length);
    }
    *from = low;
    *to = high;
    return low <= high;
}

// Fills one PedestrianNetwork step by step, each step using arrays and indices left by earlier
// ones. It keeps references to the road net, the compiled roads and the result, so all of them
// must outlive it.
class Builder
{
public:
    Builder(const RoadNet &net, const SimulationNetwork &roads, PedestrianNetwork &n, QString *error)
        : mNet(net)
        , mPedestrians(net.pedestrians())
        , mRoads(roads)
        , n(n)
        , mError(error)
        , mRegions(net.pedestrians().regions())
    {
    }

    // The order matters: crosswalk lamps look up phases, path ends look up region outlines,
    // decisions look up path ids, and flows look up paths and compositions. The last three are
    // chained, so the first failure skips the rest.
    bool run(qint64 sceneId)
    {
        indexPhases();
        addRegions();
        addCrossings();
        addPaths();
        addDecisions();
        addScenePedestrians(sceneId);
        return addTypes() && addFlows() && addAreaRoutes(sceneId);
    }

private:
    // The road network orders the phases by controller.
    void indexPhases()
    {
        for (size_t index = 0; index < mRoads.phases.size(); ++index)
            mPhaseIndex.insert(mRoads.phases[index].id, int(index));
    }

    void addRegions()
    {
        // Every region is pushed, in the order of mRegions, so one index serves both lists.
        // queueAt depends on this; skipping a region here would shift its lookups.
        for (const RoadPedestrianRegion &region : mRegions) {
            const QPolygonF outline = RoadPedestrianNet::outline(region);
            int crosswalk = -1;
            if (region.kind == RoadPedestrianRegionKind::Crosswalk)
                crosswalk = addCrosswalk(region, int(n.regions.size()));
            if (region.obstacle)
                n.obstacles.push_back(int(n.regions.size()));
            n.regions.push_back({region.id, outline, outline.boundingRect(), region.speedFactor, region.elevation,
                                 region.obstacle, crosswalk});
        }
    }

    // The region must have at least two points; the first two are the ends of the middle line. It
    // is called before its region is pushed, so the index passed in is the place the region is
    // about to take.
    int addCrosswalk(const RoadPedestrianRegion &region, int regionIndex)
    {
        PedestrianNetwork::Crosswalk c{};
        c.region = regionIndex;
        c.start = region.points[0];
        c.axis = unit(region.points[1] - region.points[0]);
        // The axis turned by a quarter, still of length 1: (1, 0) gives (0, 1).
        c.across = QPointF(-c.axis.y(), c.axis.x());
        c.length = QLineF(region.points[0], region.points[1]).length();
        c.halfWidth = region.width / 2;
        c.redLightSpeedFactor = region.redLightSpeedFactor;
        // The zeroed struct would point at phase 0, a real phase, so both directions are set to
        // none first.
        c.positivePhase = c.negativePhase = -1;
        for (const RoadCrosswalkLamp &lamp : region.lamps) {
            // A lamp without a phase, or with one the roads do not hold, gets -1 but still leaves
            // its id. When two lamps serve the same direction, the later one replaces the earlier.
            const int phase = lamp.phaseId ? mPhaseIndex.value(lamp.phaseId, -1) : -1;
            (lamp.positive ? c.positivePhase : c.negativePhase) = phase;
            (lamp.positive ? c.positiveLampId : c.negativeLampId) = lamp.id;
        }
        n.crosswalks.push_back(c);
        return int(n.crosswalks.size()) - 1;
    }

    // The road paths each crosswalk lies across, grouped by path, and the
    // crossings of each crosswalk.
    void addCrossings()
    {
        // pathCrossings then stays empty, which crossingsOf answers with an empty range.
        if (n.crosswalks.empty())
            return;
        n.pathCrossings.assign(mRoads.paths.size(), {0, 0});
        for (int path = 0; path < int(mRoads.paths.size()); ++path) {
            const SimulationNetwork::Path &p = mRoads.paths[size_t(path)];
            // Points and distances are cut out with the same bounds, because clip pairs them by
            // index.
            const std::vector<QPointF> line(mRoads.points.begin() + p.pointBegin, mRoads.points.begin() + p.pointEnd);
            const std::vector<double> distances(mRoads.pointDistances.begin() + p.pointBegin,
                                                mRoads.pointDistances.begin() + p.pointEnd);
            // Crossings are appended path by path, so a first and an end index describe those of
            // one path. Within a path they follow the order of the crosswalks, not the distance
            // along the road.
            n.pathCrossings[size_t(path)].first = int(n.crossings.size());
            for (int c = 0; c < int(n.crosswalks.size()); ++c) {
                double from = 0;
                double to = 0;
                if (clip(n.crosswalks[size_t(c)], line, distances, &from, &to))
                    n.crossings.push_back({c, path, from, to});
            }
            n.pathCrossings[size_t(path)].second = int(n.crossings.size());
        }
        // The crossings are already grouped by path, so crosswalks get ranges over a list of
        // indices instead. Crossings of crosswalks 0, 1, 0 give the list 0, 2, 1, with range 0 to
        // 2 for the first crosswalk and 2 to 3 for the second.
        for (int c = 0; c < int(n.crosswalks.size()); ++c) {
            n.crosswalks[size_t(c)].crossingBegin = int(n.crosswalkCrossings.size());
            for (int crossing = 0; crossing < int(n.crossings.size()); ++crossing) {
                if (n.crossings[size_t(crossing)].crosswalk == c)
                    n.crosswalkCrossings.push_back(crossing);
            }
            n.crosswalks[size_t(c)].crossingEnd = int(n.crosswalkCrossings.size());
        }
    }

    // Appends the points to the shared array and returns the new path's index. The path must not
    // be empty, and needs two points if it ends on a boarding platform, since queueAt reads the
    // one before the last.
    int addPath(qint64 id, const QVector<QPointF> &points, const QVector<qreal> &radii)
    {
        PedestrianNetwork::Path path{id, int(n.points.size()), 0, -1};
        // The radii may be fewer than the points, or none: a missing one takes the minimum, and a
        // smaller one is raised to it.
        for (int i = 0; i < points.size(); ++i)
            n.points.push_back({points[i], std::max(radii.value(i, MinPointRadius), MinPointRadius)});
        path.pointEnd = int(n.points.size());
        path.queue = queueAt(points);
        n.paths.push_back(path);
        return int(n.paths.size()) - 1;
    }

    // The queue of the boarding platform the way ends in, made on first use.
    int queueAt(const QVector<QPointF> &points)
    {
        const QPointF end = points.last();
        for (int regionIndex = 0; regionIndex < mRegions.size(); ++regionIndex) {
            const RoadPedestrianRegion &region = mRegions[regionIndex];
            // Where boarding platforms overlap, the first in region order takes the path.
            if (!region.boarding || !n.regions[size_t(regionIndex)].outline.containsPoint(end, Qt::OddEvenFill))
                continue;
            // Paths that end on the same platform share one queue, whose head and direction come
            // from the first of them to be added.
            for (int q = 0; q < int(n.queues.size()); ++q) {
                if (n.queues[size_t(q)].region == regionIndex)
                    return q;
            }
            // Points from the end to the point before it. A path from (0, 0) to (10, 0) gets a
            // queue from (10, 0) back to (-30, 0).
            const QPointF back = unit(points[points.size() - 2] - end);
            n.queues.push_back({regionIndex, {end, end + back * QueueLength}});
            return int(n.queues.size()) - 1;
        }
        return -1;
    }

    void addPaths()
    {
        // These paths keep their ids, which flows and decisions look up. Paths made for a scene
        // are added with id 0 and are reached by index only.
        for (const RoadPedestrianPath &path : mPedestrians.paths()) {
            QVector<QPointF> points;
            QVector<qreal> radii;
            for (const RoadPedestrianPath::Point &point : path.points) {
                points.append(point.position);
                radii.append(point.radius);
            }
            addPath(path.id, points, radii);
        }
    }

    // A decision point's distributions are keyed by the id of the path
    // whose walkers they turn; ratios name the paths to turn onto.
    void addDecisions()
    {
        for (const RoadPedestrianNode &node : mPedestrians.nodes()) {
            for (auto it = node.decisions.cbegin(); it != node.decisions.cend(); ++it) {
                const int fromPath = n.pathIndex(it.key());
                PedestrianNetwork::Decision decision{node.position, node.radius, {}};
                double end = 0;
                for (const RoadPedestrianDistribution &distribution : it.value()) {
                    // Durations add up to end times: 60 s followed by 30 s gives windows that end
                    // at 60 and 90.
                    end += distribution.duration;
                    std::vector<std::pair<int, int>> shares;
                    for (auto ratio = distribution.pathRatios.cbegin(); ratio != distribution.pathRatios.cend(); ++ratio) {
                        // Ratios that are not positive and paths that are not in the network are
                        // left out.
                        if (ratio.value() > 0 && n.pathIndex(ratio.key()) >= 0)
                            shares.emplace_back(n.pathIndex(ratio.key()), ratio.value());
                    }
                    PedestrianNetwork::Choice choice{end, {}, {}};
                    addShares(
                        shares, [](const std::pair<int, int> &s) { return s.first; },
                        [](const std::pair<int, int> &s) { return double(s.second); }, choice.paths, choice.thresholds);
                    // Added even when no path is left in it, so that the window keeps its place in
                    // time.
                    decision.choices.push_back(choice);
                }
                // Decisions for walkers of an unknown path are dropped; a negative index must not
                // reach the array below.
                if (fromPath < 0 || decision.choices.empty())
                    continue;
                // Grown just far enough for this path, so the array can be shorter than the list
                // of paths and readers must check its size.
                if (n.pathDecisions.size() <= size_t(fromPath))
                    n.pathDecisions.resize(size_t(fromPath) + 1);
                n.pathDecisions[size_t(fromPath)].push_back(decision);
            }
        }
    }

    void addScenePedestrians(qint64 sceneId)
    {
        // A scene id of 0 or a scene that is not found adds no walkers and is no failure.
        const RoadFragmentScene *scene = sceneId ? mNet.sceneLibrary().fragmentScene(sceneId) : nullptr;
        if (!scene)
            return;
        for (const RoadSceneRoute &route : scene->routes) {
            if (route.kind != RoadParticipantKind::Pedestrian || route.path.size() < 2)
                continue;
            // From km/h to m/s, so 36 becomes 10. A route without waypoints gets a speed of 0.
            const double speed = route.waypoints.isEmpty() ? 0 : route.waypoints.first().desiredSpeedKmh / 3.6;
            n.walkers.push_back({route.id, addPath(0, route.path, {}), route.dispatchTimeSec, speed});
        }
    }

    bool addTypes()
    {
        // Types go in before the compositions below, whose shares find them by id through
        // typeIndex.
        for (const RoadPedestrianType &t : mPedestrians.types())
            n.types.push_back({t.id, t.name, t.radius, t.radiusDeviation, t.desiredSpeed, t.desiredSpeedDeviation,
                               t.weight, t.weightDeviation});
        // A scene's walkers need one even where the network has none.
        if (n.types.empty())
            n.types.push_back({0, PedestrianNetwork::tr("Pedestrian"), 0.25, 0, 1.3, 0, 70, 0});
        for (const RoadPedestrianComposition &c : mPedestrians.compositions()) {
            PedestrianNetwork::Composition composition;
            addShares(
                c.shares, [this](const RoadPedestrianComposition::Share &s) { return n.typeIndex(s.typeId); },
                [](const RoadPedestrianComposition::Share &s) { return s.share; }, composition.types,
                composition.thresholds);
            // Taken before the push, so it is the index the composition is about to get. One
            // without types is stored as well, and is refused only when a flow or an area route
            // sends it.
            mCompositionIndex.insert(c.id, int(n.compositions.size()));
            n.compositions.push_back(composition);
        }
        // Nothing here fails; the result lets run chain this step with those that can.
        return true;
    }

    bool addFlows()
    {
        // A start point's settings send their pedestrians as flows do.
        for (const RoadPedestrianFlow &flow : mPedestrians.flows() + mPedestrians.configuredFlows()) {
            const int composition = mCompositionIndex.value(flow.compositionId);
            if (n.compositions[size_t(composition)].types.empty())
                return fail(mError, PedestrianNetwork::tr("Pedestrian flow %1 sends pedestrian composition %2, which "
                                                          "has no pedestrian types.")
                                        .arg(flow.id)
                                        .arg(flow.compositionId));
            // From an hourly to a per-second rate: 1800 an hour become 0.5.
            n.flows.push_back({flow.id, n.pathIndex(flow.pathId), composition, flow.pedestriansPerHour / 3600,
                               flow.startTime, flow.endTime});
        }
        return true;
    }

    // A scene's pedestrian area routes send their walkers as flows do: the
    // count spread evenly over the duration from the scene's start, so
    // exactly that many set off within it.
    bool addAreaRoutes(qint64 sceneId)
    {
        const RoadFragmentScene *scene = sceneId ? mNet.sceneLibrary().fragmentScene(sceneId) : nullptr;
        for (const RoadScenePedestrianRoute &route : scene ? scene->pedestrianRoutes
                                                           : QVector<RoadScenePedestrianRoute>()) {
            // Checked before the way and the counts, so a route with a missing or empty
            // composition stops the build even if it would have been skipped below.
            const int composition = mCompositionIndex.value(route.compositionId, -1);
            if (composition < 0 || n.compositions[size_t(composition)].types.empty())
                return fail(mError, PedestrianNetwork::tr("Pedestrian area route %1 (\"%2\") sends pedestrian "
                                                          "composition %3, which the network does not have or which "
                                                          "has no pedestrian types.")
                                        .arg(route.id)
                                        .arg(route.name)
                                        .arg(route.compositionId));
            // Such routes are passed over without an error. This also keeps the division below
            // from a duration of 0 and gives addPath the two points it may need.
            if (route.path.size() < 2 || route.durationSec < 1 || route.pedestrianCount < 1
                || !std::all_of(route.path.cbegin(), route.path.cend(), [this](QPointF p) { return nearWalkable(p); }))
                continue;
            const QVector<qreal> radii(route.path.size(), AreaRouteCornerRadius);
            // 120 pedestrians over 60 s make a flow of 2 a second from 0 to 60.
            n.flows.push_back({route.id, addPath(0, route.path, radii), composition,
                               double(route.pedestrianCount) / route.durationSec, 0, double(route.durationSec)});
        }
        return true;
    }

    // Whether the point lies on a walkable region or near one. A route off
    // them is one the scene check flags; its walkers stay home, so that it
    // costs the run nothing.
    bool nearWalkable(QPointF point) const
    {
        // Tests the bounding box grown by the margin, not the outline, so a point in an empty
        // corner of the box counts as near. With a box from 0 to 10, a point level with it at x =
        // 29 passes and one at 31 does not. Without walkable regions no point passes.
        return std::any_of(n.regions.cbegin(), n.regions.cend(), [point](const PedestrianNetwork::Region &region) {
            return !region.obstacle
                   && region.bounds.adjusted(-BoundsMargin, -BoundsMargin, BoundsMargin, BoundsMargin).contains(point);
        });
    }

    const RoadNet &mNet;
    const RoadPedestrianNet &mPedestrians;
    const SimulationNetwork &mRoads;
    // The network being filled. Its arrays only grow during a run, so indices handed out earlier
    // stay valid.
    PedestrianNetwork &n;
    QString *mError;
    // From a phase's id to its index in the roads' phases; filled first, read for the crosswalk
    // lamps.
    QHash<qint64, int> mPhaseIndex;
    // From a composition's id to its index in the result; filled by addTypes, read for flows and
    // area routes.
    QHash<qint64, int> mCompositionIndex;
    // Held for the whole build, so that its indices keep matching those of the result's regions.
    const QVector<RoadPedestrianRegion> mRegions;
};

} // namespace

bool PedestrianNetwork::build(const RoadNet &net, const SimulationNetwork &roads, PedestrianNetwork &network,
                              QString *error, qint64 sceneId)
{
    // Built aside and moved into place only on success: after a failure the caller's network is as
    // it was, and the error holds the reason.
    PedestrianNetwork built;
    if (!Builder(net, roads, built, error).run(sceneId))
        return false;
    network = std::move(built);
    return true;
}

} // namespace TROVA_MODEL
