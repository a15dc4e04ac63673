#pragma once

#include <IVehicleDrivingManagerTask.h>
#include <IVehicleDrivingTask.h>

namespace TROVA_MODEL {

class PublishedRun;

// The run's one driving task: every vehicle's work of a step (a batch).
// Stopping it holds the run at its current step, with the managing task,
// until both go on; startTask starts it again, on the next batch only.
class ModelDrivingTask : public IVehicleDrivingTask
{
public:
    explicit ModelDrivingTask(PublishedRun &run);

    long id() override;
    bool finished() override;
    bool running() override;
    // Whether its last batch took longer to compute than the simulation
    // time it stands for.
    bool outTime() override;
    int semaphoreAvailable() override;
    long currBatchNumber() override;
    void startTask(long currBatchNumber) override;
    void setStopped(bool stopped) override;

private:
    PublishedRun &mRun;
};

// The run's managing task: numbers the batches (the steps), holds or lets
// the run go on, and tells how fast the batches actually come. Its changes
// act as vehicle changes do: at once on the simulation thread, at the next
// step boundary from other threads.
class ModelDrivingManagerTask : public IVehicleDrivingManagerTask
{
public:
    explicit ModelDrivingManagerTask(PublishedRun &run);

    // Whether it is stopped with no batch in progress.
    bool finished() override;
    // Whether it lets the run go on.
    bool running() override;
    long currBatchNumber() override;
    // Numbers the last completed batch so; the next ones follow on.
    void setBatchNumber(long number) override;
    void setStopped(bool stopped) override;
    bool isStoppeed() override;
    qreal acceMultiplesReally() override;
    qint64 timeOnBatchNumber(long batchNumber) override;
    qreal batchIntervalReally() override;
    void releaseVehiclesAndDetecInfos() override;

private:
    PublishedRun &mRun;
};

} // namespace TROVA_MODEL
