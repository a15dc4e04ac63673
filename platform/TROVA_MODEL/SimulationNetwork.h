#pragma once

#include "PedestrianNetwork.h"
#include "TrovaModelGlobal.h"

#include <QCoreApplication>
#include <QPointF>
#include <QString>

#include <vector>

namespace TROVA_NET {
class RoadNet;
}

namespace TROVA_MODEL {

// A road network as the simulation reads it: flat arrays indexed by
// position, in SI units (metres, m/s, seconds), with everything a step
// needs worked out once. Vehicles drive on "paths": the lanes (first, link
// by link in id order, each link's lanes in lane order) followed by the lane
// connectors (in id order). Ids of the network stay beside each entry.
//
// build() copies what it needs, so the simulation never touches the
// RoadNet again, and refuses traffic that cannot run (no flows, a routing
// that leads nowhere, a plan without phases) with a message that names it.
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

    struct Path
    {
        qint64 id;
        bool isLaneConnector;
        double length;
        double width;
        double speedLimit;
        // A lane's link, a lane connector's connector.
        int section;
        // Lanes: the neighbours on the link (-1 at the edge) and the lane
        // number; lane connectors: the lanes they come from and lead to.
        int left;
        int right;
        int number;
        int fromLane;
        int toLane;
        // Index ranges into outgoing (lanes: the lane connectors that start
        // here), incoming (lanes: the lane connectors that end here),
        // stopLines and conflicts.
        int outBegin, outEnd;
        int inBegin, inEnd;
        int stopLineBegin, stopLineEnd;
        int conflictBegin, conflictEnd;
        // The lamp that controls entering a lane connector (on it or on its
        // from-lane), -1 for none.
        int controllingLamp;
        // The points of the center line and the distance along it to each.
        int pointBegin, pointEnd;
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
        int plan; // -1: no plan controls it; it stays dark
        QPointF position;
    };

    struct Phase
    {
        double green;
        double amber;
        double clearance;
        int lampBegin, lampEnd; // into phaseLamps
    };

    struct Plan
    {
        qint64 id;
        double offset;
        double cycle;
        int phaseBegin, phaseEnd;
        int lampBegin, lampEnd; // every lamp of the plan, into planLamps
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
    };

    struct Routing
    {
        qint64 id;
        double ratio;
        std::vector<int> links;
        // connectors[i] leads from links[i] to links[i + 1].
        std::vector<int> connectors;
    };

    struct DecisionPoint
    {
        qint64 id;
        double distance;
        std::vector<int> routings;
        double totalRatio;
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
    };

    // False, with the reason, when the traffic cannot run. `sceneId` names a
    // fragment scene whose pedestrians walk too (0: none).
    static bool build(const TROVA_NET::RoadNet &net, SimulationNetwork &network, QString *error,
                      qint64 sceneId = 0);

    // The point at `distance` along a path, moved `lateral` metres to the
    // right of it, and the direction of travel there (radians, screen frame).
    QPointF pointAt(int path, double distance, double lateral, double *heading = nullptr) const;

    // The lane connector of `connector` that starts on `lane`; -1 for none.
    int laneConnectorFrom(int lane, int connector) const;
    int pathOfLane(qint64 laneId) const;
    int vehicleTypeIndex(qint64 id) const;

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
    std::vector<Phase> phases;
    std::vector<int> phaseLamps;
    std::vector<Plan> plans;
    std::vector<int> planLamps;
    std::vector<VehicleType> vehicleTypes;
    std::vector<Composition> compositions;
    std::vector<Routing> routings;
    std::vector<DecisionPoint> decisionPoints;
    std::vector<Flow> flows;
    // Paths of lanes whose lane connectors have conflicts: where vehicles
    // may have to give way; and those lane connectors.
    std::vector<int> giveWayLanes;
    std::vector<int> conflictingLaneConnectors;
    QString name;
    PedestrianNetwork pedestrians;
};

} // namespace TROVA_MODEL
