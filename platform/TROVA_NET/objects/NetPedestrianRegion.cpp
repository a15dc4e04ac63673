/*
 * Presents one pedestrian region, looked up by id in the pedestrian network on each call. Getters
 * read the record directly, while setters go through change(), which edits a copy and offers it to
 * the network. Some setters drop unusable values before that. The position is not stored but
 * worked out from the outline, so moving the region means shifting its points.
 */
#include "NetPedestrianRegion.h"

#include "RoadNet.h"

#include <NetItemType.h>
#include <cmath>

namespace TROVA_NET {

long NetPedestrianRegion::getId()
{
    return long(mId);
}

QString NetPedestrianRegion::getName()
{
    return region().name;
}

void NetPedestrianRegion::setName(const QString &name)
{
    change([&](RoadPedestrianRegion &r) { r.name = name; });
}

QColor NetPedestrianRegion::getRegionColor()
{
    return region().color;
}

void NetPedestrianRegion::setRegionColor(const QColor &color)
{
    // An invalid color is dropped here and the region keeps the one it has.
    if (color.isValid())
        change([&](RoadPedestrianRegion &r) { r.color = color; });
}

QPointF NetPedestrianRegion::getPosition(UnitOfMeasure unit)
{
    return InterfaceUnits::point(position(), unit);
}

// Turns the target into an offset from the present middle and adds it to each point. If the
// outline spans (0, 0) to (4, 2) m, the middle is (2, 1), and a target of (5, 5) m shifts the
// points by (3, 4).
void NetPedestrianRegion::setPosition(const QPointF &scenePos, UnitOfMeasure unit)
{
    const QPointF offset = InterfaceUnits::metres(scenePos, unit) - position();
    // One infinite or NaN coordinate would otherwise spread to all the points.
    if (!RoadGeometry::isFinite(offset))
        return;
    change([&](RoadPedestrianRegion &r) {
        for (QPointF &point : r.points)
            point += offset;
    });
}

int NetPedestrianRegion::getGType()
{
    using Kind = RoadPedestrianRegionKind;
    switch (region().kind) {
    case Kind::Rectangle:
        return NetItemType::GRectPedestrianAreaType;
    case Kind::Ellipse:
        return NetItemType::GEllipsePedestrianAreaType;
    case Kind::Triangle:
        return NetItemType::GTrianglePedestrianAreaType;
    case Kind::Polygon:
        return NetItemType::GPolygonPedestrianAreaType;
    case Kind::FanShape:
        return NetItemType::GFanShapePedestrianAreaType;
    case Kind::Crosswalk:
        return NetItemType::GCrossWalkPedestrianAreaType;
    case Kind::Sidewalk:
        return NetItemType::GSideWalkPedestrianAreaType;
    case Kind::Stair:
        return NetItemType::GStairRegionAreaType;
    }
    // Reached only by a kind that the switch does not name.
    return 0;
}

bool NetPedestrianRegion::isEvaluationRegion()
{
    return region().evaluation;
}

void NetPedestrianRegion::setEvaluationRegion(bool b)
{
    change([&](RoadPedestrianRegion &r) { r.evaluation = b; });
}

qreal NetPedestrianRegion::getExpectSpeedFactor()
{
    return region().speedFactor;
}

void NetPedestrianRegion::setExpectSpeedFactor(qreal val)
{
    if (std::isfinite(val) && val > 0)
        change([&](RoadPedestrianRegion &r) { r.speedFactor = val; });
}

qreal NetPedestrianRegion::getElevation()
{
    return region().elevation;
}

void NetPedestrianRegion::setElevation(qreal elevation)
{
    // Negative elevations pass; only infinity and NaN are dropped.
    if (std::isfinite(elevation))
        change([&](RoadPedestrianRegion &r) { r.elevation = elevation; });
}

QPolygonF NetPedestrianRegion::getPolygon(bool sceneCoords)
{
    const QPolygonF outline = RoadPedestrianNet::outline(region());
    // Subtracting the position puts the middle of the bounding rectangle at the origin: an outline
    // from (2, 2) to (6, 4) becomes one from (-2, -1) to (2, 1).
    return sceneCoords ? outline : outline.translated(-position());
}

long NetPedestrianRegion::getLayerId()
{
    return long(region().layerId);
}

void NetPedestrianRegion::setLayerId(long id)
{
    change([&](RoadPedestrianRegion &r) { r.layerId = id; });
}

bool NetPedestrianRegion::isObstacle()
{
    return region().obstacle;
}

void NetPedestrianRegion::setObstacle(bool b)
{
    change([&](RoadPedestrianRegion &r) { r.obstacle = b; });
}

bool NetPedestrianRegion::isBoardingArea()
{
    return region().boarding;
}

void NetPedestrianRegion::setIsBoardingArea(bool b)
{
    change([&](RoadPedestrianRegion &r) { r.boarding = b; });
}

bool NetPedestrianRegion::isAlightingArea()
{
    return region().alighting;
}

void NetPedestrianRegion::setIsAlightingArea(bool b)
{
    change([&](RoadPedestrianRegion &r) { r.alighting = b; });
}

const RoadPedestrianRegion &NetPedestrianRegion::region() const
{
    return *net().pedestrians().region(mId);
}

// Through the network's update, which refuses what it cannot hold.
template<typename Edit>
void NetPedestrianRegion::change(const Edit &edit)
{
    RoadPedestrianNet &pedestrians = net().pedestrians();
    // The edit works on a copy, so a refused change leaves the held record untouched. The result
    // is dropped, so a setter's caller learns of a refusal only by reading the value back.
    changeRecord(&region(), edit, [&](RoadPedestrianRegion r) { return pedestrians.updateRegion(std::move(r)); });
}

QPointF NetPedestrianRegion::position() const
{
    return RoadPedestrianNet::outline(region()).boundingRect().center();
}

} // namespace TROVA_NET
