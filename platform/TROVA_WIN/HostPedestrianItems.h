#pragma once

#include "TROVA_WIN.h"

#include <ICrosswalkSignalLamp.h>
#include <IHelpModifyPedestrianRegionSizeDotItem.h>
#include <IPedestrianPath.h>
#include <IPedestrianPathPoint.h>

#include <QVector>

// The host's small pedestrian items: the dots that change a region's size,
// the crosswalk lamps, the points of a path and the path. Each tells the
// Python module before it goes (InterfaceObjectRetirement), so a script's
// object of it refuses further use.

// Hands the start of a host item to InterfaceObjectRetirement; for the
// destructors of the host's pedestrian items.
TROVA_WIN_EXPORT void retireHostItem(const void *completeObject);

class TROVA_WIN_EXPORT HostRegionSizeDot final : public IHelpModifyPedestrianRegionSizeDotItem
{
public:
    // At `pos` in the parent's coordinates.
    HostRegionSizeDot(QGraphicsItem *parent, QPointF pos);
    ~HostRegionSizeDot() override;

    void setPosition(QPointF pos) override;
    QPointF getPosition(bool useSceneCoords = false) override;
};

class IPedestrianCrossWalkRegion;

class TROVA_WIN_EXPORT HostCrosswalkLamp final : public ICrosswalkSignalLamp
{
public:
    // A child of its crosswalk, at `pos` in the crosswalk's coordinates.
    HostCrosswalkLamp(IPedestrianCrossWalkRegion *crosswalk, qint64 id, QPointF pos);
    ~HostCrosswalkLamp() override;

    qint64 lampId() const { return mId; }
    void setColour(const QColor &colour);
    IPedestrianCrossWalkRegion *getICrossWalk() override { return mCrosswalk; }

private:
    IPedestrianCrossWalkRegion *mCrosswalk;
    qint64 mId;
};

class TROVA_WIN_EXPORT HostPedestrianPathPoint final : public IPedestrianPathPoint
{
public:
    HostPedestrianPathPoint(QGraphicsItem *parent, qint64 id, QPointF position, qreal radius);
    ~HostPedestrianPathPoint() override;

    long getId() override { return long(mId); }
    QPointF getScenePos(UnitOfMeasure unit = UnitOfMeasure::Default) override;
    qreal getRadius() override { return mRadius; }
    // Any place in the scene is one a point can take.
    bool verifyNewPosition() override { return true; }

private:
    qint64 mId;
    qreal mRadius;
};

// A path of the network; its points are items of the scene, which owns them.
class TROVA_WIN_EXPORT HostPedestrianPath final : public IPedestrianPath
{
public:
    HostPedestrianPath(qint64 id, bool local, QVector<HostPedestrianPathPoint *> points);
    ~HostPedestrianPath() override;

    long getId() override { return long(mId); }
    IPedestrianPathPoint *getPathStartPoint() override;
    IPedestrianPathPoint *getPathEndPoint() override;
    QList<IPedestrianPathPoint *> getPathMiddlePoints() override;
    bool isLocalPath() override { return mLocal; }

private:
    qint64 mId;
    bool mLocal;
    QVector<HostPedestrianPathPoint *> mPoints;
};
