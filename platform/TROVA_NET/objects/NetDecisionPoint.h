#pragma once

#include "NetRecord.h"
#include "RoadRouting.h"

#include <IDecisionPoint.h>

namespace TROVA_NET {

struct RoadDecisionPoint;

// A decision point of the network as the host API's IDecisionPoint, over
// the routings that start there. A routing's ratio holds for the whole of a
// run: its flow ratio is one interval from 0 to the run's duration, with the
// routing's id. Every passing vehicle without a routing draws one of them at
// random, so the random ratio is 1 while they have ratios above 0, else 0.
// The network reads its routings afresh for every run; the modified flag
// changes nothing.
class NetDecisionPoint : public NetRecord<IDecisionPoint>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString name() override;
    ILink *link() override;
    qreal distance(UnitOfMeasure unit) override;
    QList<IRouting *> routings() override;
    QList<_RoutingFLowRatio> routingFLowRatios() override;
    qreal randomRatio() override;
    // Across its link, a metre long.
    QPolygonF polygon() override;

private:
    const RoadDecisionPoint &point() const;
    QVector<RoadRouting> ownRoutings() const;
};

} // namespace TROVA_NET
