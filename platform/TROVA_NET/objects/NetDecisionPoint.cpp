/*
 * Answers questions about a decision point by finding its record through the stored id at the time
 * of the call, so a later answer follows changes to the network. The routings come from a filter
 * over the network's whole routing list, shared by the three methods that need them. Nothing here
 * writes to the network.
 */
#include "NetDecisionPoint.h"

#include "NetLink.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <algorithm>

namespace TROVA_NET {

long NetDecisionPoint::id()
{
    return long(mId);
}

QString NetDecisionPoint::name()
{
    return point().name;
}

ILink *NetDecisionPoint::link()
{
    return mInterfaces.link(point().linkId);
}

qreal NetDecisionPoint::distance(UnitOfMeasure unit)
{
    return InterfaceUnits::length(point().distance, unit);
}

QList<IRouting *> NetDecisionPoint::routings()
{
    QList<IRouting *> routings;
    for (const RoadRouting &routing : ownRoutings())
        routings.append(mInterfaces.routing(routing.id));
    return routings;
}

QList<_RoutingFLowRatio> NetDecisionPoint::routingFLowRatios()
{
    QList<_RoutingFLowRatio> ratios;
    for (const RoadRouting &routing : ownRoutings()) {
        _RoutingFLowRatio ratio;
        ratio.RoutingFLowRatioID = long(routing.id);
        ratio.routingID = long(routing.id);
        ratio.startDateTime = 0;
        ratio.endDateTime = long(net().runSettings().durationSec);
        ratio.ratio = routing.ratio;
        ratios.append(ratio);
    }
    return ratios;
}

qreal NetDecisionPoint::randomRatio()
{
    // Held in one local so that begin and end belong to the same vector. No routings gives 0, as
    // do ratios of 0 and 0, while 0 and 3 give 1.
    const QVector<RoadRouting> routings = ownRoutings();
    return std::any_of(routings.begin(), routings.end(), [](const RoadRouting &r) { return r.ratio > 0; }) ? 1 : 0;
}

QPolygonF NetDecisionPoint::polygon()
{
    const RoadDecisionPoint &p = point();
    const RoadLink *link = net().link(p.linkId);
    if (!link)
        return {};
    // A point at 20 m gives the stretch from 19.5 m to 20.5 m of the link's centre line.
    return stretchOutline(link->centerLine(), p.distance - 0.5, p.distance + 0.5, link->width());
}

const RoadDecisionPoint &NetDecisionPoint::point() const
{
    return recordOrEmpty(net().decisionPoint(mId));
}

QVector<RoadRouting> NetDecisionPoint::ownRoutings() const
{
    QVector<RoadRouting> own;
    for (const RoadRouting &routing : net().routings()) {
        if (routing.decisionPointId == mId)
            own.append(routing);
    }
    return own;
}

} // namespace TROVA_NET
