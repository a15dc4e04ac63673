/*
 * Stores the run under a mutex, replacing the one set before.
 */
#include "NetFacilityLookup.h"

namespace TROVA_NET {

void NetFacilityLookup::setFacilityRun(NetFacilityRun *run)
{
    const std::lock_guard<std::mutex> lock(mRunMutex);
    mRun = run;
}

} // namespace TROVA_NET
