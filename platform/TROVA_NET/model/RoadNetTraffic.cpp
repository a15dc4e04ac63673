/*
 * Adds and looks up the traffic records of the network: vehicle types and compositions, decision
 * points, routings, flows and signal plans. Each add method works on a copy, settles its id
 * through chooseId, checks the ids it refers to, and only then moves the next-id counter and
 * stores the record, so a refused add leaves the network unchanged. Because references must
 * already exist, records go in from the bottom up: vehicle types before the compositions that
 * share them, decision points before their routings, and compositions and routings before the
 * flows that use them. The getters either copy out all records or look one up by its id.
 */
#include "RoadNet.h"

#include "RecordMaps.h"
#include "RoadConnector.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNetIds.h"

#include <QSet>

#include <algorithm>

namespace TROVA_NET {
namespace {

// Sorts by `key` and tells whether a key repeats; the first repeated key
// goes to `repeated`.
template<typename T, typename Key>
bool sortUnique(QVector<T> &items, Key key, qint64 *repeated)
{
    // Equal keys have to be neighbours for adjacent_find to see them, hence the sort first. Keys
    // 4, 2, 4 become 2, 4, 4 and give false with 4 in `repeated`. The items stay sorted either
    // way, and `repeated` is written only when a key repeats.
    std::sort(items.begin(), items.end(), [&](const T &a, const T &b) { return key(a) < key(b); });
    const auto twice =
        std::adjacent_find(items.begin(), items.end(), [&](const T &a, const T &b) { return key(a) == key(b); });
    if (twice == items.end())
        return true;
    *repeated = key(*twice);
    return false;
}

} // namespace

const RoadVehicleType *RoadNet::addVehicleType(RoadVehicleType type, QString *error)
{
    type.id = chooseId(type.id, mNextVehicleTypeId, holds(mVehicleTypes), tr("vehicle type"), error);
    if (!type.id)
        return nullptr;
    advance(mNextVehicleTypeId, type.id);
    return &(mVehicleTypes[type.id] = type);
}

// The composition is taken by value because its shares are put in order of vehicle type before it
// is stored. Callers get that order back, not the one they passed.
const RoadVehicleComposition *RoadNet::addVehicleComposition(RoadVehicleComposition composition, QString *error)
{
    composition.id = chooseId(composition.id, mNextVehicleCompositionId, holds(mVehicleCompositions),
                              tr("vehicle composition"), error);
    if (!composition.id)
        return nullptr;
    for (const RoadVehicleComposition::Share &share : qAsConst(composition.shares)) {
        if (!vehicleType(share.vehicleTypeId))
            return refuse(error, tr("Vehicle composition %1 refers to the unknown vehicle type %2.")
                                     .arg(composition.id)
                                     .arg(share.vehicleTypeId));
    }
    // Two shares of one vehicle type are refused rather than added up.
    qint64 repeated = 0;
    if (!sortUnique(
            composition.shares, [](const RoadVehicleComposition::Share &s) { return s.vehicleTypeId; }, &repeated))
        return refuse(error,
                      tr("Vehicle composition %1 names vehicle type %2 twice.").arg(composition.id).arg(repeated));
    advance(mNextVehicleCompositionId, composition.id);
    return &(mVehicleCompositions[composition.id] = composition);
}

const RoadDecisionPoint *RoadNet::addDecisionPoint(const RoadDecisionPoint &point, QString *error)
{
    RoadDecisionPoint added = point;
    added.id = chooseId(point.id, mNextDecisionPointId, holds(mDecisionPoints), tr("decision point"), error);
    if (!added.id)
        return nullptr;
    if (!link(point.linkId))
        return refuse(error, tr("Decision point %1 refers to the unknown link %2.").arg(added.id).arg(point.linkId));
    advance(mNextDecisionPointId, added.id);
    return &(mDecisionPoints[added.id] = added);
}

// A decision point id of 0 means the routing has none; any other must exist. The links must exist
// as well, but whether a connector joins each to the next is not tested here.
const RoadRouting *RoadNet::addRouting(const RoadRouting &routing, QString *error)
{
    RoadRouting added = routing;
    added.id = chooseId(routing.id, mNextRoutingId, holds(mRoutings), tr("routing"), error);
    if (!added.id)
        return nullptr;
    if (routing.decisionPointId && !decisionPoint(routing.decisionPointId))
        return refuse(
            error,
            tr("Routing %1 refers to the unknown decision point %2.").arg(added.id).arg(routing.decisionPointId));
    for (qint64 linkId : routing.linkIds) {
        if (!link(linkId))
            return refuse(error, tr("Routing %1 refers to the unknown link %2.").arg(added.id).arg(linkId));
    }
    // A lane connector must lead from one link of the routing to the one right after it. For links
    // 1, 2, 3, one from 2 to 3 is accepted and one from 1 to 3 is refused.
    for (qint64 id : routing.laneConnectorIds) {
        const RoadLaneConnector *chosen = laneConnector(id);
        if (!chosen || !stepsFromTo(routing.linkIds, chosen->connector()->fromLink()->id(), chosen->connector()->toLink()->id()))
            return refuse(error, tr("Routing %1 keeps to lane connector %2, which joins none of its links to the next.")
                                     .arg(added.id)
                                     .arg(id));
    }
    // Order and repeats carry no meaning for the kept lane connectors, so a repeated id is dropped
    // silently, unlike a repeated vehicle type in a composition. The sort is needed because unique
    // only removes neighbours.
    std::sort(added.laneConnectorIds.begin(), added.laneConnectorIds.end());
    added.laneConnectorIds.erase(std::unique(added.laneConnectorIds.begin(), added.laneConnectorIds.end()),
                                 added.laneConnectorIds.end());
    advance(mNextRoutingId, added.id);
    return &(mRoutings[added.id] = added);
}

// The link and the vehicle composition are required, while a routing id of 0 stands for a flow
// without a routing.
const RoadFlow *RoadNet::addFlow(const RoadFlow &flow, QString *error)
{
    RoadFlow added = flow;
    added.id = chooseId(flow.id, mNextFlowId, holds(mFlows), tr("flow"), error);
    if (!added.id)
        return nullptr;
    if (!link(flow.linkId))
        return refuse(error, tr("Flow %1 refers to the unknown link %2.").arg(added.id).arg(flow.linkId));
    if (!vehicleComposition(flow.compositionId))
        return refuse(
            error, tr("Flow %1 refers to the unknown vehicle composition %2.").arg(added.id).arg(flow.compositionId));
    if (flow.routingId && !routing(flow.routingId))
        return refuse(error, tr("Flow %1 refers to the unknown routing %2.").arg(added.id).arg(flow.routingId));
    advance(mNextFlowId, added.id);
    return &(mFlows[added.id] = added);
}

// A controller id of 0 leaves the plan without a controller. The plan is taken by value, since its
// phases get their ids and have their lamps sorted in place.
const RoadSignalPlan *RoadNet::addSignalPlan(RoadSignalPlan plan, QString *error)
{
    plan.id = chooseId(plan.id, mNextSignalPlanId, holds(mSignalPlans), tr("signal plan"), error);
    if (!plan.id)
        return nullptr;
    if (plan.controllerId && !signalController(plan.controllerId))
        return refuse(
            error,
            tr("Signal plan %1 refers to the unknown signal controller %2.").arg(plan.id).arg(plan.controllerId));
    // Phase ids are checked against the other plans and each other before
    // any is taken, so a refused plan leaves no trace.
    QSet<qint64> phaseIds;
    // The counter runs ahead in a local copy, so that phases of this plan get different ids while
    // the network's own counter waits until the whole plan is accepted.
    qint64 nextPhaseId = mNextSignalPhaseId;
    for (RoadSignalPlan::Phase &phase : plan.phases) {
        // An id is taken when a stored plan's phase has it or when an earlier phase of this same
        // plan has just received it; the network does not know the latter yet.
        const auto taken = [&](qint64 id) { return mSignalPhasePlans.contains(id) || phaseIds.contains(id); };
        phase.id = chooseId(phase.id, nextPhaseId, taken, tr("signal phase"), error);
        if (!phase.id)
            return nullptr;
        phaseIds.insert(phase.id);
        advance(nextPhaseId, phase.id);
        for (qint64 lampId : qAsConst(phase.lampIds)) {
            if (!signalLamp(lampId))
                return refuse(error,
                              tr("Signal phase %1 refers to the unknown signal lamp %2.").arg(phase.id).arg(lampId));
        }
        // Also leaves the lamp ids of the phase in ascending order in the stored plan.
        qint64 repeated = 0;
        if (!sortUnique(
                phase.lampIds, [](qint64 id) { return id; }, &repeated))
            return refuse(error, tr("Signal phase %1 names signal lamp %2 twice.").arg(phase.id).arg(repeated));
    }
    // Nothing can be refused from here on. Each phase id is recorded with its plan, which is what
    // later calls test new phase ids against.
    for (qint64 phaseId : qAsConst(phaseIds))
        mSignalPhasePlans.insert(phaseId, plan.id);
    mNextSignalPhaseId = nextPhaseId;
    advance(mNextSignalPlanId, plan.id);
    return &(mSignalPlans[plan.id] = plan);
}

QVector<RoadVehicleType> RoadNet::vehicleTypes() const
{
    return values(mVehicleTypes);
}

QVector<RoadVehicleComposition> RoadNet::vehicleCompositions() const
{
    return values(mVehicleCompositions);
}

QVector<RoadDecisionPoint> RoadNet::decisionPoints() const
{
    return values(mDecisionPoints);
}

QVector<RoadRouting> RoadNet::routings() const
{
    return values(mRoutings);
}

QVector<RoadFlow> RoadNet::flows() const
{
    return values(mFlows);
}

QVector<RoadSignalPlan> RoadNet::signalPlans() const
{
    return values(mSignalPlans);
}

const RoadVehicleType *RoadNet::vehicleType(qint64 id) const
{
    return find(mVehicleTypes, id);
}

const RoadVehicleComposition *RoadNet::vehicleComposition(qint64 id) const
{
    return find(mVehicleCompositions, id);
}

const RoadDecisionPoint *RoadNet::decisionPoint(qint64 id) const
{
    return find(mDecisionPoints, id);
}

const RoadRouting *RoadNet::routing(qint64 id) const
{
    return find(mRoutings, id);
}

const RoadFlow *RoadNet::flow(qint64 id) const
{
    return find(mFlows, id);
}

const RoadSignalPlan *RoadNet::signalPlan(qint64 id) const
{
    return find(mSignalPlans, id);
}

} // namespace TROVA_NET
