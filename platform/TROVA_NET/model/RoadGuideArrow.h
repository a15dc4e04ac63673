#pragma once

#include <QtGlobal>

namespace TROVA_NET {

// A direction arrow painted on a lane before its end.
struct RoadGuideArrow
{
    // The arrow types of the host API (Online::GuideArrowType): 0 straight,
    // 1 left, 2 right, 3 straight or left, 4 straight or right, 5 straight,
    // left or right, 6 left or right, 7 U-turn, 8 straight or U-turn,
    // 9 left or U-turn.
    static constexpr int ArrowTypeCount = 10;

    qint64 id = 0;
    qint64 laneId = 0;
    // Metres along the lane, and from the arrow's end to the lane's end.
    qreal length = 6;
    qreal distToTerminal = 10;
    int arrowType = 0;
};

inline bool operator==(const RoadGuideArrow &a, const RoadGuideArrow &b)
{
    return a.id == b.id && a.laneId == b.laneId && a.length == b.length && a.distToTerminal == b.distToTerminal
           && a.arrowType == b.arrowType;
}

} // namespace TROVA_NET
