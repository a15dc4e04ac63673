// The scripts' network interface: the lane connectors a routing keeps to in
// the connectors it passes.

#include "HostNetInterface.h"

#include "HostNetLookups.h"

#include <NetRouting.h>
#include <RoadConnector.h>
#include <RoadLane.h>
#include <RoadLaneConnector.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <IConnector.h>
#include <IRouting.h>

#include <algorithm>

using HostNetLookups::isHeld;

namespace {

bool passesConnector(const QVector<qint64> &linkIds, const TROVA_NET::RoadConnector *connector)
{
    return TROVA_NET::stepsFromTo(linkIds, connector->fromLink()->id(), connector->toLink()->id());
}

} // namespace

// In the connector, the routing keeps to the lane connectors from each lane
// of `lFromLaneId` to the lane of `lToLaneId` at the same place; empty lists
// leave it any lane connector there again. Refused (false, nothing changed)
// for a connector the routing does not pass, lists of unequal length or a
// pair the connector does not join.
bool HostNetInterface::updateRoutingLaneConnector(IRouting *pRouting, IConnector *pConnector, QList<long> lFromLaneId,
                                                  QList<long> lToLaneId)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pRouting, [&](long id) { return objects->routing(id); })
        || !isHeld(pConnector, [&](long id) { return objects->connector(id); })
        || lFromLaneId.size() != lToLaneId.size())
        return false;
    TROVA_NET::RoadNet *net = network();
    const TROVA_NET::RoadConnector *connector = net->connector(pConnector->id());
    TROVA_NET::RoadRouting routing = *net->routing(pRouting->id());
    if (!passesConnector(routing.linkIds, connector))
        return false;
    QVector<qint64> chosen;
    for (qint64 id : routing.laneConnectorIds)
        if (net->laneConnector(id)->connector() != connector)
            chosen.append(id);
    for (int i = 0; i < lFromLaneId.size(); ++i) {
        const TROVA_NET::RoadLaneConnector *pair = nullptr;
        for (const TROVA_NET::RoadLaneConnector *laneConnector : connector->laneConnectors())
            if (laneConnector->fromLane()->id() == lFromLaneId.at(i) && laneConnector->toLane()->id() == lToLaneId.at(i))
                pair = laneConnector;
        if (!pair)
            return false;
        chosen.append(pair->id());
    }
    std::sort(chosen.begin(), chosen.end());
    if (chosen == routing.laneConnectorIds)
        return true;
    routing.laneConnectorIds = chosen;
    if (!net->updateRouting(routing))
        return false;
    changed();
    return true;
}

// The routing takes any lane connector that leads on again, everywhere.
void HostNetInterface::reSetLaneConnector(IRouting *pITollRouting)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pITollRouting, [&](long id) { return objects->routing(id); }))
        return;
    TROVA_NET::RoadRouting routing = *network()->routing(pITollRouting->id());
    if (routing.laneConnectorIds.isEmpty())
        return;
    routing.laneConnectorIds.clear();
    network()->updateRouting(routing);
    changed();
}

QVector<qint64> HostNetInterface::fittingLaneChoice(const QVector<qint64> &linkIds,
                                                    const QVector<qint64> &laneConnectorIds) const
{
    QVector<qint64> kept;
    for (qint64 id : laneConnectorIds)
        if (passesConnector(linkIds, network()->laneConnector(id)->connector()))
            kept.append(id);
    return kept;
}
