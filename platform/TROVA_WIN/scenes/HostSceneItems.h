#pragma once

#include "HostSceneDraft.h"
#include "RoadNet.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <functional>

// The scenes' routes as the workbench reads and sends them: points as maps
// with y upwards (the negated y of the network's scene), routes with the
// keys of TrovaAutoHostProtocol::RouteItem, and a scene draft's record.
namespace HostSceneItems {

QVariantMap pointItem(QPointF scenePoint);
QVariantList lineItems(const QVector<QPointF> &sceneLine);
// A recorded line thinned to what a view draws.
constexpr int ShownPoints = 64;
QVector<QPointF> shownLine(const QVector<QPointF> &line);
QVariantMap waypointItem(const TROVA_NET::RoadSceneWaypoint &waypoint);

// A route of the fragment scene; bindingState says whether it belongs to
// the open draft (RouteWord::Draft) or to the stored scene (RouteWord::Scene).
// An item is made once for a route as it stands and handed out again while
// the route stays the same; any thread may ask.
QVariantMap routeItem(const TROVA_NET::RoadSceneRoute &route, qint64 sceneId, const QString &bindingState);
// Lets go of the items not asked for since the last time: a full snapshot
// asks for every route there is.
void forgetUnusedRouteItems();

// A scene's pedestrian area route (keys of RouteItem): its waypoints as
// points, the way walked as routeGeometry.
QVariantMap pedestrianRouteItem(const TROVA_NET::RoadScenePedestrianRoute &route, qint64 sceneId,
                                const QString &bindingState);

// A scene's obstacle (keys of RouteItem and ObstacleItem), of the open
// draft or of the stored scene.
QVariantMap obstacleItem(const TROVA_NET::RoadSceneObstacle &obstacle, qint64 sceneId, const QString &bindingState);

// The types a new route may take (SceneDraft::MotorVehicleTypes, ...).
void putTypeChoices(QVariantMap &map, const TROVA_NET::RoadNet &net);

// The items of a draft's routes: routeItem's, and for a background
// participant what its flow may draw from, made once per kind. It reads
// only the network, so an import makes its routes' items off the window's
// thread.
class DraftRouteItems
{
public:
    DraftRouteItems(const TROVA_NET::RoadNet &net, qint64 sceneId);
    QVariantMap item(const TROVA_NET::RoadSceneRoute &route);

private:
    struct Choices
    {
        bool made = false;
        QVariantList compositions;
        QVariantList types;
    };
    const TROVA_NET::RoadNet &mNet;
    qint64 mSceneId;
    QHash<int, Choices> mChoices;
};

// Route items made beforehand, by route id.
using RouteItems = QHash<qint64, QVariantMap>;

// The draft's record (keys of TrovaAutoHostProtocol::SceneDraft); the
// routes in `ready` take the items given there.
QVariantMap draftRecord(const HostSceneDraft &draft, const TROVA_NET::RoadNet &net, const RouteItems &ready = {});

// The routes split as a scene draft and a fragment scene list them: the
// ego vehicles' under SceneDraft::Egos, the others' under Participants,
// the pedestrian area routes under Pedestrians. A route's item is
// routeItem's unless `itemOf` makes it.
using RouteItemOf = std::function<QVariantMap(const TROVA_NET::RoadSceneRoute &)>;
void putParticipants(QVariantMap &map, const QVector<TROVA_NET::RoadSceneRoute> &routes,
                     const QVector<TROVA_NET::RoadScenePedestrianRoute> &pedestrianRoutes, qint64 sceneId,
                     const QString &bindingState, const RouteItemOf &itemOf = {});

// A point map the workbench sent, as a waypoint in the scene's frame; false
// with the reason (naming the point by `index`, from 0) when a value is
// missing or not a finite number, or a speed or stop time is below 0.
bool readWaypoint(const QVariant &value, int index, TROVA_NET::RoadSceneWaypoint *waypoint, QString *reason);
bool readWaypoints(const QVariant &value, QVector<TROVA_NET::RoadSceneWaypoint> *waypoints, QString *reason);

} // namespace HostSceneItems
