#pragma once

#include "PublishedValue.h"
#include "TrovaModelGlobal.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>

namespace TROVA_MODEL {

class ModelVehicle;
class PublishedRun;
class VehicleControl;

// One vehicle as the last completed step left it: written by the simulation
// thread at the end of each step, read together under the run's sequence.
// Indices are the simulation network's (paths, connectors, routings).
struct VehicleStep
{
    PublishedValue<int> path{-1};
    // From its lane: the lane connector it takes next (-1: none yet) and the
    // connector that holds it (-1: it leaves at the end of the link).
    PublishedValue<int> laneConnector{-1};
    PublishedValue<int> nextConnector{-1};
    PublishedValue<int> routing{-1};
    PublishedValue<int> targetLane{-1};
    // Metres and m/s: the front along its path, to the right of it.
    PublishedValue<double> position;
    PublishedValue<double> lateral;
    PublishedValue<double> speed;
    PublishedValue<double> acceleration;
    PublishedValue<double> previousSpeed;
    PublishedValue<double> length;
    PublishedValue<double> width;
    // Since it entered (or a script set it), and in the last step.
    PublishedValue<double> driven;
    PublishedValue<double> stepDistance;
    PublishedValue<qint64> standingSteps;
    // On board.
    PublishedValue<int> passengers;
};

// What a vehicle's host API objects (ModelVehicle and its driving object)
// share: the run, the vehicle's slot, its last completed step and its
// settings, and how they change it.
class TROVA_MODEL_EXPORT VehicleHandle
{
public:
    // What a script sets or the host keeps of the vehicle, beyond its step:
    // speeds in km/h as set, the rest in SI units as the simulation keeps
    // them.
    struct Settings
    {
        double desiredSpeed = 0;
        double maxSpeed = 0;
        double desiredAcceleration = 0;
        double maxAcceleration = 0;
        double comfortableDeceleration = 0;
        double maxDeceleration = 0;
        double timeHeadway = 0;
        double minGap = 0;
        double length = 0;
        double width = 0;
        int type = 0;
        QString color;
        long tag = 0;
        QString textTag;
        QJsonObject json;
        QHash<int, QVariant> other;
        void *dynaInfo = nullptr;
        bool hookedUp = false;
        bool drawPermitted = true;
        bool cache = true;
        // Passengers boarded (above 0) or alighted (below 0) that the run
        // has not taken yet.
        int passengersAsked = 0;
    };

    PublishedRun &run() const { return mRun; }
    // The object this is the handle of.
    ModelVehicle *object() const { return mObject; }
    int slot() const { return mSlot; }
    // Set by the simulation thread when the vehicle leaves; it then takes
    // no more changes.
    bool gone() const { return mGone; }
    void markGone() { mGone = true; }
    VehicleStep &step() { return mStep; }
    const VehicleStep &step() const { return mStep; }

    // Changes the vehicle: at once on the simulation thread, else at the
    // next step boundary; not at all once it has left.
    void change(std::function<void(VehicleControl &, Settings &)> change);
    template<class Read>
    auto withSettings(Read read) const
    {
        const std::lock_guard<std::mutex> lock(mSettingsMutex);
        return read(mSettings);
    }
    // Places it on a lane or lane connector (a path) `dist` metres along,
    // at `speed` m/s (below 0: as it drives now); false when that is no
    // place on the path.
    bool placeOn(int path, double dist, double speed);

protected:
    VehicleHandle(PublishedRun &run, ModelVehicle *object, int slot, const Settings &settings);
    ~VehicleHandle() = default;

    PublishedRun &mRun;
    ModelVehicle *const mObject;
    const int mSlot;
    bool mGone = false;
    VehicleStep mStep;
    mutable std::mutex mSettingsMutex;
    Settings mSettings;
};

} // namespace TROVA_MODEL
