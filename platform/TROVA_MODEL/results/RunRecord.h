#pragma once

#include "SimulationCounts.h"
#include "SimulationEvent.h"
#include "SimulationFrame.h"
#include "TrovaModelGlobal.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <limits>

namespace TROVA_MODEL {

// What a run leaves for its result: the vehicles, pedestrians and lamps
// sampled at most once per `sampleMs` of simulated time and at the run's
// end, the events and the triggers' last states. Fed on the run's thread
// (Simulation::setRecord); read once the run has ended.
class TROVA_MODEL_EXPORT RunRecord
{
public:
    using Role = SimulationFrame::Vehicle::Role;

    struct Vehicle
    {
        qint64 timeMs = 0;
        qint64 id = 0;
        QString typeName;
        Role role = Role::Network;
        bool nonMotor = false;
        qint64 routeId = 0;
        qint64 externalEgoId = 0;
        double x = 0;
        double y = 0;
        double heading = 0;
        // Its body, metres.
        double length = 0;
        double width = 0;
        // A driven vehicle's from its motion since the sample before
        // (DrivenStep): negative backwards.
        double speed = 0;
        double acceleration = 0;
        qint64 leaderId = 0;
        double leaderGap = 0;
        // Time to collision with the vehicle ahead while closing in on it,
        // seconds; infinite otherwise.
        double ttc = std::numeric_limits<double>::infinity();
        // Driven by the keyboard or an outside controller, within these
        // limits (SimulationFrame::Vehicle).
        bool driven = false;
        double topSpeed = 0;
        double maxAcceleration = 0;
        double maxDeceleration = 0;
    };

    struct Pedestrian
    {
        qint64 timeMs = 0;
        qint64 id = 0;
        QString typeName;
        double x = 0;
        double y = 0;
        double heading = 0;
        double speed = 0;
        qint64 crosswalkId = 0;
        bool waiting = false;
    };

    // A lamp's colour from `timeMs` on (a row per change).
    struct Lamp
    {
        qint64 timeMs = 0;
        qint64 id = 0;
        bool crosswalk = false;
        QString colour;
    };

    // Background vehicle rows kept at most; the vehicles under test are
    // always kept.
    static constexpr int MaxBackgroundRows = 2000000;

    explicit RunRecord(qint64 sampleMs = 100);

    bool due(qint64 timeMs) const { return timeMs >= mNextSampleMs; }
    // Takes the frame's state; the run's last frame is taken however soon.
    void take(const SimulationFrame &frame);

    qint64 sampleMs() const { return mSampleMs; }
    const QVector<Vehicle> &vehicles() const { return mVehicles; }
    const QVector<Pedestrian> &pedestrians() const { return mPedestrians; }
    const QVector<Lamp> &lamps() const { return mLamps; }
    const QVector<SimulationEvent> &events() const { return mEvents; }
    const QVector<SimulationTriggerState> &triggers() const { return mTriggers; }
    const SimulationCounts &counts() const { return mCounts; }
    qint64 endTimeMs() const { return mEndTimeMs; }
    qint64 samples() const { return mSamples; }
    // Background vehicle rows left out beyond MaxBackgroundRows.
    qint64 droppedRows() const { return mDroppedRows; }
    qint64 sceneEgoEntered() const { return mSceneEgoEntered; }
    const qint64 *sceneBackgroundEntered() const { return mSceneBackgroundEntered; }

    static QString colourName(LampColour colour);

private:
    // Where a driven vehicle was at the sample before, and its speed.
    struct Place
    {
        qint64 timeMs;
        QPointF position;
        double speed;
    };
    void takeVehicles(const SimulationFrame &frame);

    qint64 mSampleMs;
    qint64 mNextSampleMs = 0;
    qint64 mLastTakenMs = -1;
    QVector<Vehicle> mVehicles;
    QVector<Pedestrian> mPedestrians;
    QVector<Lamp> mLamps;
    // Each lamp's last colour; crosswalk lamps under -id - 1.
    QHash<qint64, QString> mLampColours;
    QHash<qint64, Place> mDrivenPlaces;
    QVector<SimulationEvent> mEvents;
    QVector<SimulationTriggerState> mTriggers;
    SimulationCounts mCounts;
    qint64 mEndTimeMs = 0;
    qint64 mSamples = 0;
    qint64 mBackgroundRows = 0;
    qint64 mDroppedRows = 0;
    qint64 mSceneEgoEntered = 0;
    qint64 mSceneBackgroundEntered[2] = {0, 0};
};

} // namespace TROVA_MODEL
