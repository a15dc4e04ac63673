#pragma once

#include <IRouting.h>

#include <QtGlobal>

namespace TROVA_NET {

class LinkPath;
class NetObjectLookup;
struct RoadRouting;

// A routing of the network as the host API's IRouting: its links in order,
// joined by the first connector (in id order) from each to the next. Its
// ratio is its share of the ratios of its decision point's routings (1 for a
// routing without decision point).
class NetRouting : public IRouting
{
public:
    NetRouting(qint64 id, NetObjectLookup &interfaces);

    long id() override;
    long deciPointId() override;
    qreal calcuLength(UnitOfMeasure unit) override;
    // Only the network's own links and connectors lie on it.
    bool contain(ISection *pRoad) override;
    ISection *nextRoad(ISection *pRoad) override;
    QList<ILink *> getLinks() override;
    qreal currRatio() override;

private:
    const RoadRouting &routing() const;
    LinkPath path() const;

    qint64 mId;
    NetObjectLookup &mInterfaces;
};

} // namespace TROVA_NET
