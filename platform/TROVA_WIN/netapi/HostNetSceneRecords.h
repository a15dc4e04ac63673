#pragma once

#include <Online/DynaFragmentSceneParam.h>
#include <Online/DynaObstacleParam.h>
#include <Online/DynaWaypointParam.h>
#include <RoadNet.h>
#include <RoadSceneLibrary.h>

#include <QString>

#include <functional>

// The scripts' autonomous-driving records as the scene library keeps them
// (HostNetScenes.cpp, HostNetRoutings.cpp). Each function answers empty
// when it could, else why not, in the user's words.
namespace HostNetSceneRecords {

// The speed, stop time, desired time, lane-change mode, removal flag and
// departure point of a waypoint record.
void takeWaypointValues(const Online::DynaWaypointParam &param, TROVA_NET::RoadSceneWaypoint *waypoint);

// Where a waypoint record lies: `dist` metres along its lane, or along its
// link's centre line when it names no lane.
QString spotOf(const TROVA_NET::RoadNet &net, const Online::DynaWaypointParam &param, QPointF *position);

// Takes the route's waypoints onto the network and gives it its line, as
// the workbench's route tools do; at least two waypoints.
QString placeRoute(const TROVA_NET::RoadNet &net, TROVA_NET::RoadSceneRoute *route);

// The first vehicle type of the network for a background route of that
// kind; 0 for the ego vehicle and pedestrians.
QString vehicleTypeFor(const TROVA_NET::RoadNet &net, TROVA_NET::RoadSceneRoute *route);

// The routes, ego routes and triggers a fragment-scene record describes,
// placed into `scene` (whose other content stays): each vehicle path a
// route of its participant kind, each pedestrian path a pedestrian
// trajectory, the paths named as executive routings ego routes, each script
// a trigger on its background path. The records' path ids are the caller's
// own; the routes take ids from firstId on.
QString fillScene(const TROVA_NET::RoadNet &net, const Online::DynaFragmentSceneParam &param, qint64 firstId,
                  TROVA_NET::RoadFragmentScene *scene);

// The scene and route of a route id in the library; null for none.
TROVA_NET::RoadSceneRoute *routeIn(TROVA_NET::RoadSceneLibrary &library, qint64 routeId,
                                   TROVA_NET::RoadFragmentScene *scene);

// Stores the changed scene; empty when the library takes it and its routes
// and elements are ones the file can hold, else why not.
QString storeScene(TROVA_NET::RoadSceneLibrary &library, const TROVA_NET::RoadFragmentScene &scene);

// Lets `change` change the route of that id, takes its waypoints onto the
// network again and stores its scene.
QString changeRoute(TROVA_NET::RoadSceneLibrary &library, const TROVA_NET::RoadNet &net, qint64 routeId,
                    const std::function<QString(TROVA_NET::RoadSceneRoute &)> &change);

// An obstacle record as a scene keeps it: three corners at least, a time
// that does not end before it starts (the library refuses an elevation or
// height it cannot keep).
QString obstacleOf(const Online::DynaObstacleParam &param, TROVA_NET::RoadSceneObstacle *obstacle);

} // namespace HostNetSceneRecords
