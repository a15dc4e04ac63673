#pragma once

#include "NetRecord.h"
#include "RoadNet.h"

#include <NetUnboundTypes.h>

namespace TROVA_NET {

// An evaluation area of the network; once the network no longer holds it,
// it answers its id and an empty name.
class NetEvaluateArea : public NetRecord<IEvaluateArea>
{
public:
    using NetRecord::NetRecord;

    long id() override { return long(mId); }
    QString name() override
    {
        const RoadEvaluationArea *area = net().evaluationArea(mId);
        return area ? area->name : QString();
    }
};

} // namespace TROVA_NET
