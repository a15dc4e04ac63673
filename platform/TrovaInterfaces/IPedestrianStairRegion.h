/*
 * Declares the contract through which callers read and reshape a stair while the host's view draws
 * it. The class joins a Qt graphics item, which supplies drawing and scene placement, with the
 * shared region base, which supplies id, name, colour and position. Setters change width, type,
 * layers, speed and headroom; the geometry getters have no setters here.
 */
#pragma once

#include "IPedestrianPathRegionBase.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

// A forward declaration is enough because only pointers appear below; code that uses a dot needs
// its full header.
class IHelpModifyPedestrianRegionSizeDotItem;

// A stair, escalator or moving walkway between two layers: a main part from
// its start to its end point with a connection area at each end, and dots
// to drag its ends, sides and connection areas.
class TROVAINTERFACES_EXPORT IPedestrianStairRegion : public QGraphicsPathItem,
                                                      public virtual IPedestrianPathRegionBase
{
public:
    IPedestrianStairRegion(QGraphicsItem *parent = nullptr);
    ~IPedestrianStairRegion() override;

    // Takes no unit argument, unlike the base's getPosition(), so a caller cannot choose the unit
    // here.
    virtual qreal getWidth() = 0;
    virtual void setWidth(qreal width) = 0;
    virtual QPointF getStartPoint() = 0;
    virtual QPointF getEndPoint() = 0;
    virtual qreal getStartConnectionAreaLength() = 0;
    virtual qreal getEndConnectionAreaLength() = 0;
    virtual QPointF getStartRegionCenterPoint() = 0;
    virtual QPointF getEndRegionCenterPoint() = 0;
    virtual QPainterPath getStartSceneRegion() = 0;
    virtual QPainterPath getEndSceneRegion() = 0;
    virtual QPainterPath getMainStairRegion() = 0;
    virtual QPainterPath getFullStairRegion() = 0;
    // Polygon counterparts of the painter-path getters above.
    virtual QPolygonF getStartSceneRegionPolygon() = 0;
    virtual QPolygonF getEndSceneRegionPolygon() = 0;
    virtual QPolygonF getFullStairRegionPolygon() = 0;
    virtual QPolygonF getMainStairPolygon() = 0;
    virtual StairType getStairType() = 0;
    virtual void setStairType(StairType type) = 0;
    // Each end has its own layer id, where IPedestrianRegion has just one.
    virtual long getStartLayerId() = 0;
    virtual void setStartLayerId(long id) = 0;
    virtual long getEndLayerId() = 0;
    virtual void setEndLayerId(long id) = 0;
    virtual qreal getTransmissionSpeed() = 0;
    virtual void setTransmissionSpeed(qreal speed) = 0;
    virtual qreal getHeadroom() = 0;
    virtual void setHeadroom(qreal headroom) = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getStartControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getEndControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getLeftControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getRightControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getStartConnectionAreaControlPoint() = 0;
    virtual IHelpModifyPedestrianRegionSizeDotItem *getEndConnectionAreaControlPoint() = 0;
};
