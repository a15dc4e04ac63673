/*
 * Walks a list of link ids and looks up the links and connectors in the network on each call, so
 * the way follows edits made to the network. Apart from links(), its queries find the connector
 * after a link through joint(). The shared lookup turns model roads into interface objects and
 * must outlive the path. A road counts as on the way only if the lookup gives back that very
 * object for its model.
 */
#include "LinkPath.h"

#include "NetConnector.h"
#include "NetLink.h"
#include "NetObjectLookup.h"
#include "RoadConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

namespace TROVA_NET {

LinkPath::LinkPath(NetObjectLookup &interfaces, const QVector<qint64> &linkIds)
    : mInterfaces(interfaces)
    , mLinkIds(linkIds)
{
}

qreal LinkPath::length() const
{
    qreal metres = 0;
    for (int i = 0; i < mLinkIds.size(); ++i) {
        // A link or connector that is not found adds nothing, so the sum covers what is left of
        // the way.
        if (const RoadLink *link = mInterfaces.net().link(mLinkIds[i]))
            metres += link->length();
        if (const RoadConnector *connector = joint(i))
            metres += connector->length();
    }
    return metres;
}

bool LinkPath::contains(ISection *road) const
{
    if (auto *link = dynamic_cast<NetLink *>(road))
        return mInterfaces.of(&link->model()) == link && mLinkIds.contains(link->model().id());
    if (auto *connector = dynamic_cast<NetConnector *>(road)) {
        for (int i = 0; i < mLinkIds.size(); ++i) {
            if (joint(i) == &connector->model() && mInterfaces.of(&connector->model()) == connector)
                return true;
        }
    }
    return false;
}

ISection *LinkPath::next(ISection *road) const
{
    if (auto *link = dynamic_cast<NetLink *>(road)) {
        // A link that is on the way twice gives the road after its first place. joint() answers
        // null for the -1 of a road not on the way.
        const int index = mInterfaces.of(&link->model()) == link ? mLinkIds.indexOf(link->model().id()) : -1;
        return index < 0 ? nullptr : mInterfaces.of(joint(index));
    }
    if (auto *connector = dynamic_cast<NetConnector *>(road)) {
        for (int i = 0; i + 1 < mLinkIds.size(); ++i) {
            if (joint(i) == &connector->model() && mInterfaces.of(&connector->model()) == connector)
                return mInterfaces.link(mLinkIds[i + 1]);
        }
    }
    return nullptr;
}

QList<ILink *> LinkPath::links() const
{
    QList<ILink *> links;
    for (qint64 id : mLinkIds)
        links.append(mInterfaces.link(id));
    return links;
}

QList<IConnector *> LinkPath::connectors() const
{
    QList<IConnector *> connectors;
    for (int i = 0; i + 1 < mLinkIds.size(); ++i) {
        // Neighbours with no connector between them are left out, so the list can be shorter than
        // the number of joints.
        if (RoadConnector *connector = joint(i))
            connectors.append(mInterfaces.of(connector));
    }
    return connectors;
}

RoadConnector *LinkPath::joint(int index) const
{
    // With three links the indexes 0 and 1 have a joint; -1 and 2 give null.
    if (index < 0 || index + 1 >= mLinkIds.size())
        return nullptr;
    return mInterfaces.net().connectorBetween(mLinkIds[index], mLinkIds[index + 1]);
}

} // namespace TROVA_NET
