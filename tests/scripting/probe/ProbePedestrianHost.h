#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <sbkpython.h>

class IObstacleRegion;
class IPassengerRegion;
class IPedestrian;
class IPedestrianPathRegionBase;
class IPedestrianQueue;
class IPedestrianRegion;

// What the host does with pedestrian objects, which may be Python's: it
// calls their virtuals by name, with the arguments as a list (units as
// ints, a path as a list of points) and the answer as a variant (null for
// none), from the calling thread (`thread` 0), a new native thread (1) or
// the probe's running simulation's thread (2). It also makes host objects of
// the probe's own classes, which the module does not bind.
class ProbePedestrianHost
{
public:
    // Host objects that live until the process ends; every call they receive
    // goes to calls().
    static IPedestrianRegion *newRegion(long id);
    // A new one, handed out as its base only.
    static IPedestrianPathRegionBase *newRegionAsBase(long id);
    static IPedestrianQueue *newQueue();
    static IPedestrian *newPedestrian(long id, IPedestrianRegion *region, IPedestrianQueue *queue);
    static QStringList calls();
    static void clearCalls();

    // One native region handed out under its other declared types.
    static IPedestrianPathRegionBase *asPathRegionBase(IPedestrianRegion *region);
    static IObstacleRegion *asObstacleRegion(IPedestrianRegion *region);
    static IPassengerRegion *asPassengerRegion(IPedestrianRegion *region);
    // The address of a region's IPedestrianPathRegionBase part as the
    // conversion of the argument found it, and as the compiler finds it.
    static quintptr pathRegionBaseAddress(IPedestrianPathRegionBase *base);
    static quintptr pathRegionBaseAddressOf(IPedestrianRegion *region);
    // Whether a type converts its objects' pointers through a cast function.
    static bool hasCastFunction(PyObject *type);

    static QVariant pathRegionBase(IPedestrianPathRegionBase *region, const QString &operation,
                                   const QVariantList &arguments, int thread = 0);
    static QVariant region(IPedestrianRegion *region, const QString &operation, const QVariantList &arguments,
                           int thread = 0);
    static QVariant obstacleRegion(IObstacleRegion *region, const QString &operation, const QVariantList &arguments,
                                   int thread = 0);
    static QVariant passengerRegion(IPassengerRegion *region, const QString &operation, const QVariantList &arguments,
                                    int thread = 0);
    static QVariant pedestrian(IPedestrian *pedestrian, const QString &operation, const QVariantList &arguments,
                               int thread = 0);
    static QVariant queue(IPedestrianQueue *queue, const QString &operation, const QVariantList &arguments,
                          int thread = 0);

    // The calls whose answer or argument is an object.
    static IPedestrianRegion *regionOf(IPedestrian *pedestrian);
    static IPedestrianQueue *curQueueOf(IPedestrian *pedestrian);
    static void setCurQueue(IPedestrian *pedestrian, IPedestrianQueue *queue);
    static void addPedestrian(IPedestrianQueue *queue, IPedestrian *pedestrian);
};
