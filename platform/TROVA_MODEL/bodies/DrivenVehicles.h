#pragma once

#include "TrovaModelGlobal.h"

#include <QPointF>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace TROVA_MODEL {

struct SimulationFrame;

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

// How often and how long one held vehicle's controller answered later than
// the run's pace: the host measures from its frame leaving to its answer
// arriving.
struct DrivenWaits
{
    qint64 vehicleId = 0;
    qint64 externalEgoId = 0;
    // Late answers, and the wall time they took (ms).
    int steps = 0;
    double totalMs = 0;
    double longestMs = 0;
};

// The driven vehicles of a run, shared by the host's GUI thread, which adds
// and removes them and sets their inputs, and the simulation thread, which
// takes the changes at each step boundary and moves them. Thread-safe.
//
// A held vehicle is stepped in lock with its outside controller: each step
// the run publishes its frame, the controller answers it (answer()), and
// the next step waits for that answer, so that every answer is applied at
// the step after its frame, however late it comes. The host lets go of a
// vehicle whose controller no longer answers (its control time-out). A run
// whose host places vehicles under test takes no step before it has
// (holdStart, releaseStart): they stand in its first frame.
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

    // The host's side of the lock-step: hold a vehicle (from its next frame
    // on) or let it go, and take its controller's answer to the frame of
    // `frameSteps` steps, with the input it brings (none: the answer was
    // refused and the last input stays).
    void hold(qint64 id, bool held);
    void answer(qint64 id, qint64 frameSteps, const DrivenInput *input);
    // Called, on the host's thread and without a lock held, whenever an
    // answer or a let-go may end the run's wait.
    void setWaker(std::function<void()> wake);
    // Called on the run's thread, without waiting, with each frame its
    // held vehicles are to answer: the host sends it now.
    using FrameListener = std::function<void(const std::shared_ptr<const SimulationFrame> &)>;
    void setFrameListener(FrameListener listener);
    // That vehicle's controller answered a frame `ms` of wall time after it
    // went out, later than the run's pace.
    void noteWait(qint64 id, double ms);
    std::vector<DrivenWaits> waits();
    // Before the run starts: it waits for the host to place its vehicles.
    void holdStart();
    void releaseStart();

    // The run's side: the held vehicles that have not answered the frame of
    // `steps` steps yet (none: the next step may go).
    std::vector<qint64> awaiting(qint64 steps);
    bool holdsAny();
    bool startHeld();
    // A frame to answer is published: the listener hears of it.
    void framePublished(const std::shared_ptr<const SimulationFrame> &frame);

    // The simulation's side: the vehicles with their latest inputs, and
    // how many of them are new.
    std::vector<DrivenVehicleState> take(const std::vector<DrivenVehicleState> &current, int *added);

private:
    void wake();

    std::mutex mMutex;
    qint64 mNextId = FirstId;
    std::vector<DrivenVehicleSpec> mAdded;
    std::vector<qint64> mRemoved;
    std::map<qint64, DrivenInput> mInputs;
    std::map<qint64, qint64> mSpecs;
    std::set<qint64> mHeld;
    // Those the last step moved.
    std::set<qint64> mOnRoad;
    // The latest frame each vehicle's controller answered, by steps.
    std::map<qint64, qint64> mAnswered;
    std::map<qint64, DrivenWaits> mWaits;
    bool mStartHeld = false;
    // Held while a hook runs, so that one set to nothing is not called
    // after that.
    std::mutex mHookMutex;
    std::function<void()> mWake;
    FrameListener mFrameListener;
};

// One step of a driven vehicle under its input, dt seconds long.
TROVA_MODEL_EXPORT void moveDriven(DrivenVehicleState &vehicle, double dt);

} // namespace TROVA_MODEL
