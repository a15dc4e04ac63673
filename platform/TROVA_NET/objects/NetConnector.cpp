/*
 * Answers for a connector by asking its model for the links at its ends and for its lane
 * connectors, and turning these into interface objects through the lookup. The section calls, such
 * as fromSection(), lead to the same links as the connector's own, such as fromLink().
 */
#include "NetConnector.h"

#include "NetObjectLookup.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"

#include <ILaneConnector.h>
#include <ILink.h>
#include <NetItemType.h>

namespace TROVA_NET {
namespace {

// The link when the id asks for it: 0, or the link's own id.
RoadLink *linkWithId(RoadLink *link, long id)
{
    // For a link with the id 7, the ids 0 and 7 give the link and 8 gives null.
    return id == 0 || id == link->id() ? link : nullptr;
}

} // namespace

int NetConnector::gtype()
{
    return NetItemType::GConnectorType;
}

bool NetConnector::isLink()
{
    return false;
}

QList<ILaneObject *> NetConnector::laneObjects()
{
    return mInterfaces.ofEach<ILaneObject>(mModel.laneConnectors());
}

ISection *NetConnector::fromSection(long id)
{
    return mInterfaces.of(linkWithId(mModel.fromLink(), id));
}

ISection *NetConnector::toSection(long id)
{
    return mInterfaces.of(linkWithId(mModel.toLink(), id));
}

ILink *NetConnector::castToLink()
{
    return nullptr;
}

IConnector *NetConnector::castToConnector()
{
    return this;
}

ILink *NetConnector::fromLink()
{
    return mInterfaces.of(mModel.fromLink());
}

ILink *NetConnector::toLink()
{
    return mInterfaces.of(mModel.toLink());
}

QList<ILaneConnector *> NetConnector::laneConnectors()
{
    return mInterfaces.ofEach<ILaneConnector>(mModel.laneConnectors());
}

void NetConnector::setLaneConnectorOtherAtrrs(QList<QJsonObject> lAttrs)
{
    const QVector<RoadLaneConnector *> laneConnectors = mModel.laneConnectors();
    // Attributes pair with lane connectors by position: with three lane connectors and two
    // entries, the third keeps what it had.
    for (int i = 0; i < laneConnectors.size() && i < lAttrs.size(); ++i)
        laneConnectors[i]->setOtherAttrs(lAttrs[i]);
}

} // namespace TROVA_NET
