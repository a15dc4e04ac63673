#pragma once

#include "ISection.h"
#include "TrovaInterfacesGlobal.h"

#include <QVector3D>

class IConnector;
class ILane;

// A link of the road network: a section of one or more parallel lanes.
// Speeds come in the unit asked for, like lengths.
class TROVAINTERFACES_EXPORT ILink : public ISection
{
public:
    ILink();
    ~ILink() override;

    long sectionId() override = 0;
    long id() override = 0;
    int gtype() override = 0;
    QString name() override = 0;
    void setName(QString name) override = 0;
    qreal v3z(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    qreal length(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<ILaneObject *> laneObjects() override = 0;
    ISection *fromSection(long id = 0) override = 0;
    ISection *toSection(long id = 0) override = 0;
    void setOtherAttr(QJsonObject otherAttr) override = 0;
    QPolygonF polygon() override = 0;
    QList<QPointF> centerBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QPointF> leftBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;
    QList<QPointF> rightBreakPoints(UnitOfMeasure unit = UnitOfMeasure::Default) override = 0;

    virtual QJsonObject otherAttr() = 0;
    virtual qreal width(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal z(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual int laneCount() = 0;
    virtual double limitSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QString linkType() = 0;
    virtual void setLimitSpeed(qreal speed, UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual void setType(QString type) = 0;
    virtual qreal minSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual void setMinSpeed(qreal speed, UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // In lane order: the rightmost lane in the direction of travel first.
    virtual QList<ILane *> lanes() = 0;
    // The connectors that lead into the link, and out of it.
    virtual QList<IConnector *> fromConnectors() = 0;
    virtual QList<IConnector *> toConnectors() = 0;
    virtual QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // One type, and one set of attributes, per lane in lane order.
    virtual void setLaneTypes(QList<QString> lType) = 0;
    virtual void setLaneOtherAtrrs(QList<QJsonObject> lAttrs) = 0;
    // How far along the center line the point nearest to p lies.
    virtual qreal distToStartPoint(QPointF p, UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    // The point of the center line at that distance from its start, and the
    // index of the center-line segment it lies on; false when the distance
    // lies off the link.
    virtual bool getPointAndIndexByDist(qreal dist, QPointF &outPoint, int &outIndex,
                                        UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual bool getPointByDist(qreal dist, QPointF &outPoint, UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
};
