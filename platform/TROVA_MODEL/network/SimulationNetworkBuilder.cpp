/*
 * Translates a road network, with the lamps and signal plans a scene may add, into flat arrays
 * whose entries refer to each other by index instead of by id. One builder runs its steps in a
 * fixed order, because each looks ids up in maps that earlier steps filled: lanes before lane
 * connectors, both before lamps, compositions and routings before flows. The first step that fails
 * gives a reason and ends the run. Bus lines become flows with a vehicle type, composition and
 * routing of their own. The caller's network is replaced only when the whole build succeeds.
 */
#include "SimulationNetwork.h"

#include "CompositionShares.h"
#include "ModelParameterEffects.h"
#include "PlaneMath.h"

#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadSignalLamp.h"

#include <QHash>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>

using namespace TROVA_NET;

namespace TROVA_MODEL {
namespace {

// A bus line's buses: metres, m/s², seconds.
constexpr double BusLength = 12;
constexpr double BusWidth = 2.5;
constexpr double BusAcceleration = 1.2;
constexpr double BusDeceleration = 2;
// Keep this at or above BusDeceleration. addTypes() enforces that order for the network's own
// types, but bus types are made straight from these constants.
constexpr double BusMaxDeceleration = 6;
constexpr double BusMinGap = 2;
constexpr double BusTimeHeadway = 1.5;

// Always returns false, so a step can report and leave in one statement. The pointer is written
// without a test, so it must not be null.
bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

// Builds one network; each step returns false with the reason, in the
// network's words (and translation).
class Builder
{
    // Builder is no QObject and would have no tr() of its own; this gives it one that looks texts
    // up under SimulationNetwork.
    Q_DECLARE_TR_FUNCTIONS(SimulationNetwork)

public:
    // Net, scene and result are held by reference and must outlive the builder. In the initialiser
    // n(n), the outer name is the member and the inner one the parameter.
    Builder(const RoadNet &net, const SimulationNetwork::SceneElements &scene, SimulationNetwork &n, QString *error,
            bool requireTraffic)
        : mNet(net)
        , mScene(scene)
        , n(n)
        , mError(error)
        , mRequireTraffic(requireTraffic)
    {
    }

    // Runs the whole build once, on an empty network: the steps append to n and never clear it. A
    // false return can leave n half filled, which is why build() hands in a local one.
    bool run(qint64 sceneId)
    {
        // Has to come first. Later steps look ids up with QHash::value(), which gives index 0 for
        // an unknown id, and use pointers such as a decision point's without testing them, so they
        // rely on this check.
        if (!mNet.check(mError))
            return false;
        n.name = mNet.name();
        // The || chain stops at the first failure and fixes the order. addSignals() needs the path
        // indices of both steps before it, addFlows() needs compositions and routings, and
        // addBusLines() picks type ids above those addTypes() stored.
        if (!addLinks() || !addConnectors() || !addSignals() || !addTypes() || !addRoutings() || !addFlows()
            || !addDispatchPoints() || !n.addFacilities(mNet, mError) || !addBusLines()
            || !PedestrianNetwork::build(mNet, n, n.pedestrians, mError, sceneId))
            return false;
        // Reports no failure and needs only the finished paths, so its pairwise search is spared
        // when one of the steps above has rejected the network.
        findConflicts();
        n.addDetectorsAndZones(mNet, mScene.obstacles);
        // Bus lines count as traffic here because addBusLines() puts them into n.flows. Only the
        // presence of entries is tested, not their rates. With mRequireTraffic false, a network
        // without traffic is accepted.
        if (mRequireTraffic && n.flows.empty() && n.dispatchTimes.empty() && !n.pedestrians.hasTraffic())
            return fail(mError, tr("The network has no flows, so no vehicle would ever enter it."));
        return true;
    }

private:
    // Appends the center line to the shared point arrays and returns the new path's index. Points
    // (0,0), (3,4), (3,10) get the distances 0, 5 and 11, and the path the length 11. The path is
    // taken by value, so what is set here does not reach the caller's copy.
    int addPath(SimulationNetwork::Path path, const QVector<QPointF> &centerLine)
    {
        path.pointBegin = int(n.points.size());
        double along = 0;
        for (int i = 0; i < centerLine.size(); ++i) {
            if (i > 0)
                along += QLineF(centerLine[i - 1], centerLine[i]).length();
            // n.points and n.pointDistances grow together, so one index serves both; meet()
            // depends on that.
            n.points.push_back(centerLine[i]);
            n.pointDistances.push_back(along);
        }
        // Ranges are half-open throughout: the end is one past the last entry, and begin equal to
        // end means none.
        path.pointEnd = int(n.points.size());
        path.length = along;
        // Empty ranges for now. addConnectors() fills the in and out ranges, addStopLines() the
        // stop lines and findConflicts() the conflicts.
        path.outBegin = path.outEnd = 0;
        path.inBegin = path.inEnd = 0;
        path.stopLineBegin = path.stopLineEnd = 0;
        path.conflictBegin = path.conflictEnd = 0;
        // -1 means that no lamp controls entry; addStopLines() replaces it where one does.
        path.controllingLamp = -1;
        n.paths.push_back(path);
        return int(n.paths.size()) - 1;
    }

    // Converts the section's limit and refuses one that is not above zero. The subject names the
    // link or connector in the message. *limit is written even when the result is false.
    bool speedLimit(const RoadSection &section, const QString &subject, double *limit)
    {
        *limit = section.speedLimit() * KmhToMs;
        if (*limit > 0)
            return true;
        return fail(mError,
                    SimulationNetwork::tr("%1 has a speed limit of 0 km/h, so nothing could move on it.").arg(subject));
    }

    bool addLinks()
    {
        for (const RoadLink *link : mNet.links()) {
            // firstLane is the index the next path will get, so lane number k of this link is
            // expected at firstLane + k. The neighbour indices below and addDispatchPoints() count
            // on link->lanes() coming in number order from 0. The ranges left at 0 are filled by
            // later steps.
            SimulationNetwork::Link l{link->id(), int(n.paths.size()), link->laneCount(), 0, 0, 0, 0, 0, 0, 0};
            if (!speedLimit(*link, SimulationNetwork::tr("Link %1").arg(link->id()), &l.speedLimit))
                return false;
            mLinkIndex.insert(link->id(), int(n.links.size()));
            for (const RoadLane *lane : link->lanes()) {
                const int number = lane->number();
                SimulationNetwork::Path path{};
                path.id = lane->id();
                path.speedLimit = l.speedLimit;
                // For a lane, section is the index of its link; for a lane connector it is the
                // index of its connector. isLaneConnector tells which one applies.
                path.section = int(n.links.size());
                // The left neighbour has the next higher number. With firstLane 10 and three
                // lanes, lane 1 is path 11 with left 12 and right 10; lane 0 has no right and lane
                // 2 no left, shown as -1.
                path.left = number + 1 < link->laneCount() ? l.firstLane + number + 1 : -1;
                path.right = number > 0 ? l.firstLane + number - 1 : -1;
                path.number = number;
                path.width = lane->width();
                path.fromLane = path.toLane = -1;
                mLaneIndex.insert(lane->id(), addPath(path, lane->centerLine()));
            }
            n.links.push_back(l);
        }
        return true;
    }

    // Adds each lane connector as a path behind all the lanes, then writes the links' and lanes'
    // lists of connections into shared arrays. Must follow addLinks(), whose indices it looks up.
    bool addConnectors()
    {
        // Connections are gathered here by link or lane index first, because each owner's entries
        // must lie side by side in the final arrays while connectors arrive in any order.
        QHash<int, QVector<int>> fromLink;
        QHash<int, QVector<int>> fromLane;
        QHash<int, QVector<int>> toLane;
        for (const RoadConnector *connector : mNet.connectors()) {
            double limit = 0;
            if (!speedLimit(*connector, SimulationNetwork::tr("Connector %1").arg(connector->id()), &limit))
                return false;
            const int index = int(n.connectors.size());
            const int from = mLinkIndex.value(connector->fromLink()->id());
            n.connectors.push_back({connector->id(), from, mLinkIndex.value(connector->toLink()->id())});
            // A connector without lane connectors still gets an index, but it is left out of its
            // link's list of ways onward.
            if (!connector->laneConnectors().isEmpty())
                fromLink[from].append(index);
            for (const RoadLaneConnector *laneConnector : connector->laneConnectors()) {
                SimulationNetwork::Path path{};
                path.id = laneConnector->id();
                path.isLaneConnector = true;
                path.speedLimit = limit;
                path.section = index;
                // A lane connector has no neighbours to change to and no lane number.
                path.left = path.right = path.number = -1;
                // The mean of the two lanes: from 3.5 m to 3 m gives 3.25 m.
                path.width = (laneConnector->fromLane()->width() + laneConnector->toLane()->width()) / 2;
                path.fromLane = mLaneIndex.value(laneConnector->fromLane()->id());
                path.toLane = mLaneIndex.value(laneConnector->toLane()->id());
                const int added = addPath(path, laneConnector->centerLine());
                mLaneConnectorIndex.insert(laneConnector->id(), added);
                fromLane[path.fromLane].append(added);
                toLane[path.toLane].append(added);
            }
        }
        // If link 0 has two connectors and link 1 none, their ranges are [0, 2) and [2, 2).
        for (int link = 0; link < int(n.links.size()); ++link) {
            n.links[size_t(link)].connectorBegin = int(n.linkConnectors.size());
            for (int connector : fromLink.value(link))
                n.linkConnectors.push_back(connector);
            n.links[size_t(link)].connectorEnd = int(n.linkConnectors.size());
        }
        // Runs over lane connectors too. Nothing was gathered under their indices, so they get
        // empty ranges: only lanes have incoming and outgoing entries.
        for (int path = 0; path < int(n.paths.size()); ++path) {
            n.paths[size_t(path)].outBegin = int(n.outgoing.size());
            for (int laneConnector : fromLane.value(path))
                n.outgoing.push_back(laneConnector);
            n.paths[size_t(path)].outEnd = int(n.outgoing.size());
            n.paths[size_t(path)].inBegin = int(n.incoming.size());
            for (int laneConnector : toLane.value(path))
                n.incoming.push_back(laneConnector);
            n.paths[size_t(path)].inEnd = int(n.incoming.size());
        }
        return true;
    }

    // Collects the lamps of network and scene, groups the plans by controller, and lays out
    // controllers, plans, phases, colour intervals and lamps as nested index ranges. Each begin
    // index is taken before the children are added and each end after, so these pushes must not be
    // reordered.
    bool addSignals()
    {
        QHash<qint64, int> lampIndex;
        for (const RoadSignalLamp *lamp : mNet.signalLamps()) {
            lampIndex.insert(lamp->id(), int(n.lamps.size()));
            // The -1 says that no controller drives the lamp yet; the plan loop below sets it.
            n.lamps.push_back({lamp->id(), -1, lamp->position()});
            // mLampPlaces must grow in step with n.lamps, as addStopLines() reads both with one
            // index.
            mLampPlaces.push_back(placeOf(lamp));
        }
        // A scene's lamps follow the network's, each in its phase.
        QHash<qint64, QVector<qint64>> scenePhaseLamps;
        for (const SimulationNetwork::SceneLamp &lamp : mScene.lamps) {
            // A lane id of 0 means that the lamp stands on a lane connector. The -1 default
            // matters: without it an unknown id would silently become path 0.
            const int path = lamp.laneId ? mLaneIndex.value(lamp.laneId, -1)
                                         : mLaneConnectorIndex.value(lamp.laneConnectorId, -1);
            // A lamp id already taken, by the network or by an earlier scene lamp, is refused as
            // well, since one id can stand for one lamp only.
            if (path < 0 || lampIndex.contains(lamp.id))
                return fail(mError, tr("The scene's signal lamp %1 stands on no lane of the network.").arg(lamp.id));
            lampIndex.insert(lamp.id, int(n.lamps.size()));
            n.lamps.push_back({lamp.id, -1, lamp.position});
            mLampPlaces.push_back({path, lamp.distance});
            scenePhaseLamps[lamp.phaseId].append(lamp.id);
        }
        // Each controller's plans, then each plan without one alone.
        QVector<QVector<RoadSignalPlan>> groups;
        QHash<qint64, int> groupOfController;
        // Plans given by the scene replace the network's as a whole; the two sets are not merged.
        for (const RoadSignalPlan &plan : mScene.signalPlans.value_or(mNet.signalPlans())) {
            // Plans of controllers 7, 0, 7, 0 end up as three groups: both plans of 7, then each
            // plan without a controller alone. Groups keep the order in which they first appear.
            if (!plan.controllerId || !groupOfController.contains(plan.controllerId)) {
                if (plan.controllerId)
                    groupOfController.insert(plan.controllerId, groups.size());
                groups.append(QVector<RoadSignalPlan>());
            }
            groups[plan.controllerId ? groupOfController.value(plan.controllerId) : groups.size() - 1].append(plan);
        }
        // The plan that first took each lamp, kept only to name it in the message about two
        // controllers.
        QHash<int, qint64> planOfLamp;
        for (const QVector<RoadSignalPlan> &group : qAsConst(groups)) {
            const int controller = int(n.controllers.size());
            SimulationNetwork::Controller c{int(n.plans.size()), 0, int(n.controllerLamps.size()), 0,
                                            group.front().controllerId};
            for (const RoadSignalPlan &plan : group) {
                if (plan.phases.isEmpty())
                    return fail(mError, tr("Signal plan %1 (\"%2\") has no phases.").arg(plan.id).arg(plan.name));
                if (!(plan.cycle > 0))
                    return fail(mError, tr("Signal plan %1 (\"%2\") has a cycle of %3 s; a plan needs a cycle above "
                                           "0 s.")
                                            .arg(plan.id)
                                            .arg(plan.name)
                                            .arg(plan.cycle));
                SimulationNetwork::Plan p{plan.id,     plan.offset,          plan.cycle, plan.fromTime,
                                          plan.toTime, int(n.phases.size()), 0};
                for (const RoadSignalPlan::Phase &phase : plan.phases) {
                    SimulationNetwork::Phase h{phase.id, int(n.intervals.size()), 0, int(n.phaseLamps.size()), 0};
                    // Intervals store their end counted from the start of the phase's list, not
                    // their duration: 30, 3 and 27 s become the ends 30, 33 and 60.
                    double end = 0;
                    for (const RoadSignalPlan::Interval &interval : phase.colours) {
                        end += interval.duration;
                        n.intervals.push_back({interval.colour, end});
                    }
                    h.colourEnd = int(n.intervals.size());
                    // take() removes the phase's scene lamps from the map as they are used. What
                    // is left after the loops belongs to phases that no plan has, which the check
                    // further down reports.
                    for (qint64 lampId : phase.lampIds + scenePhaseLamps.take(phase.id)) {
                        // A scene's own plans were not checked with the network.
                        if (!lampIndex.contains(lampId))
                            return fail(mError, tr("Signal plan %1 (\"%2\") drives the signal lamp %3, which the "
                                                   "network does not have.")
                                                    .arg(plan.id)
                                                    .arg(plan.name)
                                                    .arg(lampId));
                        const int lamp = lampIndex.value(lampId);
                        SimulationNetwork::Lamp &l = n.lamps[size_t(lamp)];
                        // A lamp may appear in several phases and in several plans of one
                        // controller; only a second controller is refused.
                        if (l.controller >= 0 && l.controller != controller)
                            return fail(mError, tr("Signal lamp %1 is in signal plans %2 and %3 of different "
                                                   "controllers; a lamp follows one controller.")
                                                    .arg(lampId)
                                                    .arg(planOfLamp.value(lamp))
                                                    .arg(plan.id));
                        // True only the first time a lamp is met, so it enters controllerLamps
                        // once although phaseLamps lists it for every phase naming it. Must be
                        // tested before the controller is set below.
                        if (l.controller < 0) {
                            n.controllerLamps.push_back(lamp);
                            planOfLamp.insert(lamp, plan.id);
                        }
                        l.controller = controller;
                        n.phaseLamps.push_back(lamp);
                    }
                    h.lampEnd = int(n.phaseLamps.size());
                    n.phases.push_back(h);
                }
                p.phaseEnd = int(n.phases.size());
                n.plans.push_back(p);
            }
            c.planEnd = int(n.plans.size());
            c.lampEnd = int(n.controllerLamps.size());
            n.controllers.push_back(c);
        }
        if (!scenePhaseLamps.isEmpty())
            return fail(mError, tr("A scene's signal lamp follows the phase %1, which no signal plan has.")
                                    .arg(scenePhaseLamps.keys().first()));
        // Has to wait until the plans are read, because it skips lamps whose controller is still
        // -1.
        addStopLines();
        return true;
    }

    // A network lamp's path and distance along it.
    QPair<int, double> placeOf(const RoadSignalLamp *l) const
    {
        // A lamp without a lane is taken to stand on a lane connector, whose pointer is then used
        // untested.
        return {l->lane() ? mLaneIndex.value(l->lane()->id()) : mLaneConnectorIndex.value(l->laneConnector()->id()),
                l->distance()};
    }

    // Only lamps of a plan make stop lines: a dark lamp stops nobody.
    void addStopLines()
    {
        QHash<int, QVector<SimulationNetwork::StopLine>> byPath;
        for (int lamp = 0; lamp < int(mLampPlaces.size()); ++lamp) {
            if (n.lamps[size_t(lamp)].controller < 0)
                continue;
            const int path = mLampPlaces[size_t(lamp)].first;
            // A lamp placed past the end is pulled back onto the path: 52 m on a 50 m lane gives a
            // stop line at 50 m.
            byPath[path].append({std::min(mLampPlaces[size_t(lamp)].second, n.paths[size_t(path)].length), lamp});
        }
        for (int path = 0; path < int(n.paths.size()); ++path) {
            QVector<SimulationNetwork::StopLine> lines = byPath.value(path);
            // The order by distance is what makes the first and last entry of a path's range
            // meaningful in the choice of the controlling lamp below.
            std::sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) { return a.distance < b.distance; });
            SimulationNetwork::Path &p = n.paths[size_t(path)];
            p.stopLineBegin = int(n.stopLines.size());
            n.stopLines.insert(n.stopLines.end(), lines.begin(), lines.end());
            p.stopLineEnd = int(n.stopLines.size());
        }
        // Entering a lane connector is controlled by a lamp on it or, else,
        // by the last lamp on its from-lane.
        for (SimulationNetwork::Path &p : n.paths) {
            // This needs a loop of its own: it reads the from-lane's stop lines, and the loop
            // above has completed those of every path by now. Lanes keep -1.
            if (!p.isLaneConnector)
                continue;
            const SimulationNetwork::Path &from = n.paths[size_t(p.fromLane)];
            // With several lamps on the lane connector, the one nearest to its start decides. A
            // lamp here also takes precedence over any on the from-lane.
            if (p.stopLineEnd > p.stopLineBegin)
                p.controllingLamp = n.stopLines[size_t(p.stopLineBegin)].lamp;
            else if (from.stopLineEnd > from.stopLineBegin)
                p.controllingLamp = n.stopLines[size_t(from.stopLineEnd - 1)].lamp;
        }
    }

    // Takes over vehicle types and compositions. Types come first because a composition's shares
    // are turned into type indices.
    bool addTypes()
    {
        for (const RoadVehicleType &type : mNet.vehicleTypes()) {
            mTypeIndex.insert(type.id, int(n.vehicleTypes.size()));
            // The maximum deceleration is raised to the comfortable one if it is lower: 2 with a
            // comfortable 3 becomes 3. Speeds are converted to m/s here.
            SimulationNetwork::VehicleType taken{
                type.id, type.name, type.category == RoadVehicleType::Category::NonMotor, type.length, type.width,
                type.desiredSpeed * KmhToMs, type.maxAcceleration, type.comfortableDeceleration,
                std::max(type.maxDeceleration, type.comfortableDeceleration), type.minGap, type.timeHeadway};
            applyModelParameters(mNet.modelParameters(), &taken);
            n.vehicleTypes.push_back(taken);
        }
        for (const RoadVehicleComposition &composition : mNet.vehicleCompositions()) {
            mCompositionIndex.insert(composition.id, int(n.compositions.size()));
            SimulationNetwork::Composition c;
            addShares(
                composition.shares, [this](const RoadVehicleComposition::Share &s) { return mTypeIndex.value(s.vehicleTypeId); },
                [](const RoadVehicleComposition::Share &s) { return s.share; }, c.types, c.thresholds);
            // Pins the last threshold to exactly 1, whatever rounding the summed shares left. An
            // empty composition has no last entry and is kept; addFlows() refuses it only if a
            // flow uses it.
            if (!c.thresholds.empty())
                c.thresholds.back() = 1;
            c.id = composition.id;
            n.compositions.push_back(c);
        }
        return true;
    }

    // Gathers the decision points in mPoints, attaches the routings to them, and only then copies
    // them to the network link by link. Copying earlier would lose routings attached afterwards.
    bool addRoutings()
    {
        QHash<qint64, int> pointIndex;
        QHash<int, QVector<int>> pointsOfLink;
        const QVector<RoadDecisionPoint> points = mNet.decisionPoints();
        for (const RoadDecisionPoint &point : points) {
            const int link = mLinkIndex.value(point.linkId);
            // The link's first lane stands for the link's length, and a decision point beyond it
            // is moved to its end.
            const double length = n.paths[size_t(n.links[size_t(link)].firstLane)].length;
            // The size before the insertion is the point's position in mPoints, so the two must
            // grow together.
            pointIndex.insert(point.id, int(pointIndex.size()));
            pointsOfLink[link].append(pointIndex.value(point.id));
            mPoints.push_back({point.id, std::min(point.distance, length), {}, 0});
        }
        for (const RoadRouting &routing : mNet.routings()) {
            SimulationNetwork::Routing r{routing.id, routing.ratio, {}, {}, {}};
            // addFlows() reads the first link of a routing without a test, so an empty one must
            // not get through.
            if (routing.linkIds.isEmpty())
                return fail(mError, tr("Routing %1 (\"%2\") has no links.").arg(routing.id).arg(routing.name));
            // The routing's lane connectors by the connector they belong to.
            QHash<int, std::vector<int>> laneConnectorsOf;
            for (qint64 laneConnectorId : routing.laneConnectorIds) {
                const int path = mLaneConnectorIndex.value(laneConnectorId);
                laneConnectorsOf[n.paths[size_t(path)].section].push_back(path);
            }
            for (int i = 0; i < routing.linkIds.size(); ++i) {
                r.links.push_back(mLinkIndex.value(routing.linkIds[i]));
                if (i == 0)
                    continue;
                // Connector i - 1 joins link i - 1 to link i, so three links give two connectors.
                // laneConnectors runs parallel to connectors and holds an empty list where the
                // routing names no lane connector.
                const int connector = connectorBetween(r.links[size_t(i - 1)], r.links[size_t(i)]);
                if (connector < 0)
                    return fail(mError, tr("Routing %1 (\"%2\") leads nowhere: no connector goes from link %3 to link"
                                           " %4.")
                                            .arg(routing.id)
                                            .arg(routing.name)
                                            .arg(routing.linkIds[i - 1])
                                            .arg(routing.linkIds[i]));
                r.connectors.push_back(connector);
                r.laneConnectors.push_back(laneConnectorsOf.value(connector));
            }
            // A decision point id of 0 means none; the routing is still stored, as a flow can
            // follow it directly.
            if (routing.decisionPointId) {
                const RoadDecisionPoint *point = mNet.decisionPoint(routing.decisionPointId);
                if (point->linkId != routing.linkIds.first())
                    return fail(mError, tr("Routing %1 (\"%2\") starts on link %3, not on link %4 where its decision"
                                           " point %5 stands.")
                                            .arg(routing.id)
                                            .arg(routing.name)
                                            .arg(routing.linkIds.first())
                                            .arg(point->linkId)
                                            .arg(point->id));
                SimulationNetwork::DecisionPoint &p = mPoints[size_t(pointIndex.value(point->id))];
                // The routing is pushed only further down, so the current size is the index it
                // will get.
                p.routings.push_back(int(n.routings.size()));
                // Sums the ratios as given, without scaling them to 1: routings of 2 and 3 give a
                // total of 5.
                p.totalRatio += routing.ratio;
            }
            mRoutingIndex.insert(routing.id, int(n.routings.size()));
            n.routings.push_back(r);
        }
        // Each link's decision points, nearest to its start first.
        for (int link = 0; link < int(n.links.size()); ++link) {
            QVector<int> onLink = pointsOfLink.value(link);
            std::sort(onLink.begin(), onLink.end(),
                      [&](int a, int b) { return mPoints[size_t(a)].distance < mPoints[size_t(b)].distance; });
            n.links[size_t(link)].decisionPointBegin = int(n.decisionPoints.size());
            for (int point : qAsConst(onLink))
                n.decisionPoints.push_back(mPoints[size_t(point)]);
            n.links[size_t(link)].decisionPointEnd = int(n.decisionPoints.size());
        }
        return true;
    }

    int connectorBetween(int from, int to) const { return n.connectorBetween(from, to); }

    // Turns the network's flows into entries with link, composition and routing indices, after
    // checking that each has vehicles to send and begins where its routing does.
    bool addFlows()
    {
        const QVector<RoadFlow> flows = mNet.flows();
        for (const RoadFlow &flow : flows) {
            const int composition = mCompositionIndex.value(flow.compositionId);
            if (n.compositions[size_t(composition)].types.empty())
                return fail(mError, tr("Flow %1 uses vehicle composition %2, which has no vehicle types.")
                                        .arg(flow.id)
                                        .arg(flow.compositionId));
            const int link = mLinkIndex.value(flow.linkId);
            // -1 marks a flow without a routing. The lookup must be skipped for id 0, as it would
            // return index 0, a real routing.
            const int routing = flow.routingId ? mRoutingIndex.value(flow.routingId) : -1;
            if (routing >= 0 && n.routings[size_t(routing)].links.front() != link)
                return fail(mError,
                            tr("Flow %1 follows routing %2, which starts on link %3, not on the flow's link %4.")
                                .arg(flow.id)
                                .arg(flow.routingId)
                                .arg(n.links[size_t(n.routings[size_t(routing)].links.front())].id)
                                .arg(flow.linkId));
            n.flows.push_back(
                {flow.id, link, composition, flow.vehiclesPerHour / 3600, flow.startTime, flow.endTime, routing});
        }
        return true;
    }

    // A dispatch point sends by its mode: its intervals one after the other
    // from the run's start, each spread over its seconds as a flow's
    // vehicles; or one vehicle at each of its times. On a lane connector its
    // vehicles enter there.
    bool addDispatchPoints()
    {
        for (const RoadDispatchPoint &point : mNet.dispatchPoints()) {
            const int index = int(n.dispatchPoints.size());
            // Exactly one of link and path is set, depending on whether the point has a link id;
            // the other is -1.
            const int link = point.linkId ? mLinkIndex.value(point.linkId) : -1;
            const int path = point.linkId ? -1 : mLaneConnectorIndex.value(point.laneConnectorId);
            n.dispatchPoints.push_back({point.id, link, path});
            if (point.mode == RoadDispatchPoint::ByIntervals) {
                // Intervals are stored by duration and turned into times here: 600 s and then 300
                // s become 0 to 600 and 600 to 900.
                double from = 0;
                for (const RoadDispatchPoint::Interval &interval : point.intervals) {
                    const int composition = mCompositionIndex.value(interval.compositionId);
                    // An interval that sends nothing may use an empty composition. It still takes
                    // up its time, so the ones after it are not moved forward.
                    if (interval.vehicleCount > 0 && n.compositions[size_t(composition)].types.empty())
                        return fail(mError,
                                    tr("Dispatch interval %1 uses vehicle composition %2, which has no vehicle types.")
                                        .arg(interval.id)
                                        .arg(interval.compositionId));
                    n.addDispatchInterval(index, composition, from, from + interval.duration, interval.vehicleCount,
                                          interval.forceDeparture);
                    from += interval.duration;
                }
                continue;
            }
            for (const RoadDispatchPoint::Time &time : point.times) {
                // Works because a link's lanes are consecutive paths. On a lane connector the lane
                // number is ignored.
                const int lane = link >= 0 ? n.links[size_t(link)].firstLane + time.laneNumber : path;
                n.dispatchTimes.push_back({time.time, mTypeIndex.value(time.vehicleTypeId), lane, index});
            }
        }
        // Merges the timed vehicles of all points into one list by time. The stable sort keeps
        // vehicles due at the same time in the order of the network's points.
        std::stable_sort(n.dispatchTimes.begin(), n.dispatchTimes.end(),
                         [](const auto &a, const auto &b) { return a.time < b.time; });
        return true;
    }

    // Each bus line sends its buses as a flow of a vehicle type of its own
    // ("公交车", 12 m by 2.5 m, at the line's desired speed) along its
    // links, from the start of the first.
    bool addBusLines()
    {
        // Bus types get ids above the highest in use: with types 1 and 4, the first two lines get
        // 5 and 6.
        qint64 typeId = 0;
        for (const SimulationNetwork::VehicleType &type : n.vehicleTypes)
            typeId = std::max(typeId, type.id);
        for (const RoadBusLine &line : mNet.busLines()) {
            // Built here and not entered in mRoutingIndex, so no flow of the network can name it.
            // Its laneConnectors list stays empty, unlike in addRoutings(), and must not be read
            // in step with connectors.
            SimulationNetwork::Routing routing{0, 1, {}, {}, {}};
            for (int i = 0; i < line.linkIds.size(); ++i) {
                routing.links.push_back(mLinkIndex.value(line.linkIds[i]));
                if (i == 0)
                    continue;
                const int connector = connectorBetween(routing.links[size_t(i - 1)], routing.links[size_t(i)]);
                if (connector < 0)
                    return fail(mError, tr("Bus line %1 (\"%2\") leads nowhere: no lane goes from link %3 to link %4.")
                                            .arg(line.id)
                                            .arg(line.name)
                                            .arg(line.linkIds[i - 1])
                                            .arg(line.linkIds[i]));
                routing.connectors.push_back(connector);
            }
            SimulationNetwork::BusLine buses{line.id, {}, line.passengersAtStart};
            for (const RoadBusLine::Stop &stop : line.stops) {
                const RoadBusStation *station = mNet.busStation(stop.stationId);
                const int lane = mLaneIndex.value(station->laneId);
                // The stop's place among the line's links, counted from 0. If the line passes the
                // link twice, the first pass is taken.
                const int step = int(line.linkIds.indexOf(mNet.lane(station->laneId)->link()->id()));
                // The stopping point is the far end of the station, but not beyond the lane: a
                // station at 40 m with 15 m length on a 50 m lane gives 50 m.
                SimulationNetwork::BusStop served{
                    lane,
                    std::min(station->distance + station->length, n.paths[size_t(lane)].length),
                    double(stop.parkingTime),
                    step,
                    stop.getOutPercent / 100,
                    stop.getOnTimePerPerson,
                    stop.getOutTimePerPerson,
                    {},
                    stop.id};
                for (const RoadBusLine::PassengerArrival &arrival : stop.passengerArrivals)
                    served.arrivals.push_back(
                        {double(arrival.startTime), double(arrival.endTime), arrival.passengerCount});
                buses.stops.push_back(served);
            }
            // A type per line is needed because the desired speed differs from line to line.
            n.vehicleTypes.push_back({++typeId, QStringLiteral("公交车"), false, BusLength, BusWidth,
                                      line.desiredSpeed * KmhToMs, BusAcceleration, BusDeceleration,
                                      BusMaxDeceleration, BusMinGap, BusTimeHeadway});
            // A mix of one type, the one just added, with the threshold 1 so that every vehicle
            // drawn is this bus.
            n.compositions.push_back({{int(n.vehicleTypes.size()) - 1}, {1.0}, 0});
            n.routings.push_back(routing);
            // Refers to the composition and routing as the last entries, so both must be pushed
            // before this point. A frequency of 12 becomes 12 / 3600.0 per second, one bus every
            // 300 s. The line needs at least one link for front().
            SimulationNetwork::Flow flow{0,
                                         routing.links.front(),
                                         int(n.compositions.size()) - 1,
                                         line.dispatchFrequency / 3600.0,
                                         double(line.dispatchStartTime),
                                         double(line.dispatchEndTime),
                                         int(n.routings.size()) - 1};
            // Ties the flow to its line, and so to the stops; taken before the line itself is
            // pushed.
            flow.busLine = int(n.busLines.size());
            n.busLines.push_back(buses);
            n.flows.push_back(flow);
        }
        return true;
    }

    // Where two lane connectors' center lines first cross, or meet at the
    // lane they both lead to. Lane connectors from one lane part there and
    // do not conflict.
    void findConflicts()
    {
        // Sweeps the lane connectors from left to right, so only those whose boxes overlap in x
        // are compared in full instead of every pair.
        std::vector<int> order;
        // One box per path, so it can be indexed by path; the boxes of lanes stay empty and
        // unused.
        std::vector<QRectF> bounds(n.paths.size());
        for (int path = 0; path < int(n.paths.size()); ++path) {
            const SimulationNetwork::Path &p = n.paths[size_t(path)];
            if (!p.isLaneConnector)
                continue;
            order.push_back(path);
            QPolygonF polygon;
            for (int i = p.pointBegin; i < p.pointEnd; ++i)
                polygon << n.points[size_t(i)];
            // The margin is needed because a straight connector along an axis has a box without
            // width or height, and QRectF::intersects() reports no overlap for such a box.
            bounds[size_t(path)] = polygon.boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
        }
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return bounds[size_t(a)].left() < bounds[size_t(b)].left(); });
        std::vector<std::vector<SimulationNetwork::Conflict>> found(n.paths.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const int a = order[i];
            // The list is sorted by left edge, so the search can end at the first box starting
            // past a's right edge. If a spans 0 to 10 and the next boxes start at 4, 9 and 12, the
            // first two are tested and the rest skipped.
            for (size_t j = i + 1; j < order.size() && bounds[size_t(order[j])].left() <= bounds[size_t(a)].right();
                 ++j) {
                const int b = order[j];
                if (!bounds[size_t(a)].intersects(bounds[size_t(b)]))
                    continue;
                double da = 0;
                double db = 0;
                if (meet(a, b, &da, &db)) {
                    // Each pair is visited once, so the conflict is entered on both sides, with
                    // the distances swapped: each path's own distance comes first.
                    found[size_t(a)].push_back({b, da, db});
                    found[size_t(b)].push_back({a, db, da});
                }
            }
        }
        for (int path = 0; path < int(n.paths.size()); ++path) {
            SimulationNetwork::Path &p = n.paths[size_t(path)];
            // Orders the conflicts by the other path's index, so that the result does not depend
            // on the sweep.
            std::sort(found[size_t(path)].begin(), found[size_t(path)].end(),
                      [](const auto &x, const auto &y) { return x.other < y.other; });
            p.conflictBegin = int(n.conflicts.size());
            n.conflicts.insert(n.conflicts.end(), found[size_t(path)].begin(), found[size_t(path)].end());
            p.conflictEnd = int(n.conflicts.size());
            if (p.isLaneConnector && p.conflictEnd > p.conflictBegin) {
                auto &lanes = n.giveWayLanes;
                // Several conflicting lane connectors can leave the same lane, which must be
                // listed once.
                if (std::find(lanes.begin(), lanes.end(), p.fromLane) == lanes.end())
                    lanes.push_back(p.fromLane);
            }
        }
        std::sort(n.giveWayLanes.begin(), n.giveWayLanes.end());
    }

    // Tells whether two lane connectors conflict and, if so, how far along each the point lies.
    // The distances are written only when the result is true.
    bool meet(int a, int b, double *da, double *db) const
    {
        const SimulationNetwork::Path &pa = n.paths[size_t(a)];
        const SimulationNetwork::Path &pb = n.paths[size_t(b)];
        // Must be tested before the shared to-lane: two lane connectors with the same from-lane do
        // not conflict even if they also end on the same lane.
        if (pa.fromLane == pb.fromLane)
            return false;
        // Both end where the common lane starts, so the full lengths are the distances. No
        // crossing before that point is looked for.
        if (pa.toLane == pb.toLane) {
            *da = pa.length;
            *db = pb.length;
            return true;
        }
        // Going along a in the outer loop finds the crossing on its earliest segment. Stopping one
        // point before the end keeps a segment from running into the next path's points, which
        // follow in the same array.
        for (int i = pa.pointBegin; i + 1 < pa.pointEnd; ++i) {
            const QLineF sa(n.points[size_t(i)], n.points[size_t(i + 1)]);
            for (int j = pb.pointBegin; j + 1 < pb.pointEnd; ++j) {
                const QLineF sb(n.points[size_t(j)], n.points[size_t(j + 1)]);
                QPointF at;
                // Only a crossing within both segments counts, not one of their extensions.
                // Parallel segments give none, even when they lie on each other.
                if (sa.intersects(sb, &at) != QLineF::BoundedIntersection)
                    continue;
                *da = n.pointDistances[size_t(i)] + QLineF(sa.p1(), at).length();
                *db = n.pointDistances[size_t(j)] + QLineF(sb.p1(), at).length();
                return true;
            }
        }
        return false;
    }

    const RoadNet &mNet;
    const SimulationNetwork::SceneElements &mScene;
    SimulationNetwork &n;
    QString *mError;
    bool mRequireTraffic;
    // Each lamp's path and distance along it, by lamp index.
    std::vector<QPair<int, double>> mLampPlaces;
    // These maps lead from a network id to an index in the matching array of n. Lanes and lane
    // connectors have separate maps although both lead into n.paths.
    QHash<qint64, int> mLinkIndex;
    QHash<qint64, int> mLaneIndex;
    QHash<qint64, int> mLaneConnectorIndex;
    QHash<qint64, int> mTypeIndex;
    QHash<qint64, int> mCompositionIndex;
    QHash<qint64, int> mRoutingIndex;
    // Decision points in the network's order while routings are attached; addRoutings() then
    // copies them out sorted.
    std::vector<SimulationNetwork::DecisionPoint> mPoints;
};

} // namespace

// Builds without a scene: the default SceneElements brings no lamps, and the network's own signal
// plans apply.
bool SimulationNetwork::build(const RoadNet &net, SimulationNetwork &network, QString *error, qint64 sceneId,
                              bool requireTraffic)
{
    return build(net, SceneElements(), network, error, sceneId, requireTraffic);
}

// Builds into a local network and moves it out only on success, so after a failure the caller's
// network is as it was. error is written only on failure and must then point to a string.
bool SimulationNetwork::build(const RoadNet &net, const SceneElements &scene, SimulationNetwork &network,
                              QString *error, qint64 sceneId, bool requireTraffic)
{
    SimulationNetwork built;
    QString reason;
    if (!Builder(net, scene, built, &reason, requireTraffic).run(sceneId))
        return fail(error, reason);
    network = std::move(built);
    return true;
}

} // namespace TROVA_MODEL
