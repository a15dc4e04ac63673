#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A way through the network as the links it passes, in order; each link
// must lead to the next through a connector. A routing of a decision point
// starts on the decision point's link and is chosen by its ratio against
// the other routings there; a routing without one is followed by the flows
// that name it.
struct RoadRouting
{
    qint64 id = 0;
    QString name;
    qint64 decisionPointId = 0;
    qreal ratio = 1;
    QVector<qint64> linkIds;
};

inline bool operator==(const RoadRouting &a, const RoadRouting &b)
{
    return a.id == b.id && a.name == b.name && a.decisionPointId == b.decisionPointId && a.ratio == b.ratio
           && a.linkIds == b.linkIds;
}

} // namespace TROVA_NET
