/*
 * Keeps each region's item in step with its record and builds the shapes of the area kinds. A
 * script's edit enters through change(), which either hands it to the sink or applies it to the
 * item's own record; takeRecord() brings in a record from outside. Both ways end in reshape(),
 * which reads everything from mRecord. As reshape() is pure virtual in the base, each final class
 * calls it from its own constructor.
 */
#include "HostPedestrianRegions.h"

#include "HostPedestrianItems.h"

#include <NetItemType.h>

using TROVA_NET::RoadPedestrianRegion;

HostRegionRecord::HostRegionRecord(const RoadPedestrianRegion &record)
    : mRecord(record)
{
}

HostRegionRecord::~HostRegionRecord() = default;

void HostRegionRecord::takeRecord(const RoadPedestrianRegion &record)
{
    // An equal record costs no new layout, so this may be called at every redraw.
    if (record == mRecord)
        return;
    mRecord = record;
    reshape();
}

// Setters such as setName() capture their argument by reference, so a sink must run the edit
// before it returns and not store it. With a sink, mRecord stays as it was until takeRecord(),
// also when the edit is refused.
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
    // The first two points are opposite corners in any order: (8, 6) and (2, 1) become a rectangle
    // at (2, 1), 6 wide and 5 high. value() gives (0, 0) for a missing point.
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
    // addPolygon() leaves the path open; this joins the last point to the first.
    path.closeSubpath();
    setPath(path);
    paintColour();
}

HostPedestrianFanShapeRegion::~HostPedestrianFanShapeRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}
