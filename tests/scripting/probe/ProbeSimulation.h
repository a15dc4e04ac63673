#pragma once

#include <QList>
#include <QString>

#include <sbkpython.h>

class CustomerSimulator;
class ILane;
class ILaneConnector;
class ILink;
class IRouting;
class IVehicle;
class IVehicleDrivingManagerTask;
class IVehicleDrivingTask;
class IVehicleSupervisor;
class IPedestrian;
class IPedestrianQueue;
class IPedestrianRegion;

// A run of the reference simulation (TROVA_MODEL) over a sample network,
// and the host API's objects over it, until the host interface hands them
// out. One run at a time: starting another ends the one before, whose
// objects are then retired; its network stays, so that what Python holds of
// it stays valid.
class ProbeSimulation
{
public:
    // The sample network of that kind with its flows of that many vehicles
    // an hour and fixed-time plans at its signalised junctions, run with
    // seed 1, stepped by the calling thread. Why it cannot run, or an empty
    // text. For 0, no vehicle enters but those a test puts on it. With
    // `facilities`, those of trova-sample-net --facilities (routings among
    // them).
    static QString start(const QString &kind, double vehiclesPerHour, bool facilities = false);
    // The network of that .trova file, with what it holds (flows, plans,
    // detectors, zones), run with seed 1; why it cannot run, or empty.
    static QString startFile(const QString &path);
    // A new run over the network of the last, as it is now (changed by
    // scripts); its network objects stay the same.
    static QString startAgain();
    // A crossroads with arms of `armLength` metres, where no vehicle enters
    // but those a test puts on it.
    static QString startCrossroads(double armLength);
    // A signalised grid of `side` x `side` junctions 300 m apart, with flows
    // of that many vehicles an hour on the links that lead in.
    static QString startGrid(int side, double vehiclesPerHour);
    // Ends the run (with its thread, if it runs on one).
    static void end();
    // Steps it on the calling thread; false when there is no run to step.
    static bool step(int steps);
    // A car on that lane, its front `position` metres along, at `speed` m/s;
    // its id, or 0.
    static long insertVehicle(long laneId, double position, double speed);
    static long long timeMs();

    // Runs it on a thread of its own at that multiple of real time, then
    // pauses, goes on or stops that thread; stopping ends the run.
    static void run(int multiplier);
    static void pause(bool paused);
    static void stopRunning();
    // Calls the callable on the simulation thread between two steps and
    // waits for it; false when the run ends first.
    static bool callOnSimulationThread(PyObject *callable);

    // The run calls the plug-in's simulation callbacks from its next step on
    // (null: none). For benchmarks, callInCalcAcce has it call a Python
    // function for calcAcce instead, through a plain
    // PyObject_CallFunction(function, "OOd", None, None, acce) per vehicle
    // and step; false without a run.
    static void setCustomerSimulator(CustomerSimulator *simulator);
    static bool callInCalcAcce(PyObject *function);

    static QList<IVehicle *> vehicles();
    static IVehicle *vehicle(long id);
    static IVehicleSupervisor *supervisor();
    static QList<IVehicleDrivingTask *> drivingTasks();
    static IVehicleDrivingManagerTask *drivingManagerTask();

    // The run's pedestrians and boarding queues; a pedestrian of that type
    // at the start of that path now (its id, or 0).
    static QList<IPedestrian *> pedestrians();
    static IPedestrian *pedestrian(long id);
    static QList<IPedestrianQueue *> pedestrianQueues();
    static long insertPedestrian(long pathId, long typeId);

    // The run's network.
    static ILink *link(long id);
    static ILane *lane(long id);
    static ILaneConnector *laneConnector(long id);
    static IRouting *routing(long id);
    static IPedestrianRegion *pedestrianRegion(long id);
};
