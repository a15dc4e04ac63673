#pragma once

#include "Random.h"
#include "RunClock.h"
#include "SimulationNetwork.h"
#include "VehicleEntry.h"

#include <utility>
#include <vector>

namespace TROVA_MODEL {

class RunLog;

// When vehicles set off: the flows of the network's inputs, dispatch points
// and bus lines, spread over their time windows, the dispatch points'
// dispatch times and the buses the host asks for. A vehicle that finds no
// room waits at its place, as a count.
class DispatchControl
{
public:
    DispatchControl(const SimulationNetwork &network, const RunClock &clock, Random &random, RunLog &log,
                    VehicleEntry &entry);

    // The vehicles due now enter where there is room.
    void spawn();
    // The flows start afresh (a plug-in changed them before the first step).
    void restartFlows();
    // One more of a bus line's buses (the line's index), which serves the
    // line: it sets off at `time` (seconds of the run), once there is room
    // at the start of the line. Between steps: the slot of the bus when it
    // entered at once, else -1.
    int sendBus(int line, double time);

private:
    // Arrivals that found no room wait at the input as a count: only the
    // first of them is drawn, so a demand beyond what the link takes costs
    // no memory.
    struct FlowState
    {
        qint64 arrived = 0;
        double nextArrival = 0;
        qint64 waiting = 0;
        bool firstDrawn = false;
        Arrival first;
    };

    // A bus the host asked for: its line's flow, when it sets off and its
    // draw.
    struct BusDue
    {
        int flow;
        double time;
        Arrival arrival;
    };

    void spawnDispatchTimes();
    void spawnBuses();
    // Whether the run has got to `time` (seconds), as a script counts its
    // steps.
    bool reached(double time) const { return time * 1000 <= double(mClock.timeMs()) + 0.5; }
    Arrival drawArrival(const SimulationNetwork::Flow &flow);
    double arrivalTime(const SimulationNetwork::Flow &flow, qint64 index);

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    Random &mRandom;
    RunLog &mLog;
    VehicleEntry &mEntry;
    std::vector<FlowState> mFlows;
    // Dispatch times: the next one due (into the network's), and those due
    // that wait for room, with their draws.
    size_t mNextDispatchTime = 0;
    std::vector<std::pair<int, Arrival>> mDispatchWaiting;
    std::vector<BusDue> mBusesDue;
};

} // namespace TROVA_MODEL
