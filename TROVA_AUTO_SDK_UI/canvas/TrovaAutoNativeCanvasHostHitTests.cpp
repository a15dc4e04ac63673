// What lies under a point of the view: the route or obstacle a click
// selects, the trigger mark a scene point falls on, the running vehicle a
// right click picks.

#include "TrovaAutoNativeCanvasHost.h"

#include "TrovaAutoCanvasPaint.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoNativeCanvasHostInput_p.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoRouteBundle.h"

#include <QGraphicsItemGroup>
#include <QGraphicsView>

#include <cmath>
#include <limits>

using TrovaAutoCanvasPaint::toScenePoints;
using TrovaAutoCanvasInput::findInLayer;
using TrovaAutoCanvasInput::isOneOf;
using TrovaAutoCanvasInput::logDebug;

namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
using TrovaAutoProtocolKeys::key;

namespace {

// Resolves a point of the view to the thing picked there. Route selection gathers candidate routes
// from the graphics items and the imported bundle, reduces each to a selection kind, then lets the
// smallest distance decide. The route tests measure in viewport pixels, so their reach looks the
// same at every zoom, while the vehicle pick measures in scene units. Route items carry their
// facts in data slots: 0 the id, 1 the kind, 2 the trigger flag, 3 and 4 the level strings tested
// here. An id of 0 means nothing was found.
constexpr int SelectionDistance = 12;
// Scene units, not pixels, so the reach on screen grows as the view zooms in.
constexpr double VehiclePickDistance = 3.0;

// Squared distance from the point to the segment, the projection clamped to it.
double squaredSegmentDistance(const QPointF &point, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    // With a=(0,0), b=(10,0) and point=(13,4), the raw projection is 130/100 = 1.3, clamped to 1,
    // so the distance is taken to b: 3² + 4² = 25. A segment of zero length takes t = 0 and gives
    // the distance to a instead of dividing by zero.
    const double t = length > 0 ? qBound(0.0, QPointF::dotProduct(point - a, ab) / length, 1.0) : 0.0;
    const QPointF d = point - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

// What a click selects a route of this kind as under the draft's kind
// (`filter`, none outside a draft), or nothing.
QString selectionKindOf(const QString &kind, bool trajectory, bool hasTrigger, const QString &filter)
{
    // Outside a draft only trajectories of the three traffic kinds qualify, so "ego" and
    // "obstacle" need a draft of their own kind. The second list is still needed there: an empty
    // kind equals the empty filter and must not pass.
    if ((kind == filter || (filter.isEmpty() && trajectory && isOneOf(kind, {"motor", "nonmotor", "pedestrian"})))
        && isOneOf(kind, {"ego", "motor", "nonmotor", "pedestrian", "obstacle"}))
        return kind;
    // Motor and nonmotor routes qualify at either level, pedestrians only as trajectories. The
    // answer is "trigger" and not the route's own kind, so the receiver can tell the two
    // selections apart.
    if (filter == QLatin1String("trigger") && hasTrigger
        && (isOneOf(kind, {"motor", "nonmotor"}) || (kind == QLatin1String("pedestrian") && trajectory)))
        return QStringLiteral("trigger");
    return QString();
}

} // namespace

// Runs when a left press is released without a pan. The order of the checks matters: a draft that
// already has points is committed even while a manual-drive mode is on, and an empty draft goes on
// to select, limited to its own kind.
void TrovaAutoNativeCanvasHost::selectRouteAt(const QPoint &position)
{
    if (mRuntimeOverlayMode)
        return;
    if (mDraft.active && !mDraft.points.isEmpty()) {
        emit routeCommitRequested();
        return;
    }
    if (manualDriveModeOn())
        return;
    const QString filter = mDraft.active ? mDraft.kind : QString();
    struct Candidate
    {
        qlonglong id;
        QString kind;
    };
    QVector<Candidate> candidates;
    const QGraphicsItem *layerRoot = mRouteLayer.root();
    if (layerRoot) {
        const QList<QGraphicsItem *> items = mAttachedView->items(position);
        for (const QGraphicsItem *item : items) {
            QString selectionKind;
            // The lambda leaves the accepted item's kind in selectionKind. That works because
            // findInLayer stops calling the test after its first success. A child without an id
            // reads as 0 and is refused, so the walk goes on to its parent.
            const QGraphicsItem *route = findInLayer(item, layerRoot, [&](const QGraphicsItem *candidate) {
                if (candidate->data(0).toLongLong() <= 0)
                    return false;
                selectionKind = selectionKindOf(candidate->data(1).toString(),
                                                candidate->data(4).toString() == QLatin1String("trajectory"),
                                                candidate->data(2).toBool(), filter);
                return !selectionKind.isEmpty();
            });
            if (!route)
                continue;
            const qlonglong id = route->data(0).toLongLong();
            // Several items of one route can lie under the click; the first one met fixes the
            // route's kind.
            const bool known = std::any_of(candidates.cbegin(), candidates.cend(),
                                           [id](const Candidate &candidate) { return candidate.id == id; });
            if (!known)
                candidates.append({id, selectionKind});
        }
    }
    // The imported routes near the click, as the route groups under it.
    if (mRouteBundle && mRouteBundle->isVisible()) {
        const QPointF scenePoint = mAttachedView->mapToScene(position);
        // Twelve pixels turned into scene units: at a scale of 4 the reach is 3. The hypot of m11
        // and m12 gives the scale even when the view is rotated, and the floor keeps a degenerate
        // transform from dividing by zero.
        const qreal reach = SelectionDistance / std::max(1e-12, std::hypot(mAttachedView->transform().m11(),
                                                                           mAttachedView->transform().m12()));
        // An empty rectangle grown by the reach on each side is only a coarse filter. Its corners
        // lie about 17 pixels from the click, so the distance check below still has to decide.
        for (int i : mRouteBundle->routesIn(QRectF(scenePoint, QSizeF()).adjusted(-reach, -reach, reach, reach))) {
            const TrovaAutoRouteBundle::Route &route = mRouteBundle->route(i);
            // Bundle routes are passed as having no trigger, so a "trigger" draft gets nothing
            // from them.
            const QString kind = selectionKindOf(route.kind, route.level == QLatin1String("trajectory"), false, filter);
            if (!kind.isEmpty())
                candidates.append({route.id, kind});
        }
    }
    const bool obstacleMode = filter == QLatin1String("obstacle");
    qlonglong selectedId = 0;
    QString selectedKind;
    double nearest = std::numeric_limits<double>::max();
    for (const Candidate &candidate : qAsConst(candidates)) {
        const double distance = routeDistanceAt(candidate.id, position, obstacleMode);
        // The test for 0 admits the first candidate even when its distance is the maximum double,
        // which is not less than itself. After that the comparison is strict, so the earlier
        // candidate keeps a tie, and the view lists its items topmost first.
        if (distance < nearest || selectedId == 0) {
            nearest = distance;
            selectedId = candidate.id;
            selectedKind = candidate.kind;
        }
    }
    // Exactly 12 pixels still selects. Obstacles skip the limit.
    if (!obstacleMode && nearest > SelectionDistance) {
        selectedId = 0;
        selectedKind.clear();
    }
    // Sent on a miss too, with id 0 and an empty kind, so listeners learn that the click hit
    // nothing.
    emit businessRouteSelected(selectedId, selectedKind);
    logDebug("canvas.route-selection",
             QStringLiteral("routingId=%1 selectionKind=%2").arg(selectedId).arg(selectedKind));
}

// Distance in viewport pixels from the position to the route's outline. It stays at the maximum
// double when there is no view or no usable segment, so callers must expect that value.
double TrovaAutoNativeCanvasHost::routeDistanceAt(qlonglong routeId, const QPoint &position, bool obstacleMode) const
{
    double nearest = std::numeric_limits<double>::max();
    if (!mAttachedView)
        return nearest;
    const QPainterPath path = routePath(routeId);
    // An obstacle is an area: a click inside it counts as distance 0, however far its edge is.
    if (obstacleMode && path.contains(mAttachedView->mapToScene(position)))
        return 0;
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    for (const QPolygonF &polygon : polygons) {
        for (int i = 1; i < polygon.size(); ++i) {
            const QPointF a = mAttachedView->mapFromScene(polygon.at(i - 1));
            const QPointF b = mAttachedView->mapFromScene(polygon.at(i));
            const QPointF ab = b - a;
            // Mapping to the view rounds to whole pixels, so a short segment can collapse to a
            // single pixel; it is skipped.
            if (QPointF::dotProduct(ab, ab) <= 1e-6)
                continue;
            nearest = std::min(nearest, std::sqrt(squaredSegmentDistance(position, a, b)));
        }
    }
    return nearest;
}

// Gives the topmost obstacle marked "scene" in slot 3, or 0. An obstacle without that mark is
// passed over, so a Ctrl press on it does not start a drag.
qlonglong TrovaAutoNativeCanvasHost::obstacleIdAt(const QPoint &position) const
{
    const QGraphicsItem *layerRoot = mRouteLayer.root();
    if (!mAttachedView || !layerRoot)
        return 0;
    const QList<QGraphicsItem *> items = mAttachedView->items(position);
    for (const QGraphicsItem *item : items) {
        const QGraphicsItem *obstacle = findInLayer(item, layerRoot, [](const QGraphicsItem *candidate) {
            return candidate->data(1).toString() == QLatin1String("obstacle")
                   && candidate->data(3).toString() == QLatin1String("scene");
        });
        if (obstacle)
            return obstacle->data(0).toLongLong();
    }
    return 0;
}

qlonglong TrovaAutoNativeCanvasHost::hitTestTrigger(double x, double y, qlonglong sceneId) const
{
    if (!mAttachedView || sceneId <= 0)
        return 0;
    // The y passed in points up while scene y points down, hence the sign change.
    const QPointF click = mAttachedView->mapFromScene(QPointF(x, -y));
    QVariantList candidates;
    for (const QVariant &route : mSceneRouteItems) {
        if (route.toMap().value(key(RouteItem::SceneId)).toLongLong() == sceneId)
            candidates << route;
    }
    for (const QVariant &route : mDraftBoundRouteItems) {
        const QVariantMap map = route.toMap();
        const qlonglong routeScene = map.value(key(RouteItem::SceneId)).toLongLong();
        // A draft binding without a scene yet counts for the scene asked about; one bound to
        // another scene does not.
        if (map.value(key(RouteItem::BindingState)).toString() == QLatin1String("draft")
            && (routeScene <= 0 || routeScene == sceneId))
            candidates << route;
    }
    int candidateCount = 0;
    qlonglong nearestId = 0;
    double nearestDistance = 1e100;
    qlonglong result = 0;
    // Squared pixels, as are the distances compared with it: 144 is a reach of 12.
    double resultDistance = 144;
    for (const QVariant &route : qAsConst(candidates)) {
        const QVariantMap map = route.toMap();
        const QString kind = map.value(key(RouteItem::ParticipantKind)).toString();
        qlonglong id = 0;
        // The first key present decides, even if its value is 0. Such a route then fails the id
        // check below; the later keys are not tried.
        for (const char *idKey : {RouteItem::RoutingId, RouteItem::RawId, RouteItem::PathId}) {
            if (map.contains(key(idKey))) {
                id = map.value(key(idKey)).toLongLong();
                break;
            }
        }
        if (map.value(key(RouteItem::RouteRole)).toString() != QLatin1String("background")
            || !isOneOf(kind, {"motor", "nonmotor", "pedestrian"}) || id < 1 || mHiddenRouteIds.contains(id))
            continue;
        ++candidateCount;
        QVariantList points = map.value(key(RouteItem::Points)).toList();
        const QVariantList geometry = map.value(key(RouteItem::RouteGeometry)).toList();
        // A pedestrian flow is tested along its geometry, provided that has at least two points;
        // otherwise its plain points are used.
        if (kind == QLatin1String("pedestrian")
            && map.value(key(RouteItem::MobilityModel)).toString() == QLatin1String("pedestrian_flow")
            && geometry.size() > 1)
            points = geometry;
        QVector<QPointF> vertices;
        for (const QPointF &point : toScenePoints(points))
            vertices << QPointF(mAttachedView->mapFromScene(point));
        for (int i = 1; i < vertices.size(); ++i) {
            const QPointF ab = vertices.at(i) - vertices.at(i - 1);
            // A collapsed segment counts as a point here, so a route shrunk to one pixel can still
            // be hit.
            const double distance = QPointF::dotProduct(ab, ab) <= 1e-12
                                        ? QPointF::dotProduct(click - vertices.at(i - 1), click - vertices.at(i - 1))
                                        : squaredSegmentDistance(click, vertices.at(i - 1), vertices.at(i));
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearestId = id;
            }
            // Ties go to the later route here but to the earlier one above. Two routes at 25
            // therefore log the first as nearest and return the second.
            if (distance <= resultDistance) {
                resultDistance = distance;
                result = id;
            }
        }
    }
    logDebug("canvas.trigger-hit-test",
             QStringLiteral("scene=%1 clickViewport=%2,%3 candidates=%4 nearestRouting=%5 nearestDistanceSquared=%6 "
                            "result=%7")
                 .arg(sceneId)
                 .arg(click.x())
                 .arg(click.y())
                 .arg(candidateCount)
                 .arg(nearestId)
                 .arg(nearestDistance)
                 .arg(result));
    return result;
}

// Picks the closest vehicle with a positive rawId; exactly 3.0 units still counts and a later
// vehicle wins a tie.
void TrovaAutoNativeCanvasHost::pickRuntimeVehicleAt(const QPointF &scenePoint)
{
    qlonglong picked = 0;
    double best = VehiclePickDistance;
    for (const TrovaAutoRuntimeVehicle &vehicle : mRuntimeVehicles) {
        if (vehicle.rawId <= 0)
            continue;
        const double distance = std::hypot(vehicle.x - scenePoint.x(), vehicle.y - scenePoint.y());
        if (distance <= best) {
            best = distance;
            picked = vehicle.rawId;
        }
    }
    // Stored even when it is 0, so a right click on empty ground drops the earlier selection
    // before the overlay is rebuilt.
    mSelectedRuntimeVehicle = picked;
    rebuildVehicleInfoOverlay();
    if (picked <= 0)
        return;
    // The selection is kept as rawId but the signal carries id(), so the vehicle is looked up
    // again.
    for (const TrovaAutoRuntimeVehicle &vehicle : mRuntimeVehicles) {
        if (vehicle.rawId == picked) {
            emit runtimeVehicleMetricRequested(vehicle.id());
            return;
        }
    }
}
