#pragma once

#include <QString>
#include <QVector>

namespace TROVA_NET {

// A way through the network as the links it passes, in order; each link
// must lead to the next through a connector. A routing of a decision point
// starts on the decision point's link and is chosen by its ratio against
// the other routings there; a routing without one is followed by the flows
// that name it. In a connector where it names lane connectors, its vehicles
// take one of those (in id order); elsewhere any that leads on.
struct RoadRouting
{
    qint64 id = 0;
    QString name;
    qint64 decisionPointId = 0;
    qreal ratio = 1;
    QVector<qint64> linkIds;
    QVector<qint64> laneConnectorIds;
};

// Whether the links go from `from` straight on to `to`.
inline bool stepsFromTo(const QVector<qint64> &linkIds, qint64 from, qint64 to)
{
    for (int i = 1; i < linkIds.size(); ++i)
        if (linkIds[i - 1] == from && linkIds[i] == to)
            return true;
    return false;
}

inline bool operator==(const RoadRouting &a, const RoadRouting &b)
{
    return a.id == b.id && a.name == b.name && a.decisionPointId == b.decisionPointId && a.ratio == b.ratio
           && a.linkIds == b.linkIds && a.laneConnectorIds == b.laneConnectorIds;
}

} // namespace TROVA_NET
