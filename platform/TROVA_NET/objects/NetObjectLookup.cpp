/*
 * Stores and clears the current dispatch run under a mutex; a run that is no longer the current
 * one clears nothing.
 */
#include "NetObjectLookup.h"

namespace TROVA_NET {

void NetObjectLookup::setDispatchRun(NetDispatchRun *run)
{
    const std::lock_guard<std::mutex> lock(mDispatchRunMutex);
    mDispatchRun = run;
}

void NetObjectLookup::unsetDispatchRun(const NetDispatchRun *run)
{
    const std::lock_guard<std::mutex> lock(mDispatchRunMutex);
    if (mDispatchRun == run)
        mDispatchRun = nullptr;
}

} // namespace TROVA_NET
