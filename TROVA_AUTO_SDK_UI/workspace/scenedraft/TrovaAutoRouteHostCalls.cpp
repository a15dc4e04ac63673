/*
 * Turns the canvas's payloads into host commands and the answers into plain structs, so that
 * callers need not know the protocol's key names. Payloads are taken by value and completed here,
 * run through TrovaAutoHostCall and read back field by field. No state is kept between calls, and
 * a refusal is passed on in the struct's answer, except by routeWaypoints, which returns only a
 * list.
 */
#include "TrovaAutoRouteHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

namespace {

// Keeps an absent key apart from a value of 0, false or empty text, which a plain value() would
// blur.
template<typename T>
std::optional<T> present(const QVariantMap &data, const char *name)
{
    const auto it = data.constFind(key(name));
    if (it == data.cend())
        return std::nullopt;
    return it->value<T>();
}

} // namespace

// Absent keys read as 0 and empty text, so a payload without an obstacle id asks for a new
// obstacle.
TrovaAutoCommitRequest TrovaAutoCommitRequest::of(const QVariantMap &payload)
{
    return {payload.value(key(Payload::ObstacleId)).toLongLong(), payload.value(key(Payload::RouteName)).toString(),
            payload.value(key(Payload::Name)).toString()};
}

TrovaAutoRoutePreview TrovaAutoRouteHostCalls::preview(TrovaAutoProjectOpenService &service, bool vehicleRoute,
                                                       QVariantMap payload, double x, double y,
                                                       const std::function<double(int index)> &desiredSpeedKmh)
{
    // Vehicle and pedestrian routes keep their points under different keys; the same key must be
    // used to read and to write back.
    const QString listKey = key(vehicleRoute ? Payload::Points : Payload::Waypoints);
    QVariantList points = payload.value(listKey).toList();
    // Taken before the point is added, so it is the new point's zero-based index: with 2 points
    // present it is 2, and 3 are sent.
    const int index = points.size();
    points << QVariantMap{
        {key(RoutePoint::X), x}, {key(RoutePoint::Y), y}, {key(RoutePoint::DesiredSpeedKmh), desiredSpeedKmh(index)}};
    payload.insert(listKey, points);
    const TrovaAutoWorkspaceCommandResult result =
        TrovaAutoHostCall::run(service, vehicleRoute ? Command::RoutingPreview : Command::PedestrianPreview, payload);
    return {TrovaAutoHostAnswer::of(result), result.data.value(key(AnswerData::Points)).toList(),
            result.data.value(key(AnswerData::RouteGeometry)).toList(), int(points.size())};
}

TrovaAutoCreatedObject TrovaAutoRouteHostCalls::create(TrovaAutoProjectOpenService &service, const char *command,
                                                       QVariantMap payload, bool deferSnapshotRefresh)
{
    // The key is left out altogether when the snapshot need not wait.
    if (deferSnapshotRefresh)
        payload.insert(key(Payload::DeferSnapshotRefresh), true);
    const TrovaAutoWorkspaceCommandResult result = TrovaAutoHostCall::run(service, command, payload);
    const QVariantMap &data = result.data;
    TrovaAutoCreatedObject made;
    made.answer = TrovaAutoHostAnswer::of(result);
    made.data = data;
    // Plain ids fall back to 0 when the answer lacks them, so 0 means that no such object was
    // reported. The optional fields below stay empty instead.
    made.routingId = data.value(key(AnswerData::RoutingId)).toLongLong();
    made.createdPathId = data.value(key(AnswerData::CreatedPathId)).toLongLong();
    made.waypointCount = data.value(key(AnswerData::WaypointCount)).toInt();
    made.routeName = data.value(key(AnswerData::RouteName)).toString();
    made.signalLampId = data.value(key(AnswerData::SignalLampId)).toLongLong();
    made.signalLampName = data.value(key(AnswerData::SignalLampName)).toString();
    made.obstacleId = present<qlonglong>(data, AnswerData::ObstacleId);
    made.name = present<QString>(data, AnswerData::Name);
    // The two flags come from different keys, so a caller must look at the one that fits the kind
    // of route it made.
    made.draftDirty = present<bool>(data, AnswerData::DraftDirty);
    made.areaDraftDirty = present<bool>(data, AnswerData::Dirty);
    return made;
}

QVariantMap TrovaAutoRouteHostCalls::trajectoryEdit(qlonglong routingId, const QString &name,
                                                    const QVariantList &anchors, int interactionMode)
{
    // Only builds the payload; running the command is left to the caller.
    return {{key(Payload::RoutingId), routingId},
            {key(Payload::Name), name},
            {key(Payload::TrajectoryAnchors), anchors},
            {key(Payload::TrajectoryInteractionMode), interactionMode}};
}

QVariantList TrovaAutoRouteHostCalls::routeWaypoints(TrovaAutoProjectOpenService &service, const QString &sceneKey,
                                                     qlonglong routingId)
{
    const TrovaAutoWorkspaceCommandResult result = TrovaAutoHostCall::run(
        service, Command::SceneRouteRead, {{key(Payload::SceneId), sceneKey}, {key(Payload::RoutingId), routingId}});
    // The result's success is not looked at, so an empty list can mean a refusal or a route
    // without waypoints.
    return result.data.value(key(RouteItem::Waypoints)).toList();
}

bool TrovaAutoRouteHostCalls::listsDraftRoute(const QVariantList &standaloneRouteItems, qlonglong id, bool routing)
{
    return std::any_of(standaloneRouteItems.cbegin(), standaloneRouteItems.cend(), [&](const QVariant &value) {
        const QVariantMap item = value.toMap();
        // Routings and pedestrian paths are numbered under separate keys, so the flag must match
        // the id that is passed.
        const qlonglong itemId = item.value(routing ? key(RouteItem::RawId) : key(RouteItem::PathId)).toLongLong();
        return itemId == id && item.value(key(RouteItem::BindingState)).toString() == QLatin1String(RouteWord::Draft)
               && item.value(key(RouteItem::Points)).toList().size() > 1;
    });
}

bool TrovaAutoRouteHostCalls::hasFinitePlace(const QVariantMap &point)
{
    bool xNumber = false;
    bool yNumber = false;
    const double x = point.value(key(RoutePoint::X)).toDouble(&xNumber);
    const double y = point.value(key(RoutePoint::Y)).toDouble(&yNumber);
    // A value can convert to a number and still be infinite or NaN, so both tests are needed.
    return xNumber && yNumber && std::isfinite(x) && std::isfinite(y);
}

QVariantMap TrovaAutoRouteHostCalls::withRouteGeometry(QVariantMap point, const QVariantList &routeGeometry)
{
    // Changes the by-value copy, replacing a line it already had; the caller's point stays as it
    // was.
    point.insert(key(RoutePoint::RouteGeometry), routeGeometry);
    return point;
}
