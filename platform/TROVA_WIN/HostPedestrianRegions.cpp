/*
 * Turns pedestrian region records into graphics items for the scene. newHostPedestrianRegion()
 * picks the class by the record's kind, and each constructor here hands the record to HostArea
 * before it sets its own shape: a rectangle between two points, or the outline as a polygon or
 * path. The destructors here report the object through retireHostItem(), so that a script still
 * holding it is refused further use.
 */
#include "HostPedestrianRegions.h"

#include "HostPedestrianBands.h"
#include "HostPedestrianItems.h"

#include <NetItemType.h>

using TROVA_NET::RoadPedestrianRegion;
using TROVA_NET::RoadPedestrianRegionKind;

HostPedestrianEllipseRegion::HostPedestrianEllipseRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GEllipsePedestrianAreaType)
{
    // The two points are opposite corners in either order: (5,1) and (2,4) normalize to x 2, y 1,
    // width 3, height 3. A point absent from the record counts as (0,0).
    setRect(QRectF(record.points.value(0), record.points.value(1)).normalized());
}

HostPedestrianEllipseRegion::~HostPedestrianEllipseRegion()
{
    // The cast to void * yields the start of the complete object, whichever base `this` is seen
    // through. It has to run in this destructor's body, while the bases are still alive.
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianRectRegion::HostPedestrianRectRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GRectPedestrianAreaType)
{
    setRect(QRectF(record.points.value(0), record.points.value(1)).normalized());
}

HostPedestrianRectRegion::~HostPedestrianRectRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianPolygonRegion::HostPedestrianPolygonRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GPolygonPedestrianAreaType)
{
    setPolygon(outline());
}

HostPedestrianPolygonRegion::~HostPedestrianPolygonRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianTriangleRegion::HostPedestrianTriangleRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GTrianglePedestrianAreaType)
{
    setPolygon(outline());
}

HostPedestrianTriangleRegion::~HostPedestrianTriangleRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianFanShapeRegion::HostPedestrianFanShapeRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GFanShapePedestrianAreaType)
{
    QPainterPath path;
    path.addPolygon(outline());
    path.closeSubpath();
    setPath(path);
}

HostPedestrianFanShapeRegion::~HostPedestrianFanShapeRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

QGraphicsItem *newHostPedestrianRegion(const RoadPedestrianRegion &record, QGraphicsItem *parent)
{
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
    // A parent item takes ownership and deletes the region with itself; with a null parent the
    // caller owns it.
    item->setParentItem(parent);
    return item;
}
