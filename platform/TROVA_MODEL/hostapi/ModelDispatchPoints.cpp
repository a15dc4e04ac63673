/*
 * Keeps the vehicles sent by each dispatch point in two copies. entered and left change the
 * running one on the simulation thread, and publish copies it under the mutex for
 * vehiclesDispatched to read.
 */
#include "ModelDispatchPoints.h"

#include "ModelVehicle.h"

#include <RoadNetInterfaces.h>

namespace TROVA_MODEL {

ModelDispatchPoints::ModelDispatchPoints(const SimulationNetwork &network, TROVA_NET::RoadNetInterfaces *interfaces)
    : mInterfaces(interfaces)
    , mRunning(network.dispatchPoints.size())
    , mPublished(network.dispatchPoints.size())
{
    for (size_t point = 0; point < network.dispatchPoints.size(); ++point)
        mPoints.insert(network.dispatchPoints[point].id, int(point));
    // Registered last, when the id table and both lists are ready for questions. The table does
    // not change afterwards, so it is read without the lock.
    if (mInterfaces)
        mInterfaces->setDispatchRun(this);
}

ModelDispatchPoints::~ModelDispatchPoints()
{
    if (mInterfaces)
        mInterfaces->unsetDispatchRun(this);
}

void ModelDispatchPoints::entered(ModelVehicle *vehicle, int point)
{
    if (point < 0)
        return;
    mRunning[size_t(point)].append(vehicle);
    mChanged = true;
}

void ModelDispatchPoints::left(ModelVehicle *vehicle)
{
    const int point = mPoints.value(vehicle->dispatchPointId(), -1);
    if (point < 0)
        return;
    mRunning[size_t(point)].removeOne(vehicle);
    mChanged = true;
}

void ModelDispatchPoints::publish()
{
    // Steps in which no vehicle came or went need neither the lock nor a copy.
    if (!mChanged)
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    mPublished = mRunning;
    mChanged = false;
}

QList<IVehicle *> ModelDispatchPoints::vehiclesDispatched(qint64 pointId) const
{
    const int point = mPoints.value(pointId, -1);
    const std::lock_guard<std::mutex> lock(mMutex);
    return point < 0 ? QList<IVehicle *>() : mPublished[size_t(point)];
}

} // namespace TROVA_MODEL
