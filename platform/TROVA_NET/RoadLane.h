#pragma once

#include "TrovaNetGlobal.h"

#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

namespace TROVA_NET {

class RoadLink;

// One lane of a link. Lanes are numbered from the link's right edge in its
// direction of travel: lane 0 is the rightmost. Its geometry follows from
// the link's center line and the widths of the lanes to its right.
class TROVA_NET_EXPORT RoadLane
{
public:
    RoadLane(qint64 id, RoadLink *link);
    RoadLane(const RoadLane &) = delete;
    RoadLane &operator=(const RoadLane &) = delete;

    qint64 id() const { return mId; }
    RoadLink *link() const { return mLink; }
    int number() const;

    qreal width() const { return mWidth; }
    void setWidth(qreal metres) { mWidth = metres; }
    QString actionType() const { return mActionType; }
    void setActionType(const QString &type) { mActionType = type; }
    bool isEmergencyLane() const { return mEmergencyLane; }
    void setEmergencyLane(bool emergency) { mEmergencyLane = emergency; }

    QVector<QPointF> centerLine() const;
    QVector<QPointF> leftEdge() const;
    QVector<QPointF> rightEdge() const;
    QPolygonF polygon() const;
    qreal length() const;

private:
    QVector<QPointF> shiftedLine(qreal sideways) const;

    qint64 mId;
    RoadLink *mLink;
    qreal mWidth = 0;
    QString mActionType;
    bool mEmergencyLane = false;
};

// Same id and attributes; the link is compared by its owner.
TROVA_NET_EXPORT bool operator==(const RoadLane &a, const RoadLane &b);

} // namespace TROVA_NET
