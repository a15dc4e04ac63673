/*
 * Hands out the interface objects for a network's parts, making each on first request and keeping
 * it, so that asking again gives the same pointer. The objects belong to this class and callers
 * must not delete them. Links, lanes and connectors are found by the address of their model,
 * routings by id and connector areas by the id of their first connector. Null or unknown parts
 * give null.
 */
#include "RoadNetInterfaces.h"

#include "NetAttributes.h"
#include "NetConnectorArea.h"
#include "NetLists.h"
#include "NetRouting.h"
#include "RoadNet.h"

#include <QHash>

#include <numeric>

namespace TROVA_NET {
namespace {

// The connectors of each connector area, each list in id order, the lists
// in the order of their first connector.
QVector<QVector<RoadConnector *>> groupIntoAreas(const QVector<RoadConnector *> &connectors)
{
    // Connectors that share a link end are joined: the first one seen to
    // leave (or enter) a link stands for all that do.
    QVector<int> parent(connectors.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](int i) {
        // Follows parents up to the connector that stands for the group, shortening the chain on
        // the way so that later searches are quick.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    QHash<qint64, int> leaving;
    QHash<qint64, int> entering;
    for (int i = 0; i < connectors.size(); ++i) {
        // Leaving and entering are kept apart: a connector into a link and one out of it are not
        // joined by that link alone.
        for (auto [ends, linkId] : {std::pair{&leaving, connectors[i]->fromLink()->id()},
                                    std::pair{&entering, connectors[i]->toLink()->id()}}) {
            const int first = ends->value(linkId, i);
            ends->insert(linkId, first);
            const int a = root(first);
            const int b = root(i);
            // The smaller index becomes the root. Take connectors 0 (link 1 to 2), 1 (3 to 4) and
            // 2 (1 to 4): 2 joins 0 by leaving link 1, then 1 joins 0 as both 1 and 2 enter link
            // 4, which makes one area.
            parent[std::max(a, b)] = std::min(a, b);
        }
    }
    QVector<QVector<RoadConnector *>> areas;
    QHash<int, int> areaOfRoot;
    for (int i = 0; i < connectors.size(); ++i) {
        const int r = root(i);
        // A root is the smallest index of its group, so it is met first and opens the list.
        if (!areaOfRoot.contains(r)) {
            areaOfRoot.insert(r, areas.size());
            areas.append(QVector<RoadConnector *>());
        }
        areas[areaOfRoot.value(r)].append(connectors[i]);
    }
    return areas;
}

} // namespace

RoadNetInterfaces::RoadNetInterfaces(RoadNet &net)
    : mNet(net)
{
}

RoadNetInterfaces::~RoadNetInterfaces() = default;

IRoadNet *RoadNetInterfaces::attributes()
{
    if (!mAttributes)
        mAttributes = std::make_unique<NetAttributes>(mNet);
    return mAttributes.get();
}

QList<ILink *> RoadNetInterfaces::links()
{
    return interfacesOf<ILink>(*this, mNet.links());
}

QList<IConnector *> RoadNetInterfaces::connectors()
{
    return interfacesOf<IConnector>(*this, mNet.connectors());
}

QList<IRouting *> RoadNetInterfaces::routings()
{
    QList<IRouting *> result;
    for (const RoadRouting &routing : mNet.routings())
        result.append(this->routing(routing.id));
    return result;
}

QList<IConnectorArea *> RoadNetInterfaces::connectorAreas()
{
    // An area that new connectors joined to another keeps its object and
    // the connectors it had: scripts may still hold it.
    QList<IConnectorArea *> result;
    for (const QVector<RoadConnector *> &connectors : groupIntoAreas(mNet.connectors())) {
        const qint64 id = connectors.first()->id();
        // When areas 3 and 5 are joined, the result holds only area 3, refreshed with all the
        // connectors; the object for 5 stays in the map but is no longer listed.
        std::unique_ptr<NetConnectorArea> &area = mConnectorAreas[id];
        if (!area)
            area = std::make_unique<NetConnectorArea>(id, *this);
        area->setConnectors(connectors);
        result.append(area.get());
    }
    return result;
}

ILink *RoadNetInterfaces::link(qint64 id)
{
    return of(mNet.link(id));
}

IConnector *RoadNetInterfaces::connector(qint64 id)
{
    return of(mNet.connector(id));
}

ILane *RoadNetInterfaces::lane(qint64 id)
{
    return of(mNet.lane(id));
}

ILaneConnector *RoadNetInterfaces::laneConnector(qint64 id)
{
    return of(mNet.laneConnector(id));
}

IRouting *RoadNetInterfaces::routing(qint64 id)
{
    // Tested before the map is touched, so an unknown id leaves no empty entry behind.
    if (!mNet.routing(id))
        return nullptr;
    std::unique_ptr<NetRouting> &made = mRoutings[id];
    if (!made)
        made = std::make_unique<NetRouting>(id, *this);
    return made.get();
}

NetLink *RoadNetInterfaces::of(RoadLink *link)
{
    return made(mLinks, link);
}

NetConnector *RoadNetInterfaces::of(RoadConnector *connector)
{
    return made(mConnectors, connector);
}

NetLane *RoadNetInterfaces::of(RoadLane *lane)
{
    return made(mLanes, lane);
}

NetLaneConnector *RoadNetInterfaces::of(RoadLaneConnector *laneConnector)
{
    return made(mLaneConnectors, laneConnector);
}

template <typename Net, typename Model>
Net *RoadNetInterfaces::made(std::unordered_map<const Model *, std::unique_ptr<Net>> &made, Model *model)
{
    if (!model)
        return nullptr;
    // Adding to an unordered_map doesn't move its elements, so this reference holds even if making
    // the object adds others.
    std::unique_ptr<Net> &object = made[model];
    if (!object)
        object = std::make_unique<Net>(*model, *this);
    return object.get();
}

} // namespace TROVA_NET
