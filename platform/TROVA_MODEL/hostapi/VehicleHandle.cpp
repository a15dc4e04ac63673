/*
 * Passes vehicle edits to the run as callables, which receive its VehicleControl and the settings
 * under mSettingsMutex.
 */
#include "VehicleHandle.h"

#include "PublishedRun.h"
#include "SimulationNetwork.h"
#include "VehicleControl.h"

#include <cmath>

namespace TROVA_MODEL {

VehicleHandle::VehicleHandle(PublishedRun &run, ModelVehicle *object, int slot, const Settings &settings)
    : mRun(run)
    , mObject(object)
    , mSlot(slot)
    , mSettings(settings)
{
}

void VehicleHandle::change(std::function<void(VehicleControl &, Settings &)> change)
{
    mRun.change(mObject, [this, change = std::move(change)] {
        // The mutex is held while the callable runs, so calling withSettings from inside it would
        // deadlock.
        const std::lock_guard<std::mutex> lock(mSettingsMutex);
        change(mRun.control(), mSettings);
    });
}

bool VehicleHandle::placeOn(int path, double dist, double speed)
{
    if (path < 0 || !(dist >= 0 && dist <= mRun.network().paths[size_t(path)].length) || !std::isfinite(speed))
        return false;
    change([this, path, dist, speed](VehicleControl &control, Settings &) {
        if (control.moveTo(mSlot, path, dist) && speed >= 0)
            control.setSpeed(mSlot, speed);
    });
    // True means only that the values were accepted; the move itself may still be waiting for a
    // step boundary.
    return true;
}

} // namespace TROVA_MODEL
