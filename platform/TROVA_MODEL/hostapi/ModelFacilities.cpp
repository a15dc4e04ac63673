/*
 * Answers the host's questions about parking stalls from a copy of the run's stop uses, which
 * publish refreshes under the mutex.
 */
#include "ModelFacilities.h"

#include <NetTollParkingObjects.h>
#include <RoadNetInterfaces.h>

namespace TROVA_MODEL {

ModelFacilities::ModelFacilities(const SimulationNetwork &network, const std::vector<StopUse> &uses,
                                 TROVA_NET::RoadNetInterfaces *interfaces)
    : mRunUses(uses)
    , mInterfaces(interfaces)
{
    for (const SimulationNetwork::Facility &facility : network.facilities) {
        // Only parking stalls get an id here, so the id of a toll point is answered like an
        // unknown one, with the default state.
        for (int stop = facility.stopBegin; stop < facility.stopEnd && facility.parking; ++stop)
            mStalls.insert(network.facilityStops[size_t(stop)].id, stop);
    }
    // Copied once before registering, so the first question already finds the stalls' state.
    publish();
    if (mInterfaces)
        mInterfaces->tollParking().setFacilityRun(this);
}

ModelFacilities::~ModelFacilities()
{
    if (mInterfaces)
        mInterfaces->tollParking().unsetFacilityRun(this);
}

void ModelFacilities::publish()
{
    // Without stalls nothing can be asked for, and the copy stays empty.
    if (mStalls.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    mUses = mRunUses;
}

TROVA_NET::NetFacilityRun::StallState ModelFacilities::stallState(qint64 stallId) const
{
    const int stop = mStalls.value(stallId, -1);
    const std::lock_guard<std::mutex> lock(mMutex);
    if (stop < 0 || size_t(stop) >= mUses.size())
        return {};
    return {mUses[size_t(stop)] == StopUse::Bound, mUses[size_t(stop)] == StopUse::Taken};
}

} // namespace TROVA_MODEL
