#pragma once

#include "TrovaModelGlobal.h"

#include <QCoreApplication>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

namespace TROVA_NET {
class RoadNet;
}

namespace TROVA_MODEL {

class SimulationNetwork;

// The pedestrian network as the simulation reads it: flat arrays in SI
// units (metres, m/s, seconds), worked out once from a RoadNet and the
// road paths of its SimulationNetwork. Pedestrians walk paths of points;
// regions give the areas, obstacles and boarding platforms; crosswalks know
// the road paths they cross and the signal phases of their lamps.
struct TROVA_MODEL_EXPORT PedestrianNetwork
{
    Q_DECLARE_TR_FUNCTIONS(PedestrianNetwork)

public:
    struct Region
    {
        qint64 id;
        QPolygonF outline;
        QRectF bounds;
        double speedFactor;
        double elevation;
        bool obstacle;
        // Its crosswalk, -1 for other kinds.
        int crosswalk;
    };

    // Where a crosswalk lies across a road path: the distances along the
    // path between which a vehicle is on it.
    struct Crossing
    {
        int crosswalk;
        int path;
        double from;
        double to;
    };

    struct Crosswalk
    {
        int region;
        QPointF start;
        // Unit vectors along it (from its start to its end) and across.
        QPointF axis;
        QPointF across;
        double length;
        double halfWidth;
        double redLightSpeedFactor;
        // The signal phase (into SimulationNetwork::phases) of the lamp for
        // each direction, -1 for none (dark: it holds nobody); and the lamp.
        int positivePhase;
        int negativePhase;
        qint64 positiveLampId;
        qint64 negativeLampId;
        // Into crosswalkCrossings.
        int crossingBegin, crossingEnd;

        bool contains(QPointF p) const
        {
            const QPointF d = p - start;
            const double along = d.x() * axis.x() + d.y() * axis.y();
            const double side = d.x() * across.x() + d.y() * across.y();
            return along >= 0 && along <= length && side >= -halfWidth && side <= halfWidth;
        }
    };

    // A line of waiting pedestrians on a boarding platform: its head where
    // the paths into it end, laid back along the way they come.
    struct Queue
    {
        int region;
        std::vector<QPointF> line;
    };

    struct Path
    {
        qint64 id;
        int pointBegin, pointEnd;
        // The queue its walkers join at its end, -1: they leave there.
        int queue;
    };

    struct Point
    {
        QPointF position;
        double radius;
    };

    struct Type
    {
        qint64 id;
        QString name;
        double radius, radiusDeviation;
        double speed, speedDeviation;
        double weight, weightDeviation;
    };

    struct Composition
    {
        std::vector<int> types;
        // Running sums of the shares, scaled to end at 1.
        std::vector<double> thresholds;
    };

    struct Flow
    {
        qint64 id;
        int path;
        int composition;
        double perSecond;
        double startTime;
        double endTime;
    };

    // A pedestrian of a scene: one walker on its own path from its time on,
    // at the speed of its first waypoint.
    struct Walker
    {
        qint64 routeId;
        int path;
        double startTime;
        double speed;
    };

    // A decision point's choice for the walkers of one path that reach one
    // of that path's points within its radius: in each time
    // window (ending at `endTime`, s from a run's start; the last holds on)
    // the path to walk on, drawn by the ratios.
    struct Choice
    {
        double endTime;
        std::vector<int> paths;
        std::vector<double> thresholds;
    };

    struct Decision
    {
        QPointF position;
        double radius;
        std::vector<Choice> choices;
    };

    // False, with the reason, for pedestrian traffic that cannot run: a
    // composition without types, a scene's area route whose composition is
    // not there. `sceneId` names a fragment scene whose pedestrian routes
    // walk too and whose area routes send their walkers as flows (0: none).
    static bool build(const TROVA_NET::RoadNet &net, const SimulationNetwork &roads, PedestrianNetwork &network,
                      QString *error, qint64 sceneId = 0);

    bool hasTraffic() const { return !flows.empty() || !walkers.empty(); }
    // The crossings of a road path.
    std::pair<int, int> crossingsOf(int path) const
    {
        return size_t(path) < pathCrossings.size() ? pathCrossings[size_t(path)] : std::pair<int, int>(0, 0);
    }
    int typeIndex(qint64 id) const;
    int pathIndex(qint64 id) const;

    std::vector<Region> regions;
    std::vector<int> obstacles;
    std::vector<Crosswalk> crosswalks;
    // By road path.
    std::vector<Crossing> crossings;
    // By crosswalk: indices into crossings.
    std::vector<int> crosswalkCrossings;
    // By road path: its range of crossings.
    std::vector<std::pair<int, int>> pathCrossings;
    std::vector<Queue> queues;
    std::vector<Path> paths;
    std::vector<Point> points;
    std::vector<Type> types;
    std::vector<Composition> compositions;
    std::vector<Flow> flows;
    std::vector<Walker> walkers;
    // By path: the decisions for its walkers, in the nodes' order (none
    // past the end).
    std::vector<std::vector<Decision>> pathDecisions;
};

} // namespace TROVA_MODEL
