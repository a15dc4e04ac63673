// The scripts' network interface: pedestrian regions and layers.

#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetReach.h"
#include "HostPedestrianBands.h"
#include "HostPedestrianRegions.h"
#include "PedestrianNetworkItem.h"
#include "RoadNetworkScene.h"

#include <RoadGeometry.h>
#include <RoadNet.h>
#include <RoadPedestrianNet.h>

#include <QLineF>
#include <QtMath>

#include <cmath>

using TROVA_NET::RoadPedestrianRegion;
using Kind = TROVA_NET::RoadPedestrianRegionKind;

namespace {

// What a band region is wide when a script makes it, in metres.
constexpr qreal CrosswalkWidth = 4;
constexpr qreal SidewalkWidth = 3;
constexpr qreal StairWidth = 2;
const char *const DefaultLayerName = "图层";

bool isPlace(QPointF point)
{
    return TROVA_NET::RoadGeometry::isFinite(point);
}

// Two places a shape can be drawn between: finite and apart.
bool spans(QPointF start, QPointF end)
{
    // The finite tests are needed for the comparison to mean anything: a NaN coordinate differs
    // from everything and would pass as apart. QPointF compares with a small tolerance, so points
    // almost on each other count as one.
    return isPlace(start) && isPlace(end) && start != end;
}

// Sets kind and points and leaves the rest at the record's defaults. Callers add a width or fan
// values afterwards; addRegion fills in the layers.
RoadPedestrianRegion regionOfKind(Kind kind, QVector<QPointF> points)
{
    RoadPedestrianRegion region;
    region.kind = kind;
    region.points = std::move(points);
    return region;
}

// Both corners differ in both coordinates: a rectangle with an area.
bool spansArea(QPointF start, QPointF end)
{
    // (0, 0) and (5, 0) are apart and would do for a crosswalk, but share their y and so enclose
    // no area.
    return spans(start, end) && start.x() != end.x() && start.y() != end.y();
}

// Its points and its sizes within the network's reach.
bool reaches(const char *call, const RoadPedestrianRegion &region)
{
    // Sizes are measured without their sign, so a width of -5 is tested as 5. Whether a negative
    // size is acceptable at all is left to the network. The first test that fails ends the check.
    return HostNetReach::points(call, region.points) && HostNetReach::length(call, std::abs(region.width))
           && HostNetReach::length(call, std::abs(region.fan.outerRadius));
}

// Leaves the list of regions empty: layerInfos fills it itself, and addLayerInfo needs none for a
// layer just made.
Online::Pedestrian::LayerInfo layerInfoOf(const TROVA_NET::RoadPedestrianLayer &layer)
{
    Online::Pedestrian::LayerInfo info;
    info.id = long(layer.id);
    info.name = layer.name;
    info.height = layer.height;
    info.visible = layer.visible;
    info.locked = layer.locked;
    return info;
}

} // namespace

PedestrianNetworkItem *HostNetInterface::pedestrianItems()
{
    // The window's scene is asked only when there is a network. Callers build on this and take a
    // non-null result as proof that network() is non-null too.
    return network() ? mWindow->networkScene()->pedestrianNetwork() : nullptr;
}

// The way by which these methods edit the pedestrian network. The change runs at once, inside this
// call, so lambdas may capture locals by reference and leave results in them. It must return true
// only if it changed something, and on false leave the network as it found it.
bool HostNetInterface::changePedestrians(const std::function<bool(TROVA_NET::RoadPedestrianNet &)> &change)
{
    TROVA_NET::RoadNet *net = network();
    // A refused change ends here: the run is not marked stale and nothing is redrawn.
    if (!net || !change(net->pedestrians()))
        return false;
    // The roads stay as they are drawn; the end of an import draws all.
    mRunStale = true;
    // During an import the pedestrian items alone are brought up to date, so that a script can be
    // handed the object it just created. Outside one, the window is told and sees to the rest.
    if (mImporting)
        mWindow->networkScene()->syncPedestrians(*net);
    else
        mWindow->pedestriansChangedByScript();
    return true;
}

// A change that leaves the record as it was is no change.
bool HostNetInterface::changeRegion(qint64 regionId, const HostRegionRecord::Edit &edit)
{
    // The edit is applied to a copy, which must differ from the held region, lie within reach and
    // be accepted by the network, in that order. Setting a width of 3 on a region already 3 wide
    // therefore returns false and does not make the run stale.
    return changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        const TROVA_NET::RoadPedestrianRegion *held = pedestrians.region(regionId);
        if (!held)
            return false;
        TROVA_NET::RoadPedestrianRegion changed = *held;
        edit(changed);
        return changed != *held && reaches("pedestrian region", changed)
               && pedestrians.updateRegion(changed) != nullptr;
    });
}

template<typename Shape>
Shape *HostNetInterface::regionOf(long id)
{
    PedestrianNetworkItem *items = pedestrianItems();
    // The cast is also the test of the shape: the id of an ellipse asked for as a rectangle gives
    // null. A null item stays null through dynamic_cast.
    return items ? dynamic_cast<Shape *>(items->region(id)) : nullptr;
}

template<typename Shape>
QList<Shape *> HostNetInterface::regionsOf()
{
    QList<Shape *> regions;
    if (PedestrianNetworkItem *items = pedestrianItems()) {
        // Filters the scene's region items by the interface they implement and keeps their order.
        // Asked for IPedestrianRegion, it lets through whatever shape implements that.
        for (QGraphicsItem *item : items->regions()) {
            if (auto *region = dynamic_cast<Shape *>(item))
                regions.append(region);
        }
    }
    return regions;
}

QList<Online::Pedestrian::LayerInfo> HostNetInterface::layerInfos()
{
    QList<Online::Pedestrian::LayerInfo> infos;
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return infos;
    // Fetched once for the whole call, as collecting the regions means casting every item. The
    // loops then compare each region with each layer: 3 layers and 200 regions take 600
    // comparisons.
    const QList<IPedestrianRegion *> regions = pedestrianRegions();
    for (const TROVA_NET::RoadPedestrianLayer &layer : net->pedestrians().layers()) {
        Online::Pedestrian::LayerInfo info = layerInfoOf(layer);
        // A layer without regions is still listed, with its list empty.
        for (IPedestrianRegion *region : regions) {
            if (region->getLayerId() == layer.id)
                info.pedestrianRegions.append(region);
        }
        infos.append(info);
    }
    return infos;
}

QList<IPedestrianRegion *> HostNetInterface::pedestrianRegions()
{
    return regionsOf<IPedestrianRegion>();
}

QList<IPedestrianRectRegion *> HostNetInterface::pedestrianRectRegions()
{
    return regionsOf<IPedestrianRectRegion>();
}

QList<IPedestrianEllipseRegion *> HostNetInterface::pedestrianEllipseRegions()
{
    return regionsOf<IPedestrianEllipseRegion>();
}

QList<IPedestrianTriangleRegion *> HostNetInterface::pedestrianTriangleRegions()
{
    return regionsOf<IPedestrianTriangleRegion>();
}

QList<IPedestrianFanShapeRegion *> HostNetInterface::pedestrianFanShapeRegions()
{
    return regionsOf<IPedestrianFanShapeRegion>();
}

QList<IPedestrianPolygonRegion *> HostNetInterface::pedestrianPolygonRegions()
{
    return regionsOf<IPedestrianPolygonRegion>();
}

QList<IPedestrianSideWalkRegion *> HostNetInterface::pedestrianSideWalkRegions()
{
    return regionsOf<IPedestrianSideWalkRegion>();
}

QList<IPedestrianCrossWalkRegion *> HostNetInterface::pedestrianCrossWalkRegions()
{
    return regionsOf<IPedestrianCrossWalkRegion>();
}

QList<IPedestrianStairRegion *> HostNetInterface::pedestrianStairRegions()
{
    return regionsOf<IPedestrianStairRegion>();
}

IPedestrianRegion *HostNetInterface::findPedestrianRegion(long id)
{
    return regionOf<IPedestrianRegion>(id);
}

// Unlike findPedestrianRegion, this and the finders below answer null for an id that exists but
// belongs to another shape.
IPedestrianRectRegion *HostNetInterface::findPedestrianRectRegion(long id)
{
    return regionOf<IPedestrianRectRegion>(id);
}

IPedestrianEllipseRegion *HostNetInterface::findPedestrianEllipseRegion(long id)
{
    return regionOf<IPedestrianEllipseRegion>(id);
}

IPedestrianTriangleRegion *HostNetInterface::findPedestrianTriangleRegion(long id)
{
    return regionOf<IPedestrianTriangleRegion>(id);
}

IPedestrianFanShapeRegion *HostNetInterface::findPedestrianFanShapeRegion(long id)
{
    return regionOf<IPedestrianFanShapeRegion>(id);
}

IPedestrianPolygonRegion *HostNetInterface::findPedestrianPolygonRegion(long id)
{
    return regionOf<IPedestrianPolygonRegion>(id);
}

IPedestrianSideWalkRegion *HostNetInterface::findPedestrianSideWalkRegion(long id)
{
    return regionOf<IPedestrianSideWalkRegion>(id);
}

IPedestrianCrossWalkRegion *HostNetInterface::findPedestrianCrossWalkRegion(long id)
{
    return regionOf<IPedestrianCrossWalkRegion>(id);
}

IPedestrianStairRegion *HostNetInterface::findPedestrianStairRegion(long id)
{
    return regionOf<IPedestrianStairRegion>(id);
}

// A refused layer comes back with id 0.
Online::Pedestrian::LayerInfo HostNetInterface::addLayerInfo(QString name, qreal height, bool visible, bool locked)
{
    // Stays null when the height is not finite or out of reach, when there is no network and when
    // the layer is refused; the answer below is chosen by it.
    const TROVA_NET::RoadPedestrianLayer *added = nullptr;
    if (std::isfinite(height) && HostNetReach::length("addLayerInfo", std::abs(height)))
        changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
            added = pedestrians.addLayer({0, name, height, visible, locked});
            return added != nullptr;
        });
    // The refused answer repeats the name, so a script can tell which of its layers was turned
    // down.
    Online::Pedestrian::LayerInfo refused;
    refused.name = name;
    return added ? layerInfoOf(*added) : refused;
}

// Refused while a region lies on the layer.
void HostNetInterface::removeLayerInfo(long layerId)
{
    changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) { return pedestrians.removeLayer(layerId); });
}

bool HostNetInterface::updateLayerInfo(long layerId, QString name, qreal height, bool visible, bool locked)
{
    if (std::isfinite(height) && !HostNetReach::length("updateLayerInfo", std::abs(height)))
        return false;
    // Replaces the whole layer record, so a script that wants to change just the name has to pass
    // the present height and flags as well.
    return changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        return pedestrians.updateLayer({layerId, name, height, visible, locked}) != nullptr;
    });
}

// The common end of the create methods: takes a finished shape, gives it a layer and returns its
// scene item, or null when refused. The callers cast the item to their interface, and null passes
// through that cast.
QGraphicsItem *HostNetInterface::addRegion(RoadPedestrianRegion region)
{
    if (!reaches("pedestrian region", region))
        return nullptr;
    const RoadPedestrianRegion *added = nullptr;
    const bool done = changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) {
        // A copy taken before a layer may be added, so isEmpty() further down still tells whether
        // the default layer was made by this very call.
        const QVector<TROVA_NET::RoadPedestrianLayer> layers = pedestrians.layers();
        // Regions from scripts go on the network's first layer. If there is none, one is made at
        // height 0, visible and not locked.
        const TROVA_NET::RoadPedestrianLayer *layer =
            layers.isEmpty() ? pedestrians.addLayer({0, QString::fromUtf8(DefaultLayerName), 0, true, false})
                             : pedestrians.layer(layers.first().id);
        region.layerId = layer->id;
        // Set for every kind, though it matters for stairs. It overwrites what the caller put
        // there, so another end layer can be given only once the region exists.
        region.stair.endLayerId = layer->id;
        added = pedestrians.addRegion(region);
        if (added)
            return true;
        // Takes back the layer made for this region. Returning false tells changePedestrians that
        // nothing changed, so a leftover empty layer would be in the network without the scene
        // being told.
        if (layers.isEmpty())
            pedestrians.removeLayer(layer->id);
        return false;
    });
    // done is true only if the lambda stored a region, so added is not null here. The item is
    // looked up after the scene has been brought up to date.
    return done ? pedestrianItems()->region(added->id) : nullptr;
}

void HostNetInterface::removeRegion(QGraphicsItem *item, long id)
{
    PedestrianNetworkItem *items = pedestrianItems();
    // The id comes separately because a QGraphicsItem has none to ask for. The item must be the
    // one the scene holds under that id, or nothing is removed.
    if (!item || !items || items->region(id) != item)
        return;
    changePedestrians([&](TROVA_NET::RoadPedestrianNet &pedestrians) { return pedestrians.removeRegion(id); });
}

IPedestrianRectRegion *HostNetInterface::createPedestrianRectRegion(QPointF startPoint, QPointF endPoint)
{
    if (!spansArea(startPoint, endPoint))
        return nullptr;
    // The two corners are stored as given, in either order; spansArea asks just that they differ
    // in both coordinates.
    return dynamic_cast<IPedestrianRectRegion *>(addRegion(regionOfKind(Kind::Rectangle, {startPoint, endPoint})));
}

void HostNetInterface::removePedestrianRectRegion(IPedestrianRectRegion *pIPedestrianRectRegion)
{
    // Tested here although removeRegion refuses null too, because getId() is called on the region
    // first. The other remove methods do the same.
    if (pIPedestrianRectRegion)
        removeRegion(pIPedestrianRectRegion, pIPedestrianRectRegion->getId());
}

IPedestrianEllipseRegion *HostNetInterface::createPedestrianEllipseRegion(QPointF startPoint, QPointF endPoint)
{
    if (!spansArea(startPoint, endPoint))
        return nullptr;
    return dynamic_cast<IPedestrianEllipseRegion *>(addRegion(regionOfKind(Kind::Ellipse, {startPoint, endPoint})));
}

void HostNetInterface::removePedestrianEllipseRegion(IPedestrianEllipseRegion *pIPedestrianEllipseRegion)
{
    if (pIPedestrianEllipseRegion)
        removeRegion(pIPedestrianEllipseRegion, pIPedestrianEllipseRegion->getId());
}

// The triangle of the rectangle between the points: its apex in the middle
// of the start point's side, its base along the end point's.
IPedestrianTriangleRegion *HostNetInterface::createPedestrianTriangleRegion(QPointF startPoint, QPointF endPoint)
{
    if (!spansArea(startPoint, endPoint))
        return nullptr;
    // From (0, 0) to (4, 2) the apex is (2, 0) and the base runs from (0, 2) to (4, 2). Drawn from
    // (0, 6) to (4, 2), the apex is (2, 6) and the triangle points the other way.
    const QPointF apex((startPoint.x() + endPoint.x()) / 2, startPoint.y());
    return dynamic_cast<IPedestrianTriangleRegion *>(addRegion(
        regionOfKind(Kind::Triangle, {apex, QPointF(startPoint.x(), endPoint.y()), endPoint})));
}

void HostNetInterface::removePedestrianTriangleRegion(IPedestrianTriangleRegion *pIPedestrianTriangleRegion)
{
    if (pIPedestrianTriangleRegion)
        removeRegion(pIPedestrianTriangleRegion, pIPedestrianTriangleRegion->getId());
}

// A quarter ring around the start point, out to the end point, starting in
// its direction.
IPedestrianFanShapeRegion *HostNetInterface::createPedestrianFanShapeRegion(QPointF startPoint, QPointF endPoint)
{
    // spans is enough here, since an end point straight above or beside the start still gives a
    // radius.
    if (!spans(startPoint, endPoint))
        return nullptr;
    // The centre is the fan's single point; its extent comes from the fan values, and those not
    // set below keep the record's defaults.
    RoadPedestrianRegion region = regionOfKind(Kind::FanShape, {startPoint});
    const QPointF way = endPoint - startPoint;
    // From (0, 0) to (3, -4), which is up and to the right on screen, the radius is 5. Negating y
    // gives atan2(4, 3), a start angle of about 53.13 degrees.
    region.fan.outerRadius = QLineF(startPoint, endPoint).length();
    // Counter-clockwise as the scene shows it, whose y runs downwards.
    region.fan.startAngle = qRadiansToDegrees(std::atan2(-way.y(), way.x()));
    return dynamic_cast<IPedestrianFanShapeRegion *>(addRegion(region));
}

void HostNetInterface::removePedestrianFanShapeRegion(IPedestrianFanShapeRegion *pIPedestrianFanShapeRegion)
{
    if (pIPedestrianFanShapeRegion)
        removeRegion(pIPedestrianFanShapeRegion, pIPedestrianFanShapeRegion->getId());
}

// A closed polygon's last point, the first again, is dropped.
IPedestrianPolygonRegion *HostNetInterface::createPedestrianPolygonRegion(QPolygonF polygon)
{
    // A single point is its own first and last and so counts as closed; without the size test it
    // would be dropped. A square given as five points, the last repeating the first, is stored as
    // four.
    if (polygon.size() > 1 && polygon.isClosed())
        polygon.removeLast();
    // Only the coordinates are checked here. The number of points is not, so a polygon with too
    // few is left for addRegion to accept or refuse.
    for (const QPointF &point : qAsConst(polygon)) {
        if (!isPlace(point))
            return nullptr;
    }
    return dynamic_cast<IPedestrianPolygonRegion *>(addRegion(regionOfKind(Kind::Polygon, polygon)));
}

void HostNetInterface::removePedestrianPolygonRegion(IPedestrianPolygonRegion *pIPedestrianPolygonRegion)
{
    if (pIPedestrianPolygonRegion)
        removeRegion(pIPedestrianPolygonRegion, pIPedestrianPolygonRegion->getId());
}

IPedestrianSideWalkRegion *HostNetInterface::createPedestrianSideWalkRegion(QList<QPointF> vertexs)
{
    // Just neighbours are compared: A, A, B is refused for its piece of no length, while A, B, A
    // may come back to an earlier place. The test of i keeps the first point from looking before
    // the list.
    for (int i = 0; i < vertexs.size(); ++i) {
        if (!isPlace(vertexs[i]) || (i > 0 && vertexs[i] == vertexs[i - 1]))
            return nullptr;
    }
    RoadPedestrianRegion region = regionOfKind(Kind::Sidewalk, vertexs.toVector());
    // The points give the line of the band and not its outline, so it needs a width; without this
    // it would keep the record's default.
    region.width = SidewalkWidth;
    return dynamic_cast<IPedestrianSideWalkRegion *>(addRegion(region));
}

void HostNetInterface::removePedestrianSideWalkRegion(IPedestrianSideWalkRegion *pIPedestrianSideWalkRegion)
{
    if (pIPedestrianSideWalkRegion)
        removeRegion(pIPedestrianSideWalkRegion, pIPedestrianSideWalkRegion->getId());
}

IPedestrianCrossWalkRegion *HostNetInterface::createPedestrianCrossWalkRegion(QPointF startPoint, QPointF endPoint)
{
    // Two points in line with an axis are fine, unlike for a rectangle: the area comes from the
    // width.
    if (!spans(startPoint, endPoint))
        return nullptr;
    RoadPedestrianRegion region = regionOfKind(Kind::Crosswalk, {startPoint, endPoint});
    region.width = CrosswalkWidth;
    return dynamic_cast<IPedestrianCrossWalkRegion *>(addRegion(region));
}

void HostNetInterface::removePedestrianCrossWalkRegion(IPedestrianCrossWalkRegion *pIPedestrianCrossWalkRegion)
{
    if (pIPedestrianCrossWalkRegion)
        removeRegion(pIPedestrianCrossWalkRegion, pIPedestrianCrossWalkRegion->getId());
}

// A staircase on the first layer, leading to the same layer until the
// script sets its end layer.
IPedestrianStairRegion *HostNetInterface::createPedestrianStairRegion(QPointF startPoint, QPointF endPoint)
{
    if (!spans(startPoint, endPoint))
        return nullptr;
    // The layers are left out on purpose, as addRegion sets both the layer and the end layer and
    // would overwrite them.
    RoadPedestrianRegion region = regionOfKind(Kind::Stair, {startPoint, endPoint});
    region.width = StairWidth;
    return dynamic_cast<IPedestrianStairRegion *>(addRegion(region));
}

void HostNetInterface::removePedestrianStairRegion(IPedestrianStairRegion *pIPedestrianStairRegion)
{
    if (pIPedestrianStairRegion)
        removeRegion(pIPedestrianStairRegion, pIPedestrianStairRegion->getId());
}
