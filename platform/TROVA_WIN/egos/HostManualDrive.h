#pragma once

#include "DrivenVehicles.h"
#include "RoadExternalEgo.h"

#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace TROVA_NET { class RoadNet; }

// Driving up to two vehicles of a run from the keyboard: slot A (W, A, S,
// D; the built-in -3) and slot B (the arrow keys; the built-in -4). The
// workbench arms the placement, a right click on a lane places the slot's
// vehicle there facing along the lane, and the held keys accelerate, brake
// and steer it within the built-in's limits; the run's other vehicles
// follow it and run into it like any other. Commands that arm, place or
// steer carry the run identifiers and are refused for another project
// opening or another run.
class HostManualDrive
{
public:
    // The run the commands act on: its vehicles, identifiers and whether
    // keyboard driving is allowed now (live, or a preview not paused).
    struct Run
    {
        std::shared_ptr<TROVA_MODEL::DrivenVehicles> vehicles;
        quint64 session = 0;
        quint64 generation = 0;
        bool available = false;
        bool preview = false;
    };

    // A new run, or none: the slots are empty again.
    void reset();

    // Each command's answer: success, message and data {manualDrive}.
    QVariantMap arm(const QVariantMap &payload, const Run &run);
    QVariantMap place(const QVariantMap &payload, const Run &run, const TROVA_NET::RoadNet &net);
    QVariantMap key(const QVariantMap &payload, const Run &run);
    // A run's ego route driven from the keyboard: the slot's vehicle ("A"
    // or "B") stands at the route's start, and stands for the route.
    void placeOnRoute(const QString &slot, QPointF position, double heading, qint64 routeId, const Run &run);
    QVariantMap cancel(const Run &run);
    QVariantMap neutralize(const Run &run);

    // The state map (TrovaAutoHostProtocol::ManualDriveState).
    QVariantMap state(const Run &run) const;
    // The slot driving that vehicle, empty for none.
    QString slotOf(qint64 vehicleId) const;

private:
    struct Slot
    {
        qint64 vehicleId = 0;
        bool forward = false;
        bool back = false;
        bool left = false;
        bool right = false;
    };

    // Why a command for this run is refused; empty when it is not.
    QString runRefusal(const QVariantMap &payload, const Run &run) const;
    QVariantMap answer(bool success, const QString &message, const Run &run) const;
    // Puts the slot's vehicle (the built-in keyboard car A or B) there; with
    // a route id it drives that ego route.
    void placeAt(int slot, QPointF position, double heading, const Run &run, qint64 routeId = 0);
    void steer(const Run &run, const Slot &slot) const;

    bool mArmed = false;
    Slot mSlots[2];
};
