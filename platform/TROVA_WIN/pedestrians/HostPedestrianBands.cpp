/*
 * Shows and edits three kinds of pedestrian region as scene items: crosswalks and stairs, which
 * are straight bands between two points, and sidewalks, which follow a line of two or more points.
 * The geometry lives in mRecord in the item's own coordinates, and reshape() derives the path and
 * the positions of the control dots from it. Setters check their value and hand change() a
 * function that edits the record, instead of moving items themselves. Methods that speak of the
 * scene map the result on the way out. For crosswalks and stairs the dots must exist before the
 * first reshape(), which only moves them.
 */
#include "HostPedestrianBands.h"

#include "HostPedestrianItems.h"

#include <NetItemType.h>

#include <QLineF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QVector2D>

#include <algorithm>

#include <cmath>

using TROVA_NET::RoadPedestrianRegion;

namespace {

// Crosswalk stripes: this wide, this far apart; drawn one by one while a
// step spans this many pixels, else blended into one band.
constexpr qreal StripeWidth = 0.5;
// Measured from the start of one stripe to the start of the next, so a stripe of 0.5 leaves a gap
// of 0.5.
constexpr qreal StripeStep = 1.0;
constexpr qreal FewestStripePixels = 3;
// Used to push the lamps clear of the crosswalk's edge by this much.
constexpr qreal BandLampRadius = 0.6;

// Two points in the same place have no direction, so (1, 0) stands in and avoids a division by
// zero. Callers can therefore rely on a usable axis even for a band of no length.
QPointF unit(QPointF v)
{
    const qreal length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

// Half the width, across the line from a to b (to its left as the scene
// shows it).
QPointF across(QPointF a, QPointF b, qreal width)
{
    // From (0, 0) to (10, 0) with width 4 this gives (0, 2). Adding it to a point on the line
    // reaches one edge of the band, and subtracting it reaches the other.
    const QPointF axis = unit(b - a);
    return QPointF(-axis.y() * width / 2, axis.x() * width / 2);
}

// addPolygon leaves the outline open, so the subpath is closed explicitly to draw the last edge
// too.
QPainterPath closedPath(const QPolygonF &polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// Turns down 0, negative numbers, infinity and also NaN, for which the comparison is false. The
// setters ignore such values silently and leave the record as it was.
bool isPositive(qreal value)
{
    return value > 0 && std::isfinite(value);
}

} // namespace

HostPedestrianCrossWalkRegion::HostPedestrianCrossWalkRegion(const RoadPedestrianRegion &record)
    : HostRegion(record, NetItemType::GCrossWalkPedestrianAreaType)
{
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    // The position does not matter yet, as reshape() sets it.
    for (HostRegionSizeDot *&dot : mDots)
        dot = new HostRegionSizeDot(this, QPointF());
    for (const TROVA_NET::RoadCrosswalkLamp &lamp : record.lamps)
        (lamp.positive ? mPositive : mNegative) = new HostCrosswalkLamp(this, lamp);
    // Painting is told the part in view.
    setFlag(ItemUsesExtendedStyleOption);
    // Comes last because it places the dots and lamps made above.
    reshape();
}

HostPedestrianCrossWalkRegion::~HostPedestrianCrossWalkRegion()
{
    // The cast gives the address of the whole object rather than of one of its bases. It has to be
    // done in this destructor, while the object still counts as this class.
    retireHostItem(dynamic_cast<void *>(this));
}

// Brings the lamps in line with the records, one per direction. A lamp whose id still matches
// stays the same object; the others are taken off the crosswalk and appended to `gone`, and from
// then on they are the caller's concern.
void HostPedestrianCrossWalkRegion::syncLamps(const QVector<TROVA_NET::RoadCrosswalkLamp> &records,
                                              QVector<QGraphicsItem *> *gone)
{
    for (const bool positive : {true, false}) {
        HostCrosswalkLamp *&lamp = positive ? mPositive : mNegative;
        const auto record = std::find_if(records.cbegin(), records.cend(), [positive](const auto &r) {
            return r.positive == positive;
        });
        if (lamp && (record == records.cend() || record->id != lamp->lampId())) {
            // An item deletes its children when it is destroyed, so the lamp is detached before it
            // is handed out.
            lamp->setParentItem(nullptr);
            // Emptying the slot in the same step lets the next test build the replacement at once
            // when the direction has a record with another id.
            gone->append(std::exchange(lamp, nullptr));
        }
        if (!lamp && record != records.cend())
            lamp = new HostCrosswalkLamp(this, *record);
    }
    // Needed even if the crosswalk itself did not change, because new lamps have no proper place
    // until this sets it.
    reshape();
}

QVector<HostCrosswalkLamp *> HostPedestrianCrossWalkRegion::lamps() const
{
    QVector<HostCrosswalkLamp *> lamps;
    // The positive lamp comes first, and a direction without a lamp is skipped, so the list has no
    // null entries.
    for (HostCrosswalkLamp *lamp : {mPositive, mNegative}) {
        if (lamp)
            lamps.append(lamp);
    }
    return lamps;
}

void HostPedestrianCrossWalkRegion::reshape()
{
    // Must come before the outline changes, so that the scene still knows the old bounds it has to
    // update.
    prepareGeometryChange();
    setPath(closedPath(outline()));
    const QPointF start = mRecord.points[0];
    const QPointF end = mRecord.points[1];
    const QPointF side = across(start, end, mRecord.width);
    const QPointF middle = (start + end) / 2;
    mDots[0]->setPos(start);
    mDots[1]->setPos(end);
    // The order of the dots is fixed: start, end, the side that across() points to, and the
    // opposite one. The control point getters depend on these indexes.
    mDots[2]->setPos(middle + side);
    mDots[3]->setPos(middle - side);
    // At the end its walkers set off from, on their right.
    const QPointF lampSide = side * (1 + 2 * BandLampRadius / std::max(mRecord.width, qreal(1e-9)));
    // lampSide reaches BandLampRadius beyond the edge: at width 3, side is 1.5 long and the factor
    // is 1 + 1.2 / 3 = 1.4, which gives 2.1, that is 1.5 + 0.6. The tiny lower bound on the width
    // avoids a division by zero. The two lamps stand at opposite ends and on opposite sides.
    if (mPositive)
        mPositive->setPos(start - lampSide);
    if (mNegative)
        mNegative->setPos(end + lampSide);
    paintColour();
}

void HostPedestrianCrossWalkRegion::setWidth(qreal width)
{
    if (isPositive(width))
        change([width](RoadPedestrianRegion &r) { r.width = width; });
}

QLineF HostPedestrianCrossWalkRegion::getSceneLine(UnitOfMeasure)
{
    return QLineF(mapToScene(mRecord.points[0]), mapToScene(mRecord.points[1]));
}

qreal HostPedestrianCrossWalkRegion::getAngle()
{
    // In degrees, as QLineF counts them, and measured on the line as it lies in the scene.
    return getSceneLine().angle();
}

// Turns the crosswalk about its middle.
void HostPedestrianCrossWalkRegion::setAngle(qreal angle)
{
    // A NaN or infinite angle is dropped before it can spoil the record's points.
    if (!std::isfinite(angle))
        return;
    change([angle](RoadPedestrianRegion &r) {
        QLineF line(r.points[0], r.points[1]);
        const QPointF middle = line.center();
        line.translate(-middle);
        line.setAngle(angle);
        line.translate(middle);
        r.points = {line.p1(), line.p2()};
    });
}

void HostPedestrianCrossWalkRegion::setRedLightSpeedFactor(qreal factor)
{
    if (isPositive(factor))
        change([factor](RoadPedestrianRegion &r) { r.redLightSpeedFactor = factor; });
}

QVector2D HostPedestrianCrossWalkRegion::getUnitDirectionFromStartToEnd()
{
    const QLineF line = getSceneLine();
    return QVector2D(unit(line.p2() - line.p1()));
}

QVector2D HostPedestrianCrossWalkRegion::getLocalUnitDirectionFromStartToEnd()
{
    // The same direction as above but in the item's own coordinates, without mapping to the scene.
    return QVector2D(unit(mRecord.points[1] - mRecord.points[0]));
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianCrossWalkRegion::getStartControlPoint()
{
    // reshape() moves the four dots and does not replace them, so these pointers stay the same
    // when the crosswalk changes shape.
    return mDots[0];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianCrossWalkRegion::getEndControlPoint()
{
    return mDots[1];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianCrossWalkRegion::getLeftControlPoint()
{
    return mDots[2];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianCrossWalkRegion::getRightControlPoint()
{
    return mDots[3];
}

ICrosswalkSignalLamp *HostPedestrianCrossWalkRegion::getPositiveDirectionSignalLamp()
{
    // Null when the crosswalk has no lamp for this direction.
    return mPositive;
}

ICrosswalkSignalLamp *HostPedestrianCrossWalkRegion::getNegativeDirectionSignalLamp()
{
    return mNegative;
}

// Cuts the piece between two distances from the start, over the full width. From (0, 0) to (10, 0)
// with width 4, stretch(1, 1.5) has the corners (1, -2), (1.5, -2), (1.5, 2) and (1, 2). The
// distances are not clamped here, so the callers keep them within the length.
QPolygonF HostPedestrianCrossWalkRegion::stretch(qreal from, qreal to) const
{
    const QPointF start = mRecord.points[0];
    const QPointF axis = unit(mRecord.points[1] - start);
    const QPointF side = across(start, mRecord.points[1], mRecord.width);
    const QPointF a = start + axis * from;
    const QPointF b = start + axis * to;
    return QPolygonF({a - side, b - side, b + side, a + side});
}

// The white blocks across the crosswalk, along its length, in the scene.
QList<QPolygonF> HostPedestrianCrossWalkRegion::getWhiteBlockPolygons()
{
    const qreal length = QLineF(mRecord.points[0], mRecord.points[1]).length();
    QList<QPolygonF> blocks;
    // The first stripe starts half a step in, and a stripe that would run past the end is left
    // out. A length of 3 gives stripes at 0.5, 1.5 and 2.5, while 2.9 gives only the first two.
    for (qreal along = StripeStep / 2; along + StripeWidth <= length; along += StripeStep)
        blocks.append(mapToScene(stretch(along, along + StripeWidth)));
    return blocks;
}

// Only the stripes in view, and those only while they show apart: what a
// paint costs follows the crosswalk's size on screen, not its length.
void HostPedestrianCrossWalkRegion::paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
                                          QWidget *widget)
{
    QGraphicsPathItem::paint(painter, option, widget);
    const QPointF start = mRecord.points[0];
    const QPointF axis = unit(mRecord.points[1] - start);
    const qreal length = QLineF(start, mRecord.points[1]).length();
    // Qt narrows this to the part that needs painting only because the constructor sets
    // ItemUsesExtendedStyleOption; otherwise it would cover the whole item.
    const QRectF shown = option->exposedRect;
    qreal from = length;
    qreal to = 0;
    // The crosswalk may lie at a slant to the rectangle, so each corner is projected onto its
    // axis. The smallest and largest distances over the rectangle always fall on corners.
    for (const QPointF corner : {shown.topLeft(), shown.topRight(), shown.bottomLeft(), shown.bottomRight()}) {
        const qreal along = QPointF::dotProduct(corner - start, axis);
        from = std::min(from, along);
        to = std::max(to, along);
    }
    from = std::max<qreal>(from, 0);
    to = std::min(to, length);
    // Written as a negation so that NaN also ends the painting here, as does a crosswalk that is
    // out of view or has no length.
    if (!(from < to))
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(mRecord.color);
    // The pixels one step takes at the present zoom: at 2.5 pixels per unit a step spans 2.5,
    // which is below 3, and the blended band is drawn.
    const qreal pixels = StripeStep * QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    if (!(pixels >= FewestStripePixels)) {
        // Stripes fill 0.5 of every 1.0, so one band at half the opacity has about the same
        // overall tone.
        painter->setOpacity(painter->opacity() * StripeWidth / StripeStep);
        painter->drawPolygon(stretch(from, to));
        return;
    }
    // Skips the stripes that end before the visible part. With from at 10.2 this gives floor(9.2)
    // = 9 and a start at 9.5, so the loop may begin one stripe early but does not miss a visible
    // one.
    const qreal first = std::max<qreal>(0, std::floor((from - StripeStep / 2 - StripeWidth) / StripeStep));
    // Uses the same half-step start and the same end rule as getWhiteBlockPolygons, so the painted
    // stripes match the polygons given to callers.
    for (qreal along = StripeStep / 2 + first * StripeStep; along <= to && along + StripeWidth <= length;
         along += StripeStep)
        painter->drawPolygon(stretch(along, along + StripeWidth));
}

HostPedestrianSideWalkRegion::HostPedestrianSideWalkRegion(const RoadPedestrianRegion &record)
    : HostRegion(record, NetItemType::GSideWalkPedestrianAreaType)
{
    // No dots are made beforehand, unlike for the other two regions, since this reshape() creates
    // them itself.
    reshape();
}

HostPedestrianSideWalkRegion::~HostPedestrianSideWalkRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

// A dot at each vertex, two curve controls a third of the way into each
// segment from either end, and a candidate vertex in each segment's middle.
void HostPedestrianSideWalkRegion::reshape()
{
    prepareGeometryChange();
    setPath(closedPath(outline()));
    // The number of dots follows the number of points, so all are deleted and made again. A
    // pointer to one of them is good only until the next reshape().
    for (auto *list : {&mVertices, &mControls1, &mControls2, &mCandidates}) {
        qDeleteAll(*list);
        list->clear();
    }
    const QVector<QPointF> &points = mRecord.points;
    for (int i = 0; i < points.size(); ++i) {
        mVertices.append(new HostRegionSizeDot(this, points[i]));
        // The last vertex starts no segment: 4 points give 4 vertex dots but 3 of each other kind.
        if (i + 1 == points.size())
            continue;
        // For a segment from (0, 0) to (9, 0) the controls stand at 3 and 6 and the candidate at
        // 4.5.
        const QPointF step = (points[i + 1] - points[i]) / 3;
        mControls1.append(new HostRegionSizeDot(this, points[i] + step));
        mControls2.append(new HostRegionSizeDot(this, points[i + 1] - step));
        mCandidates.append(new HostRegionSizeDot(this, (points[i] + points[i + 1]) / 2));
    }
    paintColour();
}

void HostPedestrianSideWalkRegion::setWidth(qreal width)
{
    if (isPositive(width))
        change([width](RoadPedestrianRegion &r) { r.width = width; });
}

void HostPedestrianSideWalkRegion::removeVetex(int index)
{
    // At least two points must remain, as a line needs them; a bad index is ignored without
    // notice.
    if (index < 0 || index >= mRecord.points.size() || mRecord.points.size() <= 2)
        return;
    change([index](RoadPedestrianRegion &r) { r.points.remove(index); });
}

// At `index` (the end for the size), `pos` in the scene.
void HostPedestrianSideWalkRegion::insertVetex(QPointF pos, int index)
{
    // An index equal to the size is allowed and appends: with 3 points, 0 to 3 are valid here,
    // whereas removal takes only 0 to 2.
    if (index < 0 || index > mRecord.points.size() || !std::isfinite(pos.x()) || !std::isfinite(pos.y()))
        return;
    // The record keeps its points in item coordinates, so the scene position is mapped before it
    // is stored.
    const QPointF at = mapFromScene(pos);
    change([index, at](RoadPedestrianRegion &r) { r.points.insert(index, at); });
}

HostPedestrianStairRegion::HostPedestrianStairRegion(const RoadPedestrianRegion &record)
    : HostPathRegionBase(record, NetItemType::GStairRegionAreaType)
{
    // All six dots must exist before reshape() moves them.
    for (HostRegionSizeDot *&dot : mDots)
        dot = new HostRegionSizeDot(this, QPointF());
    reshape();
}

HostPedestrianStairRegion::~HostPedestrianStairRegion()
{
    retireHostItem(dynamic_cast<void *>(this));
}

// Distances run from the start point along the axis, and a negative one reaches back before it,
// which the start connection uses. The first corner is repeated at the end, so the polygon is
// already closed.
QPolygonF HostPedestrianStairRegion::band(qreal along, qreal to) const
{
    const QPointF start = mRecord.points[0];
    const QPointF axis = unit(mRecord.points[1] - start);
    const QPointF side = across(start, mRecord.points[1], mRecord.width);
    const QPointF a = start + axis * along;
    const QPointF b = start + axis * to;
    return QPolygonF({a - side, b - side, b + side, a + side, a - side});
}

void HostPedestrianStairRegion::reshape()
{
    prepareGeometryChange();
    const qreal length = QLineF(mRecord.points[0], mRecord.points[1]).length();
    const QPointF side = across(mRecord.points[0], mRecord.points[1], mRecord.width);
    const QPointF middle = (mRecord.points[0] + mRecord.points[1]) / 2;
    // The outline covers both connection areas: with a length of 10 and connections of 2 and 3 it
    // runs from -2 to 13.
    setPath(closedPath(band(-mRecord.stair.startConnectionLength, length + mRecord.stair.endConnectionLength)));
    const QPointF axis = unit(mRecord.points[1] - mRecord.points[0]);
    // The first four follow the crosswalk's order, and the last two mark the outer ends of the
    // connection areas. The getters at the end rely on these indexes.
    const QPointF dots[6] = {mRecord.points[0],
                             mRecord.points[1],
                             middle + side,
                             middle - side,
                             mRecord.points[0] - axis * mRecord.stair.startConnectionLength,
                             mRecord.points[1] + axis * mRecord.stair.endConnectionLength};
    for (int i = 0; i < 6; ++i)
        mDots[i]->setPos(dots[i]);
    paintColour();
}

void HostPedestrianStairRegion::setWidth(qreal width)
{
    if (isPositive(width))
        change([width](RoadPedestrianRegion &r) { r.width = width; });
}

void HostPedestrianStairRegion::setTransmissionSpeed(qreal speed)
{
    if (isPositive(speed))
        change([speed](RoadPedestrianRegion &r) { r.stair.transmissionSpeed = speed; });
}

void HostPedestrianStairRegion::setHeadroom(qreal headroom)
{
    if (isPositive(headroom))
        change([headroom](RoadPedestrianRegion &r) { r.stair.headroom = headroom; });
}

void HostPedestrianStairRegion::setStairType(StairType type)
{
    change([type](RoadPedestrianRegion &r) { r.stair.type = int(type); });
}

void HostPedestrianStairRegion::setStartLayerId(long id)
{
    // The start layer is the region's own layerId, while the end layer is kept apart in the stair
    // part of the record.
    change([id](RoadPedestrianRegion &r) { r.layerId = id; });
}

void HostPedestrianStairRegion::setEndLayerId(long id)
{
    change([id](RoadPedestrianRegion &r) { r.stair.endLayerId = id; });
}

QPolygonF HostPedestrianStairRegion::getStartSceneRegionPolygon()
{
    // The start area, the main stair and the end area meet without a gap at distances 0 and
    // length, so together they make up the full region.
    return mapToScene(band(-mRecord.stair.startConnectionLength, 0));
}

QPolygonF HostPedestrianStairRegion::getEndSceneRegionPolygon()
{
    const qreal length = QLineF(mRecord.points[0], mRecord.points[1]).length();
    return mapToScene(band(length, length + mRecord.stair.endConnectionLength));
}

QPolygonF HostPedestrianStairRegion::getMainStairPolygon()
{
    return mapToScene(band(0, QLineF(mRecord.points[0], mRecord.points[1]).length()));
}

QPolygonF HostPedestrianStairRegion::getFullStairRegionPolygon()
{
    // Taken from the current path instead of being computed from the record, so it shows the shape
    // that the last reshape() set.
    return mapToScene(path().toFillPolygon());
}

QPointF HostPedestrianStairRegion::getStartRegionCenterPoint()
{
    // The box around a slanted rectangle has the same centre as the rectangle, so this is also the
    // middle of the connection area.
    return getStartSceneRegionPolygon().boundingRect().center();
}

QPointF HostPedestrianStairRegion::getEndRegionCenterPoint()
{
    return getEndSceneRegionPolygon().boundingRect().center();
}

QPainterPath HostPedestrianStairRegion::getStartSceneRegion()
{
    // Built from the scene polygon, so the path is in scene coordinates, unlike the item's own
    // path().
    return closedPath(getStartSceneRegionPolygon());
}

QPainterPath HostPedestrianStairRegion::getEndSceneRegion()
{
    return closedPath(getEndSceneRegionPolygon());
}

QPainterPath HostPedestrianStairRegion::getMainStairRegion()
{
    return closedPath(getMainStairPolygon());
}

QPainterPath HostPedestrianStairRegion::getFullStairRegion()
{
    return closedPath(getFullStairRegionPolygon());
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianStairRegion::getStartControlPoint()
{
    return mDots[0];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianStairRegion::getEndControlPoint()
{
    return mDots[1];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianStairRegion::getLeftControlPoint()
{
    return mDots[2];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianStairRegion::getRightControlPoint()
{
    return mDots[3];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianStairRegion::getStartConnectionAreaControlPoint()
{
    // This dot sits at the far end of the start connection, not at the stair's own start, which is
    // dot 0.
    return mDots[4];
}

IHelpModifyPedestrianRegionSizeDotItem *HostPedestrianStairRegion::getEndConnectionAreaControlPoint()
{
    return mDots[5];
}
