/*
 * Builds the items of the regions and path points once, from the network, and afterwards only
 * changes their look. The lamps found in the crosswalks are remembered, so that each frame of a
 * run can recolour them directly. This item itself paints just the path lines; the regions are its
 * children but stacked behind it.
 */
#include "PedestrianNetworkItem.h"

#include "HostPedestrianBands.h"
#include "HostPedestrianItems.h"
#include "RoadPedestrianNet.h"

#include <QHash>
#include <QPainter>
#include <QPen>

PedestrianNetworkItem::PedestrianNetworkItem(const TROVA_NET::RoadPedestrianNet &pedestrians)
{
    // Below the roads' lamps and the traffic, above the roads: a crosswalk
    // lies over the road it crosses.
    setZValue(2);
    for (const TROVA_NET::RoadPedestrianRegion &region : pedestrians.regions()) {
        QGraphicsItem *item = newHostPedestrianRegion(region, this);
        // The paths' lines run over the regions.
        item->setFlag(ItemStacksBehindParent);
        mRegions.append(item);
        // A region's bounds are in its own coordinates and must be mapped before they join this
        // item's.
        mBounds |= item->mapRectToParent(item->boundingRect());
        if (auto *crosswalk = dynamic_cast<HostPedestrianCrossWalkRegion *>(item))
            mLamps += crosswalk->lamps();
    }
    for (const TROVA_NET::RoadPedestrianPath &path : pedestrians.paths()) {
        QPolygonF line;
        QVector<HostPedestrianPathPoint *> points;
        for (const TROVA_NET::RoadPedestrianPath::Point &point : path.points) {
            line.append(point.position);
            points.append(new HostPedestrianPathPoint(this, point.id, point.position, point.radius));
        }
        mBounds |= line.boundingRect();
        mLines.append(line);
        mPaths.push_back(std::make_unique<HostPedestrianPath>(path.id, path.local, points));
    }
    // The lines are drawn 0.25 wide and so reach beyond their points; the bounds have to cover all
    // that paint() draws.
    mBounds.adjust(-2, -2, 2, 2);
}

PedestrianNetworkItem::~PedestrianNetworkItem() = default;

// The pointers stay owned by mPaths and end with this item.
QVector<HostPedestrianPath *> PedestrianNetworkItem::paths() const
{
    QVector<HostPedestrianPath *> paths;
    for (const auto &path : mPaths)
        paths.append(path.get());
    return paths;
}

void PedestrianNetworkItem::showSizeDotsAt(QPointF scenePoint)
{
    // Of overlapping regions the one drawn last, on top, is meant.
    QGraphicsItem *picked = nullptr;
    for (QGraphicsItem *region : qAsConst(mRegions)) {
        // The point is tested in the region's own coordinates. With >=, the later of two regions
        // of equal z wins, which matches the order in which siblings are drawn.
        if (region->contains(region->mapFromScene(scenePoint)) && (!picked || region->zValue() >= picked->zValue()))
            picked = region;
    }
    // With no region under the point, picked is null and all the dots are hidden.
    for (QGraphicsItem *region : qAsConst(mRegions)) {
        for (QGraphicsItem *child : region->childItems()) {
            if (dynamic_cast<HostRegionSizeDot *>(child))
                child->setVisible(region == picked);
        }
    }
}

void PedestrianNetworkItem::setFrame(const TROVA_MODEL::SimulationFrame *frame)
{
    // Stays empty without a frame, so the lookup below falls back to Off for every lamp, as it
    // does for a lamp the frame does not list.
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
    QPen line(QColor(0xff, 0xd1, 0x66), 0.25, Qt::DashLine);
    // The width is in metres and scales with the view, instead of staying constant in pixels.
    line.setCosmetic(false);
    painter->setPen(line);
    painter->setBrush(Qt::NoBrush);
    for (const QPolygonF &path : qAsConst(mLines))
        painter->drawPolyline(path);
}
