#pragma once

#include "TrovaInterfacesGlobal.h"

// The task that runs the simulation's batches (steps): it numbers them,
// starts the driving tasks on each and paces them. One made elsewhere than
// by the host does nothing.
class TROVAINTERFACES_EXPORT IVehicleDrivingManagerTask
{
public:
    IVehicleDrivingManagerTask();
    virtual ~IVehicleDrivingManagerTask();

    virtual bool finished();
    virtual bool running();
    virtual long currBatchNumber();
    virtual void setBatchNumber(long number);
    virtual void setStopped(bool stopped);
    // Spelled so by the host API.
    virtual bool isStoppeed();
    // How many times faster than real time the batches actually run.
    virtual qreal acceMultiplesReally();
    // Milliseconds of simulation time at the end of that batch.
    virtual qint64 timeOnBatchNumber(long batchNumber);
    // Milliseconds of wall time between the last two batches.
    virtual qreal batchIntervalReally();
    // Frees what the vehicles that left the network leave behind.
    virtual void releaseVehiclesAndDetecInfos();
};
