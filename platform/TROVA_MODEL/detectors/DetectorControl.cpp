/*
 * Measures vehicles at collectors, queue counters and travel detectors, writing single records and
 * interval aggregates to mDetections and keeping the running sums in mState. passLines takes one
 * vehicle's move along a path and hands on the detector lines it crossed, while measure samples
 * the queues and closes the intervals that have ended. A slot has to be announced through
 * vehicleMeasured before its lines are passed, because the driven distance and entry time are read
 * by slot. Crossings are stamped one step past the clock, so they belong to the step under way.
 */
#include "DetectorControl.h"

#include <algorithm>
#include <cmath>

namespace TROVA_MODEL {
namespace {

constexpr double MsToKmh = 3.6;
// A vehicle slower than this stands in a queue, when it is no further than
// QueueGap behind the line or the vehicle ahead in the queue.
constexpr double QueueSpeed = 5 / 3.6;
constexpr double QueueGap = 10;

// The end is excluded: with a window from 0 to 600, a crossing at 600 is not measured.
bool measuresAt(const SimulationNetwork::Detector &detector, double time)
{
    return detector.fromTime <= time && time < detector.toTime;
}

// Closes the detector's intervals that have ended by `time`, handing each
// with its sums to `close`.
template<typename Close>
void closeIntervals(const SimulationNetwork::Detector &detector, SimulationDetectorState::Sums &sums, double time,
                    Close close)
{
    // A loop, since more than one interval may have ended since the last call; an interval of 0 or
    // less closes nothing. With fromTime 0, interval 60 and toTime 150, the intervals are 0 to 60,
    // 60 to 120 and a shortened 120 to 150; the next would start at 180, past toTime, and ends the
    // loop.
    while (detector.interval > 0) {
        const double start = detector.fromTime + sums.timeId * detector.interval;
        const double end = std::min(start + detector.interval, detector.toTime);
        if (start >= detector.toTime || time < end)
            return;
        close(sums, start, end);
        // Moves on to the next interval and drops the old sums, so `close` has to read them before
        // this.
        sums = {sums.timeId + 1};
    }
}

double average(double sum, int count)
{
    // An interval in which nothing was counted reports 0 rather than dividing by zero.
    return count > 0 ? sum / count : 0;
}

using Motion = VehicleArrays::Motion;
using Driver = VehicleArrays::Driver;

} // namespace

DetectorControl::DetectorControl(const SimulationNetwork &network, const RunClock &clock,
                                 const VehicleArrays &vehicles)
    : mNetwork(network)
    , mClock(clock)
    , mVehicles(vehicles)
{
    // The states share their indices with the network's detector lists, so one detector index
    // serves both.
    mState.collectors.resize(mNetwork.collectors.size());
    mState.queueCounters.resize(mNetwork.queueCounters.size());
    mState.travelDetectors.resize(mNetwork.travelDetectors.size());
    // Queue records have a fixed place per counter, which countQueue overwrites by index; the list
    // must keep this length and order.
    for (const SimulationNetwork::Detector &counter : mNetwork.queueCounters) {
        Online::VehiQueueCounted record;
        record.counterId = long(counter.id);
        mDetections.queueCounted.append(record);
    }
}

// Handles the lines in (from, to], so that moves which join up count a line once: with moves 10 to
// 12 and 12 to 14, a line at 12 belongs to the first. The path's lines must be sorted by distance,
// as the first one beyond `to` ends the search. The slot's driven distance must already include
// the move up to `to`.
void DetectorControl::passLines(int slot, int path, double from, double to)
{
    const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
    const double time = mClock.time + mClock.stepSeconds;
    for (int i = p.detectorLineBegin; i < p.detectorLineEnd; ++i) {
        const SimulationNetwork::DetectorLine &line = mNetwork.detectorLines[size_t(i)];
        if (line.distance > to)
            return;
        if (line.distance <= from)
            continue;
        switch (line.part) {
        case SimulationNetwork::DetectorPart::Collector:
            collect(slot, line.detector, time);
            break;
        case SimulationNetwork::DetectorPart::TravelStart:
            // The window is checked at the start line alone: a vehicle that set off within it
            // still gets its record when it arrives after toTime.
            if (measuresAt(mNetwork.travelDetectors[size_t(line.detector)], time))
                mState.timings.push_back(
                    {slot, mVehicles.profiles[size_t(slot)].id, line.detector, time, drivenTo(slot, to, line.distance)});
            break;
        case SimulationNetwork::DetectorPart::TravelEnd:
            endTiming(slot, line.detector, time, drivenTo(slot, to, line.distance));
            break;
        }
    }
}

void DetectorControl::collect(int slot, int detector, double time)
{
    const SimulationNetwork::Detector &d = mNetwork.collectors[size_t(detector)];
    if (!measuresAt(d, time))
        return;
    const Motion &m = mVehicles.motion[size_t(slot)];
    const Driver &driver = mVehicles.drivers[size_t(slot)];
    const VehicleArrays::Profile &profile = mVehicles.profiles[size_t(slot)];
    // A negative leader index means a free road; the gap is then reported as 0 and leaderGap is
    // not read.
    const bool led = mVehicles.leader[size_t(slot)] >= 0;
    const double gap = led ? mVehicles.leaderGap[size_t(slot)] : 0;
    Online::VehiInfoCollected record;
    record.collectorId = long(d.id);
    record.vehiId = long(profile.id);
    record.simuInterval = std::lround(time);
    record.drivInterval = std::lround(time - mState.enteredAt[size_t(slot)]);
    record.vehiType = int(mNetwork.vehicleTypes[size_t(profile.type)].id);
    record.length = driver.length;
    record.desirSpeed = driver.following.desiredSpeed * MsToKmh;
    record.avgSpeed = m.speed * MsToKmh;
    record.acce = m.acceleration;
    record.distFront = gap;
    // Time to cover the gap at the present speed, 2 s for 20 m at 10 m/s; 0 for a standing
    // vehicle, which would otherwise divide by zero.
    record.intervalFront = led && m.speed > 0 ? gap / m.speed : 0;
    mDetections.collected.append(record);
    SimulationDetectorState::Sums &sums = mState.collectors[size_t(detector)];
    ++sums.count;
    sums.first += record.avgSpeed;
    // The time the vehicle covers the collector, estimated from its speed: 4.5 m at 9 m/s gives
    // 0.5 s. The speed floor of 0.1 keeps a standing vehicle from dividing by zero, and no vehicle
    // adds more than one whole interval.
    sums.second += std::min(d.interval, driver.length / std::max(m.speed, 0.1));
}

// What the vehicle had driven when its front reached `distance` on its
// path, where it now is at `position`.
double DetectorControl::drivenTo(int slot, double position, double distance) const
{
    // With 500 m driven and the front now at 52, a line at 50 was reached after 498 m.
    return mState.driven[size_t(slot)] - (position - distance);
}

void DetectorControl::endTiming(int slot, int detector, double time, double driven)
{
    std::vector<SimulationDetectorState::Timing> &timings = mState.timings;
    const Driver &driver = mVehicles.drivers[size_t(slot)];
    const qint64 vehicleId = mVehicles.profiles[size_t(slot)].id;
    // The vehicle's id is compared as well as its slot, so a timing begun by another vehicle in
    // the same slot cannot match.
    const auto timing = std::find_if(timings.begin(), timings.end(), [&](const auto &t) {
        return t.slot == slot && t.vehicleId == vehicleId && t.detector == detector;
    });
    // A vehicle that did not pass the start line while the detector was measuring has no timing
    // and leaves no record.
    if (timing == timings.end())
        return;
    Online::VehiTravelDetected record;
    record.detectedId = long(mNetwork.travelDetectors[size_t(detector)].id);
    record.vehiId = long(vehicleId);
    record.fromTime = timing->startTime;
    record.toTime = time;
    record.travelTime = time - timing->startTime;
    record.travelDistance = driven - timing->startDistance;
    // Time lost against driving the distance at the desired speed: 60 s for 600 m at 15 m/s is 20
    // s of delay. A vehicle that went faster than that gets 0, not a negative delay.
    record.delay = std::max(0.0, record.travelTime - record.travelDistance / driver.following.desiredSpeed);
    record.desireSpeed = driver.following.desiredSpeed * MsToKmh;
    // Erasing invalidates the iterator, so the start time and distance are read before.
    timings.erase(timing);
    mDetections.travelled.append(record);
    SimulationDetectorState::Sums &sums = mState.travelDetectors[size_t(detector)];
    ++sums.count;
    sums.first += record.travelTime;
    sums.second += record.travelDistance;
    sums.third += record.delay;
}

// The queue that stands up to a counter's line on its path: the vehicles,
// front first, each slow and close behind the line or the one before.
void DetectorControl::countQueue(int counter, double time)
{
    const SimulationNetwork::Detector &d = mNetwork.queueCounters[size_t(counter)];
    double rear = d.distance;
    int queued = 0;
    for (int slot : mVehicles.occupants[size_t(d.path)]) {
        const Motion &m = mVehicles.motion[size_t(slot)];
        const double vehicleRear = m.position - mVehicles.drivers[size_t(slot)].length;
        // Wholly past the line it is in no queue of it; one that stands over
        // the line heads the queue.
        if (vehicleRear >= d.distance)
            continue;
        // The first vehicle that is too fast or too far back ends the queue, whatever stands
        // behind it. With the line at 100, a slow 4.5 m vehicle at 97 joins and moves the rear to
        // 92.5; the next at 80 is 12.5 behind and is left out, so the queue is 7.5 long.
        if (m.speed > QueueSpeed || rear - std::min(m.position, d.distance) > QueueGap)
            break;
        rear = vehicleRear;
        ++queued;
    }
    Online::VehiQueueCounted &record = mDetections.queueCounted[counter];
    SimulationDetectorState::Sums &sums = mState.queueCounters[size_t(counter)];
    record.counterId = long(d.id);
    record.timeId = sums.timeId + 1;
    record.fromTime = std::lround(d.fromTime + sums.timeId * d.interval);
    record.toTime = std::lround(std::min(d.fromTime + (sums.timeId + 1) * d.interval, d.toTime));
    record.simuTime = std::lround(time);
    record.vehiCount = queued;
    record.queueLength = queued ? d.distance - rear : 0;
    // Counts samples, not vehicles; empty queues are included, so the averages are taken over
    // time.
    ++sums.count;
    sums.first += record.queueLength;
    sums.second += queued;
    sums.most = std::max(sums.most, record.queueLength);
    sums.least = std::min(sums.least, record.queueLength);
}

void DetectorControl::measure()
{
    const double time = mClock.time;
    if (time >= mState.nextQueueCount) {
        // Sets the next count to the following whole second: one made at 12.3 is followed by one
        // at 13. Steps longer than a second give one count per step.
        mState.nextQueueCount = std::floor(time) + 1;
        for (size_t counter = 0; counter < mNetwork.queueCounters.size(); ++counter) {
            if (measuresAt(mNetwork.queueCounters[counter], time))
                countQueue(int(counter), time);
        }
    }
    // Intervals are closed after the queues are counted, so a count at 60 s still goes into the
    // interval from 0 to 60.
    for (size_t i = 0; i < mNetwork.collectors.size(); ++i) {
        const SimulationNetwork::Detector &d = mNetwork.collectors[i];
        closeIntervals(d, mState.collectors[i], time, [&](const auto &sums, double start, double end) {
            // The covered time becomes a percentage of the interval's real length, which may be
            // cut short by toTime: 12 s out of 60 s is 20.
            mDetections.collectedAggregates.append({long(d.id), sums.timeId + 1, std::lround(start), std::lround(end),
                                                    average(sums.first, sums.count), 100 * sums.second / (end - start),
                                                    sums.count});
        });
    }
    for (size_t i = 0; i < mNetwork.queueCounters.size(); ++i) {
        const SimulationNetwork::Detector &d = mNetwork.queueCounters[i];
        closeIntervals(d, mState.queueCounters[i], time, [&](const auto &sums, double start, double end) {
            // Without a sample there is no least length to report, so 0 stands in for it.
            mDetections.queueAggregates.append({long(d.id), sums.timeId + 1, std::lround(start), std::lround(end),
                                                sums.most, sums.count > 0 ? sums.least : 0,
                                                average(sums.first, sums.count), average(sums.second, sums.count)});
        });
    }
    for (size_t i = 0; i < mNetwork.travelDetectors.size(); ++i) {
        const SimulationNetwork::Detector &d = mNetwork.travelDetectors[i];
        closeIntervals(d, mState.travelDetectors[i], time, [&](const auto &sums, double start, double end) {
            mDetections.travelAggregates.append({long(d.id), sums.timeId + 1, std::lround(start), std::lround(end),
                                                 average(sums.first, sums.count), average(sums.second, sums.count),
                                                 average(sums.third, sums.count), sums.count});
        });
    }
}

// On entering, starts the slot's distance at 0 and notes the time; otherwise drops the timings
// still open for the slot, which then never become records.
void DetectorControl::vehicleMeasured(int slot, bool entering)
{
    std::vector<double> &driven = mState.driven;
    // The size of `driven` decides for both arrays, so they have to grow together.
    if (size_t(slot) >= driven.size()) {
        driven.resize(size_t(slot) + 1);
        mState.enteredAt.resize(size_t(slot) + 1);
    }
    if (entering) {
        driven[size_t(slot)] = 0;
        mState.enteredAt[size_t(slot)] = mClock.time;
        return;
    }
    std::vector<SimulationDetectorState::Timing> &timings = mState.timings;
    timings.erase(std::remove_if(timings.begin(), timings.end(), [slot](const auto &t) { return t.slot == slot; }),
                  timings.end());
}

} // namespace TROVA_MODEL
