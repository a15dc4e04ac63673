#include "HostPedestrianRegions.h"

#include "HostPedestrianBands.h"
#include "HostPedestrianItems.h"

#include <NetItemType.h>

using TROVA_NET::RoadPedestrianRegion;
using TROVA_NET::RoadPedestrianRegionKind;

HostRegionRecord::HostRegionRecord(const RoadPedestrianRegion &record)
    : mRecord(record)
{
}

HostRegionRecord::~HostRegionRecord() = default;

void HostRegionRecord::takeRecord(const RoadPedestrianRegion &record)
{
    if (record == mRecord)
        return;
    mRecord = record;
    reshape();
}

void HostRegionRecord::change(const Edit &edit)
{
    if (mSink) {
        mSink(mRecord.id, edit);
        return;
    }
    edit(mRecord);
    reshape();
}

HostPedestrianEllipseRegion::HostPedestrianEllipseRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GEllipsePedestrianAreaType)
{
    reshape();
}

void HostPedestrianEllipseRegion::reshape()
{
    setRect(QRectF(mRecord.points.value(0), mRecord.points.value(1)).normalized());
    paintColour();
}

HostPedestrianEllipseRegion::~HostPedestrianEllipseRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianRectRegion::HostPedestrianRectRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GRectPedestrianAreaType)
{
    reshape();
}

void HostPedestrianRectRegion::reshape()
{
    setRect(QRectF(mRecord.points.value(0), mRecord.points.value(1)).normalized());
    paintColour();
}

HostPedestrianRectRegion::~HostPedestrianRectRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianPolygonRegion::HostPedestrianPolygonRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GPolygonPedestrianAreaType)
{
    reshape();
}

void HostPedestrianPolygonRegion::reshape()
{
    setPolygon(outline());
    paintColour();
}

HostPedestrianPolygonRegion::~HostPedestrianPolygonRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianTriangleRegion::HostPedestrianTriangleRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GTrianglePedestrianAreaType)
{
    reshape();
}

void HostPedestrianTriangleRegion::reshape()
{
    setPolygon(outline());
    paintColour();
}

HostPedestrianTriangleRegion::~HostPedestrianTriangleRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

HostPedestrianFanShapeRegion::HostPedestrianFanShapeRegion(const RoadPedestrianRegion &record)
    : HostArea(record, NetItemType::GFanShapePedestrianAreaType)
{
    reshape();
}

void HostPedestrianFanShapeRegion::reshape()
{
    QPainterPath path;
    path.addPolygon(outline());
    path.closeSubpath();
    setPath(path);
    paintColour();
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
    item->setParentItem(parent);
    return item;
}
