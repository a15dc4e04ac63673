#pragma once

#include "NetLaneObject.h"
#include "RoadLaneConnector.h"

#include <ILaneConnector.h>

namespace TROVA_NET {

// A lane connector of the network as the host API's ILaneConnector.
class NetLaneConnector : public NetLaneObject<ILaneConnector, RoadLaneConnector>
{
public:
    using NetLaneObject::NetLaneObject;

    int gtype() override;
    bool isLane() override;
    ISection *section() override;
    // Its from-lane and to-lane (id 0, or theirs).
    ILaneObject *fromLaneObject(long id) override;
    ILaneObject *toLaneObject(long id) override;
    ILane *castToLane() override;
    ILaneConnector *castToLaneConnector() override;
    // The lane connector of its connector from the lane beside its
    // from-lane, if there is one.
    ILaneObject *leftLaneObject() override;
    ILaneObject *rightLaneObject() override;

    IConnector *connector() override;
    ILane *fromLane() override;
    ILane *toLane() override;
};

} // namespace TROVA_NET
