#pragma once

#include "HostSceneDraft.h"
#include "RoadNet.h"

#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>


// The scenes' routes as the workbench reads and sends them: points as maps
// with y upwards (the negated y of the network's scene), routes with the
// keys of TrovaAutoHostProtocol::RouteItem, and a scene draft's record.
namespace HostSceneItems {

QVariantMap pointItem(QPointF scenePoint);
QVariantList lineItems(const QVector<QPointF> &sceneLine);
// A recorded line thinned to what a view draws.
constexpr int ShownPoints = 64;
QVector<QPointF> shownLine(const QVector<QPointF> &line);

// How much of a route an item carries: all of it (a draft's record, which
// the cards edit and the canvas draws), what the canvas draws of a stored
// scene (the line and the waypoints' positions) or what the scene library's
// list shows (neither line nor waypoints: a card asks for its route's
// waypoints while it is shown; but see listedRouteItems).
enum class RouteShape { Whole, Drawn, Listed };

// A route of the fragment scene; bindingState says whether it belongs to
// the open draft (RouteWord::Draft) or to the stored scene (RouteWord::Scene).
// An item is made once for a route as it stands and handed out again while
// the route stays the same; any thread may ask.
QVariantMap routeItem(const TROVA_NET::RoadSceneRoute &route, qint64 sceneId, const QString &bindingState,
                      RouteShape shape = RouteShape::Whole);
// The items of a list of routes in one shape: all in the list's order, and
// split as putListedParticipants splits them. Made once per list: a scene's list
// keeps its storage until it changes, so a snapshot of an unchanged scene
// of many routes hands the same lists out again; any thread may ask.
struct RouteItemLists
{
    QVariantList all;
    QVariantList egos;
    QVariantList others;
};
RouteItemLists routeItemLists(const QVector<TROVA_NET::RoadSceneRoute> &routes, qint64 sceneId,
                              const QString &bindingState, RouteShape shape);
// Lets go of the items and lists not asked for since the last time: a full
// snapshot asks for every route there is.
void forgetUnusedRouteItems();
// Lets go of the lists kept for an undo's redo, and of the draft records'
// lists: another network's history brings none of them back, and its
// drafts make their own.
void forgetReplacedRouteItems();

// A scene's pedestrian area route (keys of RouteItem): its waypoints as
// points, the way walked as routeGeometry.
QVariantMap pedestrianRouteItem(const TROVA_NET::RoadScenePedestrianRoute &route, qint64 sceneId,
                                const QString &bindingState);

// A scene's obstacle (keys of RouteItem and ObstacleItem), of the open
// draft or of the stored scene.
QVariantMap obstacleItem(const TROVA_NET::RoadSceneObstacle &obstacle, qint64 sceneId, const QString &bindingState);

// The types a new route may take (SceneDraft::MotorVehicleTypes, ...).
void putTypeChoices(QVariantMap &map, const TROVA_NET::RoadNet &net);

// The items of a draft's routes as its record lists them: the whole
// items, and for a background participant what its flow may draw from.
// Kept as routeItemLists keeps its lists; it reads only the network, so an
// import makes its routes' items off the window's thread.
RouteItemLists draftRouteItems(const QVector<TROVA_NET::RoadSceneRoute> &routes, const TROVA_NET::RoadNet &net,
                               qint64 sceneId);
// A stored scene's routes as the scene library lists them (Listed, bound to
// the scene), kept as routeItemLists keeps its lists; but where the draft's
// record lists (draftRouteItems) were made of these very routes, as after
// an import, a commit, or while a draft is as it was opened, and are still
// kept (current, or replaced and kept for an undo), those serve: each
// record item has the listed fields and more, and the scene's routes are
// not held in a second set of items.
RouteItemLists listedRouteItems(const QVector<TROVA_NET::RoadSceneRoute> &routes, qint64 sceneId);

// The draft's record (keys of TrovaAutoHostProtocol::SceneDraft).
QVariantMap draftRecord(const HostSceneDraft &draft, const TROVA_NET::RoadNet &net);

// A stored scene's routes split as the scene library lists them: the ego
// vehicles' under SceneDraft::Egos, the others' under Participants, the
// pedestrian area routes under Pedestrians; the routes' items are
// listedRouteItems'.
void putListedParticipants(QVariantMap &map, const QVector<TROVA_NET::RoadSceneRoute> &routes,
                           const QVector<TROVA_NET::RoadScenePedestrianRoute> &pedestrianRoutes, qint64 sceneId);

// A point map the workbench sent, as a waypoint in the scene's frame; false
// with the reason (naming the point by `index`, from 0) when a value is
// missing or not a finite number, or a speed or stop time is below 0.
bool readWaypoint(const QVariant &value, int index, TROVA_NET::RoadSceneWaypoint *waypoint, QString *reason);
bool readWaypoints(const QVariant &value, QVector<TROVA_NET::RoadSceneWaypoint> *waypoints, QString *reason);

} // namespace HostSceneItems
