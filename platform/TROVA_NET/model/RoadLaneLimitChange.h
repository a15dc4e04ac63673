#pragma once

#include <QString>

#include <cmath>

namespace TROVA_NET {

// A lane-change restriction on a stretch of one lane: where vehicles may not
// change lanes (or only when they must).
struct RoadLaneLimitChange
{
    qint64 id = 0;
    QString name;
    // Metres from the start of the lane, and along it.
    qreal location = 0;
    qreal length = 0;
    // Metres of the lane's width left free on its left and right side.
    qreal distToLeft = 0;
    qreal distToRight = 0;
    bool allowForcedChange = false;
    // Whether it covers the whole lane, whatever its location and length.
    bool fullLane = false;
    // The sides it restricts changes to: 0 both, 1 the left, 2 the right.
    int direction = 0;
};

// Whether the network can hold it: every distance finite and not below 0.
inline bool isUsable(const RoadLaneLimitChange &change)
{
    for (const qreal distance : {change.location, change.length, change.distToLeft, change.distToRight}) {
        if (!std::isfinite(distance) || distance < 0)
            return false;
    }
    return true;
}

inline bool operator==(const RoadLaneLimitChange &a, const RoadLaneLimitChange &b)
{
    return a.id == b.id && a.name == b.name && a.location == b.location && a.length == b.length
           && a.distToLeft == b.distToLeft && a.distToRight == b.distToRight
           && a.allowForcedChange == b.allowForcedChange && a.fullLane == b.fullLane && a.direction == b.direction;
}

} // namespace TROVA_NET
