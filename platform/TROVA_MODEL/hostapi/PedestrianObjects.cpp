/*
 * Passes pedestrian changes to the run, moving the callable along.
 */
#include "PedestrianObjects.h"

#include "PublishedRun.h"

namespace TROVA_MODEL {

void PedestrianObjects::change(std::function<void()> change)
{
    mRun.runOnSimulationThread(std::move(change));
}

} // namespace TROVA_MODEL
