/*
 * Enters the virtuals of vehicle, driving, engine, supervisor and task objects from C++ and passes
 * back what they answer. Plain forwards run on the calling thread, the FromThread calls go through
 * onNativeThread, and acceOnSimulationThread goes through runOnSimulationThread. The object a call
 * is made on must not be null, except in callbackSteps.
 */
#include "ProbeVehicleHost.h"

#include "ProbeRuns.h"
#include "ProbeThreads.h"

#include <IVehicle.h>
#include <IVehicleDriving.h>
#include <IVehicleDrivingManagerTask.h>
#include <IVehicleDrivingTask.h>
#include <IVehicleMultiDEngine.h>
#include <IVehicleSupervisor.h>
#include <ModelVehicle.h>

long ProbeVehicleHost::id(IVehicle *vehicle)
{
    return vehicle->id();
}

qreal ProbeVehicleHost::acce(IVehicle *vehicle, UnitOfMeasure unit)
{
    return vehicle->acce(unit);
}

qreal ProbeVehicleHost::currSpeed(IVehicle *vehicle, UnitOfMeasure unit)
{
    return vehicle->currSpeed(unit);
}

IVehicle *ProbeVehicleHost::vehicleFront(IVehicle *vehicle)
{
    return vehicle->vehicleFront();
}

void *ProbeVehicleHost::road(IVehicle *vehicle)
{
    return vehicle->road();
}

void *ProbeVehicleHost::dynaInfo(IVehicle *vehicle)
{
    return vehicle->dynaInfo();
}

void ProbeVehicleHost::initLane(IVehicle *vehicle, int laneNumber)
{
    vehicle->initLane(laneNumber);
}

void ProbeVehicleHost::setJsonProperty(IVehicle *vehicle, const QString &key, const QVariant &value)
{
    vehicle->setJsonProperty(key, value);
}

qreal ProbeVehicleHost::acceFromThread(IVehicle *vehicle, UnitOfMeasure unit)
{
    // The thread is joined before this returns, so the vehicle has to live no longer than the
    // call. No interpreter state is taken here, so an override in Python depends on its wrapper to
    // acquire it.
    return onNativeThread<qreal>([vehicle, unit] { return vehicle->acce(unit); });
}

int ProbeVehicleHost::callbackSteps(IVehicle *vehicle, int calculation)
{
    // The cast gives null both for a null vehicle and for one that is not a ModelVehicle, and
    // either answers -1. The calculation number is cast to the enum unchecked.
    auto *own = dynamic_cast<TROVA_MODEL::ModelVehicle *>(vehicle);
    return own ? own->callbackSteps(TROVA_MODEL::VehicleCalculation(calculation)) : -1;
}

qreal ProbeVehicleHost::acceOnSimulationThread(IVehicle *vehicle, UnitOfMeasure unit)
{
    qreal result = 0;
    // The lambda writes to a local by reference, so this relies on runOnSimulationThread returning
    // after the call is done. If the lambda is not run, the answer is 0.
    runOnSimulationThread([&] { result = vehicle->acce(unit); });
    return result;
}

qreal ProbeVehicleHost::angle(IVehicleDriving *driving)
{
    return driving->angle();
}

QList<QPointF> ProbeVehicleHost::setTrace(IVehicleDriving *driving, const QList<QPointF> &points)
{
    // The caller's list is const, so the driving object gets a modifiable copy, and that copy is
    // the answer.
    QList<QPointF> held = points;
    driving->setTrace(held);
    return held;
}

qreal ProbeVehicleHost::enterMultiDDriveMode(IVehicleDriving *driving, qreal x)
{
    // Apart from x the status keeps its defaults; the x returned is the given one unless the call
    // changed it.
    Online::DynaMultiDDrivingStatus status;
    status.x = x;
    driving->enterMultiDDriveMode(status);
    return status.x;
}

Online::MultiDBehaviorType ProbeVehicleHost::behaviorType(IVehicleMultiDEngine *engine)
{
    return engine->behaviorType();
}

Online::MultiDBehaviorType ProbeVehicleHost::behaviorTypeFromThread(IVehicleMultiDEngine *engine)
{
    return onNativeThread<Online::MultiDBehaviorType>([engine] { return engine->behaviorType(); });
}

QList<IVehicle *> ProbeVehicleHost::vehisInLane(IVehicleSupervisor *supervisor, long laneId)
{
    return supervisor->vehisInLane(laneId);
}

qreal ProbeVehicleHost::distanceTwoVehicle(IVehicleSupervisor *supervisor, IVehicle *first, IVehicle *second)
{
    return supervisor->distanceTwoVehicle(first, second);
}

bool ProbeVehicleHost::finished(IVehicleDrivingTask *task)
{
    return task->finished();
}

void ProbeVehicleHost::startTask(IVehicleDrivingTask *task)
{
    task->startTask();
}

qint64 ProbeVehicleHost::timeOnBatchNumber(IVehicleDrivingManagerTask *task, long batchNumber)
{
    return task->timeOnBatchNumber(batchNumber);
}
