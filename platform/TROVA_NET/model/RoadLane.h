#pragma once

#include "RoadGeometry.h"
#include "RoadLaneLimitChange.h"
#include "TrovaNetGlobal.h"

#include <QJsonObject>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QVector>

#include <atomic>
#include <map>

namespace TROVA_NET {

class RoadLaneConnector;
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
    // Moves the lanes of its link sideways: their lengths are measured again.
    void setWidth(qreal metres);
    QString actionType() const { return mActionType; }
    void setActionType(const QString &type) { mActionType = type; }
    bool isEmergencyLane() const { return mEmergencyLane; }
    void setEmergencyLane(bool emergency) { mEmergencyLane = emergency; }
    // How its lines are drawn, as the network's user wrote it ("" for the
    // default).
    QString lineColor() const { return mLineColor; }
    void setLineColor(const QString &color) { mLineColor = color; }
    QJsonObject otherAttrs() const { return mOtherAttrs; }
    void setOtherAttrs(const QJsonObject &attrs) { mOtherAttrs = attrs; }

    // In id order; RoadNet adds, replaces and removes them.
    QVector<RoadLaneLimitChange> limitChanges() const;
    const RoadLaneLimitChange *limitChange(qint64 id) const;

    // The lane connectors that lead into the lane and out of it, in id order.
    QVector<RoadLaneConnector *> fromLaneConnectors() const { return mFromLaneConnectors; }
    QVector<RoadLaneConnector *> toLaneConnectors() const { return mToLaneConnectors; }

    QVector<QPointF> centerLine() const;
    // Those of the center line, which is not made for them.
    RoadGeometry::LineEnds centerLineEnds() const;
    // Those of its link, point by point along each of its lines.
    QVector<qreal> heights() const;
    QVector<QPointF> leftEdge() const;
    QVector<QPointF> rightEdge() const;
    // The edges share the center line's heights.
    QVector<qreal> leftHeights() const { return heights(); }
    QVector<qreal> rightHeights() const { return heights(); }
    QPolygonF polygon() const;
    // Measured once after its link's geometry changed.
    qreal length() const;
    // Its width at either end, as for lane connectors.
    qreal startWidth() const { return mWidth; }
    qreal endWidth() const { return mWidth; }

private:
    friend class RoadNet;
    friend class RoadLink;
    QVector<QPointF> shiftedLine(qreal sideways) const;
    // How far a line that far to the right of its center lies from the
    // link's center line.
    qreal linkOffset(qreal sideways) const;
    // Its link's center line or its lanes' widths changed.
    void forgetLength() { mLength.store(UnknownLength, std::memory_order_relaxed); }

    static constexpr qreal UnknownLength = -1;

    qint64 mId;
    RoadLink *mLink;
    qreal mWidth = 0;
    // Readers on several threads may measure it at once, alike.
    mutable std::atomic<qreal> mLength{UnknownLength};
    QString mActionType;
    bool mEmergencyLane = false;
    QString mLineColor;
    QJsonObject mOtherAttrs;
    std::map<qint64, RoadLaneLimitChange> mLimitChanges;
    QVector<RoadLaneConnector *> mFromLaneConnectors;
    QVector<RoadLaneConnector *> mToLaneConnectors;
};

// Same id, attributes and restrictions; the link is compared by its owner,
// the lane connectors by theirs.
TROVA_NET_EXPORT bool operator==(const RoadLane &a, const RoadLane &b);

} // namespace TROVA_NET
