#include "DispatchControl.h"

#include "CompositionShares.h"
#include "RunLog.h"

#include <algorithm>
#include <limits>

namespace TROVA_MODEL {
namespace {

// Each vehicle's desired speed is its type's times a factor drawn from this
// range, so that vehicles of one type differ a little.
constexpr double SpeedFactorLow = 0.9;
constexpr double SpeedFactorHigh = 1.1;

} // namespace

DispatchControl::DispatchControl(const SimulationNetwork &network, const RunClock &clock, Random &random, RunLog &log,
                                 VehicleEntry &entry)
    : mNetwork(network)
    , mClock(clock)
    , mRandom(random)
    , mLog(log)
    , mEntry(entry)
{
    restartFlows();
}

// Vehicles arrive spread evenly over a flow's time window, each at a random
// moment within its share of it, and wait at the start of the link until a
// lane has room.
void DispatchControl::spawn()
{
    mLog.counts.waiting = 0;
    for (size_t f = 0; f < mFlows.size(); ++f) {
        const SimulationNetwork::Flow &flow = mNetwork.flows[f];
        FlowState &state = mFlows[f];
        while (state.nextArrival <= mClock.time) {
            ++state.waiting;
            state.nextArrival = arrivalTime(flow, ++state.arrived);
        }
        while (state.waiting > 0) {
            if (!state.firstDrawn) {
                state.first = drawArrival(flow);
                state.firstDrawn = true;
            }
            if (mEntry.enter(int(f), state.first) < 0) {
                // A dispatch interval that does not force its departures
                // drops the vehicles that find no room.
                if (flow.dropWhenFull) {
                    state.waiting = 0;
                    state.firstDrawn = false;
                }
                break;
            }
            --state.waiting;
            state.firstDrawn = false;
        }
        mLog.counts.waiting += state.waiting;
    }
    if (!mNetwork.dispatchTimes.empty())
        spawnDispatchTimes();
    if (!mBusesDue.empty())
        spawnBuses();
}

void DispatchControl::restartFlows()
{
    mFlows.assign(mNetwork.flows.size(), FlowState());
    for (size_t f = 0; f < mFlows.size(); ++f)
        mFlows[f].nextArrival = arrivalTime(mNetwork.flows[f], 0);
}

// Each dispatch time's vehicle waits at its place until there is room.
void DispatchControl::spawnDispatchTimes()
{
    const std::vector<SimulationNetwork::DispatchTime> &times = mNetwork.dispatchTimes;
    for (; mNextDispatchTime < times.size() && times[mNextDispatchTime].time <= mClock.time; ++mNextDispatchTime) {
        const SimulationNetwork::DispatchTime &due = times[mNextDispatchTime];
        const double speedFactor = SpeedFactorLow + (SpeedFactorHigh - SpeedFactorLow) * mRandom.uniform();
        mDispatchWaiting.push_back({int(mNextDispatchTime), {due.type, speedFactor, -1, -1, due.dispatchPoint}});
    }
    const auto entered = [this](const std::pair<int, Arrival> &waiting) {
        return mEntry.enterPath(mNetwork.dispatchTimes[size_t(waiting.first)].path, waiting.second) >= 0;
    };
    mDispatchWaiting.erase(std::remove_if(mDispatchWaiting.begin(), mDispatchWaiting.end(), entered),
                           mDispatchWaiting.end());
    mLog.counts.waiting += qint64(mDispatchWaiting.size());
}

// Its type by the composition's shares, its speed factor and the connector
// it heads for.
Arrival DispatchControl::drawArrival(const SimulationNetwork::Flow &flow)
{
    const SimulationNetwork::Composition &mix = mNetwork.compositions[size_t(flow.composition)];
    Arrival arrival;
    arrival.type = pickShare(mix.types, mix.thresholds, mRandom.uniform());
    arrival.speedFactor = SpeedFactorLow + (SpeedFactorHigh - SpeedFactorLow) * mRandom.uniform();
    arrival.busLine = flow.busLine;
    arrival.dispatchPoint = flow.dispatchPoint;
    const SimulationNetwork::Routing *routing = flow.routing >= 0 ? &mNetwork.routings[size_t(flow.routing)] : nullptr;
    // A dispatch point on a lane connector: its vehicles plan their way on
    // the link it leads to. A bus of a line of one link leaves at its end.
    arrival.nextConnector = routing && !routing->connectors.empty() ? routing->connectors.front()
                            : flow.link >= 0 && flow.busLine < 0  ? pickConnector(mNetwork, mRandom, flow.link)
                                                                  : -1;
    return arrival;
}

// Every bus line has its flow, kept (with no buses of its own) when the
// plug-in holds the line back.
int DispatchControl::sendBus(int line, double time)
{
    const auto flow = std::find_if(mNetwork.flows.begin(), mNetwork.flows.end(),
                                   [line](const SimulationNetwork::Flow &f) { return f.busLine == line; });
    BusDue due{int(flow - mNetwork.flows.begin()), time, drawArrival(*flow)};
    if (reached(time)) {
        const int slot = mEntry.enter(due.flow, due.arrival);
        if (slot >= 0)
            return slot;
    }
    mBusesDue.push_back(due);
    return -1;
}

// The buses due set off in the order they were asked for, each once the
// start of its line has room.
void DispatchControl::spawnBuses()
{
    const auto entered = [this](const BusDue &due) {
        if (!reached(due.time))
            return false;
        if (mEntry.enter(due.flow, due.arrival) >= 0)
            return true;
        ++mLog.counts.waiting;
        return false;
    };
    mBusesDue.erase(std::remove_if(mBusesDue.begin(), mBusesDue.end(), entered), mBusesDue.end());
}

double DispatchControl::arrivalTime(const SimulationNetwork::Flow &flow, qint64 index)
{
    const double time = flow.vehiclesPerSecond > 0
                            ? flow.startTime + (double(index) + mRandom.uniform()) / flow.vehiclesPerSecond
                            : std::numeric_limits<double>::infinity();
    return time < flow.endTime ? time : std::numeric_limits<double>::infinity();
}

} // namespace TROVA_MODEL
