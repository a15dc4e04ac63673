#pragma once

#include "NetLaneObject.h"
#include "RoadLane.h"

#include <ILane.h>

namespace TROVA_NET {

// A lane of the network as the host API's ILane. Its restrictions' lines
// are stretches of its center line, in metres.
class NetLane : public NetLaneObject<ILane, RoadLane>
{
public:
    using NetLaneObject::NetLaneObject;

    int gtype() override;
    bool isLane() override;
    ISection *section() override;
    // The lane connectors that lead into the lane, and out of it.
    ILaneObject *fromLaneObject(long id) override;
    ILaneObject *toLaneObject(long id) override;
    ILane *castToLane() override;
    ILaneConnector *castToLaneConnector() override;
    // The lanes beside it on its link.
    ILaneObject *leftLaneObject() override;
    ILaneObject *rightLaneObject() override;

    ILink *link() override;
    qreal width(UnitOfMeasure unit) override;
    int number() override;
    QString actionType() override;
    void setLaneType(QString type) override;
    bool emergencyLane() override;
    void setEmergencyLane(bool value) override;
    // A record whose values the network cannot hold (a distance that is no
    // number or below 0) is refused: a record of id 0, or false.
    _LaneLimitChange addLimitChange(const _LaneLimitChange &laneLimitChange) override;
    bool updateLimitChange(const _LaneLimitChange &laneLimitChange) override;
    bool delLimitChange(long limitChangeID) override;
    QList<_LaneLimitChange> limitChanges() override;
    QVector<QList<QPointF>> getLimitChangeBreakPointVec() override;
    QList<ILaneConnector *> fromLaneConnectors() override;
    QList<ILaneConnector *> toLaneConnectors() override;

protected:
    bool keepsVirtualLane() const override { return true; }
};

} // namespace TROVA_NET
