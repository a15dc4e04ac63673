#include "TrovaAutoCanvasController.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoTrajectoryCurve.h"

#include <cmath>

// Trajectory routes: the automatic handles, dragging anchors and handles,
// editing the curve of an existing route, and the route creation that an
// edit interrupted and that resumes after it.

namespace RoutePoint = TrovaAutoHostProtocol::RoutePoint;
using TrovaAutoProtocolKeys::key;

namespace {

const QString Trajectory = QStringLiteral("trajectory");

struct HandleKeys
{
    QString flag;
    QString x;
    QString y;
};
const HandleKeys Incoming{key(RoutePoint::HasIncomingControl), key(RoutePoint::IncomingControlX),
                          key(RoutePoint::IncomingControlY)};
const HandleKeys Outgoing{key(RoutePoint::HasOutgoingControl), key(RoutePoint::OutgoingControlX),
                          key(RoutePoint::OutgoingControlY)};

} // namespace

void TrovaAutoCanvasController::smoothTrajectoryHandles()
{
    if (mDraft.level == Trajectory && !mDraft.points.isEmpty())
        TrovaAutoTrajectoryCurve::smoothHandles(mDraft.points);
}

// After undo and redo the handles follow the points that are left.
void TrovaAutoCanvasController::resmoothTrajectory()
{
    if (mDraft.level != Trajectory)
        return;
    TrovaAutoTrajectoryCurve::removeHandles(mDraft.points);
    smoothTrajectoryHandles();
}

void TrovaAutoCanvasController::moveTrajectoryAnchor(int pointIndex, double x, double y)
{
    if (!mDraft.active || mDraft.level != Trajectory || pointIndex < 0 || pointIndex >= mDraft.points.size()
        || !std::isfinite(x) || !std::isfinite(y))
        return;
    QVariantMap point = mDraft.points.at(pointIndex).toMap();
    const double dx = x - point.value(key(RoutePoint::X)).toDouble();
    const double dy = y - point.value(key(RoutePoint::Y)).toDouble();
    point.insert(key(RoutePoint::X), x);
    point.insert(key(RoutePoint::Y), y);
    for (const HandleKeys *handle : {&Incoming, &Outgoing}) {
        if (!point.value(handle->flag).toBool())
            continue;
        point.insert(handle->x, point.value(handle->x).toDouble() + dx);
        point.insert(handle->y, point.value(handle->y).toDouble() + dy);
    }
    mDraft.points[pointIndex] = point;
    mDraft.redoPoints.clear();
    pushRouteDraft();
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::moveTrajectoryControl(int pointIndex, bool incoming, double x, double y)
{
    if (!mDraft.active || mDraft.level != Trajectory || pointIndex < 0 || pointIndex >= mDraft.points.size()
        || !std::isfinite(x) || !std::isfinite(y))
        return;
    QVariantMap point = mDraft.points.at(pointIndex).toMap();
    const HandleKeys &moved = incoming ? Incoming : Outgoing;
    const HandleKeys &opposite = incoming ? Outgoing : Incoming;
    if (!point.value(moved.flag).toBool())
        return;
    point.insert(moved.x, x);
    point.insert(moved.y, y);
    if (point.value(key(RoutePoint::SmoothControl), true).toBool() && point.value(opposite.flag).toBool()) {
        point.insert(opposite.x, 2 * point.value(key(RoutePoint::X)).toDouble() - x);
        point.insert(opposite.y, 2 * point.value(key(RoutePoint::Y)).toDouble() - y);
    }
    mDraft.points[pointIndex] = point;
    mDraft.redoPoints.clear();
    pushRouteDraft();
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::beginTrajectoryRouteEdit(const QString &participantKind, const QString &routeName,
                                                         qlonglong vehicleTypeCode, qlonglong routingId,
                                                         const QVariantList &anchors, int interactionMode)
{
    const bool editableKind = participantKind == QLatin1String("motor") || participantKind == QLatin1String("nonmotor")
                              || participantKind == QLatin1String("pedestrian");
    if (!editableKind || routingId <= 0 || anchors.size() < 2 || (interactionMode != 0 && interactionMode != 1)) {
        qWarning("TROVA DUDA rejected trajectory edit request: %s %lld %d %d", qUtf8Printable(participantKind),
                 routingId, int(anchors.size()), interactionMode);
        return;
    }
    saveRouteCreationContext();
    resetRouteDraft();
    mDraft.active = true;
    mDraft.kind = participantKind;
    mDraft.level = Trajectory;
    mDraft.title = QStringLiteral("轨迹级路径几何编辑");
    mDraft.hint = QStringLiteral("左键拖动锚点或控制柄，完成后提交几何修改。");
    mDraft.name = routeName;
    mDraft.vehicleTypeCode = vehicleTypeCode;
    mDraft.editingRoutingId = routingId;
    mDraft.interactionMode = interactionMode;
    mDraft.points = anchors;
    smoothTrajectoryHandles();
    setCanvasState(QStringLiteral("CanvasRouteDraft"));
    pushRouteDraft();
    emit routeDraftChanged();
}

void TrovaAutoCanvasController::setRouteDraftTrajectoryInteractionMode(int interactionMode)
{
    if (!mDraft.active || mDraft.level != Trajectory || (interactionMode != 0 && interactionMode != 1)
        || interactionMode == mDraft.interactionMode)
        return;
    mDraft.interactionMode = interactionMode;
    emit routeDraftChanged();
}

// Only a creation that has no point yet is worth coming back to; one with
// points is dropped by the edit.
void TrovaAutoCanvasController::saveRouteCreationContext()
{
    mRouteCreationContext.clear();
    if (!mDraft.active || mDraft.editingRoutingId > 0 || !mDraft.points.isEmpty())
        return;
    mRouteCreationContext = {
        {QStringLiteral("kind"), mDraft.kind},
        {QStringLiteral("level"), mDraft.level},
        {QStringLiteral("title"), mDraft.title},
        {QStringLiteral("hint"), mDraft.hint},
        {QStringLiteral("name"), mDraft.name},
        {QStringLiteral("vehicleTypeCode"), mDraft.vehicleTypeCode},
        {QStringLiteral("dispatchTimeSec"), mDraft.dispatchTimeSec},
        {QStringLiteral("objectCount"), mDraft.objectCount},
        {QStringLiteral("trajectoryInteractionMode"), mDraft.interactionMode},
    };
}

bool TrovaAutoCanvasController::resumeRouteCreationAfterTrajectoryEdit()
{
    if (mRouteCreationContext.isEmpty())
        return false;
    const QVariantMap context = mRouteCreationContext;
    mRouteCreationContext.clear();
    mDraft = RouteDraft();
    mDraft.active = true;
    mDraft.kind = context.value(QStringLiteral("kind")).toString();
    mDraft.level = context.value(QStringLiteral("level")).toString();
    mDraft.title = context.value(QStringLiteral("title")).toString();
    mDraft.hint = context.value(QStringLiteral("hint")).toString();
    mDraft.name = context.value(QStringLiteral("name")).toString();
    mDraft.vehicleTypeCode = context.value(QStringLiteral("vehicleTypeCode")).toLongLong();
    mDraft.dispatchTimeSec = context.value(QStringLiteral("dispatchTimeSec")).toDouble();
    mDraft.objectCount = context.value(QStringLiteral("objectCount")).toInt();
    mDraft.interactionMode = context.value(QStringLiteral("trajectoryInteractionMode")).toInt();
    setCanvasState(QStringLiteral("CanvasRouteDraft"));
    pushRouteDraft();
    emit routeDraftChanged();
    qInfo("TROVA DUDA resumed route creation after trajectory edit: %s %s %s", qUtf8Printable(mDraft.kind),
          qUtf8Printable(mDraft.level), qUtf8Printable(mDraft.name));
    return true;
}
