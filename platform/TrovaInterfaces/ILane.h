#pragma once

#include "ILaneObject.h"
#include "TrovaInterfacesGlobal.h"
#include "_LaneLimitChange.h"

#include <QVector>

class ILaneConnector;
class ILink;

// One lane of a link.
class TROVAINTERFACES_EXPORT ILane : public ILaneObject
{
public:
    ILane();
    ~ILane() override;

    int gtype() override = 0;
    long id() override = 0;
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
    bool getPointAndIndexByDist(qreal dist, QPointF &outPoint, int &outIndex,
                                UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    bool getPointByDist(qreal dist, QPointF &outPoint, UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    void setOtherAttr(QJsonObject attr) override = 0;
    void setLineColor(QString color) override = 0;
    QList<QPointF> virtualCenterBreakPoints(int virtualLaneNumber, long &randIndex, qreal &length,
                                            int &toVirtualNumber) override = 0;
    QPolygonF polygon() override = 0;
    ILaneObject *leftLaneObject() override = 0;
    ILaneObject *rightLaneObject() override = 0;

    virtual ILink *link() = 0;
    virtual qreal width(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // The lane's place in its link: 0 is the rightmost lane.
    virtual int number() = 0;
    virtual QString actionType() = 0;
    virtual void setLaneType(QString type) = 0;
    virtual bool emergencyLane() = 0;
    virtual void setEmergencyLane(bool value) = 0;
    // Adds the restriction under a new id; what was added, with that id.
    virtual _LaneLimitChange addLimitChange(const _LaneLimitChange &laneLimitChange) = 0;
    // Replaces the restriction of the record's id; false when the lane has
    // none of that id.
    virtual bool updateLimitChange(const _LaneLimitChange &laneLimitChange) = 0;
    virtual bool delLimitChange(long limitChangeID) = 0;
    virtual QList<_LaneLimitChange> limitChanges() = 0;
    // The line of each restriction, in the order of limitChanges().
    virtual QVector<QList<QPointF>> getLimitChangeBreakPointVec() = 0;
    // The lane connectors that lead into the lane, and out of it.
    virtual QList<ILaneConnector *> fromLaneConnectors() = 0;
    virtual QList<ILaneConnector *> toLaneConnectors() = 0;
};
