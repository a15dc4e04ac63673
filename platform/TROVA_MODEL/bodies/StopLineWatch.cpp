/*
 * Finds vehicles whose front passes a stop line while its lamp shows red, and separates violations
 * from overruns that braking could not have prevented. Each step compares a vehicle's front with
 * the one stored in the step before, so a vehicle is judged from its second step on. What was
 * stored when a lamp turned is kept per lamp and later decides whether the vehicle had room to
 * stop. The stop line geometry is built on the first call and shares its indices with the
 * network's stop lines.
 */
#include "StopLineWatch.h"

#include "PathIndex.h"
#include "PlaneMath.h"
#include "RunLog.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace TROVA_MODEL {
// Minus infinity as the start of red makes a lamp that has been red from the outset count as red
// for long enough, whatever the speed.
StopLineWatch::StopLineWatch(const SimulationNetwork &network, const RunClock &clock, const SignalController &lamps,
                             RunLog &log)
    : mNetwork(network)
    , mClock(clock)
    , mSignals(lamps)
    , mLog(log)
    , mRedSince(network.lamps.size(), -std::numeric_limits<double>::infinity())
    , mOnsets(network.lamps.size())
{
}

void StopLineWatch::watch(const std::vector<Watched> &vehicles, const PathIndex &paths)
{
    // The lamps changed at the end of the step before, at the time of this
    // step's start.
    for (int lamp : mSignals.changedLamps()) {
        const LampColour colour = mSignals.colour(lamp);
        Onset &onset = mOnsets[size_t(lamp)];
        if (colour == LampColour::Red)
            mRedSince[size_t(lamp)] = mClock.time;
        // Red after amber takes neither branch, so the places and speeds from the start of amber
        // stay the reference.
        if (colour == LampColour::Amber || (colour == LampColour::Red && !onset.amber))
            onset = {colour == LampColour::Amber, mLast};
        else if (colour != LampColour::Red)
            onset = {};
    }
    if (mLines.empty()) {
        mLines.reserve(mNetwork.stopLines.size());
        for (size_t path = 0; path < mNetwork.paths.size(); ++path) {
            const SimulationNetwork::Path &p = mNetwork.paths[path];
            for (int s = p.stopLineBegin; s < p.stopLineEnd; ++s) {
                const SimulationNetwork::StopLine &stop = mNetwork.stopLines[size_t(s)];
                double heading = 0;
                const QPointF middle = mNetwork.pointAt(int(path), stop.distance, 0, &heading);
                mLines.resize(std::max(mLines.size(), size_t(s) + 1));
                mLines[size_t(s)] = {middle, QPointF(std::cos(heading), std::sin(heading)), p.width / 2, stop.lamp};
            }
        }
    }
    // Swapped into mLast at the end, so vehicles no longer passed in are forgotten.
    QHash<qint64, Last> seen;
    seen.reserve(int(vehicles.size()));
    for (const Watched &v : vehicles) {
        seen.insert(v.id, {v.front, v.speed});
        const auto last = mLast.constFind(v.id);
        if (last == mLast.cend())
            continue;
        const int s = crossed(last->front, v.front, paths);
        if (s < 0 || mSignals.colour(mLines[size_t(s)].lamp) != LampColour::Red)
            continue;
        const int lamp = mLines[size_t(s)].lamp;
        if (!couldHaveStopped(v.id, mLines[size_t(s)], v.speed, v.maxDeceleration)) {
            ++mLog.counts.redLightOverruns;
            continue;
        }
        mLog.record(SimulationEvent::Type::RedLightViolation, {v.id, v.middle}, {0, QPointF()},
                    mNetwork.lamps[size_t(lamp)].id, mNetwork.lamps[size_t(lamp)].position);
    }
    mLast.swap(seen);
}

bool StopLineWatch::couldHaveStopped(qint64 id, const Line &line, double speed, double maxDeceleration) const
{
    const Onset &onset = mOnsets[size_t(line.lamp)];
    const auto then = onset.vehicles.constFind(id);
    // Braking takes v²/2a metres, which at speed v last v/2a seconds: at 10 m/s and 5 m/s², red
    // must have shown for 1 s.
    if (then == onset.vehicles.cend()) {
        // Not watched yet when the lamp turned: red came on when it could
        // no longer stop, or long enough before.
        return mClock.time - mRedSince[size_t(line.lamp)] >= speed / (2 * maxDeceleration);
    }
    // Positive before the line. At 10 m/s and 5 m/s² stopping takes 10 m, so 12 m is enough and 8
    // m is not; a front already beyond gives a negative distance and fails.
    const double toLine = -dot(then->front - line.middle, line.along);
    return toLine >= then->speed * then->speed / (2 * maxDeceleration);
}

int StopLineWatch::crossed(QPointF from, QPointF to, const PathIndex &paths)
{
    if (mLines.empty() || !std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x())
        || !std::isfinite(to.y()))
        return -1;
    paths.pathsMeeting(QRectF(from, to).normalized().adjusted(-1, -1, 1, 1), mPathsMet);
    int nearest = -1;
    double nearestOff = std::numeric_limits<double>::infinity();
    for (int path : mPathsMet) {
        const SimulationNetwork::Path &p = mNetwork.paths[size_t(path)];
        for (int s = p.stopLineBegin; s < p.stopLineEnd; ++s) {
            const Line &line = mLines[size_t(s)];
            // Before the line, then on or beyond it, going the path's way.
            const double before = dot(from - line.middle, line.along);
            const double after = dot(to - line.middle, line.along);
            // A front exactly on the line counts as across, so the next step does not report it
            // again.
            if (!(before < 0 && after >= 0))
                continue;
            const QPointF at = from + (to - from) * (-before / (after - before));
            const QPointF across(-line.along.y(), line.along.x());
            const double off = std::abs(dot(at - line.middle, across));
            // Where several lines are crossed, the one whose middle is passed closest sideways
            // wins.
            if (off <= line.halfWidth && off < nearestOff) {
                nearest = s;
                nearestOff = off;
            }
        }
    }
    return nearest;
}

} // namespace TROVA_MODEL
