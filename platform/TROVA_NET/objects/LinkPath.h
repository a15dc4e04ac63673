#pragma once

#include <QList>
#include <QVector>

class IConnector;
class ILink;
class ISection;

namespace TROVA_NET {

class RoadConnector;
class NetObjectLookup;

// A way over links of a network, each joined to the next by the first
// connector (in id order) between them: what routings of every kind
// answer about their way. Only the network's own link and connector
// objects lie on it.
class LinkPath
{
public:
    LinkPath(NetObjectLookup &interfaces, const QVector<qint64> &linkIds);

    // Metres over the links and the connectors between them.
    qreal length() const;
    bool contains(ISection *road) const;
    // The road after `road` on the way; null after the last and for a road
    // not on it.
    ISection *next(ISection *road) const;
    QList<ILink *> links() const;
    QList<IConnector *> connectors() const;

private:
    // The connector from link `index` to the next; null for none.
    RoadConnector *joint(int index) const;

    NetObjectLookup &mInterfaces;
    QVector<qint64> mLinkIds;
};

} // namespace TROVA_NET
