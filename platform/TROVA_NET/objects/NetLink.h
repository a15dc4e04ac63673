#pragma once

#include "NetSection.h"
#include "RoadLink.h"

#include <ILink.h>

namespace TROVA_NET {

// A link of the network as the host API's ILink.
class NetLink : public NetSection<ILink, RoadLink>
{
public:
    using NetSection::NetSection;

    int gtype() override;
    bool isLink() override;
    QList<ILaneObject *> laneObjects() override;
    // The connectors that lead into the link, and out of it.
    ISection *fromSection(long id) override;
    ISection *toSection(long id) override;
    ILink *castToLink() override;
    IConnector *castToConnector() override;

    QJsonObject otherAttr() override;
    qreal width(UnitOfMeasure unit) override;
    int laneCount() override;
    QString linkType() override;
    // A speed that is no number or below 0 leaves the speed as it was.
    void setLimitSpeed(qreal speed, UnitOfMeasure unit) override;
    void setType(QString type) override;
    void setMinSpeed(qreal speed, UnitOfMeasure unit) override;
    QList<ILane *> lanes() override;
    QList<IConnector *> fromConnectors() override;
    QList<IConnector *> toConnectors() override;
    QList<QVector3D> centerBreakPoint3Ds(UnitOfMeasure unit) override;
    QList<QVector3D> leftBreakPoint3Ds(UnitOfMeasure unit) override;
    QList<QVector3D> rightBreakPoint3Ds(UnitOfMeasure unit) override;
    // Lane by lane in lane order, as far as both go.
    void setLaneTypes(QList<QString> lType) override;
    void setLaneOtherAtrrs(QList<QJsonObject> lAttrs) override;
    qreal distToStartPoint(QPointF p, UnitOfMeasure unit) override;
    bool getPointAndIndexByDist(qreal dist, QPointF &outPoint, int &outIndex, UnitOfMeasure unit) override;
    bool getPointByDist(qreal dist, QPointF &outPoint, UnitOfMeasure unit) override;
};

} // namespace TROVA_NET
