#include "RoadNetworkTiles.h"

#include "NetCallbacks.h"
#include "RoadConnector.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetInterfaces.h"
#include "RoadSignalLamp.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

namespace RoadNetworkTiles {
namespace {

// The room around a link for its corners and its edges' width.
constexpr qreal Margin = 1.0;
// About this many members to a tile, and tiles no smaller than this.
constexpr int MembersPerTile = 256;
constexpr qreal MinTileSide = 100;
// Below this many members threads would cost more than they save.
constexpr int ParallelFrom = 4096;

// work(begin, end) over [0, count), split among threads when `parallel`.
template<typename Work>
void split(int count, bool parallel, const Work &work)
{
    const int threads = parallel && count >= ParallelFrom ? std::clamp(QThread::idealThreadCount(), 1, 8) : 1;
    if (threads == 1) {
        work(0, count);
        return;
    }
    std::vector<std::future<void>> parts;
    for (int i = 0; i < threads; ++i)
        parts.push_back(std::async(std::launch::async, work, count * i / threads, count * (i + 1) / threads));
    for (std::future<void> &part : parts)
        part.get();
}

} // namespace

Members links(const TROVA_NET::RoadNet &net, const NetCallbacks &callbacks)
{
    const QVector<TROVA_NET::RoadLink *> links = net.links();
    Members made;
    made.members.resize(links.size());
    // The plug-in says which links it builds the lanes of, on this thread.
    for (int i = 0; callbacks.net() && i < links.size(); ++i)
        made.members[i].hostLanes = !callbacks.plugInBuildsLanes(links[i]->id());
    QVector<QRectF> outlines(links.size());
    split(links.size(), true, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            const TROVA_NET::RoadLink &link = *links[i];
            Member &member = made.members[i];
            member.id = link.id();
            outlines[i] = link.outlineBounds();
            member.bounds = outlines[i]
                                .united(QPolygonF(link.centerLine()).boundingRect())
                                .adjusted(-Margin, -Margin, Margin, Margin);
        }
    });
    for (const QRectF &outline : qAsConst(outlines))
        made.outlines |= outline;
    return made;
}

Members connectorAreas(const TROVA_NET::RoadNet &net, const RoadNetworkSource &source, const NetCallbacks &callbacks,
                       const QRectF &within)
{
    const QVector<QVector<TROVA_NET::RoadConnector *>> areas =
        TROVA_NET::RoadNetInterfaces::connectorAreaGroups(net.connectors());
    Members made;
    made.members.resize(areas.size());
    // The parts themselves beside their ids, not looked up again by id.
    QVector<const TROVA_NET::RoadLaneConnector *> parts;
    for (int i = 0; i < areas.size(); ++i) {
        Member &member = made.members[i];
        member.id = areas[i].first()->id();
        member.first = made.parts.size();
        for (const TROVA_NET::RoadConnector *connector : areas[i]) {
            for (const TROVA_NET::RoadLaneConnector *laneConnector : connector->laneConnectors()) {
                made.parts.append(laneConnector->id());
                parts.append(laneConnector);
            }
        }
        member.count = made.parts.size() - member.first;
    }
    // A plug-in shapes the curves, on this thread; the host's own curves are
    // bounded without working them out. Only an area that may reach out of
    // `within` has its outlines worked out for the roads' bounds.
    const bool plugIn = callbacks.net() != nullptr;
    QVector<QRectF> outlines(made.members.size());
    split(made.members.size(), !plugIn, [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            Member &member = made.members[i];
            for (int part = member.first; part < member.first + member.count; ++part) {
                const TROVA_NET::RoadLaneConnector *laneConnector = parts.at(part);
                const QRectF bounds = plugIn ? source.laneConnectorOutline(*laneConnector).boundingRect()
                                             : laneConnector->outlineBounds();
                member.bounds |= bounds;
                if (!within.contains(bounds))
                    outlines[i] |= plugIn ? bounds : source.laneConnectorOutline(*laneConnector).boundingRect();
            }
        }
    });
    for (const QRectF &outline : qAsConst(outlines))
        made.outlines |= outline;
    return made;
}

QVector<Members> cells(const Members &members)
{
    QRectF all;
    for (const Member &member : members.members)
        all |= member.bounds;
    if (members.members.isEmpty())
        return {};
    // Never more cells than members, however long and thin the network.
    const qreal count = members.members.size();
    const qreal side = std::max({MinTileSide, std::sqrt(all.width() * all.height() * MembersPerTile / count),
                                 (all.width() + all.height()) / count});
    const int columns = std::max(1, int(std::ceil(all.width() / side)));
    const int rows = std::max(1, int(std::ceil(all.height() / side)));
    // Each cell's lists are made as long as they end up: a large network's
    // members are kept in them for as long as it is shown.
    std::vector<Members> grid(size_t(columns) * size_t(rows));
    std::vector<size_t> cellOf(size_t(members.members.size()));
    std::vector<std::pair<int, int>> counts(grid.size());
    for (int i = 0; i < members.members.size(); ++i) {
        const Member &member = members.members.at(i);
        const QPointF middle = member.bounds.center() - all.topLeft();
        const int column = std::clamp(int(middle.x() / side), 0, columns - 1);
        const int row = std::clamp(int(middle.y() / side), 0, rows - 1);
        cellOf[size_t(i)] = size_t(row) * size_t(columns) + size_t(column);
        ++counts[cellOf[size_t(i)]].first;
        counts[cellOf[size_t(i)]].second += member.count;
    }
    for (size_t cell = 0; cell < grid.size(); ++cell) {
        grid[cell].members.reserve(counts[cell].first);
        grid[cell].parts.reserve(counts[cell].second);
    }
    for (int i = 0; i < members.members.size(); ++i) {
        const Member &member = members.members.at(i);
        Members &cell = grid[cellOf[size_t(i)]];
        Member placed = member;
        placed.first = cell.parts.size();
        for (int part = member.first; part < member.first + member.count; ++part)
            cell.parts.append(members.parts.at(part));
        cell.members.append(placed);
    }
    QVector<Members> made;
    for (Members &cell : grid) {
        if (!cell.members.isEmpty())
            made.append(std::move(cell));
    }
    return made;
}

QVector<RoadNetworkTile *> tiles(RoadNetworkTile::Kind kind, QVector<Members> cells, const RoadNetworkSource &source)
{
    QVector<RoadNetworkTile *> made;
    made.reserve(cells.size());
    for (Members &cell : cells)
        made.append(new RoadNetworkTile(kind, std::move(cell.members), std::move(cell.parts), source));
    return made;
}

Layout layout(const TROVA_NET::RoadNet &net, const RoadNetworkSource &source, const NetCallbacks &callbacks)
{
    const Members linkMembers = links(net, callbacks);
    const Members areaMembers = connectorAreas(net, source, callbacks, linkMembers.outlines);
    QVector<SignalLampLayerItem::Lamp> lamps;
    lamps.reserve(net.signalLamps().size());
    for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps())
        lamps.append({lamp->id(), lamp->position()});
    return {cells(linkMembers), cells(areaMembers), linkMembers.outlines | areaMembers.outlines, std::move(lamps)};
}

Layout plainLayout(const TROVA_NET::RoadNet &net)
{
    RoadNetworkSource source;
    source.net = &net;
    source.laneConnectorOutline = [](const TROVA_NET::RoadLaneConnector &laneConnector) {
        return laneConnector.polygon();
    };
    return layout(net, source, NetCallbacks());
}

} // namespace RoadNetworkTiles
