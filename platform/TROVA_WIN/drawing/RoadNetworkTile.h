#pragma once

#include "RoadNetworkItems.h"

#include <QGraphicsItem>
#include <QRectF>
#include <QVector>

#include <functional>

namespace TROVA_NET {
class RoadLaneConnector;
class RoadNet;
} // namespace TROVA_NET

// What the road tiles draw from: the network shown, how each lane
// connector's outline is made (a plug-in may shape its curve) and the look.
// The tiles keep ids, not geometry: a network of a hundred thousand links
// would otherwise be held twice over.
struct RoadNetworkSource
{
    const TROVA_NET::RoadNet *net = nullptr;
    std::function<QPolygonF(const TROVA_NET::RoadLaneConnector &)> laneConnectorOutline;
    const RoadNetworkLook *look = nullptr;
};

// The links, or the connector areas, of one part of the network drawn as
// one item, so that a large network is a few hundred items whatever its
// size. Close up each link is drawn with its lanes' lines and what a
// plug-in adds; far out, a road narrower than a pixel or two is its centre
// line, all such lines in one call.
class RoadNetworkTile : public QGraphicsItem
{
public:
    enum class Kind { Links, ConnectorAreas };

    // A link, or a connector area (its first connector's id) with its lane
    // connectors.
    struct Member
    {
        qint64 id = 0;
        QRectF bounds;
        // The member's lane connectors in parts(): from `first`, `count` of them.
        int first = 0;
        int count = 0;
        // A link whose lanes the host draws (the plug-in did not build them).
        bool hostLanes = true;
    };

    RoadNetworkTile(Kind kind, QVector<Member> members, QVector<qint64> parts, const RoadNetworkSource &source);

    Kind kind() const { return mKind; }
    const QVector<Member> &members() const { return mMembers; }

    QRectF boundingRect() const override { return mBounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void paintLinks(QPainter *painter, const QRectF &exposed, qreal pixelsPerMetre) const;
    void paintConnectorAreas(QPainter *painter, const QRectF &exposed, qreal pixelsPerMetre) const;

    Kind mKind;
    QVector<Member> mMembers;
    QVector<qint64> mParts;
    QRectF mBounds;
    const RoadNetworkSource &mSource;
};
