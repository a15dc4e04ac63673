#pragma once

#include "ISection.h"
#include "TrovaInterfacesGlobal.h"

class ILaneConnector;
class ILink;

// A connector of the road network: the section that joins the lanes of one
// link to those of the next.
class TROVAINTERFACES_EXPORT IConnector : public ISection
{
public:
    IConnector();
    ~IConnector() override;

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

    virtual qreal z(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual ILink *fromLink() = 0;
    virtual ILink *toLink() = 0;
    virtual qreal limitSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal minSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<ILaneConnector *> laneConnectors() = 0;
    // One set of attributes per lane connector, in the order of
    // laneConnectors().
    virtual void setLaneConnectorOtherAtrrs(QList<QJsonObject> lAttrs) = 0;
};
