/*
 * Keeps a scene item's children in step with the records of a pedestrian network, matched by id.
 * sync() takes regions first, then nodes, then paths, since addPath() looks its end points up
 * among the node items. Items whose record went move through detach() into a store that lives as
 * long as this item, so pointers handed out earlier stay valid. The lookups, the size dots and the
 * lamp colours all work on the maps and the lamp list that the last sync() left.
 */
#include "PedestrianNetworkItem.h"

#include "HostPedestrianBands.h"
#include "HostPedestrianItems.h"
#include "RoadPedestrianNet.h"

#include <QGraphicsScene>
#include <QHash>
#include <QPainter>
#include <QPen>

#include <algorithm>

using TROVA_NET::RoadPedestrianRegion;
using TROVA_NET::RoadPedestrianRegionKind;

namespace {

template<typename Item>
Item *valueOr(const std::map<qint64, Item *> &items, qint64 id)
{
    const auto found = items.find(id);
    return found == items.end() ? nullptr : found->second;
}

// A script's objects of a removed region and of its own items (a
// crosswalk's lamps, the dots) refuse further use at once, as those of the
// network's other removed objects do.
void retireWithChildren(QGraphicsItem *item)
{
    // The cast to void gives the address of the whole object, the same through whichever base it
    // is reached.
    retireHostItem(dynamic_cast<void *>(item));
    for (QGraphicsItem *child : item->childItems())
        retireWithChildren(child);
}

} // namespace

QGraphicsItem *newHostPedestrianRegion(const RoadPedestrianRegion &record, QGraphicsItem *parent)
{
    // The parent owns the new item and deletes it with its other children, unless detach() takes
    // it out first.
    QGraphicsItem *item = nullptr;
    switch (record.kind) {
    case RoadPedestrianRegionKind::Rectangle: item = new HostPedestrianRectRegion(record); break;
    case RoadPedestrianRegionKind::Ellipse: item = new HostPedestrianEllipseRegion(record); break;
    case RoadPedestrianRegionKind::Triangle: item = new HostPedestrianTriangleRegion(record); break;
    case RoadPedestrianRegionKind::Polygon: item = new HostPedestrianPolygonRegion(record); break;
    case RoadPedestrianRegionKind::FanShape: item = new HostPedestrianFanShapeRegion(record); break;
    case RoadPedestrianRegionKind::Crosswalk: item = new HostPedestrianCrossWalkRegion(record); break;
    case RoadPedestrianRegionKind::Sidewalk: item = new HostPedestrianSideWalkRegion(record); break;
    case RoadPedestrianRegionKind::Stair: item = new HostPedestrianStairRegion(record); break;
    }
    item->setParentItem(parent);
    return item;
}

PedestrianNetworkItem::PedestrianNetworkItem(const TROVA_NET::RoadPedestrianNet &pedestrians)
{
    // Below the roads' lamps and the traffic, above the roads: a crosswalk
    // lies over the road it crosses.
    setZValue(2);
    // No sink is set yet: the regions made here get theirs when setRegionSink() is called.
    sync(pedestrians);
}

// Defined here because the unique_ptr members need the full type of HostPedestrianPath, which the
// header only declares. The members go before the base class deletes the child items, so the path
// objects go before the points they were given.
PedestrianNetworkItem::~PedestrianNetworkItem() = default;

void PedestrianNetworkItem::detach(QGraphicsItem *item)
{
    // Without a parent the item is no longer deleted as a child, and a scene gives up its
    // ownership on removal, so mDetached becomes its one owner.
    item->setParentItem(nullptr);
    if (item->scene())
        item->scene()->removeItem(item);
    mDetached.emplace_back(item);
}

void PedestrianNetworkItem::sync(const TROVA_NET::RoadPedestrianNet &pedestrians)
{
    // Must come before mBounds changes: boundingRect() returns it, and the scene has to note the
    // old area first.
    prepareGeometryChange();
    mBounds = QRectF();
    mLamps.clear();
    std::map<qint64, QGraphicsItem *> regions;
    for (const TROVA_NET::RoadPedestrianRegion &record : pedestrians.regions()) {
        QGraphicsItem *item = valueOr(mRegions, record.id);
        if (item) {
            // The cast crosses from QGraphicsItem to HostRegionRecord and its result is used
            // unchecked, so a region class must derive from both.
            dynamic_cast<HostRegionRecord *>(item)->takeRecord(record);
        } else {
            item = newHostPedestrianRegion(record, this);
            dynamic_cast<HostRegionRecord *>(item)->setSink(mRegionSink);
            // The paths' lines run over the regions.
            item->setFlag(ItemStacksBehindParent);
        }
        // What stays in mRegions after the loop has lost its record. With items 1, 2, 3 and
        // records 2, 3, 4, items 2 and 3 are kept, 4 is made and 1 is left over.
        mRegions.erase(record.id);
        regions.emplace(record.id, item);
        mBounds |= item->mapRectToParent(item->boundingRect());
        if (auto *crosswalk = dynamic_cast<HostPedestrianCrossWalkRegion *>(item)) {
            QVector<QGraphicsItem *> gone;
            // The crosswalk hands back the lamps it no longer has; they are detached singly, as
            // their region stays.
            crosswalk->syncLamps(record.lamps, &gone);
            for (QGraphicsItem *lamp : gone)
                detach(lamp);
            mLamps += crosswalk->lamps();
        }
    }
    // The region's children stay attached to it and are kept along with it, so only the region
    // itself is detached.
    for (const auto &[id, item] : mRegions) {
        retireWithChildren(item);
        detach(item);
    }
    mRegions = std::move(regions);

    std::map<qint64, HostPedestrianPathPoint *> nodes;
    for (const TROVA_NET::RoadPedestrianNode &record : pedestrians.nodes()) {
        HostPedestrianPathPoint *item = valueOr(mNodes, record.id);
        if (!item)
            item = new HostPedestrianPathPoint(this, record.id, record.position, record.radius);
        mNodes.erase(record.id);
        nodes.emplace(record.id, item);
        mBounds |= item->mapRectToParent(item->boundingRect());
    }
    for (const auto &[id, item] : mNodes)
        detach(item);
    mNodes = std::move(nodes);

    for (auto it = mPaths.begin(); it != mPaths.end();) {
        if (pedestrians.path(it->first)) {
            ++it;
            continue;
        }
        // These points belong to this path alone; the nodes it joins are not among them and stay.
        for (HostPedestrianPathPoint *point : it->second.ownPoints) {
            mMiddlePoints.erase(point->getId());
            detach(point);
        }
        // Moved out before the entry is erased, which would otherwise delete the path object.
        mDetachedPaths.push_back(std::move(it->second.path));
        it = mPaths.erase(it);
    }
    mLines.clear();
    for (const TROVA_NET::RoadPedestrianPath &record : pedestrians.paths()) {
        if (!mPaths.count(record.id))
            addPath(pedestrians, record.id);
        QPolygonF line;
        for (const TROVA_NET::RoadPedestrianPath::Point &point : record.points)
            line.append(point.position);
        mBounds |= line.boundingRect();
        mLines.append(line);
    }
    // Leaves room for the pen's width and more: bounds from (0, 0) to (10, 4) become (-2, -2) to
    // (12, 6). Null bounds, as of an empty network, stay null.
    if (!mBounds.isNull())
        mBounds.adjust(-2, -2, 2, 2);
    update();
}

void PedestrianNetworkItem::setRegionSink(const HostRegionRecord::Sink &sink)
{
    mRegionSink = sink;
    for (const auto &[id, item] : mRegions)
        dynamic_cast<HostRegionRecord *>(item)->setSink(sink);
}

// The path's points between its ends are its own items; at each end the
// start or end point it joins, or a point of its own.
void PedestrianNetworkItem::addPath(const TROVA_NET::RoadPedestrianNet &pedestrians, qint64 pathId)
{
    // The path must exist in the network, as the pointer is not checked; sync() passes only ids it
    // has just read there.
    const TROVA_NET::RoadPedestrianPath &record = *pedestrians.path(pathId);
    PathItems items;
    QVector<HostPedestrianPathPoint *> points;
    for (int i = 0; i < record.points.size(); ++i) {
        // A middle point looks up id 0, which relies on no node having that id. With four points,
        // a start node 7 and no end node, the path gets node 7 and three points of its own, of
        // which the two in the middle go into mMiddlePoints.
        const qint64 nodeId = i == 0 ? record.startNodeId : i + 1 == record.points.size() ? record.endNodeId : 0;
        if (HostPedestrianPathPoint *node = valueOr(mNodes, nodeId)) {
            points.append(node);
            continue;
        }
        const TROVA_NET::RoadPedestrianPath::Point &point = record.points[i];
        auto *item = new HostPedestrianPathPoint(this, point.id, point.position, point.radius);
        items.ownPoints.append(item);
        points.append(item);
        if (i > 0 && i + 1 < record.points.size())
            mMiddlePoints.emplace(point.id, item);
    }
    items.path = std::make_unique<HostPedestrianPath>(record.id, record.local, points);
    mPaths.emplace(pathId, std::move(items));
}

QVector<HostPedestrianPath *> PedestrianNetworkItem::paths() const
{
    QVector<HostPedestrianPath *> paths;
    for (const auto &[id, items] : mPaths)
        paths.append(items.path.get());
    return paths;
}

QVector<QGraphicsItem *> PedestrianNetworkItem::regions() const
{
    QVector<QGraphicsItem *> regions;
    for (const auto &[id, item] : mRegions)
        regions.append(item);
    return regions;
}

QGraphicsItem *PedestrianNetworkItem::region(qint64 id) const
{
    return valueOr(mRegions, id);
}

HostPedestrianPath *PedestrianNetworkItem::path(qint64 id) const
{
    const auto found = mPaths.find(id);
    return found == mPaths.end() ? nullptr : found->second.path.get();
}

HostPedestrianPathPoint *PedestrianNetworkItem::node(qint64 id) const
{
    return valueOr(mNodes, id);
}

HostPedestrianPathPoint *PedestrianNetworkItem::middlePoint(qint64 id) const
{
    return valueOr(mMiddlePoints, id);
}

HostCrosswalkLamp *PedestrianNetworkItem::lamp(qint64 id) const
{
    // The list holds the lamps of the current crosswalks only, so a detached lamp is not found by
    // its id.
    const auto found = std::find_if(mLamps.cbegin(), mLamps.cend(),
                                    [id](HostCrosswalkLamp *lamp) { return lamp->lampId() == id; });
    return found == mLamps.cend() ? nullptr : *found;
}

void PedestrianNetworkItem::showSizeDotsAt(QPointF scenePoint)
{
    // Of overlapping regions the one drawn last, on top, is meant.
    QGraphicsItem *picked = nullptr;
    // Regions come in id order, and on equal z the later one wins: of 3 and 5 both at z 0, 5 is
    // picked, but 3 is if its z is 1. The point is mapped for each region since contains() takes
    // the item's own coordinates.
    for (const auto &[id, region] : mRegions) {
        if (region->contains(region->mapFromScene(scenePoint)) && (!picked || region->zValue() >= picked->zValue()))
            picked = region;
    }
    // With no region at the point, picked is null and the dots of all regions are hidden.
    for (const auto &[id, region] : mRegions) {
        for (QGraphicsItem *child : region->childItems()) {
            if (dynamic_cast<HostRegionSizeDot *>(child))
                child->setVisible(region == picked);
        }
    }
}

void PedestrianNetworkItem::setFrame(const TROVA_MODEL::SimulationFrame *frame)
{
    // A null frame leaves the table empty, so all lamps fall back to Off, as does a lamp the frame
    // does not list.
    QHash<qint64, TROVA_MODEL::LampColour> colours;
    if (frame) {
        for (const TROVA_MODEL::SimulationFrame::Lamp &lamp : frame->crosswalkLamps)
            colours.insert(lamp.id, lamp.colour);
    }
    for (HostCrosswalkLamp *lamp : qAsConst(mLamps))
        lamp->showColour(colours.value(lamp->lampId(), TROVA_MODEL::LampColour::Off));
}

void PedestrianNetworkItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Not cosmetic, so the width is 0.25 m in the scene and grows with the zoom, and the dashes
    // with it.
    QPen line(QColor(0xff, 0xd1, 0x66), 0.25, Qt::DashLine);
    line.setCosmetic(false);
    painter->setPen(line);
    painter->setBrush(Qt::NoBrush);
    for (const QPolygonF &path : qAsConst(mLines))
        painter->drawPolyline(path);
}
