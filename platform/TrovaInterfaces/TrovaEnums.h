#pragma once

// The unit of the length, position, speed and acceleration arguments of the
// whole host API. Default leaves the choice to the callee.
enum UnitOfMeasure {
    Default = 0,
    Pixel = 1,
    Metric = 2
};

// Which property of a network graphics item is shown. The first item is
// spelled None_ because None is both a Python keyword and an X11 macro.
enum GraphicsItemPropName {
    None_ = 0,
    Id = 1,
    Name = 2
};

// The side a lane change goes to.
enum class ChangeDirection {
    kNormal = 0,
    kLeft = 1,
    kRight = 2
};

// The kind of a pedestrian stair region.
enum class StairType {
    escalator = 0,
    staircase = 1,
    conveyer = 2
};
