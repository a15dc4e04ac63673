#pragma once

#include <QtGlobal>

namespace TROVA_MODEL {

// What a run has done so far, by vehicle category (motor, non-motor).
struct SimulationCounts
{
    enum Category { Motor = 0, NonMotor = 1 };

    qint64 entered[2] = {0, 0};
    qint64 left[2] = {0, 0};
    qint64 running[2] = {0, 0};
    // Vehicles that have arrived at an input and wait for room to enter.
    qint64 waiting = 0;
    qint64 collisions = 0;
    qint64 nearMisses = 0;
    qint64 redLightViolations = 0;
    // Vehicles that passed a lamp that turned red when they were too close
    // to stop, braking as hard as they can: the plan's amber is shorter
    // than their stopping time. Not violations: they obeyed the rules.
    qint64 redLightOverruns = 0;
    // Vehicles that stood at the end of a lane they had to leave, without a
    // gap, for RouteControl's longest wait, and then took a way their lane
    // offers instead of their route's.
    qint64 routesGivenUp = 0;
    // Vehicles whose front passed into a crosswalk while a pedestrian was on
    // it.
    qint64 crosswalkIntrusions = 0;
    // Pedestrians that set off, that left (at the end of their way or
    // boarding), that walk now, and that wait at the start of their path for
    // room.
    qint64 pedestriansEntered = 0;
    qint64 pedestriansLeft = 0;
    qint64 pedestriansRunning = 0;
    qint64 pedestriansWaiting = 0;
    // Every vehicle's speed after every step, summed, and how many.
    double speedSum = 0;
    qint64 vehicleSteps = 0;

    qint64 totalEntered() const { return entered[Motor] + entered[NonMotor]; }
    qint64 totalLeft() const { return left[Motor] + left[NonMotor]; }
    qint64 totalRunning() const { return running[Motor] + running[NonMotor]; }
    // m/s over all vehicles and steps; 0 before any.
    double meanSpeed() const { return vehicleSteps ? speedSum / double(vehicleSteps) : 0; }
};

} // namespace TROVA_MODEL
