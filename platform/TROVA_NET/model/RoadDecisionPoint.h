#pragma once

#include <QString>

namespace TROVA_NET {

// A place on a link where passing vehicles choose one of the routings that
// start there, by the routings' ratios.
struct RoadDecisionPoint
{
    qint64 id = 0;
    QString name;
    qint64 linkId = 0;
    // Metres from the start of the link.
    qreal distance = 0;
};

inline bool operator==(const RoadDecisionPoint &a, const RoadDecisionPoint &b)
{
    return a.id == b.id && a.name == b.name && a.linkId == b.linkId && a.distance == b.distance;
}

} // namespace TROVA_NET
