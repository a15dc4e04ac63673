#pragma once

#include "SimulationFrame.h"

#include <QString>

class HostSimulation;
class QPainter;

// The vehicles of a run drawn with the plug-in's drawing callbacks, for the
// host's view: each vehicle's rectangle (boundingRect) or shape (shape),
// painted by the plug-in when it says it did (paintVehicleWithRotation, at
// the vehicle's place with its rotation in degrees; else paintVehicle, also
// turned its way), or else as the view draws vehicles, and then touched up
// by rePaintVehicle. Only the vehicles whose objects can be held for the
// paint reach the plug-in: while the run frees some, the view draws them
// all its own way.
class PluginVehicleDrawing
{
public:
    explicit PluginVehicleDrawing(HostSimulation &simulation);

    // False when the plug-in drew nothing: the view draws the frame then.
    bool operator()(QPainter *painter, const TROVA_MODEL::SimulationFrame &frame);
    // The plug-in's run information on a vehicle of the run (vehiRunInfo),
    // which the view shows over it; empty when it has none, or the vehicle
    // cannot be held now.
    QString runInfo(qint64 vehicleId);

private:
    HostSimulation &mSimulation;
};
