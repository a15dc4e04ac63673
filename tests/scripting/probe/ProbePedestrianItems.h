#pragma once

#include <QList>
#include <QString>

class IObstacleRegion;
class IPassengerRegion;
class IPedestrianPath;
class IPedestrianPathRegionBase;
class IPedestrianRegion;
class ISignalLamp;
class QGraphicsItem;
class QGraphicsScene;
class QObject;

// The host's pedestrian items as a script meets them: the reference host's
// network scene over a sample, one host item handed out under each of its
// declared types, host-made regions freed by the host, and host-side calls
// of an item's virtuals.
class ProbePedestrianItems
{
public:
    // The host's scene showing "plaza", or "every-kind" (the plaza with a
    // region of each further kind: triangle, polygon, fan, sidewalk, stair);
    // it replaces the scene shown before. Null for another name.
    static QGraphicsScene *showSample(const QString &kind);
    // Frees the scene and its items.
    static void closeSample();
    static QList<IPedestrianPath *> paths();

    static IPedestrianPathRegionBase *asPathRegionBase(QGraphicsItem *item);
    static IPedestrianRegion *asRegion(QGraphicsItem *item);
    static IObstacleRegion *asObstacleRegion(QGraphicsItem *item);
    static IPassengerRegion *asPassengerRegion(QGraphicsItem *item);
    static ISignalLamp *asSignalLamp(QGraphicsItem *item);
    static QObject *asObject(QGraphicsItem *item);

    // A host region of a kind as the network file names it, in no scene;
    // null for an unknown kind.
    static QGraphicsItem *newRegion(const QString &kind);
    static void deleteItem(QGraphicsItem *item);
    // Frees the items on `threads` native threads at once, as the host frees
    // its items on threads of its own, and waits for them.
    static void deleteItemsOnThreads(const QList<QGraphicsItem *> &items, int threads);

    // The item's isObscuredBy, asked about `other`, or about an item made
    // for the call and freed after it.
    static bool obscuredBy(QGraphicsItem *item, QGraphicsItem *other);
    static bool obscuredByAFreshItem(QGraphicsItem *item);
    static long idOf(IPedestrianPathRegionBase *region);
    static bool obstacleOf(IObstacleRegion *region);
};
