#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class TrovaAutoProjectOpenService;

// What a route preview answers: the route's points as the host placed them
// and the route's line through them.
struct TrovaAutoRoutePreview
{
    TrovaAutoHostAnswer answer;
    QVariantList points;
    QVariantList routeGeometry;
    // How many points were sent: the host places each.
    int sentPointCount = 0;
};

// What the creation of a drawn object answers: a route (its id, name and
// number of waypoints), a pedestrian area route (its path), a signal lamp
// or an obstacle, whether the draft now has changes, and the draft itself
// when a pedestrian area route was refused.
struct TrovaAutoCreatedObject
{
    TrovaAutoHostAnswer answer;
    QVariantMap data;
    qlonglong routingId = 0;
    qlonglong createdPathId = 0;
    int waypointCount = 0;
    QString routeName;
    qlonglong signalLampId = 0;
    QString signalLampName;
    std::optional<qlonglong> obstacleId;
    std::optional<QString> name;
    // Of a route, and of a pedestrian area route.
    std::optional<bool> draftDirty;
    std::optional<bool> areaDraftDirty;
};

// What the canvas's commit payload names: an obstacle to change (0 for a
// new one), the route's name and the object's name.
struct TrovaAutoCommitRequest
{
    qlonglong obstacleId = 0;
    QString routeName;
    QString name;

    static TrovaAutoCommitRequest of(const QVariantMap &payload);
};

// The route commands of the host, each built from the protocol's names and
// read into a struct.
namespace TrovaAutoRouteHostCalls {

// The route of the canvas's payload with one more point at (x, y), as the
// host would place it: a vehicle route's points on lanes, or a pedestrian
// area route's waypoints through the areas. The new point's desired speed
// is that of its index.
TrovaAutoRoutePreview preview(TrovaAutoProjectOpenService &service, bool vehicleRoute, QVariantMap payload, double x,
                              double y, const std::function<double(int index)> &desiredSpeedKmh);
// The object the canvas's payload describes, made by the command; a
// creation whose snapshot may wait (a participant's route) says so.
TrovaAutoCreatedObject create(TrovaAutoProjectOpenService &service, const char *command, QVariantMap payload,
                              bool deferSnapshotRefresh);
// An edited trajectory's new anchors into the draft's route.
QVariantMap trajectoryEdit(qlonglong routingId, const QString &name, const QVariantList &anchors, int interactionMode);

// The waypoints of a route of the scene ("scene:<id>") as the host holds
// them (the draft's while it edits that scene): the snapshot's lists leave
// out their speeds and stops. Empty when the host refuses.
QVariantList routeWaypoints(TrovaAutoProjectOpenService &service, const QString &sceneKey, qlonglong routingId);
// Whether the draft's routes of a snapshot (standaloneRouteItems) list the
// route of the id (a routing, or a pedestrian area route's path) with a line.
bool listsDraftRoute(const QVariantList &standaloneRouteItems, qlonglong id, bool routing);
// Whether a point has finite x and y: the canvas takes no other.
bool hasFinitePlace(const QVariantMap &point);
// The point with the route's line through it.
QVariantMap withRouteGeometry(QVariantMap point, const QVariantList &routeGeometry);

} // namespace TrovaAutoRouteHostCalls
