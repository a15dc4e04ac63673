#pragma once

#include "TROVA_WIN.h"

#include <ICrosswalkSignalLamp.h>
#include <IHelpModifyPedestrianRegionSizeDotItem.h>
#include <IPedestrianPath.h>
#include <IPedestrianPathPoint.h>
#include <RoadPedestrianRecords.h>
#include <RoadSignalPlan.h>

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

// A lamp of a crosswalk. It answers for itself as a signal lamp: its id,
// name, the colour it shows and where it stands; its phase and plan are the
// network's (the library's empty answers here).
class TROVA_WIN_EXPORT HostCrosswalkLamp final : public ICrosswalkSignalLamp
{
public:
    // A child of its crosswalk, dark.
    HostCrosswalkLamp(IPedestrianCrossWalkRegion *crosswalk, const TROVA_NET::RoadCrosswalkLamp &record);
    ~HostCrosswalkLamp() override;

    qint64 lampId() const { return mRecord.id; }
    void showColour(TROVA_NET::RoadLampColour colour);
    IPedestrianCrossWalkRegion *getICrossWalk() override { return mCrosswalk; }

    long id() override { return long(mRecord.id); }
    QString name() override { return mRecord.name; }
    void setName(QString name) override { mRecord.name = name; }
    // "off", "green", "amber" or "red".
    QString color() override { return TROVA_NET::lampColourName(mColour); }
    // Shown until the run's next frame; a word that names no colour changes
    // nothing.
    void setLampColor(QString colorStr) override;
    QPolygonF polygon() override;
    QPointF centerPoint() override { return scenePos(); }

private:
    IPedestrianCrossWalkRegion *mCrosswalk;
    TROVA_NET::RoadCrosswalkLamp mRecord;
    TROVA_NET::RoadLampColour mColour = TROVA_NET::RoadLampColour::Off;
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
