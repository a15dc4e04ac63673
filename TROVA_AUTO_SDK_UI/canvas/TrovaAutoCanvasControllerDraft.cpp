/*
 * Keeps the one route being drawn or edited in mDraft, from the choice of a tool to the commit.
 * Starting a tool fills the draft, resolved points are appended to it, undo and redo move points
 * between two stacks, and changes of the points or the tool are pushed to the native host and
 * signalled. The edit panel's setters change single values and only signal. A commit payload is
 * built from the draft while it still exists; endRouteCreation then turns the draft into a route
 * item, adds it to the standalone routes and resets everything. Cancelling takes the same way out
 * with route id 0, which adds nothing.
 */
#include "TrovaAutoCanvasController.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoTrajectoryCurve.h"

#include <QtMath>

#include <cmath>

// The route being drawn: beginning and ending it, its points with their
// undo stack, the values the edit panel sets, the route item a commit adds
// at once, and the payload the workspace controller commits.

namespace Payload = TrovaAutoHostProtocol::Payload;
namespace RouteItem = TrovaAutoHostProtocol::RouteItem;
namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
using TrovaAutoProtocolKeys::key;

namespace {

const QString X = key(RoutePoint::X);
const QString Y = key(RoutePoint::Y);
const QString DesiredSpeed = key(RoutePoint::DesiredSpeedKmh);
const QString StopTime = key(RoutePoint::StopTimeSec);
const QString RouteGeometry = key(RoutePoint::RouteGeometry);
const QString Trajectory = QStringLiteral("trajectory");
const QString Pedestrian = QStringLiteral("pedestrian");

const QStringList RouteKinds{QStringLiteral("ego"),        QStringLiteral("motor"),  QStringLiteral("nonmotor"),
                             QStringLiteral("pedestrian"), QStringLiteral("signal"), QStringLiteral("obstacle"),
                             QStringLiteral("trigger")};
const QStringList RouteLevels{QStringLiteral("link"), QStringLiteral("lane"), Trajectory};
// Ego is absent: an ego route can be drawn at link or lane level but not as a trajectory.
const QStringList TrajectoryKinds{QStringLiteral("motor"), QStringLiteral("nonmotor"), Pedestrian};
const QStringList VehicleKinds{QStringLiteral("ego"), QStringLiteral("motor"), QStringLiteral("nonmotor")};

// The route's geometry is read from its last point alone, so after an undo the point before it
// supplies the geometry.
QVariantList geometryOfLastPoint(const QVariantList &points)
{
    return points.isEmpty() ? QVariantList() : points.last().toMap().value(RouteGeometry).toList();
}

// Works on copies of the points; the draft keeps its geometry.
QVariantList withoutGeometry(const QVariantList &points)
{
    QVariantList stripped;
    for (const QVariant &value : points) {
        QVariantMap point = value.toMap();
        point.remove(RouteGeometry);
        stripped << point;
    }
    return stripped;
}

} // namespace

void TrovaAutoCanvasController::beginRouteCreation(const QString &participantKind, const QString &title,
                                                   const QString &hint, const QString &name, qlonglong vehicleTypeCode,
                                                   const QString &routeLevel)
{
    // The level is matched without regard to case or outer spaces, so " Lane" is accepted as
    // "lane"; the participant kind has to match exactly.
    const QString level = routeLevel.trimmed().toLower();
    if (!RouteKinds.contains(participantKind)) {
        qWarning("TROVA DUDA rejected invalid route kind: %s", qUtf8Printable(participantKind));
        return;
    }
    if (!RouteLevels.contains(level)) {
        qWarning("TROVA DUDA rejected invalid route level: %s", qUtf8Printable(routeLevel));
        return;
    }
    if (level == Trajectory && !TrajectoryKinds.contains(participantKind)) {
        qWarning("TROVA DUDA rejected trajectory route participant: %s", qUtf8Printable(participantKind));
        return;
    }
    // Choosing the active tool again keeps its points, name and vehicle type and refreshes only
    // title and hint; the name and code passed in are ignored then. A different tool is refused
    // while the draft has points, since switching would discard them.
    const bool sameTool = mDraft.active && participantKind == mDraft.kind && level == mDraft.level;
    if (mDraft.active && !sameTool && hasRouteDraftPoints()) {
        qWarning("TROVA DUDA rejected route kind or level switch with non-empty draft.");
        return;
    }
    if (!sameTool) {
        resetRouteDraft();
        mDraft.name = name;
        mDraft.vehicleTypeCode = vehicleTypeCode;
        // Starting values of a pedestrian flow, committed as its duration in seconds and its
        // pedestrian count. isPedestrianFlow can't be asked here, because the reset has cleared
        // the kind and level and the new ones are set further down.
        if (participantKind == Pedestrian && level != Trajectory) {
            mDraft.dispatchTimeSec = 3600;
            mDraft.objectCount = 1000;
        }
    }
    // These fields come after the reset, which replaces the whole draft and would wipe them.
    mDraft.active = true;
    mDraft.kind = participantKind;
    mDraft.level = level;
    mDraft.title = title;
    mDraft.hint = hint;
    setCanvasState(QStringLiteral("CanvasRouteDraft"));
    pushRouteDraft();
    emit routeDraftChanged();
    qInfo("TROVA DUDA native route draft started: %s %s %s", qUtf8Printable(participantKind), qUtf8Printable(level),
          qUtf8Printable(mDraft.name));
}

// Clears everything, the id of an edited route included; a caller that still needs a value must
// copy it first.
void TrovaAutoCanvasController::resetRouteDraft()
{
    mDraft = RouteDraft();
    pushRouteDraft();
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::pushRouteDraft()
{
    if (mNativeHost)
        mNativeHost->setRouteDraft(mDraft.active, mDraft.kind, mDraft.level, mDraft.points);
}

void TrovaAutoCanvasController::logRouteDraftHistory(const QString &action) const
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("canvas.route-draft-history"),
                         QStringLiteral("action=%1 kind=%2 points=%3 redoPoints=%4")
                             .arg(action, mDraft.kind)
                             .arg(mDraft.points.size())
                             .arg(mDraft.redoPoints.size()));
}

// Judges the draft's own kind. committedRouteItem repeats the test because it goes by the kind it
// is given.
bool TrovaAutoCanvasController::isPedestrianFlow() const
{
    return mDraft.kind == Pedestrian && mDraft.level != Trajectory;
}

// The index is that of the point about to be added: the first starts at 0, the second gets a lower
// speed, and the rest the full one. For a motor route that gives 0, 30, 60, 60 km/h.
double TrovaAutoCanvasController::defaultWaypointSpeedKmh(int pointIndex) const
{
    if (pointIndex <= 0)
        return 0;
    const bool second = pointIndex == 1;
    if (mDraft.kind == Pedestrian)
        return second ? 3 : 5;
    if (mDraft.kind == QLatin1String("nonmotor"))
        return second ? 10 : 15;
    return second ? 30 : 60;
}

void TrovaAutoCanvasController::appendRouteDraftPoint(double x, double y)
{
    // The size before appending is the index of the new point.
    appendResolvedRoutePoint(
        {{X, x}, {Y, y}, {DesiredSpeed, defaultWaypointSpeedKmh(mDraft.points.size())}, {StopTime, 0.0}});
}

void TrovaAutoCanvasController::appendResolvedRoutePoint(const QVariantMap &point)
{
    bool xValid = false;
    bool yValid = false;
    const double x = point.value(X).toDouble(&xValid);
    const double y = point.value(Y).toDouble(&yValid);
    // A missing or non-numeric coordinate fails the conversion; infinity and NaN convert well and
    // need the check of their own. A refused point leaves the draft and the redo points untouched.
    if (!mDraft.active || !xValid || !yValid || !std::isfinite(x) || !std::isfinite(y)) {
        qWarning("TROVA DUDA rejected resolved route point: %s %s", qUtf8Printable(point.value(X).toString()),
                 qUtf8Printable(point.value(Y).toString()));
        return;
    }
    mDraft.points << point;
    if (mDraft.level == Trajectory) {
        // A new trajectory gets all its handles anew; an edited one keeps
        // what the user dragged.
        if (mDraft.editingRoutingId <= 0)
            TrovaAutoTrajectoryCurve::removeHandles(mDraft.points);
        smoothTrajectoryHandles();
    }
    // The undone points followed on from the old end of the route; after a new point, a redo would
    // attach them in the wrong place.
    mDraft.redoPoints.clear();
    pushRouteDraft();
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::undoRouteDraftPoint()
{
    moveLastDraftPoint(mDraft.points, mDraft.redoPoints, QStringLiteral("undo"));
}

void TrovaAutoCanvasController::redoRouteDraftPoint()
{
    moveLastDraftPoint(mDraft.redoPoints, mDraft.points, QStringLiteral("redo"));
}

// Undo and redo move one point between the draft and the redo points; an
// edited trajectory has neither.
void TrovaAutoCanvasController::moveLastDraftPoint(QVariantList &from, QVariantList &to, const QString &action)
{
    if (mDraft.editingRoutingId > 0)
        return;
    if (from.isEmpty()) {
        logRouteDraftHistory(action + QStringLiteral("-skipped"));
        return;
    }
    // Each list is used as a stack, which restores the points in their order. From A, B, C two
    // undos leave A and the redo points C, B; the next redo takes B and then C.
    to << from.takeLast();
    // The set of points has changed, so the trajectory is smoothed again before the host draws it.
    resmoothTrajectory();
    pushRouteDraft();
    emit routeDraftChanged();
    logRouteDraftHistory(action);
}

void TrovaAutoCanvasController::discardRouteDraftPoints()
{
    if (!mDraft.active)
        return;
    qInfo("TROVA DUDA route draft points discarded with tool preserved: %s %d", qUtf8Printable(mDraft.kind),
          int(mDraft.points.size()));
    // Only the points go; the tool stays active with its name, type and other values, ready for
    // the next route.
    mDraft.points.clear();
    mDraft.redoPoints.clear();
    pushRouteDraft();
    emit routeDraftChanged();
    logRouteDraftHistory(QStringLiteral("discard-points-preserve-tool"));
}

void TrovaAutoCanvasController::cancelCurrentRouteDrawing()
{
    // An edited route has no tool of its own to fall back to, so cancelling ends the whole edit,
    // and endRouteCreation can resume the drawing that came before it.
    if (mDraft.editingRoutingId > 0) {
        cancelRouteCreation();
        return;
    }
    if (!mDraft.active || mDraft.points.isEmpty())
        return;
    qInfo("TROVA DUDA current route drawing cancelled: %s %d", qUtf8Printable(mDraft.kind), int(mDraft.points.size()));
    mDraft.points.clear();
    mDraft.redoPoints.clear();
    mDraft.editingRoutingId = 0;
    mDraft.interactionMode = 0;
    pushRouteDraft();
    emit routeDraftChanged();
    logRouteDraftHistory(QStringLiteral("cancel-current-drawing"));
}

void TrovaAutoCanvasController::cancelRouteCreation()
{
    if (!mDraft.active)
        return;
    qInfo("TROVA DUDA native route draft cancelled: %s %d", qUtf8Printable(mDraft.kind), int(mDraft.points.size()));
    // Logged first, as ending the draft wipes the kind and the point counts that the log line
    // reports.
    logRouteDraftHistory(QStringLiteral("cancel"));
    endRouteCreation(0, QString(), QString(), QString());
}

// Serves commit and cancel alike. An id below 1, fewer than two points or an empty kind adds no
// route but still closes the draft.
void TrovaAutoCanvasController::endRouteCreation(qlonglong routingId, const QString &routeName,
                                                 const QString &participantKind, const QString &sceneKey)
{
    // Copied now because resetRouteDraft clears it before it is tested below.
    const qlonglong editedRoutingId = mDraft.editingRoutingId;
    if (routingId >= 1 && mDraft.points.size() >= 2 && !participantKind.isEmpty()) {
        // Made visible before selectRouteForDisplay, which ignores hidden routes; otherwise a
        // route hidden before its edit would not get the highlight.
        if (VehicleKinds.contains(participantKind) || participantKind == Pedestrian)
            setRouteDisplayVisible(routingId, true);
        const QVariantMap item = committedRouteItem(routingId, routeName, participantKind, sceneKey);
        // An earlier item of this route is replaced, not doubled. Id and kind must both match, so
        // a signal and a vehicle route with the same number stay apart. Going backwards keeps
        // removeAt from shifting items not yet visited.
        for (int i = mStandaloneRouteItems.size() - 1; i >= 0; --i) {
            const QVariantMap existing = mStandaloneRouteItems.at(i).toMap();
            if (routeIdOf(existing) == routingId
                && existing.value(key(RouteItem::ParticipantKind)).toString() == participantKind)
                mStandaloneRouteItems.removeAt(i);
        }
        mStandaloneRouteItems << item;
        // The new item carries the binding state "draft", or for an obstacle its scene, and that
        // is what the walk sorts it by.
        applyWorkspaceSnapshot();
        selectRouteForDisplay(routingId);
    }
    resetRouteDraft();
    if (editedRoutingId >= 1) {
        // An edited route doesn't stay highlighted after its edit, unlike one newly drawn. When
        // the earlier drawing resumes, the context and the canvas state must not be reset below.
        selectRouteForDisplay(0);
        if (resumeRouteCreationAfterTrajectoryEdit())
            return;
    }
    mRouteCreationContext.clear();
    setCanvasState(QStringLiteral("CanvasDisplay"));
}

// The route as the overlay draws it until the next full snapshot brings the
// host's own item.
QVariantMap TrovaAutoCanvasController::committedRouteItem(qlonglong routingId, const QString &routeName,
                                                          const QString &participantKind, const QString &sceneKey) const
{
    const bool pedestrianFlow = participantKind == Pedestrian && mDraft.level != Trajectory;
    // Kinds whose item holds the drawn line in Points and the user's own points in Waypoints; the
    // others put the draft points straight into Points.
    const bool pathKind =
        VehicleKinds.contains(participantKind) || (participantKind == Pedestrian && mDraft.level == Trajectory);
    const QVariantList lastGeometry = geometryOfLastPoint(mDraft.points);

    QVariantMap item{
        {key(RouteItem::Id), QStringLiteral("committedRoute:%1:%2").arg(participantKind).arg(routingId)},
        {key(RouteItem::RoutingId), routingId},
        {key(RouteItem::RawId), routingId},
        {key(RouteItem::Name), routeName},
        {key(RouteItem::ParticipantKind), participantKind},
        {key(RouteItem::RouteLevel), mDraft.level},
        {key(RouteItem::TrajectoryInteractionMode), mDraft.interactionMode},
        {key(RouteItem::RouteRole),
         participantKind == QLatin1String("ego")
             ? QStringLiteral("executive")
             : (participantKind == QLatin1String("obstacle") ? QStringLiteral("sceneObstacle")
                                                             : QStringLiteral("background"))},
        {key(RouteItem::BindingState),
         participantKind == QLatin1String("obstacle") ? QStringLiteral("obstacle") : QStringLiteral("draft")},
    };
    // The waypoints go without geometry, which would otherwise repeat in each point; the route's
    // line is added once, and only if it has at least two points to draw.
    if (pedestrianFlow) {
        const QVariantList waypoints = withoutGeometry(mDraft.points);
        item.insert(key(RouteItem::PathId), routingId);
        item.insert(key(RouteItem::MobilityModel), QStringLiteral("pedestrian_flow"));
        item.insert(key(RouteItem::Waypoints), waypoints);
        item.insert(key(RouteItem::WaypointCount), waypoints.size());
        if (lastGeometry.size() >= 2)
            item.insert(RouteGeometry, lastGeometry);
    } else if (participantKind == Pedestrian) {
        item.insert(key(RouteItem::MobilityModel), QStringLiteral("vehicle"));
    }
    if (pathKind) {
        item.insert(key(RouteItem::Waypoints), mDraft.points);
        // A trajectory is sampled from its curve. Other levels use the resolved geometry: three
        // waypoints with a geometry of 40 points give 40 Points and three Waypoints. Without a
        // usable geometry the waypoints themselves form the line.
        if (mDraft.level == Trajectory)
            item.insert(key(RouteItem::Points), TrovaAutoTrajectoryCurve::sample(mDraft.points));
        else
            item.insert(key(RouteItem::Points), lastGeometry.size() >= 2 ? lastGeometry : mDraft.points);
    } else {
        item.insert(key(RouteItem::Points), mDraft.points);
    }
    const QLatin1String scenePrefix("scene:");
    // "scene:12" ties the route to fragment 12, which decides whether an obstacle is drawn. With a
    // continuous or empty key the three entries stay out.
    if (sceneKey.startsWith(scenePrefix)) {
        const qlonglong sceneId = sceneKey.mid(scenePrefix.size()).toLongLong();
        item.insert(key(RouteItem::SceneId), sceneId);
        item.insert(key(RouteItem::FragmentSceneId), sceneId);
        item.insert(key(RouteItem::Scope), QStringLiteral("scene"));
    }
    return item;
}

// Starts with what all kinds share and then adds the entries of the draft's kind. It reads the
// draft, so it has to be called before endRouteCreation resets it.
QVariantMap TrovaAutoCanvasController::buildRouteCommitPayload(const QString &sceneId) const
{
    const QString routeName = mDraft.name.trimmed();
    QVariantMap payload{
        {key(Payload::ParticipantKind), mDraft.kind},
        {key(Payload::RouteLevel), mDraft.level},
        {key(Payload::RouteName), routeName},
        {key(Payload::SceneId), sceneId},
        {key(Payload::Points), mDraft.points},
        {key(Payload::VehicleTypeCode), mDraft.vehicleTypeCode},
        {key(Payload::DispatchTimeSec), mDraft.dispatchTimeSec},
        {key(Payload::TrajectoryInteractionMode), mDraft.interactionMode},
    };
    const QVariantList geometry = geometryOfLastPoint(mDraft.points);
    // One point makes no line; the geometry and the mark that the preview is resolved go in
    // together or not at all.
    if (geometry.size() > 1) {
        payload.insert(key(Payload::PreviewResolved), true);
        payload.insert(RouteGeometry, geometry);
    }
    if (isPedestrianFlow()) {
        payload.insert(key(Payload::Waypoints), withoutGeometry(mDraft.points));
        // The one code field serves several kinds: composition for a pedestrian flow, phase for a
        // signal, obstacle id for an obstacle. It is also sent as VehicleTypeCode each time.
        payload.insert(key(Payload::CompositionCode), mDraft.vehicleTypeCode);
        // Halves away from zero.
        payload.insert(key(Payload::DurationSec), qlonglong(std::round(mDraft.dispatchTimeSec)));
        payload.insert(key(Payload::PedestrianCount), mDraft.objectCount);
    } else if (mDraft.kind == QLatin1String("signal")) {
        payload.insert(key(Payload::PhaseId), mDraft.vehicleTypeCode);
    } else if (mDraft.kind == QLatin1String("obstacle")) {
        payload.insert(key(Payload::ObstacleId), mDraft.vehicleTypeCode);
        payload.insert(key(Payload::Name), routeName);
        payload.insert(key(Payload::IsStatic), true);
        payload.insert(key(Payload::StartTime), 0);
        payload.insert(key(Payload::EndTime), 999999);
    }
    return payload;
}

void TrovaAutoCanvasController::setRouteDraftName(const QString &name)
{
    // Writing back the value already held sends no signal, so a panel that echoes what it just
    // read can't set off another round. The setters below do the same.
    if (!mDraft.active || name == mDraft.name)
        return;
    mDraft.name = name;
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::setRouteDraftVehicleTypeCode(qlonglong vehicleTypeCode)
{
    if (!mDraft.active || vehicleTypeCode == mDraft.vehicleTypeCode)
        return;
    mDraft.vehicleTypeCode = vehicleTypeCode;
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::setRouteDraftDispatchTimeSec(double dispatchTimeSec)
{
    // Zero is a valid time, while an object count has to be at least 1. NaN must be ruled out by
    // isfinite, since it would pass the test for negative values.
    if (!mDraft.active || !std::isfinite(dispatchTimeSec) || dispatchTimeSec < 0
        || qFuzzyCompare(dispatchTimeSec, mDraft.dispatchTimeSec))
        return;
    mDraft.dispatchTimeSec = dispatchTimeSec;
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::setRouteDraftObjectCount(int objectCount)
{
    if (!mDraft.active || objectCount <= 0 || objectCount == mDraft.objectCount)
        return;
    mDraft.objectCount = objectCount;
    emit routeDraftChanged();
}

// Guards both waypoint setters: once it returns true, the index can be used on the points without
// another check. Zero is accepted as a value.
bool TrovaAutoCanvasController::acceptWaypointEdit(int pointIndex, double value, const char *warning) const
{
    if (mDraft.active && pointIndex >= 0 && pointIndex < mDraft.points.size() && std::isfinite(value) && value >= 0)
        return true;
    qWarning("%s %d %s", warning, pointIndex, qUtf8Printable(QString::number(value)));
    return false;
}

// A first point that waits before it starts has no speed there.
void TrovaAutoCanvasController::setRouteDraftWaypointSpeed(int pointIndex, double desiredSpeedKmh)
{
    if (!acceptWaypointEdit(pointIndex, desiredSpeedKmh, "TROVA DUDA rejected waypoint speed:"))
        return;
    QVariantMap point = mDraft.points.at(pointIndex).toMap();
    const bool waitsAtStart = pointIndex == 0 && point.value(StopTime).toDouble() > 0;
    // The speed is not refused but stored as 0: with a stop time of 5 at the first point, setting
    // 30 leaves 0 there, while any later point takes the 30.
    point.insert(DesiredSpeed, waitsAtStart ? 0.0 : desiredSpeedKmh);
    mDraft.points[pointIndex] = point;
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::setRouteDraftWaypointStopTime(int pointIndex, double stopTimeSec)
{
    if (!acceptWaypointEdit(pointIndex, stopTimeSec, "TROVA DUDA rejected waypoint stop time:"))
        return;
    QVariantMap point = mDraft.points.at(pointIndex).toMap();
    point.insert(StopTime, stopTimeSec);
    // Keeps the same rule from the other side: giving the first point a stop time zeroes its
    // speed. Setting the stop time back to 0 does not bring the old speed back; it has to be set
    // again.
    if (pointIndex == 0 && stopTimeSec > 0)
        point.insert(DesiredSpeed, 0.0);
    mDraft.points[pointIndex] = point;
    emit routeDraftChanged();
}
