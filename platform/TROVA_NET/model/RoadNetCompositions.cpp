/*
 * Changes, removes and replaces the network's vehicle compositions while keeping their references
 * whole. A composition may name only vehicle types the network has, and one that a flow uses
 * cannot be taken away. Each method does its checks before it writes to mVehicleCompositions, so a
 * refused call leaves the network as it was and only sets `error`.
 */
#include "RoadNet.h"

#include "RoadNetIds.h"

#include <QSet>

#include <algorithm>

namespace TROVA_NET {

namespace {

// Looks through every dispatch interval of every scene route and stops at the first match.
// removeVehicleComposition() calls it because scenes refer to compositions just as flows do.
bool usedByScene(const RoadSceneLibrary &library, qint64 compositionId)
{
    for (const RoadFragmentScene &scene : library.fragmentScenes()) {
        for (const RoadSceneRoute &route : scene.routes) {
            for (const RoadFlowInterval &interval : route.dispatchIntervals) {
                if (interval.compositionId == compositionId)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

// Takes the composition by value because its shares are sorted before it is stored. It changes an
// existing entry only; an unknown id is refused, not added.
const RoadVehicleComposition *RoadNet::updateVehicleComposition(RoadVehicleComposition composition, QString *error)
{
    const auto it = mVehicleCompositions.find(composition.id);
    if (it == mVehicleCompositions.end())
        return refuse(error, tr("There is no vehicle composition %1.").arg(composition.id));
    QSet<qint64> seen;
    for (const RoadVehicleComposition::Share &share : qAsConst(composition.shares)) {
        if (!vehicleType(share.vehicleTypeId))
            return refuse(error, tr("Vehicle composition %1 refers to the unknown vehicle type %2.")
                                     .arg(composition.id)
                                     .arg(share.vehicleTypeId));
        if (seen.contains(share.vehicleTypeId))
            return refuse(error, tr("Vehicle composition %1 names vehicle type %2 twice.")
                                     .arg(composition.id)
                                     .arg(share.vehicleTypeId));
        seen.insert(share.vehicleTypeId);
    }
    // Orders the shares by type id, so the stored order does not depend on the caller's: types 5,
    // 2, 9 are kept as 2, 5, 9. Repeats were refused above, so no two shares tie.
    std::sort(composition.shares.begin(), composition.shares.end(),
              [](const RoadVehicleComposition::Share &a, const RoadVehicleComposition::Share &b) {
                  return a.vehicleTypeId < b.vehicleTypeId;
              });
    // The pointer leads into the map and holds until this entry is removed or
    // replaceVehicleCompositions() swaps the whole map.
    return &(it->second = composition);
}

bool RoadNet::removeVehicleComposition(qint64 id, QString *error)
{
    if (!vehicleComposition(id)) {
        refuse(error, tr("There is no vehicle composition %1.").arg(id));
        return false;
    }
    for (const auto &flow : mFlows) {
        if (flow.second.compositionId == id) {
            refuse(error, tr("Flow %1 uses vehicle composition %2.").arg(flow.first).arg(id));
            return false;
        }
    }
    if (usedByScene(mSceneLibrary, id)) {
        refuse(error, tr("A scene's traffic flow uses vehicle composition %1.").arg(id));
        return false;
    }
    mVehicleCompositions.erase(id);
    return true;
}

bool RoadNet::replaceVehicleCompositions(const QVector<RoadVehicleComposition> &compositions, QString *error)
{
    // Built aside and assigned only at the end, so a refusal half-way leaves the current
    // compositions alone. When an id occurs twice in the input, the later one wins.
    std::map<qint64, RoadVehicleComposition> replaced;
    for (const RoadVehicleComposition &composition : compositions) {
        for (const RoadVehicleComposition::Share &share : composition.shares) {
            if (!vehicleType(share.vehicleTypeId)) {
                refuse(error, tr("Vehicle composition %1 refers to the unknown vehicle type %2.")
                                  .arg(composition.id)
                                  .arg(share.vehicleTypeId));
                return false;
            }
        }
        replaced[composition.id] = composition;
    }
    // Every flow must find its composition in the new set, so an empty list is accepted only while
    // the network has no flows.
    for (const auto &flow : mFlows) {
        if (!replaced.count(flow.second.compositionId)) {
            refuse(error, tr("Flow %1 would lose vehicle composition %2.").arg(flow.first).arg(flow.second.compositionId));
            return false;
        }
    }
    mVehicleCompositions = replaced;
    // The next id only grows: with next 4 and new ids 2 and 9 it becomes 10, with new id 1 it
    // stays 4. The guard is needed because an empty map has no last element to read.
    if (!replaced.empty())
        mNextVehicleCompositionId = std::max(mNextVehicleCompositionId, replaced.rbegin()->first + 1);
    return true;
}

} // namespace TROVA_NET
