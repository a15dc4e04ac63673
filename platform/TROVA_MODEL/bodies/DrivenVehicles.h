#pragma once

#include "TrovaModelGlobal.h"

#include <QPointF>
#include <QtGlobal>

#include <map>
#include <mutex>
#include <vector>

namespace TROVA_MODEL {

// What drives a driven vehicle in the next steps. Coordinates are the
// network's (metres, y downwards); a heading is the angle of the direction
// of travel from +x towards +y.
struct DrivenInput
{
    enum class Kind {
        // Brakes as hard as it may until it stands (no control, or control
        // timed out).
        Brake,
        // Held keys: throttle, brake, steering.
        Keys,
        // Put at a pose with a speed and acceleration.
        Position,
        // Moves at a velocity; it faces where it moves.
        WorldVelocity,
        // Accelerates along and across its heading (across: to its right).
        BodyAcceleration,
    };

    Kind kind = Kind::Brake;
    bool forward = false;
    bool back = false;
    bool left = false;
    bool right = false;
    QPointF position;
    double heading = 0;
    double speed = 0;
    double acceleration = 0;
    QPointF velocity;
    double lateral = 0;
    double longitudinal = 0;
    // The host's mark: the frames tell when the step that took it ran.
    quint64 tag = 0;
};

// A vehicle that no car-following rule drives: the keyboard or an outside
// controller does, in two dimensions, within its limits.
struct DrivenVehicleSpec
{
    qint64 id = 0;
    QPointF position;
    double heading = 0;
    double speed = 0;
    double length = 4.8;
    double width = 2.0;
    double maxSpeed = 120 / 3.6;
    double maxAcceleration = 3;
    double maxDeceleration = 6;
    // What the run's frames and result tie it to: the ego route it drives
    // (0: none) and the vehicle under test it is.
    qint64 routeId = 0;
    qint64 externalEgoId = 0;
};

// Where a driven vehicle stands after a step.
struct DrivenVehicleState
{
    DrivenVehicleSpec spec;
    QPointF velocity;
    QPointF accelerationVector;
    double acceleration = 0;
    DrivenInput input;
    // The tag of the input the last step took.
    quint64 appliedTag = 0;
};

// The driven vehicles of a run, shared by the host's GUI thread, which adds
// and removes them and sets their inputs, and the simulation thread, which
// takes the changes at each step boundary and moves them. Thread-safe.
class TROVA_MODEL_EXPORT DrivenVehicles
{
public:
    // Ids of driven vehicles start here, apart from the network's vehicles
    // and a test scene's (SceneTraffic::FirstVehicleId).
    static constexpr qint64 FirstId = 2000000000;

    // The id the vehicle will have; it is on the road from the next step.
    qint64 add(DrivenVehicleSpec spec);
    void remove(qint64 id);
    void setInput(qint64 id, const DrivenInput &input);

    // The simulation's side: the vehicles with their latest inputs, and
    // how many of them are new.
    std::vector<DrivenVehicleState> take(const std::vector<DrivenVehicleState> &current, int *added);

private:
    std::mutex mMutex;
    qint64 mNextId = FirstId;
    std::vector<DrivenVehicleSpec> mAdded;
    std::vector<qint64> mRemoved;
    std::map<qint64, DrivenInput> mInputs;
};

// One step of a driven vehicle under its input, dt seconds long.
TROVA_MODEL_EXPORT void moveDriven(DrivenVehicleState &vehicle, double dt);

} // namespace TROVA_MODEL
