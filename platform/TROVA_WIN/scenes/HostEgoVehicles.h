#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

// The vehicles under test the host offers for a run's ego routes: the four
// built-in ones, two driven by the simulation's model (a car and a bus,
// each able to drive several routes of a run) and two cars kept for manual
// drive with the keyboard (slots A and B).
namespace HostEgoVehicles {

struct Builtin
{
    qint64 id;
    QString name;
    // "A" or "B" for a keyboard-driven one.
    QString manualDriveSlot;
    bool modelDriven;
    double lengthMeters;
    double widthMeters;
    double heightMeters;
    double maxSpeedKmh;
    double maxAcceleration;
    double maxDeceleration;
};

const QVector<Builtin> &builtins();
// Null for an id that is not a built-in vehicle.
const Builtin *builtin(qint64 id);
// The external ego items of the snapshot, in id order from -1 down.
QVariantList items();

} // namespace HostEgoVehicles
