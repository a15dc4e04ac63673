#pragma once

#include "RoadNetworkTile.h"
#include "SignalLampLayerItem.h"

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

// The members grouped by the cells that become tiles, those with members
// alone, in the order of the grid.
QVector<Members> cells(const Members &members);
// A tile for each cell, drawn from `source`.
QVector<RoadNetworkTile *> tiles(RoadNetworkTile::Kind kind, QVector<Members> cells, const RoadNetworkSource &source);

// The network measured and cut into the cells of its tiles, what the
// roads' outlines cover, and where its signal lamps stand (each lamp's
// place works its lane's centre line out: thousands of lamps are worth
// doing off the window's thread too).
struct Layout
{
    QVector<Members> links;
    QVector<Members> connectorAreas;
    QRectF outlines;
    QVector<SignalLampLayerItem::Lamp> lamps;
};

Layout layout(const TROVA_NET::RoadNet &net, const RoadNetworkSource &source, const NetCallbacks &callbacks);
// The layout of the network as the host draws it with no plug-in. It asks
// nothing of the window: a reading thread makes it for the network it has
// read, and the window's thread only makes the tiles.
Layout plainLayout(const TROVA_NET::RoadNet &net);

} // namespace RoadNetworkTiles
