/*
 * Checks the values sent for a route's settings and applies them: waypoint speeds and stops, the
 * single departure, the choice between single departure and flow, and plain switches. The
 * functions that take a QVariant return an empty string on success, else the reason in the user's
 * words, and change their target only once the whole value has passed. keepScriptDetails instead
 * carries waypoint details over from a route's earlier points to its new ones.
 */
#include "HostRouteSettings.h"

#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace HostRouteSettings {

namespace {

// The number may already stand in `value` when it turns out negative, so callers hand over a local
// or a field of a copy.
bool readAmount(const QVariantMap &map, const char *field, qreal *value)
{
    return HostValues::finiteNumber(map.value(key(field)), value) && *value >= 0;
}

} // namespace

QString applyWaypointSettings(const QVariant &value, RoadSceneRoute *route)
{
    if (value.userType() != QMetaType::QVariantList)
        return QStringLiteral("途经点设置必须是列表。");
    QVector<RoadSceneWaypoint> waypoints = route->waypoints;
    for (const QVariant &entry : value.toList()) {
        const QVariantMap map = entry.toMap();
        bool isNumber = false;
        // The id is the waypoint's place counted from 1, so 3 means waypoints[2]. An entry that is
        // not a map has no id and is refused here too.
        const int id = map.value(key(RoutePoint::Id)).toInt(&isNumber);
        if (!isNumber || id < 1 || id > waypoints.size())
            return QStringLiteral("路径“%1”没有途经点 %2。").arg(route->name, map.value(key(RoutePoint::Id)).toString());
        RoadSceneWaypoint &waypoint = waypoints[id - 1];
        if (!readAmount(map, RoutePoint::DesiredSpeedKmh, &waypoint.desiredSpeedKmh)
            || !readAmount(map, RoutePoint::StopTimeSec, &waypoint.stopTimeSec))
            return QStringLiteral("途经点 %1 的期望速度或停车时间不是不小于 0 的有限数值。").arg(id);
    }
    route->waypoints = waypoints;
    return {};
}

void keepScriptDetails(const QVector<RoadSceneWaypoint> &before, QVector<RoadSceneWaypoint> *after)
{
    // With as many points as before, each takes the details of its own number, even when moved.
    // Otherwise points are matched by position: when A, B, C become A, C, the second takes the
    // details of C. A point without a match keeps what it has.
    const bool byNumber = before.size() == after->size();
    QVector<bool> taken(before.size(), false);
    for (int i = 0; i < after->size(); ++i) {
        RoadSceneWaypoint &waypoint = (*after)[i];
        int from = byNumber ? i : -1;
        for (int j = 0; from < 0 && j < before.size(); ++j) {
            // An old point is not given out twice, so two new points at the same place take the
            // details of two old ones there, in order.
            if (!taken.at(j) && before.at(j).position == waypoint.position)
                from = j;
        }
        if (from < 0)
            continue;
        taken[from] = true;
        const RoadSceneWaypoint &old = before.at(from);
        waypoint.desiredTimeSec = old.desiredTimeSec;
        waypoint.laneChangeMode = old.laneChangeMode;
        waypoint.removeVehicle = old.removeVehicle;
        waypoint.departurePointId = old.departurePointId;
    }
}

// An empty list leaves the departure to the flow intervals; one entry sets
// the departure time and the vehicle type, which must be of the route's
// kind.
QString applyDepartures(const QVariant &value, const RoadNet &net, RoadSceneRoute *route)
{
    if (value.userType() != QMetaType::QVariantList || value.toList().size() > 1)
        return QStringLiteral("单车发车只能有一个发车时刻。");
    const QVariantList list = value.toList();
    if (list.isEmpty())
        return {};
    if (route->kind == RoadParticipantKind::Ego)
        return QStringLiteral("主车路径没有发车设置。");
    const QVariantMap map = list.first().toMap();
    qreal time = 0;
    if (!readAmount(map, Departure::Time, &time))
        return QStringLiteral("发车时间不是不小于 0 的有限秒数。");
    bool isNumber = false;
    const qint64 typeId = map.value(key(Departure::VehicleTypeCode)).toLongLong(&isNumber);
    const RoadVehicleType *type = isNumber ? net.vehicleType(typeId) : nullptr;
    const bool motor = route->kind == RoadParticipantKind::Motor;
    // The type the route already has passes without a look at the network. Another one must exist
    // there and be of the route's category; a pedestrian route accepts no other.
    if (typeId != route->vehicleTypeId
        && (!type || route->kind == RoadParticipantKind::Pedestrian
            || type->category != (motor ? RoadVehicleType::Category::Motor : RoadVehicleType::Category::NonMotor)))
        return QStringLiteral("车辆类型 %1 不是路网中此路径可用的车型。").arg(map.value(key(Departure::VehicleTypeCode)).toString());
    route->dispatchTimeSec = time;
    route->vehicleTypeId = typeId;
    return {};
}

// A new flow runs for an hour from the route's departure time, 600
// vehicles of the route's own type; a single departure keeps the time and
// type the route had.
QString applyDispatchSelection(const QVariant &value, RoadSceneRoute *route)
{
    const QString selection = value.toString();
    if (value.userType() != QMetaType::QString
        || (selection != QLatin1String(RouteItem::DispatchSingle) && selection != QLatin1String(RouteItem::DispatchFlow)))
        return QStringLiteral("发车模式必须是“single”或“flow”。");
    if (route->kind == RoadParticipantKind::Ego)
        return QStringLiteral("主车路径没有发车设置。");
    if (route->import.isImported() && route->import.executionMode == 1)
        return QStringLiteral("完全映射的外部轨迹按记录的时刻出发，没有发车设置。");
    if (selection == QLatin1String(RouteItem::DispatchSingle)) {
        route->dispatchIntervals.clear();
    } else if (route->dispatchIntervals.isEmpty()) {
        RoadFlowInterval interval;
        // Whole seconds, rounded up and at least 1: a departure at 12.3 gives 13 to 3612, one at 0
        // gives 1 to 3600. Intervals the route already has are left alone.
        interval.fromTime = std::max(1, int(std::ceil(route->dispatchTimeSec)));
        interval.toTime = interval.fromTime + 3599;
        interval.vehicleCount = 600;
        route->dispatchIntervals = {interval};
    }
    return {};
}

QString readSwitch(const QVariant &value, const QString &field, bool *flag)
{
    // The type itself is checked, as toBool would also turn numbers and strings into a flag.
    if (value.userType() != QMetaType::Bool)
        return QStringLiteral("“%1”必须是 true 或 false。").arg(field);
    *flag = value.toBool();
    return {};
}

} // namespace HostRouteSettings
