/*
 * Gives the managing task inert base behaviour: the queries answer false or 0 and the setters drop
 * their argument, so after setBatchNumber(5) currBatchNumber() still answers 0.
 */
#include "IVehicleDrivingManagerTask.h"

IVehicleDrivingManagerTask::IVehicleDrivingManagerTask() = default;

IVehicleDrivingManagerTask::~IVehicleDrivingManagerTask() = default;

bool IVehicleDrivingManagerTask::finished()
{
    return false;
}

bool IVehicleDrivingManagerTask::running()
{
    return false;
}

long IVehicleDrivingManagerTask::currBatchNumber()
{
    return 0;
}

void IVehicleDrivingManagerTask::setBatchNumber(long) { }

void IVehicleDrivingManagerTask::setStopped(bool) { }

bool IVehicleDrivingManagerTask::isStoppeed()
{
    return false;
}

// Code that divides by this speed-up must allow for 0.
qreal IVehicleDrivingManagerTask::acceMultiplesReally()
{
    return 0;
}

qint64 IVehicleDrivingManagerTask::timeOnBatchNumber(long)
{
    return 0;
}

qreal IVehicleDrivingManagerTask::batchIntervalReally()
{
    return 0;
}

void IVehicleDrivingManagerTask::releaseVehiclesAndDetecInfos() { }
