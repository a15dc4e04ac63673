#pragma once

#include "RoadNetworkTile.h"

class NetCallbacks;

// How the network is cut into tiles: each link and each connector area
// measured (on several threads for a large network, unless a plug-in must
// answer for them on this one), then grouped by the cell of a grid that
// their middles fall in, a few hundred to a tile.
namespace RoadNetworkTiles {

using Member = RoadNetworkTile::Member;

struct Members
{
    QVector<Member> members;
    // The lane connectors of the connector areas.
    QVector<qint64> parts;
    // What the roads' outlines cover.
    QRectF outlines;
};

Members links(const TROVA_NET::RoadNet &net, const NetCallbacks &callbacks);
// The connector areas; the outlines of those that lie within `within`
// (the links' outlines) are not gathered.
Members connectorAreas(const TROVA_NET::RoadNet &net, const RoadNetworkSource &source, const NetCallbacks &callbacks,
                       const QRectF &within);

// The members in tiles.
QVector<RoadNetworkTile *> tiles(RoadNetworkTile::Kind kind, const Members &members, const RoadNetworkSource &source);

} // namespace RoadNetworkTiles
