#pragma once

#include "TrovaNetGlobal.h"

#include <QPointF>
#include <QString>
#include <QVector>

namespace TROVA_NET {

// Who follows a route of a fragment scene: the ego vehicle under test, a
// background motor or non-motor vehicle, or background pedestrians.
enum class RoadParticipantKind { Ego, Motor, NonMotor, Pedestrian };

// How a route is given: by the links it passes, by the lanes it passes, or
// as a free trajectory (only for background participants; the only way for
// pedestrians).
enum class RoadRouteLevel { Link, Lane, Trajectory };

// A point the route passes, as the user placed it: its position, the speed
// wanted from there on (km/h) and how long to stop there (s). A trajectory's
// point may have a control point on each side, which bends the curve
// towards it; smoothControl keeps the two in line. What scripts give a
// waypoint besides (a desired time in s, a lane-change mode, whether the
// vehicle is removed there, a departure point) is kept as given. The
// switches come last, packed together: 88 bytes, not 112, for each of the
// up to 50 waypoints of every imported route.
struct RoadSceneWaypoint
{
    QPointF position;
    qreal desiredSpeedKmh = 0;
    qreal stopTimeSec = 0;
    QPointF incomingControl;
    QPointF outgoingControl;
    qreal desiredTimeSec = 0;
    qint64 departurePointId = 0;
    int laneChangeMode = 0;
    bool hasIncomingControl = false;
    bool hasOutgoingControl = false;
    bool smoothControl = false;
    bool removeVehicle = false;
};

inline bool operator==(const RoadSceneWaypoint &a, const RoadSceneWaypoint &b)
{
    return a.position == b.position && a.desiredSpeedKmh == b.desiredSpeedKmh && a.stopTimeSec == b.stopTimeSec
           && a.hasIncomingControl == b.hasIncomingControl && a.incomingControl == b.incomingControl
           && a.hasOutgoingControl == b.hasOutgoingControl && a.outgoingControl == b.outgoingControl
           && a.smoothControl == b.smoothControl && a.desiredTimeSec == b.desiredTimeSec
           && a.laneChangeMode == b.laneChangeMode && a.removeVehicle == b.removeVehicle
           && a.departurePointId == b.departurePointId;
}

// One interval of a background route's flow: from its first to its last
// second of the run (counted from 1, both included) vehicleCount vehicles
// of the composition enter. Forced departure sends them on the interval's
// even schedule; else each waits until the start of the route is clear.
struct RoadFlowInterval
{
    int fromTime = 1;
    int toTime = 3600;
    int vehicleCount = 0;
    qint64 compositionId = 0;
    bool forceDeparture = true;
};

inline bool operator==(const RoadFlowInterval &a, const RoadFlowInterval &b)
{
    return a.fromTime == b.fromTime && a.toTime == b.toTime && a.vehicleCount == b.vehicleCount
           && a.compositionId == b.compositionId && a.forceDeparture == b.forceDeparture;
}

// A trigger on a background route: the route's participant waits until the
// ego vehicle of executiveRoutingId is targetTtcSec (seconds) behind it at
// the point where their paths meet (negative: the ego vehicle arrives
// first; 0: both at once), then it is released. scriptType 0 means no
// trigger; 4 is the TTC interaction, the only kind there is. With
// protectThirdParties the released participant also keeps clear of others
// than its ego vehicle. The distance within which a script chooses the
// vehicle to stop (m) is kept as given.
struct RoadSceneTrigger
{
    int scriptType = 0;
    QString name;
    qint64 executiveRoutingId = 0;
    qreal targetTtcSec = 0.8;
    bool protectThirdParties = true;
    qreal stopChoiceDistance = 0;
};

inline bool operator==(const RoadSceneTrigger &a, const RoadSceneTrigger &b)
{
    return a.scriptType == b.scriptType && a.name == b.name && a.executiveRoutingId == b.executiveRoutingId
           && a.targetTtcSec == b.targetTtcSec && a.protectThirdParties == b.protectThirdParties
           && a.stopChoiceDistance == b.stopChoiceDistance;
}

// A recorded point of an imported trajectory: when (s from the scene's
// start), where (m, the network's frame), heading (degrees, counterclockwise
// from the x axis) and speed (km/h).
struct RoadTimedPoint
{
    qreal timeSec = 0;
    QPointF position;
    qreal headingDeg = 0;
    qreal speedKmh = 0;
};

inline bool operator==(const RoadTimedPoint &a, const RoadTimedPoint &b)
{
    return a.timeSec == b.timeSec && a.position == b.position && a.headingDeg == b.headingDeg
           && a.speedKmh == b.speedKmh;
}

// Where a route imported from a trajectory file came from: its batch (one
// per file and participant kind; batchId 0: not imported), the object of
// the file, and how a run follows it: 0 along its line under the
// simulation's control, 1 at exactly its recorded points and times.
struct RoadRouteImport
{
    qint64 batchId = 0;
    QString batchName;
    QString sourceFileName;
    QString objectId;
    QString coordinateSystem;
    int executionMode = 0;
    // Metres; 0 when the file gives none.
    qreal length = 0;
    qreal width = 0;
    QVector<RoadTimedPoint> timeline;

    bool isImported() const { return batchId > 0; }
};

inline bool operator==(const RoadRouteImport &a, const RoadRouteImport &b)
{
    return a.batchId == b.batchId && a.batchName == b.batchName && a.sourceFileName == b.sourceFileName
           && a.objectId == b.objectId && a.coordinateSystem == b.coordinateSystem
           && a.executionMode == b.executionMode && a.length == b.length && a.width == b.width
           && a.timeline == b.timeline;
}

// A participant's route in a fragment scene. Its id is unique among the
// routes of all scenes of a library. The path is the line the participant
// follows, through the waypoints: along the lanes or links of the network,
// or the trajectory's curve. The vehicle type is a vehicle type of the
// network for background vehicles, 0 for the ego vehicle. Vehicles depart
// at dispatchTimeSec after the scene's start; interactionMode 0 makes a
// trajectory vehicle avoid others safely, 1 makes it assert itself against
// the ego vehicle. A background route with flow intervals sends its
// vehicles by them instead, in time order. A lane-level route with
// forcePass runs through the lane of every waypoint; without it the route
// keeps its lane where it can and passes the middle waypoints on their
// links. obeyRoadSpeedLimits keeps its desired speed within the limits of
// the links it runs on; an assertive ego vehicle does not yield to
// background vehicles. A script's desired and lane-change mode codes are
// kept as given.
struct TROVA_NET_EXPORT RoadSceneRoute
{
    // Copies and destruction out of line: inline, every file that copies a
    // route compiled the copying of all its lists again.
    RoadSceneRoute() = default;
    RoadSceneRoute(const RoadSceneRoute &other);
    RoadSceneRoute(RoadSceneRoute &&other) = default;
    RoadSceneRoute &operator=(const RoadSceneRoute &other);
    RoadSceneRoute &operator=(RoadSceneRoute &&other) = default;
    ~RoadSceneRoute();

    qint64 id = 0;
    QString name;
    RoadParticipantKind kind = RoadParticipantKind::Motor;
    RoadRouteLevel level = RoadRouteLevel::Lane;
    qint64 vehicleTypeId = 0;
    qreal dispatchTimeSec = 0;
    int interactionMode = 0;
    QVector<RoadSceneWaypoint> waypoints;
    QVector<QPointF> path;
    RoadSceneTrigger trigger;
    QVector<RoadFlowInterval> dispatchIntervals;
    RoadRouteImport import;
    bool forcePass = true;
    bool obeyRoadSpeedLimits = false;
    bool egoAssertiveToBackground = false;
    int desiredMode = 0;
    int laneChangeMode = 0;
};

inline bool operator==(const RoadSceneRoute &a, const RoadSceneRoute &b)
{
    return a.id == b.id && a.name == b.name && a.kind == b.kind && a.level == b.level
           && a.vehicleTypeId == b.vehicleTypeId && a.dispatchTimeSec == b.dispatchTimeSec
           && a.interactionMode == b.interactionMode && a.waypoints == b.waypoints && a.path == b.path
           && a.trigger == b.trigger && a.dispatchIntervals == b.dispatchIntervals && a.import == b.import
           && a.forcePass == b.forcePass && a.obeyRoadSpeedLimits == b.obeyRoadSpeedLimits
           && a.egoAssertiveToBackground == b.egoAssertiveToBackground && a.desiredMode == b.desiredMode
           && a.laneChangeMode == b.laneChangeMode;
}

inline bool operator!=(const RoadSceneRoute &a, const RoadSceneRoute &b)
{
    return !(a == b);
}

// The words of the file and of the workbench: "ego", "motor", "nonmotor",
// "pedestrian"; "link", "lane", "trajectory". The FromName functions are
// false for any other word.
namespace RoadSceneRouteWords {
TROVA_NET_EXPORT QString kindName(RoadParticipantKind kind);
TROVA_NET_EXPORT bool kindFromName(const QString &name, RoadParticipantKind *kind);
TROVA_NET_EXPORT QString levelName(RoadRouteLevel level);
TROVA_NET_EXPORT bool levelFromName(const QString &name, RoadRouteLevel *level);
// What a reason calls them, translated with it: "ego vehicles", ...;
// "link", "lane", "trajectory".
TROVA_NET_EXPORT QString kindLabel(RoadParticipantKind kind);
TROVA_NET_EXPORT QString levelLabel(RoadRouteLevel level);
} // namespace RoadSceneRouteWords

} // namespace TROVA_NET
