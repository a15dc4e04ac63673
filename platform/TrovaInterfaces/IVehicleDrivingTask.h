#pragma once

#include "TrovaInterfacesGlobal.h"

// A driving task of the simulation: the work of moving vehicles, done in
// numbered batches (steps) under the managing task. One made elsewhere
// than by the host does nothing.
class TROVAINTERFACES_EXPORT IVehicleDrivingTask
{
public:
    IVehicleDrivingTask();
    virtual ~IVehicleDrivingTask();

    virtual long id();
    // Whether it has finished its current batch.
    virtual bool finished();
    virtual bool running();
    // Whether its last batch took longer than the run's pace allowed.
    virtual bool outTime();
    // 1 when it may start a batch, 0 while it works on one.
    virtual int semaphoreAvailable();
    virtual long currBatchNumber();
    virtual void startTask(long currBatchNumber = 0);
    virtual void setStopped(bool stopped);
};
