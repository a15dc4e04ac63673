/*
 * Presents the run to the host as one driving task and one managing task. Neither keeps state of
 * its own: questions are answered from PublishedRun, and commands go through its change function
 * as small functions to run, so an answer may still be the old one right after a command.
 */
#include "ModelDrivingTasks.h"

#include "PublishedRun.h"

namespace TROVA_MODEL {

ModelDrivingTask::ModelDrivingTask(PublishedRun &run)
    : mRun(run)
{
}

long ModelDrivingTask::id()
{
    return 1;
}

bool ModelDrivingTask::finished()
{
    return !mRun.stepping();
}

bool ModelDrivingTask::running()
{
    return mRun.stepping();
}

bool ModelDrivingTask::outTime()
{
    return mRun.lateStep();
}

// Mirrors finished: 1 between steps, 0 while one is being computed.
int ModelDrivingTask::semaphoreAvailable()
{
    return mRun.stepping() ? 0 : 1;
}

long ModelDrivingTask::currBatchNumber()
{
    return long(mRun.batchNumber());
}

void ModelDrivingTask::startTask(long currBatchNumber)
{
    // 0 means whichever batch is next. After batch 41, only 0 or 42 starts the task; other numbers
    // are ignored.
    if (currBatchNumber != 0 && currBatchNumber != mRun.batchNumber() + 1)
        return;
    mRun.change(nullptr, [this] { mRun.setTaskStopped(false); });
}

void ModelDrivingTask::setStopped(bool stopped)
{
    mRun.change(nullptr, [this, stopped] { mRun.setTaskStopped(stopped); });
}

ModelDrivingManagerTask::ModelDrivingManagerTask(PublishedRun &run)
    : mRun(run)
{
}

bool ModelDrivingManagerTask::finished()
{
    // Being stopped is not enough, as a step already begun still runs to its end.
    return mRun.managerStopped() && !mRun.stepping();
}

bool ModelDrivingManagerTask::running()
{
    return !mRun.managerStopped();
}

long ModelDrivingManagerTask::currBatchNumber()
{
    return long(mRun.batchNumber());
}

void ModelDrivingManagerTask::setBatchNumber(long number)
{
    // A negative number is dropped and the numbering stays as it was.
    if (number < 0)
        return;
    mRun.change(nullptr, [this, number] { mRun.setBatchNumber(number); });
}

void ModelDrivingManagerTask::setStopped(bool stopped)
{
    mRun.change(nullptr, [this, stopped] { mRun.setManagerStopped(stopped); });
}

bool ModelDrivingManagerTask::isStoppeed()
{
    return mRun.managerStopped();
}

qreal ModelDrivingManagerTask::acceMultiplesReally()
{
    return mRun.accelerationMultiple();
}

qint64 ModelDrivingManagerTask::timeOnBatchNumber(long batchNumber)
{
    return mRun.batchTimeMs(batchNumber);
}

qreal ModelDrivingManagerTask::batchIntervalReally()
{
    return mRun.batchIntervalMs();
}

void ModelDrivingManagerTask::releaseVehiclesAndDetecInfos()
{
    mRun.change(nullptr, [this] { mRun.releaseLeftVehicles(); });
}

} // namespace TROVA_MODEL
