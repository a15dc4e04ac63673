#pragma once

#include "PedestrianNetwork.h"
#include "SimulationScene.h"
#include "TrovaModelGlobal.h"

#include <QCoreApplication>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <RoadSignalPlan.h>
#include <optional>
#include <vector>

namespace TROVA_NET {
class RoadNet;
}

namespace TROVA_MODEL {

// What a signal lamp shows.
using LampColour = TROVA_NET::RoadLampColour;

// A road network as the simulation reads it: flat arrays indexed by
// position, in SI units (metres, m/s, seconds), with everything a step
// needs worked out once. Vehicles drive on "paths": the lanes (first, link
// by link in id order, each link's lanes in lane order) followed by the lane
// connectors (in id order). Ids of the network stay beside each entry.
//
// build() copies what it needs, so the simulation never touches the
// RoadNet again, and refuses traffic that cannot run (no flows or dispatch
// points, a routing that leads nowhere, a plan without phases) with a
// message that names it.
class TROVA_MODEL_EXPORT SimulationNetwork
{
    Q_DECLARE_TR_FUNCTIONS(SimulationNetwork)

public:
    // A stop line: where a signal lamp stands on a path.
    struct StopLine
    {
        double distance;
        int lamp;
    };

    // Two lane connectors that cross or merge, and where along each.
    struct Conflict
    {
        int other;
        double distance;
        double otherDistance;
    };

    // What the step reads of a busy path each pass comes first, in one
    // cache line; on a large network the paths do not stay in the cache.
    struct alignas(64) Path
    {
        double length;
        double speedLimit;
        // A lane's link, a lane connector's connector.
        int section;
        // A lane connector's lane it leads to (fromLane below: comes from).
        int toLane;
        // Index ranges into stopLines and conflicts.
        int stopLineBegin, stopLineEnd;
        int conflictBegin, conflictEnd;
        // The lamp that controls entering a lane connector (on it or on its
        // from-lane), -1 for none.
        int controllingLamp;
        // Index ranges into detectorLines and zoneStretches.
        int detectorLineBegin, detectorLineEnd;
        int zoneBegin, zoneEnd;
        bool isLaneConnector;
        qint64 id;
        double width;
        // Lanes: the neighbours on the link (-1 at the edge) and the lane
        // number.
        int left;
        int right;
        int number;
        int fromLane;
        // Index ranges into outgoing (lanes: the lane connectors that start
        // here) and incoming (lanes: the lane connectors that end here).
        int outBegin, outEnd;
        int inBegin, inEnd;
        // The points of the center line and the distance along it to each.
        int pointBegin, pointEnd;
    };

    // Where a detector measures the vehicles that pass on a path: a
    // collector's line, or a travel-time detector's start or end section.
    enum class DetectorPart : quint8 { Collector, TravelStart, TravelEnd };

    struct DetectorLine
    {
        double distance;
        int detector; // into collectors or travelDetectors
        DetectorPart part;
    };

    // A detector's times (seconds from the start of the run), and where a
    // collector or queue counter stands (travel-time detectors: path -1).
    struct Detector
    {
        qint64 id;
        int path;
        double distance;
        double fromTime;
        double toTime;
        double interval;
    };

    // A stretch of a lane, during a time, that vehicles may not drive on
    // (closed) or where a speed limit holds; from and to are distances
    // along the lane. A limit may hold for one vehicle type only (an index
    // into vehicleTypes; -1: every vehicle), and be a mean that each
    // vehicle keeps to its own way: spread with this standard deviation.
    struct ZoneStretch
    {
        double from;
        double to;
        double startTime;
        double endTime;
        double speedLimit;
        bool closed;
        int vehicleType = -1;
        double speedDeviation = 0;
    };

    struct Link
    {
        qint64 id;
        int firstLane;
        int laneCount;
        // Into linkConnectors: the connectors that leave it and have lane
        // connectors; none for an exit.
        int connectorBegin, connectorEnd;
        int decisionPointBegin, decisionPointEnd; // into decisionPoints, by distance
        double speedLimit;
        int facilityPointBegin, facilityPointEnd; // into facilityPoints, by distance
    };

    struct Connector
    {
        qint64 id;
        int fromLink;
        int toLink;
    };

    struct Lamp
    {
        qint64 id;
        int controller; // -1: no plan controls it; it stays dark
        QPointF position;
    };

    // A phase's colours over its plan's cycle: each interval ends so many
    // seconds after the cycle's start; red after the last.
    struct Interval
    {
        LampColour colour;
        double end;
    };

    struct Phase
    {
        qint64 id;
        int colourBegin, colourEnd; // into intervals
        int lampBegin, lampEnd;     // into phaseLamps
    };

    struct Plan
    {
        qint64 id;
        double offset;
        double cycle;
        double fromTime;
        double toTime;
        int phaseBegin, phaseEnd;
    };

    // The plans of a signal controller (or one plan without a controller),
    // in id order, and every lamp of them.
    struct Controller
    {
        int planBegin, planEnd;
        int lampBegin, lampEnd; // into controllerLamps
        qint64 id;              // 0: a plan without a controller
    };

    struct VehicleType
    {
        qint64 id;
        QString name;
        bool nonMotor;
        double length;
        double width;
        double desiredSpeed;
        double maxAcceleration;
        double comfortableDeceleration;
        double maxDeceleration;
        double minGap;
        double timeHeadway;
    };

    struct Composition
    {
        std::vector<int> types;
        // Running sums of the shares, scaled to end at 1.
        std::vector<double> thresholds;
        qint64 id; // 0: one the run made (a bus line's)
    };

    struct Routing
    {
        qint64 id;
        double ratio;
        std::vector<int> links;
        // connectors[i] leads from links[i] to links[i + 1].
        std::vector<int> connectors;
        // The lane connectors it keeps to in connectors[i]; empty: any.
        std::vector<std::vector<int>> laneConnectors;
    };

    struct DecisionPoint
    {
        qint64 id;
        double distance;
        std::vector<int> routings;
        double totalRatio;
    };

    // Where a vehicle stops at a toll lane or parking region: its front
    // `distance` along the lane, for `dwell` seconds (toll points: the
    // service time; stalls: the region's parking time).
    struct FacilityStop
    {
        qint64 id;
        double distance;
        double dwell;
    };

    // A toll lane (its enabled points with a service time, in order) or a
    // parking region (its stalls, farthest first), open from startTime to
    // endTime.
    struct Facility
    {
        qint64 id;
        bool parking;
        int lane;
        double startTime;
        double endTime;
        int stopBegin, stopEnd; // into facilityStops
    };

    // From a toll or parking decision point to its facility.
    struct FacilityRouting
    {
        qint64 id;
        int facility;
        std::vector<int> links;
        // connectors[i] leads from links[i] to links[i + 1].
        std::vector<int> connectors;
    };

    // A part of the vehicles passing that take a routing; dwell < 0: the
    // stop's own time.
    struct FacilityShare
    {
        int routing; // into facilityRoutings
        double share;
        double dwell;
    };

    // The shares for the vehicles on a network routing (0: any), of a type
    // (-1: any), passing between two times.
    struct FacilityWindow
    {
        qint64 routingId;
        int type;
        double startTime;
        double endTime;
        int shareBegin, shareEnd; // into facilityShares
    };

    struct FacilityPoint
    {
        qint64 id;
        bool parking;
        double distance;
        std::vector<int> routings; // into facilityRoutings
        std::vector<FacilityWindow> windows;
    };

    struct Flow
    {
        qint64 id;
        int link;
        int composition;
        double vehiclesPerSecond;
        double startTime;
        double endTime;
        int routing; // -1: none
        int busLine = -1; // the bus line whose buses it sends; -1: none
        // A dispatch point's interval: the point (into dispatchPoints; -1:
        // none), and whether a vehicle that finds no room is dropped
        // rather than kept waiting.
        int dispatchPoint = -1;
        bool dropWhenFull = false;
    };

    // Where a dispatch point sends its vehicles: the start of a link (path
    // -1: into the lane with the most room, as a flow does) or of a lane
    // connector (that path).
    struct DispatchPoint
    {
        qint64 id;
        int link;
        int path;
    };

    // One vehicle of a type a dispatch point sends at a time (seconds of
    // the run) from the start of a path; it waits there for room.
    struct DispatchTime
    {
        double time;
        int type;
        int path;
        int dispatchPoint;
    };

    // Passengers that come to a bus stop evenly from `start` to `end`
    // (seconds of the run).
    struct PassengerWindow
    {
        double start;
        double end;
        int count;
    };

    // Where a line's buses stop: on a lane (a path), their front at
    // `position` metres along it, for at least `dwell` seconds, and as long
    // as their passengers take to get off and on. `step` is the index of
    // the lane's link among the line's links.
    struct BusStop
    {
        int lane;
        double position;
        double dwell;
        int step;
        double getOutShare = 0; // of those on board, 0 to 1
        double boardingSeconds = 0;  // each passenger getting on
        double alightingSeconds = 0; // each passenger getting off
        std::vector<PassengerWindow> arrivals;
        qint64 id = 0; // the line's stop
    };

    struct BusLine
    {
        qint64 id;
        std::vector<BusStop> stops;
        int passengersAtStart = 0;
    };

    // A signal lamp a scene adds to its run: on a lane or a lane connector
    // (the other id 0) `distance` metres from its start, showing the colours
    // of the network's phase phaseId.
    struct SceneLamp
    {
        qint64 id;
        qint64 laneId;
        qint64 laneConnectorId;
        double distance;
        QPointF position;
        qint64 phaseId;
    };

    // What a fragment scene adds to the network of its run: its lamps, and
    // its obstacles, which close the stretches of lanes and lane connectors
    // under them for their time; and, when it has signal control of its own,
    // the plans that run in place of the network's (its lamps then follow
    // their phases).
    struct SceneElements
    {
        std::vector<SceneLamp> lamps;
        std::vector<SimulationObstacle> obstacles;
        std::optional<QVector<TROVA_NET::RoadSignalPlan>> signalPlans;
    };

    // False, with the reason, when the traffic cannot run. `sceneId` names a
    // fragment scene whose pedestrians walk too (0: none). A network
    // without traffic of its own runs when a test scene brings it
    // (`requireTraffic` false).
    static bool build(const TROVA_NET::RoadNet &net, SimulationNetwork &network, QString *error,
                      qint64 sceneId = 0, bool requireTraffic = true);
    // With a scene's own lamps and obstacles besides the network's; a lamp on
    // a place or phase the network does not have is refused.
    static bool build(const TROVA_NET::RoadNet &net, const SceneElements &scene, SimulationNetwork &network,
                      QString *error, qint64 sceneId = 0, bool requireTraffic = true);
    // Adds the network's toll lanes and parking regions, their decision
    // points, routings and distributions (SimulationFacilities.cpp), after
    // the links, types and routings.
    bool addFacilities(const TROVA_NET::RoadNet &net, QString *error);
    // The first connector with lane connectors from one link to the other;
    // -1 for none.
    int connectorBetween(int from, int to) const;
    // The lane connector of `connector` from `lane` to `toLane`; -1 for none.
    int laneConnectorBetween(int lane, int connector, int toLane) const;
    // Adds the network's detectors and zones, and a scene's obstacles as
    // closed stretches (SimulationNetworkControl.cpp).
    void addDetectorsAndZones(const TROVA_NET::RoadNet &net, const std::vector<SimulationObstacle> &obstacles = {});
    // Adds the closed stretches of each path under an obstacle
    // (SimulationObstacles.cpp); the reason when it closes none.
    QString closeUnder(const SimulationObstacle &obstacle, std::vector<std::vector<ZoneStretch>> &stretches) const;

    // The point at `distance` along a path, moved `lateral` metres to the
    // right of it, and the direction of travel there (radians, screen frame).
    QPointF pointAt(int path, double distance, double lateral, double *heading = nullptr) const;

    // The nearest point of a path's center line to `point`: how far along
    // the path it lies and how far to its right.
    void project(int path, QPointF point, double *distance, double *lateral) const;

    // The lane connector of `connector` that starts on `lane`; -1 for none.
    int laneConnectorFrom(int lane, int connector) const;
    int pathOfLane(qint64 laneId) const;
    int vehicleTypeIndex(qint64 id) const;
    int compositionIndex(qint64 id) const;
    int dispatchPointIndex(qint64 id) const;
    // The flows of a dispatch point's intervals, from `from` to `to` seconds
    // of the run: `count` vehicles of a composition, spread as a flow's.
    void addDispatchInterval(int point, int composition, double from, double to, int count, bool force);

    std::vector<Path> paths;
    std::vector<Link> links;
    std::vector<Connector> connectors;
    std::vector<int> outgoing;
    std::vector<int> incoming;
    std::vector<int> linkConnectors;
    std::vector<StopLine> stopLines;
    std::vector<Conflict> conflicts;
    std::vector<QPointF> points;
    std::vector<double> pointDistances;
    std::vector<Lamp> lamps;
    std::vector<Interval> intervals;
    std::vector<Phase> phases;
    std::vector<int> phaseLamps;
    std::vector<Plan> plans;
    std::vector<Controller> controllers;
    std::vector<int> controllerLamps;
    std::vector<VehicleType> vehicleTypes;
    std::vector<Composition> compositions;
    std::vector<Routing> routings;
    std::vector<DecisionPoint> decisionPoints;
    std::vector<Flow> flows;
    std::vector<DispatchPoint> dispatchPoints;
    // By time.
    std::vector<DispatchTime> dispatchTimes;
    std::vector<FacilityStop> facilityStops;
    std::vector<Facility> facilities;
    std::vector<FacilityRouting> facilityRoutings;
    std::vector<FacilityShare> facilityShares;
    std::vector<FacilityPoint> facilityPoints;
    std::vector<BusLine> busLines;
    std::vector<DetectorLine> detectorLines;
    std::vector<Detector> collectors;
    std::vector<Detector> queueCounters;
    std::vector<Detector> travelDetectors;
    std::vector<ZoneStretch> zoneStretches;
    // Paths of lanes whose lane connectors have conflicts: where vehicles
    // may have to give way.
    std::vector<int> giveWayLanes;
    QString name;
    // The scene's obstacles (by their index) that close no lane, each with
    // a warning in the user's words.
    std::vector<std::pair<int, QString>> obstaclesOnNoLane;
    PedestrianNetwork pedestrians;
};

} // namespace TROVA_MODEL
