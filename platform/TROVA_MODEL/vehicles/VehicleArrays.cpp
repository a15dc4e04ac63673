/*
 * Keeps the vehicles' slots, the sorted list of vehicles on each path and the list of paths that
 * have any. Putting a vehicle on a path only notes the path as newly busy; refreshBusyPaths()
 * later brings busyPaths up to date.
 */
#include "VehicleArrays.h"

#include <algorithm>

namespace TROVA_MODEL {

VehicleArrays::VehicleArrays(const SimulationNetwork &network)
    : occupants(network.paths.size())
    , listed(network.paths.size(), false)
    , mNetwork(network)
{
    hops.reserve(network.paths.size());
    for (const SimulationNetwork::Path &p : network.paths) {
        // Only a lane belongs to a link; a lane connector has no decision or facility points.
        const SimulationNetwork::Link *link = p.isLaneConnector ? nullptr : &network.links[size_t(p.section)];
        const bool points =
            link
            && (link->decisionPointEnd > link->decisionPointBegin || link->facilityPointEnd > link->facilityPointBegin);
        hops.push_back({p.length, p.speedLimit, p.isLaneConnector ? p.toLane : -1, p.controllingLamp, p.stopLineBegin,
                        p.stopLineEnd, p.zoneEnd > p.zoneBegin, p.conflictEnd > p.conflictBegin,
                        p.detectorLineEnd > p.detectorLineBegin, points});
    }
}

int VehicleArrays::newSlot()
{
    // The arrays grow together, so one slot fits them all. A reused slot still holds its former
    // vehicle's values, apart from the id.
    if (freeSlots.empty()) {
        const int slot = int(drivers.size());
        motion.emplace_back();
        drivers.emplace_back();
        routes.emplace_back();
        profiles.emplace_back();
        leader.push_back(-1);
        leaderGap.push_back(0);
        return slot;
    }
    const int slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
}

void VehicleArrays::freeSlot(int slot)
{
    profiles[size_t(slot)].id = 0;
    freeSlots.push_back(slot);
}

void VehicleArrays::insertSorted(int path, int slot)
{
    PathVehicles &on = occupants[size_t(path)];
    const double position = motion[size_t(slot)].position;
    auto at = on.end();
    // Searched from the rear: 20 goes between 30 and 10. At equal positions the newcomer goes
    // behind.
    while (at != on.begin() && motion[size_t(*(at - 1))].position < position)
        --at;
    on.insert(at, slot);
    occupied(path);
}

void VehicleArrays::refreshBusyPaths()
{
    const auto empty = [this](int path) {
        if (!occupants[size_t(path)].empty())
            return false;
        // Cleared so that occupied() can list the path again.
        listed[size_t(path)] = false;
        return true;
    };
    busyPaths.erase(std::remove_if(busyPaths.begin(), busyPaths.end(), empty), busyPaths.end());
    if (newlyBusy.empty())
        return;
    newlyBusy.erase(std::remove_if(newlyBusy.begin(), newlyBusy.end(), empty), newlyBusy.end());
    std::sort(newlyBusy.begin(), newlyBusy.end());
    const auto middle = busyPaths.insert(busyPaths.end(), newlyBusy.begin(), newlyBusy.end());
    // Both parts are sorted and, thanks to `listed`, share no path: 2, 5, 9 and 3, 7 become 2, 3,
    // 5, 7, 9.
    std::inplace_merge(busyPaths.begin(), middle, busyPaths.end());
    newlyBusy.clear();
}

QPointF VehicleArrays::positionOf(int slot) const
{
    const Motion &m = motion[size_t(slot)];
    // Position is the front's, so the middle lies half a length back, but not before the path's
    // start: a front at 1 with length 4 gives 0, not -1.
    return mNetwork.pointAt(routes[size_t(slot)].path, std::max(0.0, m.position - drivers[size_t(slot)].length / 2),
                            m.lateral);
}

} // namespace TROVA_MODEL
