#pragma once

#include "ScenePlan.h"
#include "SignalController.h"
#include "SimulationCounts.h"
#include "SimulationEvent.h"
#include "SimulationScene.h"

#include <QPointF>
#include <QPolygonF>
#include <QStringList>
#include <QVector>

namespace TROVA_MODEL {

// A consistent copy of a run at the end of one step, for readers on other
// threads: the vehicles where they are, the lamps, the events so far.
struct SimulationFrame
{
    struct Vehicle
    {
        qint64 id;
        // The lane or lane connector it drives on.
        qint64 laneId;
        bool onLaneConnector;
        // Into vehicleTypeNames.
        int type;
        bool nonMotor;
        // The middle of the vehicle, metres; the direction it faces, radians.
        QPointF position;
        double heading;
        double speed;
        double acceleration;
        double length;
        double width;
        // The vehicle ahead on its way (0: none) and the gap to it, metres.
        qint64 leaderId;
        double leaderGap;
        // Driven by the keyboard or an outside controller (no lane then),
        // its velocity and acceleration vectors, and the tag of the input
        // its last step took.
        bool driven = false;
        QPointF velocity;
        QPointF accelerationVector;
        quint64 drivenTag = 0;
        // A driven vehicle's limits: its top speed (m/s), its most
        // acceleration and deceleration (m/s²); 0 for the others.
        double topSpeed = 0;
        double maxAcceleration = 0;
        double maxDeceleration = 0;
        // Of the network's traffic, or a test scene's participant: an ego
        // vehicle (driven by its vehicle under test) or a background one.
        enum class Role { Network, Ego, Background };
        Role role = Role::Network;
        qint64 routeId = 0;
        qint64 externalEgoId = 0;
    };

    struct Lamp
    {
        qint64 id;
        LampColour colour;
        // A vehicle lamp's place on its stop line, metres.
        QPointF position = {};
    };

    struct Pedestrian
    {
        qint64 id;
        // Its middle, metres; the direction it faces, radians.
        QPointF position;
        double heading;
        double speed;
        double radius;
        // Into pedestrianTypeNames.
        int type;
        // The crosswalk region it is on (0: none).
        qint64 crosswalkId;
        // At a crosswalk's kerb until it may cross; in a queue.
        bool waiting;
        bool queued;
    };

    qint64 timeMs = 0;
    qint64 steps = 0;
    QVector<Vehicle> vehicles;
    QVector<Lamp> lamps;
    QVector<Pedestrian> pedestrians;
    // The lamps of the crosswalks, by their own ids.
    QVector<Lamp> crosswalkLamps;
    // Every event of the run so far, oldest first.
    QVector<SimulationEvent> events;
    SimulationCounts counts;
    QStringList vehicleTypeNames;
    QVector<qint64> vehicleTypeIds;
    // The scene's triggers, and what went wrong with them (each text once).
    QVector<SimulationTriggerState> triggers;
    QStringList warnings;
    QStringList pedestrianTypeNames;
    // The test scene of the run, when it has one: where it stands and how
    // many of its vehicles set off (ego ones, background motor and
    // non-motor ones).
    bool hasScene = false;
    SceneProgress sceneProgress;
    // The scene's obstacles that stand at the frame's time.
    QVector<QPolygonF> obstacles;
    qint64 sceneEgoEntered = 0;
    qint64 sceneBackgroundEntered[2] = {0, 0};
};

} // namespace TROVA_MODEL
