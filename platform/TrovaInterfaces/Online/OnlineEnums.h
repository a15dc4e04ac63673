#pragma once

// The enums of the simulation's online interface. Values are part of the
// interface: the host stores and compares them.
namespace Online {

// Which kind of vehicle a set of car-following parameters applies to.
enum MotorOrNonmotor {
    Motor = 0,
    Nonmotor = 1
};

// The arrow painted by a guide arrow.
enum GuideArrowType {
    Straight = 0,
    Left = 1,
    Right = 2,
    StraightLeft = 3,
    StraightRight = 4,
    StraightLeftRight = 5,
    LeftRight = 6,
    Uturn = 7,
    StraightUturn = 8,
    LeftUturn = 9
};

// The kind of an autonomous-driving script.
enum class ScriptType {
    Null = 0,
    StaticConfict = 1,
    DynamicConfict = 2,
    Formation = 3,
    InteractionTtc = 4
};

// What starts a script.
enum class TriggerType {
    Time = 0,
    Location = 1,
    Event = 2
};

// The precise trigger of a script, grouped by hundreds after its TriggerType.
enum class DetailTriggerType {
    TimeScriptStart = 101,
    TimeToConflict = 102,
    DistDriven = 201,
    DistToConflict = 202,
    EventStop = 301,
    EventRestart = 302,
    EventLaneChange = 303,
    EventLaneChanged = 304
};

// The role of a participant in an autonomous-driving scene.
enum class AutoParticipantKind {
    Ego = 0,
    Motor = 1,
    NonMotor = 2
};

// How a multi-dimensional driving engine moves its vehicle. None_ is spelled
// so because None is a Python keyword (and an X11 macro).
enum class MultiDBehaviorType {
    None_ = 0,
    Detour = 1,
    Trajectory = 2,
    External = 101
};

// How a vehicle on a given trajectory treats the ego vehicle.
enum class TrajectoryInteractionMode {
    SafeYield = 0,
    EgoAssertive = 1
};

// How a vehicle follows a given trajectory.
enum class TrajectoryExecutionMode {
    FollowPath = 0,
    TimestampExact = 1
};

} // namespace Online
