/*
 * Answers questions about one routing, holding only its id and looking the routing up in the
 * network on every call, so changes to it show at once. The routing is a row of links; joint()
 * finds the connector between two neighbours, and the length, membership and next-road answers are
 * built on it. Roads passed in are matched by object as well as by id.
 */
#include "NetRouting.h"

#include "NetLists.h"
#include "RoadNet.h"

namespace TROVA_NET {

NetRouting::NetRouting(qint64 id, RoadNetInterfaces &interfaces)
    : mId(id)
    , mInterfaces(interfaces)
{
}

long NetRouting::id()
{
    return long(mId);
}

long NetRouting::deciPointId()
{
    return long(routing().decisionPointId);
}

qreal NetRouting::calcuLength(UnitOfMeasure unit)
{
    const RoadRouting &way = routing();
    qreal metres = 0;
    for (int i = 0; i < way.linkIds.size(); ++i) {
        // Links of 100 m and 50 m joined by a 10 m connector give 160 m; the last link has no
        // joint and adds only itself.
        metres += mInterfaces.net().link(way.linkIds[i])->length();
        if (const RoadConnector *connector = joint(i))
            metres += connector->length();
    }
    return InterfaceUnits::length(metres, unit);
}

bool NetRouting::contain(ISection *pRoad)
{
    const QVector<qint64> &links = routing().linkIds;
    // The link must be the very object that mInterfaces hands out for its model, so one made by
    // another RoadNetInterfaces fails even if its id matches.
    if (auto *link = dynamic_cast<NetLink *>(pRoad))
        return mInterfaces.of(&link->model()) == link && links.contains(link->model().id());
    if (auto *connector = dynamic_cast<NetConnector *>(pRoad)) {
        for (int i = 0; i < links.size(); ++i) {
            if (joint(i) == &connector->model() && mInterfaces.of(&connector->model()) == connector)
                return true;
        }
    }
    return false;
}

ISection *NetRouting::nextRoad(ISection *pRoad)
{
    const QVector<qint64> &links = routing().linkIds;
    if (auto *link = dynamic_cast<NetLink *>(pRoad)) {
        const int index = mInterfaces.of(&link->model()) == link ? links.indexOf(link->model().id()) : -1;
        // After the last link joint() gives null, which of() passes on as null.
        return index < 0 ? nullptr : mInterfaces.of(joint(index));
    }
    if (auto *connector = dynamic_cast<NetConnector *>(pRoad)) {
        // Stopping one link early keeps links[i + 1] in range.
        for (int i = 0; i + 1 < links.size(); ++i) {
            if (joint(i) == &connector->model() && mInterfaces.of(&connector->model()) == connector)
                return mInterfaces.link(links[i + 1]);
        }
    }
    return nullptr;
}

QList<ILink *> NetRouting::getLinks()
{
    QList<ILink *> links;
    for (qint64 id : routing().linkIds)
        links.append(mInterfaces.link(id));
    return links;
}

qreal NetRouting::currRatio()
{
    const RoadRouting &way = routing();
    if (way.decisionPointId == 0)
        return 1;
    qreal total = 0;
    for (const RoadRouting &other : mInterfaces.net().routings()) {
        if (other.decisionPointId == way.decisionPointId)
            total += other.ratio;
    }
    // Ratios are weights within a decision point: 3 beside 1 gives 0.75. When all are 0 the answer
    // is 0 rather than a division by zero.
    return total > 0 ? way.ratio / total : 0;
}

const RoadRouting &NetRouting::routing() const
{
    // The lookup is dereferenced unchecked, so the routing must still be in the network.
    return *mInterfaces.net().routing(mId);
}

RoadConnector *NetRouting::joint(int index) const
{
    const QVector<qint64> &links = routing().linkIds;
    if (index < 0 || index + 1 >= links.size())
        return nullptr;
    return mInterfaces.net().connectorBetween(links[index], links[index + 1]);
}

} // namespace TROVA_NET
