#include "NetLaneConnector.h"

#include "NetLists.h"
#include "NetObjectLookup.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"

#include <IConnector.h>
#include <ILane.h>
#include <NetItemType.h>

#include <algorithm>

namespace TROVA_NET {
namespace {

// The lane when the id asks for it: 0, or the lane's own id.
RoadLane *laneWithId(RoadLane *lane, long id)
{
    return id == 0 || id == lane->id() ? lane : nullptr;
}

// The lane connector of the connector that starts from the lane `step`
// places to the left of from's (a negative step: to the right).
RoadLaneConnector *besides(const RoadLaneConnector &from, int step)
{
    const RoadLane *lane = from.fromLane()->link()->lanes().value(from.fromLane()->number() + step);
    const QVector<RoadLaneConnector *> siblings = from.connector()->laneConnectors();
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [lane](const RoadLaneConnector *c) { return lane && c->fromLane() == lane; });
    return found == siblings.end() ? nullptr : *found;
}

} // namespace

int NetLaneConnector::gtype()
{
    return NetItemType::GLaneConnectorType;
}

bool NetLaneConnector::isLane()
{
    return false;
}

ISection *NetLaneConnector::section()
{
    return mInterfaces.of(mModel.connector());
}

ILaneObject *NetLaneConnector::fromLaneObject(long id)
{
    return mInterfaces.of(laneWithId(mModel.fromLane(), id));
}

ILaneObject *NetLaneConnector::toLaneObject(long id)
{
    return mInterfaces.of(laneWithId(mModel.toLane(), id));
}

ILane *NetLaneConnector::castToLane()
{
    return nullptr;
}

ILaneConnector *NetLaneConnector::castToLaneConnector()
{
    return this;
}

ILaneObject *NetLaneConnector::leftLaneObject()
{
    return mInterfaces.of(besides(mModel, 1));
}

ILaneObject *NetLaneConnector::rightLaneObject()
{
    return mInterfaces.of(besides(mModel, -1));
}

IConnector *NetLaneConnector::connector()
{
    return mInterfaces.of(mModel.connector());
}

ILane *NetLaneConnector::fromLane()
{
    return mInterfaces.of(mModel.fromLane());
}

ILane *NetLaneConnector::toLane()
{
    return mInterfaces.of(mModel.toLane());
}

} // namespace TROVA_NET
