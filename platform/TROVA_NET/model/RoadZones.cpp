/*
 * Finds the lanes a zone covers, cutting its range to the lanes the link has.
 */
#include "RoadZones.h"

#include "RoadLink.h"
#include "RoadNet.h"

#include <algorithm>

namespace TROVA_NET {

QVector<RoadLane *> lanesOf(const RoadNet &net, const RoadZoneStretch &stretch)
{
    const RoadLink *link = net.link(stretch.linkId);
    QVector<RoadLane *> lanes;
    if (!link)
        return lanes;
    const QVector<RoadLane *> all = link->lanes();
    // On a three-lane link, a range of -1 to 5 gives lanes 0, 1, 2.
    for (int number = std::max(stretch.laneNumber, 0); number <= stretch.toLaneNumber && number < all.size(); ++number)
        lanes.append(all[number]);
    return lanes;
}

} // namespace TROVA_NET
