#pragma once

#include "NetRecord.h"

#include <IGuidArrow.h>

namespace TROVA_NET {

struct RoadGuideArrow;

// A guide arrow of the network as the host API's IGuidArrow.
class NetGuideArrow : public NetRecord<IGuidArrow>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    ILane *lane() override;
    qreal length(UnitOfMeasure unit) override;
    qreal distToTerminal(UnitOfMeasure unit) override;
    Online::GuideArrowType arrowType() override;
    // Where it lies on its lane, half the lane's width across.
    QPolygonF polygon() override;

private:
    const RoadGuideArrow &arrow() const;
};

} // namespace TROVA_NET
