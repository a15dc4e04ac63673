#pragma once

#include "SimulationScene.h"

#include <QPointF>
#include <QString>
#include <QVector>

namespace TROVA_MODEL {

// What a run of a test scene brings besides the network's own traffic: the
// scene's participants, each a vehicle type on a line it follows (metres,
// the network's frame) from its dispatch times on.
struct SceneParticipant
{
    // A point of the route where the participant takes up another desired
    // speed (m/s; 0: keeps the one it has) and, but at the first one, where
    // it stands for a while (s).
    struct Waypoint
    {
        QPointF position;
        double desiredSpeed = 0;
        double stopSec = 0;
    };

    enum class Role { Ego, Background };

    // From `from` metres along the path on, until the next one, the desired
    // speed is kept between `lowest` and `highest` (m/s; 0: no bound).
    struct SpeedLimit
    {
        double from = 0;
        double lowest = 0;
        double highest = 0;
    };

    // A recorded point the participant is at, at its time (s from the
    // segment's start), heading (radians, the network's frame) and speed
    // (m/s).
    struct TimedPoint
    {
        double time = 0;
        QPointF position;
        double heading = 0;
        double speed = 0;
    };

    qint64 routeId = 0;
    QString name;
    Role role = Role::Background;
    // The vehicle under test of an ego route (below 0 a built-in one).
    qint64 externalEgoId = 0;
    bool nonMotor = false;
    QString typeName;
    double length = 4.5;
    double width = 1.8;
    // m/s and m/s².
    double desiredSpeed = 13.9;
    double maxAcceleration = 2;
    double comfortableDeceleration = 3;
    // The hardest it can brake (positive).
    double maxDeceleration = 6;
    // The car-following rule's standstill gap (m) and time headway (s).
    double minGap = 2;
    double timeHeadway = 1.5;
    QVector<QPointF> path;
    QVector<Waypoint> waypoints;
    // In order along the path; empty: the roads' limits do not bind it.
    QVector<SpeedLimit> speedLimits;
    // An ego vehicle that does not yield to background vehicles: it
    // follows only other egos, lamps, obstacles and its waypoints.
    bool assertive = false;
    // Seconds after the segment's start, one vehicle each.
    QVector<double> dispatchTimes{0};
    // A background participant with a TTC trigger: its first vehicle stands
    // at the start until the trigger releases it.
    bool triggered = false;
    SceneTrigger trigger;
    // Not empty: the participant is replayed at these points and times,
    // whatever else is on the road, from its first time to its last.
    QVector<TimedPoint> timeline;
};

// One fragment scene of the run.
struct SceneSegment
{
    qint64 fragmentSceneId = 0;
    QString name;
    QVector<SceneParticipant> participants;
    // Times from the segment's start.
    QVector<SimulationObstacle> obstacles;
    // Where the ego routes that the host's driven vehicles drive end: the
    // segment waits for a driven vehicle at each, as for its own egos.
    QVector<QPointF> drivenEgoEnds;
};

// The scene of a run: one fragment scene, or a continuous scene's
// fragments in turn, `loopCount` times or without end.
struct ScenePlan
{
    bool continuous = false;
    qint64 sceneId = 0;
    QString name;
    bool infiniteLoop = false;
    int loopCount = 1;
    QVector<SceneSegment> segments;

    bool isEmpty() const { return segments.isEmpty(); }
};

// Where a continuous scene's run stands: the loop (from 1), the segment
// (from 0) and, while it passes from one to the next, the next one.
struct SceneProgress
{
    enum class State { Running, Transitioning, Completed };

    int loop = 1;
    int segment = 0;
    int nextSegment = -1;
    State state = State::Running;
};

} // namespace TROVA_MODEL
