/*
 * Answers each question about a guide arrow, apart from its id, from the record looked up afresh
 * by mId, so no reference to it is kept between calls.
 */
#include "NetGuideArrow.h"

#include "NetLane.h"
#include "RoadLane.h"
#include "RoadNet.h"

namespace TROVA_NET {

long NetGuideArrow::id()
{
    return long(mId);
}

ILane *NetGuideArrow::lane()
{
    return mInterfaces.lane(arrow().laneId);
}

qreal NetGuideArrow::length(UnitOfMeasure unit)
{
    return InterfaceUnits::length(arrow().length, unit);
}

qreal NetGuideArrow::distToTerminal(UnitOfMeasure unit)
{
    return InterfaceUnits::length(arrow().distToTerminal, unit);
}

Online::GuideArrowType NetGuideArrow::arrowType()
{
    return Online::GuideArrowType(arrow().arrowType);
}

QPolygonF NetGuideArrow::polygon()
{
    const RoadGuideArrow &a = arrow();
    const RoadLane *onLane = net().lane(a.laneId);
    if (!onLane)
        return {};
    // distToTerminal runs back from the lane's end: on a 100 m lane, 20 and a length of 5 give 75
    // to 80.
    const qreal end = onLane->length() - a.distToTerminal;
    return stretchOutline(onLane->centerLine(), end - a.length, end, onLane->width() / 2);
}

const RoadGuideArrow &NetGuideArrow::arrow() const
{
    return recordOrEmpty(net().guideArrow(mId));
}

} // namespace TROVA_NET
