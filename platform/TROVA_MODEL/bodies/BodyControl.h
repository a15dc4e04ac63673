#pragma once

#include "DrivenVehicles.h"
#include "OrientedBox.h"
#include "RunClock.h"
#include "ScenePlan.h"
#include "SignalController.h"
#include "SimulationEvent.h"
#include "SimulationNetwork.h"
#include "SimulationOptions.h"
#include "StopLineWatch.h"
#include "VehicleArrays.h"

#include <QPointF>

#include <memory>
#include <vector>

namespace TROVA_MODEL {

class PathIndex;
class RunLog;
class SceneTraffic;
struct SimulationFrame;

// The bodies that no car-following rule of the run drives: the host's
// driven vehicles, moved first in a step, and a test scene's participants.
// The network's vehicles follow them as leaders on the paths they stand
// on, and enter a path only behind them. The vehicles under test among
// them (the driven ones and the scene's egos) are judged: an overlap of
// their body with another vehicle's is a collision, and the stop lines
// they pass at red are watched (StopLineWatch).
class BodyControl
{
public:
    BodyControl(const SimulationNetwork &network, const SimulationOptions &options, const RunClock &clock,
                const SignalController &lamps, const VehicleArrays &vehicles, RunLog &log);
    ~BodyControl();

    // The vehicles the host drives: added, removed and steered from other
    // threads, taken at each step boundary.
    void setDrivenVehicles(std::shared_ptr<DrivenVehicles> driven) { mDrivenSource = std::move(driven); }
    DrivenVehicles *drivenVehicles() const { return mDrivenSource.get(); }
    void setScene(ScenePlan plan);

    // Takes the host's changes and inputs and moves the driven vehicles;
    // before the first step, only takes them where they stand.
    void moveDrivenVehicles(bool move = true);
    // Notes the paths the scene's vehicles stand on.
    void noteScene();
    // The car-following limit the bodies ahead put on the vehicle;
    // unchanged when none is ahead.
    double follow(int slot, int path, double acceleration, bool first)
    {
        if (!mDriven.empty())
            acceleration = followDriven(slot, path, acceleration, first);
        if (!mSceneOnPath.empty())
            acceleration = followScene(slot, path, acceleration, first);
        return acceleration;
    }
    // Where a vehicle entering the path at its start finds the nearest body
    // on it: the room to its rear, and its speed; infinite room for none.
    double roomAtStart(int path, double *speed) const;
    // The scene's participants' step.
    void stepScene();
    // After everything moved: the collisions of the vehicles under test,
    // and the red lamps they passed.
    void judgeVehiclesUnderTest();
    void addToFrame(SimulationFrame &frame) const;

private:
    struct BodyOnPath
    {
        double front;
        double rear;
        double speed;
        int index;
    };
    // Per path, the bodies on it this step. Clearing empties only the
    // paths filled since, so a step costs what the bodies do.
    class BodiesOnPaths
    {
    public:
        void add(int path, const BodyOnPath &body)
        {
            if (size_t(path) >= mOnPath.size())
                mOnPath.resize(size_t(path) + 1);
            std::vector<BodyOnPath> &on = mOnPath[size_t(path)];
            if (on.empty())
                mFilled.push_back(path);
            on.push_back(body);
        }
        void clear()
        {
            for (int path : mFilled)
                mOnPath[size_t(path)].clear();
            mFilled.clear();
        }
        bool empty() const { return mFilled.empty(); }
        const std::vector<BodyOnPath> &on(int path) const
        {
            static const std::vector<BodyOnPath> None;
            return size_t(path) < mOnPath.size() ? mOnPath[size_t(path)] : None;
        }

    private:
        std::vector<std::vector<BodyOnPath>> mOnPath;
        std::vector<int> mFilled;
    };

    const PathIndex &pathIndex();
    // Adds a body (centre, heading, size, velocity) to each path it stands on.
    void notePathsUnder(QPointF centre, double length, double width, QPointF velocity, int index,
                        BodiesOnPaths &onPaths);
    // The nearest body ahead of the vehicle on its path (and, for the first
    // on it, the next of its way), with the gap to it; null for none.
    const BodyOnPath *nearestAhead(const BodiesOnPaths &onPaths, int slot, int path, bool first, double *gap) const;
    // The car-following limit a body ahead puts on the vehicle.
    double followBody(int slot, int path, double acceleration, double gap, double speed) const;
    double followDriven(int slot, int path, double acceleration, bool first);
    double followScene(int slot, int path, double acceleration, bool first) const;

    // A body of the step as it is judged.
    struct Body
    {
        qint64 id;
        QPointF middle;
        OrientedBox box;
        bool underTest;
    };
    void collectBodies();
    // A body under test against the network's vehicles near it (none of
    // which reaches farther than `vehicleReach` from its middle).
    void checkNetworkContacts(const Body &body, double vehicleReach);
    void watchStopLines();

    const SimulationNetwork &mNetwork;
    const SimulationOptions &mOptions;
    const RunClock &mClock;
    const SignalController &mSignals;
    const VehicleArrays &mVehicles;
    RunLog &mLog;
    std::shared_ptr<DrivenVehicles> mDrivenSource;
    std::vector<DrivenVehicleState> mDriven;
    // How many driven vehicles the run has had: each one an ego that entered.
    qint64 mDrivenEntered = 0;
    // Per path: the driven vehicles and the scene's vehicles on it this step.
    BodiesOnPaths mDrivenOnPath;
    BodiesOnPaths mSceneOnPath;
    // Where the paths lie, made when first needed; and the paths a body
    // meets.
    std::unique_ptr<PathIndex> mPathIndex;
    std::vector<int> mPathsMet;
    std::unique_ptr<SceneTraffic> mScene;
    std::vector<Body> mBodies;
    std::vector<StopLineWatch::Watched> mWatched;
    StopLineWatch mStopLines;
};

} // namespace TROVA_MODEL
