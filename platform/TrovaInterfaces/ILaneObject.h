#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector3D>

class ILane;
class ILaneConnector;
class ISection;

// A one-lane stretch of the road network that vehicles drive on: a lane of a
// link or a lane connector inside a connector. The host's network owns every
// lane object; the interface is abstract. Lengths and points come in the unit
// asked for, as for sections.
class TROVAINTERFACES_EXPORT ILaneObject
{
public:
    ILaneObject();
    virtual ~ILaneObject();

    // The network item type code of the object (NetItemType).
    virtual int gtype() = 0;
    // Whether the object is a lane (and not a lane connector).
    virtual bool isLane() = 0;
    virtual long id() = 0;
    virtual qreal length(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // The link of a lane, the connector of a lane connector.
    virtual ISection *section() = 0;
    // The lane object before or after this one with that id; 0 asks for the
    // first of them.
    virtual ILaneObject *fromLaneObject(long id = 0) = 0;
    virtual ILaneObject *toLaneObject(long id = 0) = 0;
    virtual QList<QPointF> centerBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QPointF> leftBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QPointF> rightBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // The part of the left or right edge between the places nearest to the
    // two points.
    virtual QList<QVector3D> leftBreak3DsPartly(QPointF fromPoint, QPointF toPoint,
                                                UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QVector3D> rightBreak3DsPartly(QPointF fromPoint, QPointF toPoint,
                                                 UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // How far along the center line the point nearest to p lies.
    virtual qreal distToStartPoint(QPointF p, UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // As distToStartPoint, looking at one center-line segment only; when
    // bOnCentLine, p lies on the center line already.
    virtual qreal distToStartPointWithSegmIndex(QPointF p, int segmIndex = 0, bool bOnCentLine = true,
                                                UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // The point of the center line at that distance from its start, and the
    // index of the center-line segment it lies on; false when the distance
    // lies off the object.
    virtual bool getPointAndIndexByDist(qreal dist, QPointF &outPoint, int &outIndex,
                                        UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual bool getPointByDist(qreal dist, QPointF &outPoint, UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual void setOtherAttr(QJsonObject attr) = 0;
    // This object as a lane or as a lane connector; null when it is the other.
    virtual ILane *castToLane() = 0;
    virtual ILaneConnector *castToLaneConnector() = 0;
    virtual void setLineColor(QString color) = 0;
    // The center line of one of the virtual lanes that the object is divided
    // into across its width, from the break point randIndex on; the host
    // writes its length and the virtual lane it ends in.
    virtual QList<QPointF> virtualCenterBreakPoints(int virtualLaneNumber, long &randIndex, qreal &length,
                                                    int &toVirtualNumber) = 0;
    virtual QPolygonF polygon() = 0;
    // The lane objects beside this one, in its direction of travel.
    virtual ILaneObject *leftLaneObject() = 0;
    virtual ILaneObject *rightLaneObject() = 0;
};
