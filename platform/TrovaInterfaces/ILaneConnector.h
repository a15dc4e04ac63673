/*
 * Narrows the general lane object interface to the piece of road between two lanes. Code that
 * handles lanes and lane connectors alike works through ILaneObject pointers, and virtual dispatch
 * takes its calls to the implementing object. Code that knows it has a lane connector can ask for
 * the connector and the two end lanes by their own types, without a cast. The class holds no data
 * and implements nothing but its constructor and destructor.
 */
#pragma once

#include "ILaneObject.h"
#include "TrovaInterfacesGlobal.h"

// Names alone are enough for the pointers returned below; code that calls through those pointers
// must include the full headers.
class IConnector;
class ILane;

// The lane object inside a connector that joins a lane of one link to a lane
// of the next.
class TROVAINTERFACES_EXPORT ILaneConnector : public ILaneObject
{
public:
    ILaneConnector();
    ~ILaneConnector() override;

    // The overrides stay pure, so an implementing class must define each of them, and also isLane,
    // castToLane and castToLaneConnector, which are inherited without being redeclared.
    int gtype() override = 0;
    long id() override = 0;
    // A default argument comes from the static type of the call, not from the override that runs,
    // so the defaults here must match those in ILaneObject.
    qreal length(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    ISection *section() override = 0;
    ILaneObject *fromLaneObject(long id = 0) override = 0;
    ILaneObject *toLaneObject(long id = 0) override = 0;
    QList<QPointF> centerBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QPointF> leftBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QPointF> rightBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QVector3D> leftBreak3DsPartly(QPointF fromPoint, QPointF toPoint,
                                        UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QVector3D> rightBreak3DsPartly(QPointF fromPoint, QPointF toPoint,
                                         UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    qreal distToStartPoint(QPointF p, UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    qreal distToStartPointWithSegmIndex(QPointF p, int segmIndex = 0, bool bOnCentLine = true,
                                        UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    // Read outPoint and outIndex only after a true result.
    bool getPointAndIndexByDist(qreal dist, QPointF &outPoint, int &outIndex,
                                UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    bool getPointByDist(qreal dist, QPointF &outPoint, UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    void setOtherAttr(QJsonObject attr) override = 0;
    void setLineColor(QString color) override = 0;
    // The three reference parameters need variables of exactly these types; a literal will not
    // bind.
    QList<QPointF> virtualCenterBreakPoints(int virtualLaneNumber, long &randIndex, qreal &length,
                                            int &toVirtualNumber) override = 0;
    QPolygonF polygon() override = 0;
    ILaneObject *leftLaneObject() override = 0;
    ILaneObject *rightLaneObject() override = 0;

    // The same object as section(), but typed as a connector.
    virtual IConnector *connector() = 0;
    // The lane it starts from and the lane it leads to.
    virtual ILane *fromLane() = 0;
    virtual ILane *toLane() = 0;
};
