/*
 * Supplies a driving task that does no work: after startTask(), running() and finished() are both
 * still false and semaphoreAvailable() is 0, so waiting on this base for a change would not end.
 */
#include "IVehicleDrivingTask.h"

IVehicleDrivingTask::IVehicleDrivingTask() = default;

IVehicleDrivingTask::~IVehicleDrivingTask() = default;

long IVehicleDrivingTask::id()
{
    return 0;
}

bool IVehicleDrivingTask::finished()
{
    return false;
}

bool IVehicleDrivingTask::running()
{
    return false;
}

bool IVehicleDrivingTask::outTime()
{
    return false;
}

int IVehicleDrivingTask::semaphoreAvailable()
{
    return 0;
}

long IVehicleDrivingTask::currBatchNumber()
{
    return 0;
}

void IVehicleDrivingTask::startTask(long) { }

void IVehicleDrivingTask::setStopped(bool) { }
