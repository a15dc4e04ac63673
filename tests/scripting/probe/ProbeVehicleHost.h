#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>

#include <Online/DynaMultiDDrivingStatus.h>
#include <Online/OnlineEnums.h>
#include <TrovaEnums.h>

class IVehicle;
class IVehicleDriving;
class IVehicleDrivingManagerTask;
class IVehicleDrivingTask;
class IVehicleMultiDEngine;
class IVehicleSupervisor;

// What the host does with vehicle objects, which may be Python's: it calls
// their virtuals, on the calling thread, on a native thread of its own or on
// the running simulation's thread (ProbeSimulation).
class ProbeVehicleHost
{
public:
    static long id(IVehicle *vehicle);
    static qreal acce(IVehicle *vehicle, UnitOfMeasure unit);
    static qreal currSpeed(IVehicle *vehicle, UnitOfMeasure unit);
    static IVehicle *vehicleFront(IVehicle *vehicle);
    static void *road(IVehicle *vehicle);
    static void *dynaInfo(IVehicle *vehicle);
    // initLane with the native defaults after the lane number.
    static void initLane(IVehicle *vehicle, int laneNumber);
    static void setJsonProperty(IVehicle *vehicle, const QString &key, const QVariant &value);
    // Calls acce on a new native thread, or on the simulation thread.
    static qreal acceFromThread(IVehicle *vehicle, UnitOfMeasure unit);
    // Every how many steps the run calls a vehicle's callback of that
    // calculation (in the order of the setSteps_ methods); -1 for a vehicle
    // that is not the run's.
    static int callbackSteps(IVehicle *vehicle, int calculation);
    static qreal acceOnSimulationThread(IVehicle *vehicle, UnitOfMeasure unit);

    static qreal angle(IVehicleDriving *driving);
    // Hands the points over and answers them as the host has them after
    // the call.
    static QList<QPointF> setTrace(IVehicleDriving *driving, const QList<QPointF> &points);
    // Hands a status at x over and answers its x as the host has it after.
    static qreal enterMultiDDriveMode(IVehicleDriving *driving, qreal x);

    static Online::MultiDBehaviorType behaviorType(IVehicleMultiDEngine *engine);
    static Online::MultiDBehaviorType behaviorTypeFromThread(IVehicleMultiDEngine *engine);

    static QList<IVehicle *> vehisInLane(IVehicleSupervisor *supervisor, long laneId);
    static qreal distanceTwoVehicle(IVehicleSupervisor *supervisor, IVehicle *first, IVehicle *second);

    static bool finished(IVehicleDrivingTask *task);
    static void startTask(IVehicleDrivingTask *task);
    static qint64 timeOnBatchNumber(IVehicleDrivingManagerTask *task, long batchNumber);
};
