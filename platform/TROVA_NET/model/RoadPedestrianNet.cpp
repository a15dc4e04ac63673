/*
 * Keeps the pedestrian records in maps by id, turns a region into its outline, and tells which
 * values can be used. Each add or update goes through store() with the map, its id counter and a
 * test for references and shape. That test looks records up in the other maps, so layers come
 * before regions, types before compositions, nodes before the paths that name them, and paths and
 * compositions before flows. Plain values such as radii, speeds and times are not tested on
 * storing but by check(), which walks the stored records and stops at the first fault.
 */
#include "RoadPedestrianNet.h"

#include "RecordStore.h"
#include "RoadGeometry.h"
#include "RoadValueChecks.h"

#include <QLineF>
#include <QSet>
#include <QtMath>

#include <algorithm>
#include <iterator>
#include <limits>

namespace TROVA_NET {
namespace {

using Kind = RoadPedestrianRegionKind;

// Indexed by the enum's value in kindName() and turned back into it by position in kindFromName(),
// so the order here must be the order of RoadPedestrianRegionKind. A new kind needs its word at
// the same place.
const char *const KindNames[] = {"rectangle", "ellipse",   "triangle", "polygon",
                                 "fan",       "crosswalk", "sidewalk", "stair"};
// Curves are drawn with this many segments.
constexpr int CurveSegments = 32;

// Gives writable pointers to the lamps' ids, so that lamps passed with id 0 can get theirs inside
// the region being stored.
QVector<qint64 *> lampIds(RoadPedestrianRegion &region)
{
    return NestedIds::of(region.lamps);
}

// Does for a path's points what lampIds() does for a crosswalk's lamps; addPath() hands it to
// store() together with mPointIds.
QVector<qint64 *> pointIds(RoadPedestrianPath &path)
{
    return NestedIds::of(path.points);
}

// A free function has no tr() of its own; the class's is used so that the text falls in the same
// translation context as the other messages.
QString regionName(qint64 id)
{
    return RoadPedestrianNet::tr("Pedestrian region %1").arg(id);
}

// How many points each kind takes, at least and at most.
std::pair<int, int> pointCounts(Kind kind)
{
    // takeRegion() refuses a region outside these bounds, and outline() uses the lower one before
    // it indexes the points. Two points are opposite corners for a rectangle or ellipse and the
    // ends of the line for a crosswalk or stair. A fan has only its centre, since its radii and
    // angles are kept in region.fan.
    switch (kind) {
    case Kind::Rectangle:
    case Kind::Ellipse:
    case Kind::Crosswalk:
    case Kind::Stair:
        return {2, 2};
    case Kind::Triangle:
        return {3, 3};
    case Kind::FanShape:
        return {1, 1};
    case Kind::Polygon:
        return {3, std::numeric_limits<int>::max()};
    case Kind::Sidewalk:
        return {2, std::numeric_limits<int>::max()};
    }
    return {0, 0};
}

// These are the kinds that outline() draws as a band along their points. For them the width is
// judged by a different flag in checkRegionValues(), and takeRegion() refuses them as obstacles.
bool hasWidth(Kind kind)
{
    return kind == Kind::Crosswalk || kind == Kind::Sidewalk || kind == Kind::Stair;
}

QPolygonF arc(QPointF center, qreal radius, qreal startDegrees, qreal sweepDegrees)
{
    QPolygonF points;
    // Both ends are included, so 32 segments give 33 points. For a full circle the last point
    // falls on the first again, which the ellipse in outline() has to drop.
    for (int i = 0; i <= CurveSegments; ++i) {
        const qreal angle = qDegreesToRadians(startDegrees + sweepDegrees * i / CurveSegments);
        // Counter-clockwise as the scene shows it, whose y runs downwards.
        points.append(center + radius * QPointF(std::cos(angle), -std::sin(angle)));
    }
    return points;
}

// Brings equal type ids next to each other, which the search for duplicates in takeComposition()
// depends on. Takes its argument by value, so the caller's list keeps its order.
template<typename Record>
QVector<Record> sortedShares(QVector<Record> shares)
{
    std::sort(shares.begin(), shares.end(), [](const Record &a, const Record &b) { return a.typeId < b.typeId; });
    return shares;
}

// A window may be empty: from 100 to 100 every 1 passes, while from 100 to 50 is refused, as is an
// interval of 0.
bool checkWindow(const QString &subject, qint64 start, qint64 end, qint64 interval, QString *error)
{
    if (start < 0 || end < start || interval <= 0)
        return fail(error, RoadPedestrianNet::tr("%1 record from %2 s to %3 s every %4 s; a window must not start "
                                                 "below 0 or end before it starts, and the interval must be above 0.")
                               .arg(subject)
                               .arg(start)
                               .arg(end)
                               .arg(interval));
    return true;
}

// Tests the numbers of one region for check(). Point count, layers and lamps are not looked at
// here, because takeRegion() has already settled them before the region was stored.
bool checkRegionValues(const RoadPedestrianRegion &region, QString *error)
{
    const QString subject = regionName(region.id);
    for (const QPointF &point : region.points) {
        if (!RoadGeometry::isFinite(point))
            return fail(error, RoadPedestrianNet::tr("%1 has a point that is not a finite number.").arg(subject));
    }
    if (!std::isfinite(region.elevation))
        return fail(error, RoadPedestrianNet::tr("%1 has an elevation that is not a finite number.").arg(subject));
    // The fourth argument sets how strictly an amount is judged. For the width it depends on the
    // kind, as a rectangle or fan makes no use of its width in outline().
    if (!checkAmount(subject, RoadPedestrianNet::tr("a speed factor of %1"), region.speedFactor, true, error)
        || !checkAmount(subject, RoadPedestrianNet::tr("a red-light speed factor of %1"), region.redLightSpeedFactor,
                        true, error)
        || !checkAmount(subject, RoadPedestrianNet::tr("a width of %1 m"), region.width, hasWidth(region.kind), error))
        return false;
    // Fan values are looked at only for a fan; on other kinds they are left alone, whatever they
    // hold.
    if (region.kind == Kind::FanShape) {
        const RoadPedestrianFan &fan = region.fan;
        if (!checkAmount(subject, RoadPedestrianNet::tr("an inner radius of %1 m"), fan.innerRadius, false, error)
            || !checkAmount(subject, RoadPedestrianNet::tr("an outer radius of %1 m"), fan.outerRadius, true, error)
            || !checkAmount(subject, RoadPedestrianNet::tr("a sweep of %1 degrees"), fan.sweepAngle, true, error))
            return false;
        // Radii and sweep have been through checkAmount() by now, but the start angle has not, so
        // it is tested for being finite here. It may be negative or above 360, since sine and
        // cosine repeat. An inner radius of 2 with an outer one of 2 is refused, as no area would
        // be left; a sweep of exactly 360 passes.
        if (fan.innerRadius >= fan.outerRadius || !std::isfinite(fan.startAngle) || fan.sweepAngle > 360)
            return fail(error, RoadPedestrianNet::tr("%1 is a fan whose inner radius is not below its outer one, or "
                                                     "whose angles are no fan's.")
                                   .arg(subject));
    }
    if (region.kind == Kind::Stair) {
        const RoadPedestrianStair &stair = region.stair;
        if (stair.type < 0 || stair.type > 2)
            return fail(error,
                        RoadPedestrianNet::tr("%1 is a stair of the unknown type %2.").arg(subject).arg(stair.type));
        if (!checkAmount(subject, RoadPedestrianNet::tr("a transmission speed of %1 m/s"), stair.transmissionSpeed,
                         false, error)
            || !checkAmount(subject, RoadPedestrianNet::tr("a headroom of %1 m"), stair.headroom, false, error)
            || !checkAmount(subject, RoadPedestrianNet::tr("a start connection of %1 m"), stair.startConnectionLength,
                            false, error)
            || !checkAmount(subject, RoadPedestrianNet::tr("an end connection of %1 m"), stair.endConnectionLength,
                            false, error))
            return false;
    }
    return true;
}

} // namespace

// The kind must be one of the enum's values, because it indexes the table without a range test.
QString RoadPedestrianNet::kindName(RoadPedestrianRegionKind kind)
{
    return QLatin1String(KindNames[int(kind)]);
}

// Compares exactly, so "Polygon" with a capital is not found. When nothing matches, *kind keeps
// the value it had.
bool RoadPedestrianNet::kindFromName(const QString &name, RoadPedestrianRegionKind *kind)
{
    for (int i = 0; i < int(std::size(KindNames)); ++i) {
        if (name == QLatin1String(KindNames[i])) {
            *kind = RoadPedestrianRegionKind(i);
            return true;
        }
    }
    return false;
}

// Gives the corners without repeating the first one at the end for rectangles and ellipses;
// triangles and polygons come back as their points were given. It is static and takes any region,
// stored or not.
QPolygonF RoadPedestrianNet::outline(const RoadPedestrianRegion &region)
{
    const QVector<QPointF> &p = region.points;
    // Callers may pass a region that never went through takeRegion(), so too few points give an
    // empty polygon instead of an index past the end.
    if (p.size() < pointCounts(region.kind).first)
        return {};
    switch (region.kind) {
    case Kind::Rectangle:
        // The two corners may come in any order, hence normalized(). QPolygonF built from a
        // rectangle is closed with a fifth point equal to the first; mid(0, 4) leaves that one
        // out.
        return QPolygonF(QRectF(p[0], p[1]).normalized()).mid(0, 4);
    case Kind::Ellipse: {
        const QRectF box = QRectF(p[0], p[1]).normalized();
        // Starts from a unit circle, drops its repeated last point and stretches the other 32 by
        // half the box's width and height. For corners (0, 0) and (4, 2) the centre is (2, 1), so
        // the first point (1, 0) becomes (4, 1).
        QPolygonF points = arc(QPointF(0, 0), 1, 0, 360);
        points.removeLast();
        for (QPointF &point : points)
            point = box.center() + QPointF(point.x() * box.width() / 2, point.y() * box.height() / 2);
        return points;
    }
    case Kind::Triangle:
    case Kind::Polygon:
        return QPolygonF(p);
    case Kind::FanShape: {
        const RoadPedestrianFan &fan = region.fan;
        QPolygonF points = arc(p[0], fan.outerRadius, fan.startAngle, fan.sweepAngle);
        // With an inner radius the outline runs along the outer arc and back along the inner one,
        // giving 66 points. The inner arc must be added in reverse, or the edges would cross. With
        // an inner radius of 0 the centre closes the slice instead, giving 34 points.
        if (fan.innerRadius > 0) {
            const QPolygonF inner = arc(p[0], fan.innerRadius, fan.startAngle, fan.sweepAngle);
            std::copy(inner.rbegin(), inner.rend(), std::back_inserter(points));
        } else {
            points.append(p[0]);
        }
        return points;
    }
    case Kind::Crosswalk:
    case Kind::Sidewalk:
    case Kind::Stair:
        return RoadGeometry::band(p, region.width, region.width);
    }
    return {};
}

// The test that storeRegion() passes to store(), for added and updated regions alike. It covers
// what depends on the kind and on the layers in this net; numbers and signal phases are left to
// check().
bool RoadPedestrianNet::takeRegion(const RoadPedestrianRegion &region, QString *error) const
{
    const QString subject = regionName(region.id);
    const auto counts = pointCounts(region.kind);
    if (region.points.size() < counts.first || region.points.size() > counts.second)
        return fail(error, tr("%1 is of the kind %2 with %3 points; that kind has %4.")
                               .arg(subject, kindName(region.kind))
                               .arg(region.points.size())
                               .arg(counts.first == counts.second ? QString::number(counts.first)
                                                                  : tr("at least %1").arg(counts.first)));
    // The layer has to be in the net already, so layers are added before the regions on them. A
    // stair needs its second layer too.
    if (!layer(region.layerId))
        return fail(error, tr("%1 lies on the unknown layer %2.").arg(subject).arg(region.layerId));
    if (region.kind == Kind::Stair && !layer(region.stair.endLayerId))
        return fail(error, tr("%1 leads to the unknown layer %2.").arg(subject).arg(region.stair.endLayerId));
    if (region.kind != Kind::Crosswalk && !region.lamps.isEmpty())
        return fail(error, tr("%1 has signal lamps, which only a crosswalk has.").arg(subject));
    // A direction is a bool, so a crosswalk ends up with at most two lamps; a third would always
    // repeat one.
    QSet<bool> directions;
    for (const RoadCrosswalkLamp &lamp : qAsConst(region.lamps)) {
        if (directions.contains(lamp.positive))
            return fail(error, tr("%1 has two lamps for one direction.").arg(subject));
        directions.insert(lamp.positive);
    }
    if (region.obstacle && hasWidth(region.kind))
        return fail(error, tr("%1 is of the kind %2, which cannot be an obstacle.").arg(subject, kindName(region.kind)));
    return true;
}

// A layer refers to no other record and has no nested ids, so its test accepts everything. Whether
// its height is finite is found out by check().
const RoadPedestrianLayer *RoadPedestrianNet::addLayer(const RoadPedestrianLayer &layer, QString *error)
{
    return store(
        mLayers, mNextLayerId, layer, true, tr("pedestrian layer"), {},
        [](const RoadPedestrianLayer &, QString *) { return true; }, error);
}

const RoadPedestrianRegion *RoadPedestrianNet::addRegion(RoadPedestrianRegion region, QString *error)
{
    return storeRegion(std::move(region), true, error);
}

const RoadPedestrianRegion *RoadPedestrianNet::updateRegion(RoadPedestrianRegion region, QString *error)
{
    // The kind is fixed once a region is stored. An id without a region passes this test and goes
    // on to storeRegion(), which is told that it is not adding.
    const RoadPedestrianRegion *old = this->region(region.id);
    if (old && old->kind != region.kind)
        return refuse(error, tr("%1 is of the kind %2; it cannot change to %3.")
                                 .arg(regionName(region.id), kindName(old->kind), kindName(region.kind)));
    return storeRegion(std::move(region), false, error);
}

// A crosswalk's lamps are kept with the one for its positive direction first.
const RoadPedestrianRegion *RoadPedestrianNet::storeRegion(RoadPedestrianRegion region, bool adding, QString *error)
{
    // The caller's order does not matter: lamps given as negative, positive are stored as
    // positive, negative. Lamps of the same direction compare as equal and keep their order here;
    // takeRegion() refuses them afterwards.
    std::stable_sort(region.lamps.begin(), region.lamps.end(),
                     [](const RoadCrosswalkLamp &a, const RoadCrosswalkLamp &b) { return a.positive && !b.positive; });
    // The middle list ties the lamps to mLampIds, through which crosswalkOfLamp() finds the region
    // of a lamp.
    return store(
        mRegions, mNextRegionId, std::move(region), adding, tr("pedestrian region"),
        {{&mLampIds, tr("crosswalk lamp"), lampIds}},
        [this](const RoadPedestrianRegion &r, QString *e) { return takeRegion(r, e); }, error);
}

// A path may name nodes, and a node's settings may name paths. The circle is broken by testing the
// nodes here, while the paths in settings are looked for later by check(), so nodes can be added
// first.
const RoadPedestrianPath *RoadPedestrianNet::addPath(RoadPedestrianPath path, QString *error)
{
    const auto check = [this](const RoadPedestrianPath &p, QString *e) {
        if (p.points.size() < 2)
            return fail(
                e, tr("Pedestrian path %1 has %2 points; a path has at least two.").arg(p.id).arg(p.points.size()));
        const RoadPedestrianNode *start = node(p.startNodeId);
        const RoadPedestrianNode *end = node(p.endNodeId);
        // An id of 0 means that the path has no such node and passes. Any other must name a node
        // of the right kind: a startNodeId that belongs to an end point is refused just like one
        // that does not exist.
        if ((p.startNodeId && (!start || start->kind != RoadPedestrianNodeKind::Start))
            || (p.endNodeId && (!end || end->kind != RoadPedestrianNodeKind::End)))
            return fail(e, tr("Pedestrian path %1 joins no start point %2 or no end point %3.")
                               .arg(p.id)
                               .arg(p.startNodeId)
                               .arg(p.endNodeId));
        return true;
    };
    return store(mPaths, mNextPathId, std::move(path), true, tr("pedestrian path"),
                 {{&mPointIds, tr("pedestrian path point"), pointIds}}, check, error);
}

// Like a layer, a type refers to nothing else, so there is nothing to refuse here but what store()
// itself does; its sizes, speeds and weights wait for check().
const RoadPedestrianType *RoadPedestrianNet::addType(const RoadPedestrianType &type, QString *error)
{
    return store(
        mTypes, mNextTypeId, type, true, tr("pedestrian type"), {},
        [](const RoadPedestrianType &, QString *) { return true; }, error);
}

const RoadPedestrianComposition *RoadPedestrianNet::addComposition(RoadPedestrianComposition composition,
                                                                   QString *error)
{
    // Must come before store(), because takeComposition() finds a repeated type only in sorted
    // shares.
    composition.shares = sortedShares(composition.shares);
    return store(
        mCompositions, mNextCompositionId, std::move(composition), true, tr("pedestrian composition"), {},
        [this](const RoadPedestrianComposition &c, QString *e) { return takeComposition(c, e); }, error);
}

// Expects the shares in type id order and compares each with the one before. Types 7, 3, 7 arrive
// as 3, 7, 7 and are refused at the third share. An empty list passes.
bool RoadPedestrianNet::takeComposition(const RoadPedestrianComposition &c, QString *error) const
{
    for (int i = 0; i < c.shares.size(); ++i) {
        if (!type(c.shares[i].typeId))
            return fail(error, tr("Pedestrian composition %1 names the unknown pedestrian type %2.")
                                   .arg(c.id)
                                   .arg(c.shares[i].typeId));
        if (i > 0 && c.shares[i].typeId == c.shares[i - 1].typeId)
            return fail(error,
                        tr("Pedestrian composition %1 names pedestrian type %2 twice.").arg(c.id).arg(c.shares[i].typeId));
    }
    return true;
}

// Both the path and the composition must be stored first. Rate and times are not looked at until
// check().
const RoadPedestrianFlow *RoadPedestrianNet::addFlow(const RoadPedestrianFlow &flow, QString *error)
{
    const auto check = [this](const RoadPedestrianFlow &f, QString *e) {
        if (!path(f.pathId))
            return fail(e, tr("Pedestrian flow %1 starts on the unknown pedestrian path %2.").arg(f.id).arg(f.pathId));
        if (!composition(f.compositionId))
            return fail(
                e,
                tr("Pedestrian flow %1 sends the unknown pedestrian composition %2.").arg(f.id).arg(f.compositionId));
        return true;
    };
    return store(mFlows, mNextFlowId, flow, true, tr("pedestrian flow"), {}, check, error);
}

// This list and the ones below are returned by value, so a caller can change its copy without
// touching the net.
QVector<RoadPedestrianLayer> RoadPedestrianNet::layers() const
{
    return values(mLayers);
}

QVector<RoadPedestrianRegion> RoadPedestrianNet::regions() const
{
    return values(mRegions);
}

QVector<RoadPedestrianPath> RoadPedestrianNet::paths() const
{
    return values(mPaths);
}

QVector<RoadPedestrianType> RoadPedestrianNet::types() const
{
    return values(mTypes);
}

QVector<RoadPedestrianComposition> RoadPedestrianNet::compositions() const
{
    return values(mCompositions);
}

QVector<RoadPedestrianFlow> RoadPedestrianNet::flows() const
{
    return values(mFlows);
}

// The lookups by id are also what the tests above use to tell whether a referenced record is
// there.
const RoadPedestrianLayer *RoadPedestrianNet::layer(qint64 id) const
{
    return find(mLayers, id);
}

const RoadPedestrianRegion *RoadPedestrianNet::region(qint64 id) const
{
    return find(mRegions, id);
}

const RoadPedestrianPath *RoadPedestrianNet::path(qint64 id) const
{
    return find(mPaths, id);
}

const RoadPedestrianType *RoadPedestrianNet::type(qint64 id) const
{
    return find(mTypes, id);
}

const RoadPedestrianComposition *RoadPedestrianNet::composition(qint64 id) const
{
    return find(mCompositions, id);
}

const RoadPedestrianFlow *RoadPedestrianNet::flow(qint64 id) const
{
    return find(mFlows, id);
}

// Settings count as well: a net without records whose heat-map settings differ from the defaults
// is not empty. The id counters are not considered.
bool RoadPedestrianNet::isEmpty() const
{
    return mLayers.empty() && mRegions.empty() && mPaths.empty() && mTypes.empty() && mCompositions.empty()
           && mFlows.empty() && mNodes.empty() && mHeatmap == RoadPedestrianHeatmapSettings()
           && mEvaluation == RoadPedestrianEvaluationSettings();
}

// The phases are not kept in this class, so the caller supplies the lookup. References between
// regions, layers, paths, types and compositions are not tested again, as they were on storing.
bool RoadPedestrianNet::check(const std::function<bool(qint64)> &phaseExists, QString *error) const
{
    for (const RoadPedestrianLayer &layer : layers()) {
        if (!std::isfinite(layer.height))
            return fail(error, tr("Pedestrian layer %1 has a height that is not a finite number.").arg(layer.id));
    }
    for (const RoadPedestrianRegion &region : regions()) {
        if (!checkRegionValues(region, error))
            return false;
        for (const RoadCrosswalkLamp &lamp : region.lamps) {
            // A phaseId of 0 means that the lamp follows no phase, and phaseExists is not asked
            // about it.
            if (lamp.phaseId && !phaseExists(lamp.phaseId))
                return fail(
                    error, tr("Crosswalk lamp %1 follows the unknown signal phase %2.").arg(lamp.id).arg(lamp.phaseId));
        }
    }
    for (const RoadPedestrianPath &path : paths()) {
        for (const RoadPedestrianPath::Point &point : path.points) {
            if (!RoadGeometry::isFinite(point.position))
                return fail(error, tr("Pedestrian path point %1 is not at a finite place.").arg(point.id));
            if (!checkAmount(tr("Pedestrian path point %1").arg(point.id), tr("a radius of %1 m"), point.radius, true,
                             error))
                return false;
        }
    }
    for (const RoadPedestrianType &type : types()) {
        const QString subject = tr("Pedestrian type %1").arg(type.id);
        if (!checkAmount(subject, tr("a radius of %1 m"), type.radius, true, error)
            || !checkAmount(subject, tr("a radius deviation of %1 m"), type.radiusDeviation, false, error)
            || !checkAmount(subject, tr("a desired speed of %1 m/s"), type.desiredSpeed, true, error)
            || !checkAmount(subject, tr("a speed deviation of %1 m/s"), type.desiredSpeedDeviation, false, error)
            || !checkAmount(subject, tr("a weight of %1 kg"), type.weight, true, error)
            || !checkAmount(subject, tr("a weight deviation of %1 kg"), type.weightDeviation, false, error))
            return false;
    }
    for (const RoadPedestrianComposition &composition : compositions()) {
        for (const RoadPedestrianComposition::Share &share : composition.shares) {
            if (!checkAmount(tr("Pedestrian composition %1").arg(composition.id), tr("a share of %1"), share.share,
                             true, error))
                return false;
        }
    }
    // Adding a node does not look for the paths and compositions its settings name, so they are
    // looked for here, once everything is in place.
    for (const RoadPedestrianNode &node : nodes()) {
        if (!takeNodeSettings(node, error))
            return false;
    }
    for (const RoadPedestrianFlow &flow : flows()) {
        const QString subject = tr("Pedestrian flow %1").arg(flow.id);
        if (!checkAmount(subject, tr("%1 pedestrians an hour"), flow.pedestriansPerHour, false, error)
            || !checkAmount(subject, tr("a start time of %1 s"), flow.startTime, false, error)
            || !checkAmount(subject, tr("an end time of %1 s"), flow.endTime, false, error))
            return false;
        if (flow.pedestriansPerHour > RoadPedestrianFlow::MaximumPedestriansPerHour)
            return fail(error, tr("%1 asks for %2 pedestrians an hour; a flow may ask for at most %3.")
                                   .arg(subject)
                                   .arg(flow.pedestriansPerHour)
                                   .arg(RoadPedestrianFlow::MaximumPedestriansPerHour));
        // Only an end before the start is refused; a flow that starts and ends at the same time
        // passes.
        if (flow.endTime < flow.startTime)
            return fail(error, tr("%1 ends before it starts.").arg(subject));
    }
    return checkWindow(tr("The pedestrian heat maps"), mHeatmap.startRecordTime, mHeatmap.endRecordTime,
                       mHeatmap.dataIntervalTime, error)
           && checkWindow(tr("The pedestrian region evaluation"), mEvaluation.startRecordTime,
                          mEvaluation.endRecordTime, mEvaluation.dataIntervalTime, error);
}

// Compares contents and settings but not the counters for the next ids, so two equal nets may
// still give different ids to the next record added.
bool operator==(const RoadPedestrianNet &a, const RoadPedestrianNet &b)
{
    return a.layers() == b.layers() && a.regions() == b.regions() && a.paths() == b.paths() && a.types() == b.types()
           && a.compositions() == b.compositions() && a.flows() == b.flows() && a.nodes() == b.nodes()
           && a.heatmapSettings() == b.heatmapSettings() && a.evaluationSettings() == b.evaluationSettings();
}

} // namespace TROVA_NET
