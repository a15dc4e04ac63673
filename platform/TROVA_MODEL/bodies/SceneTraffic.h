#pragma once

#include "ScenePlan.h"
#include "SimulationFrame.h"
#include "TrovaModelGlobal.h"

#include <QHash>
#include <QPointF>
#include <QStringList>

#include <limits>
#include <vector>

namespace TROVA_MODEL {

// The participants of a test scene in a run: each vehicle follows its
// route's line from its dispatch time on, with the car-following rule
// towards whatever is ahead of it on its way (other participants and the
// network's vehicles, and the stop lines of lamps showing red), and leaves
// at the line's end. A continuous scene's
// fragments follow each other: when the ego vehicles of one have driven
// their routes, the run passes to the next after a short transition, and
// what is left of the last fragment leaves the road. Egos driven from
// outside the model are no participants: the host drives them
// (DrivenVehicles); the segment waits for them at their routes' ends as
// for its own egos. A segment's obstacles stand in the way of its
// participants for their time, and a participant with a TTC trigger stands
// at its start until the trigger releases it (SceneTrafficElements.cpp).
// A participant with a timeline is replayed: it is at its recorded points
// at their times, and others take it as they find it.
// Stepped by the simulation on its thread.
class TROVA_MODEL_EXPORT SceneTraffic
{
public:
    // Something else on the road, as a participant sees it: a vehicle, or
    // a lamp showing red or amber at its stop line, which stands for a
    // vehicle standing there (amber only for those that can still stop).
    struct Other
    {
        enum class Kind { Vehicle, RedLamp, AmberLamp };

        qint64 id;
        QPointF position;
        double heading;
        double speed;
        double length;
        Kind kind = Kind::Vehicle;
    };

    explicit SceneTraffic(ScenePlan plan);

    void step(double time, double stepSeconds, const std::vector<Other> &others);
    // Whether anything of the scene is on the road, so that others matter.
    bool hasVehicles() const { return !mVehicles.empty(); }
    // Whether the segment's obstacle of that index stands on a line of its
    // participants.
    bool inTheWay(int obstacle) const;
    // A vehicle of the scene as the network's traffic sees it: its middle,
    // heading, speed and size, its id and what it is.
    struct Body
    {
        QPointF position;
        double heading;
        double speed;
        double length;
        double width;
        qint64 id;
        const SceneParticipant *participant;
    };
    template<typename Visit>
    void forEachBody(Visit visit) const
    {
        for (const Vehicle &v : mVehicles) {
            const SceneParticipant &p = participantOf(v);
            visit(Body{v.position, v.heading, v.speed, p.length, p.width, v.id, &p});
        }
    }
    // The participants as vehicles of the frame, and where the scene stands.
    void addToFrame(SimulationFrame &frame) const;

    const ScenePlan &plan() const { return mPlan; }
    SceneProgress progress() const { return mProgress; }

    // Scene vehicles have ids from here on, apart from the network's.
    static constexpr qint64 FirstVehicleId = 1000000000;

private:
    struct Line
    {
        QVector<QPointF> points;
        QVector<double> distances;
        // Where along it each waypoint of the participant lies.
        QVector<double> waypointAt;
        double length() const { return distances.isEmpty() ? 0 : distances.last(); }
    };

    struct Vehicle;

    // A segment's trigger at work: the participants it holds and watches
    // (indices in the segment), where along each line the interaction point
    // lies, and how long the held one takes there from a stand (below 0:
    // not worked out yet).
    struct Trigger
    {
        int participant;
        int ego;
        SimulationTriggerState state;
        double heldAt;
        double egoAt;
        double heldTravelSec = -1;
        qint64 heldVehicle = 0;
        qint64 egoVehicle = 0;
        bool released = false;
        // The ego vehicle was seen coming at least once.
        bool watched = false;
        double heldArrival = -1;
        double egoArrival = -1;
    };

    // Where an obstacle starts along a participant's line.
    struct Closure
    {
        int obstacle;
        int participant;
        double from;
        double startSec;
        double endSec;
    };

    struct Vehicle
    {
        qint64 id;
        int participant;
        double distance;
        double speed;
        double acceleration;
        QPointF position;
        double heading;
        qint64 leaderId;
        double leaderGap;
        // How far it may go before it touches what is bodily ahead, and how
        // fast that moves.
        double room = std::numeric_limits<double>::infinity();
        double roomSpeed = 0;
        // The waypoints passed, and until when it stands at the last one.
        int waypointsPassed = 0;
        double standsUntil = -1;
        // Setting off from a stand (CarFollowing::easedStart).
        bool starting = false;
    };

    void beginSegment(double time);
    void dispatch(double time, const std::vector<Other> &others);
    void drive(double stepSeconds, const std::vector<Other> &others);
    void noteDrivenArrivals(const std::vector<Other> &others);
    void move(Vehicle &vehicle, double stepSeconds) const;
    // A replayed vehicle at the segment's time; false once past its last
    // point.
    bool replay(Vehicle &vehicle) const;
    void place(Vehicle &vehicle) const;
    bool segmentDone() const;
    void advanceSegment(double time);
    const SceneParticipant &participantOf(const Vehicle &vehicle) const;

    void setUpElements();
    void updateTriggers(double stepSeconds);
    void noteArrivals(const Vehicle &vehicle, double before, double stepSeconds);
    bool held(const Vehicle &vehicle) const;
    double closureAhead(const Vehicle &vehicle) const;
    void passWaypoints(Vehicle &vehicle) const;
    double desiredSpeedOf(const Vehicle &vehicle) const;
    double waypointStopAhead(const Vehicle &vehicle) const;
    void warn(const QString &warning);

    ScenePlan mPlan;
    SceneProgress mProgress;
    double mSegmentStart = 0;
    double mTransitionEnd = -1;
    std::vector<Line> mLines;
    // Per participant of the segment: how many of its dispatch times have
    // sent their vehicle, and how many of its egos have driven the route.
    std::vector<int> mDispatched;
    int mFinishedEgos = 0;
    int mEgos = 0;
    std::vector<bool> mDrivenArrived;
    // Where each driven vehicle was after the step before: the way from
    // there is watched for the route's end.
    QHash<qint64, QPointF> mDrivenPlaces;
    // The driven vehicles on the road when the segment began: those of the
    // one before, which the host replaces.
    std::vector<qint64> mEarlierDriven;
    qint64 mEgoEntered = 0;
    qint64 mBackgroundEntered[2] = {0, 0};
    std::vector<Vehicle> mVehicles;
    qint64 mNextId = FirstVehicleId;
    double mTime = 0;
    double mStepSeconds = 0;
    std::vector<Trigger> mTriggers;
    // The segment's triggers that cannot work, listed as such.
    QVector<SimulationTriggerState> mFailedTriggers;
    std::vector<Closure> mClosures;
    QStringList mWarnings;
};

} // namespace TROVA_MODEL
