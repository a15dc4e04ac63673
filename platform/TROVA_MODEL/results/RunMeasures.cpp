#include "RunMeasures.h"

#include "DriveReach.h"
#include "DrivenMotion.h"
#include "OrientedBox.h"
#include "PlaneMath.h"
#include "RunEvaluationRules.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace TROVA_MODEL {

namespace RunMeasures {

namespace {

namespace Limits = RunEvaluationLimits;
namespace Event = RunEvaluationEvent;
constexpr double Pi = 3.14159265358979323846;
// Times closer than this are one.
constexpr double SameTimeSec = 1e-9;
// Beyond its own limits by more than this (m/s²), a driven vehicle made a
// move it could not have made.
constexpr double LimitRounding = 1e-3;
// A speed (m/s) or acceleration (m/s²) taken from the way a vehicle went
// this close to what the run reported is what it reported.
constexpr double SameFigure = 1e-6;
// No vehicle that the run drives itself goes faster (m/s): a longer way
// between two samples is none.
constexpr double FastestVehicle = 100;

double seconds(qint64 ms)
{
    return ms / 1000.0;
}

// An angle brought into (-pi, pi].
double wrapped(double angle)
{
    angle = std::fmod(angle, 2 * Pi);
    if (angle > Pi)
        angle -= 2 * Pi;
    else if (angle <= -Pi)
        angle += 2 * Pi;
    return angle;
}

OrientedBox body(const RunRecord::Vehicle &v)
{
    return OrientedBox(QPointF(v.x, v.y), v.heading, v.length, v.width);
}

QPointF front(const RunRecord::Vehicle &v)
{
    return QPointF(v.x + std::cos(v.heading) * v.length / 2, v.y + std::sin(v.heading) * v.length / 2);
}

} // namespace

void Series::append(double timeSec, double value)
{
    mTimes.append(timeSec);
    mValues.append(value);
}

double Series::at(double timeSec) const
{
    if (mTimes.isEmpty())
        return 0;
    const auto after = std::upper_bound(mTimes.cbegin(), mTimes.cend(), timeSec);
    if (after == mTimes.cbegin())
        return mValues.first();
    if (after == mTimes.cend())
        return mValues.last();
    const int i = int(after - mTimes.cbegin());
    const double span = mTimes[i] - mTimes[i - 1];
    const double f = span > 0 ? (timeSec - mTimes[i - 1]) / span : 1.0;
    return mValues[i - 1] + f * (mValues[i] - mValues[i - 1]);
}

int Series::nearest(double timeSec) const
{
    const int after = int(std::lower_bound(mTimes.cbegin(), mTimes.cend(), timeSec) - mTimes.cbegin());
    if (after >= mTimes.size())
        return mTimes.size() - 1;
    if (after > 0 && timeSec - mTimes[after - 1] < mTimes[after] - timeSec)
        return after - 1;
    return after;
}

std::optional<double> Series::largest() const
{
    if (mValues.isEmpty())
        return std::nullopt;
    double largest = 0;
    for (double v : mValues)
        largest = std::max(largest, std::abs(v));
    return largest;
}

Series Series::rateOver(double windowSec) const
{
    Series rates;
    if (mTimes.size() < 2)
        return rates;
    const double half = windowSec / 2;
    const double first = mTimes.first() + half;
    const double last = mTimes.last() - half;
    // The window centres whose ends fall on samples, in order: the two
    // shifted copies of the times merged.
    int early = 0;
    int late = 0;
    double previous = -Infinity;
    while (early < mTimes.size() || late < mTimes.size()) {
        const double byEnd = early < mTimes.size() ? mTimes[early] - half : Infinity;
        const double byStart = late < mTimes.size() ? mTimes[late] + half : Infinity;
        double centre = 0;
        if (byEnd <= byStart) {
            centre = byEnd;
            ++early;
        } else {
            centre = byStart;
            ++late;
        }
        if (centre < first - SameTimeSec || centre > last + SameTimeSec || centre - previous < SameTimeSec)
            continue;
        previous = centre;
        rates.append(centre, (at(centre + half) - at(centre - half)) / windowSec);
    }
    return rates;
}

Series Series::magnitude() const
{
    Series result = *this;
    for (double &v : result.mValues)
        v = std::abs(v);
    return result;
}

QVector<Series::Stretch> Series::beyond(double limit, bool below, double minimumSec) const
{
    const auto outside = [limit, below](double v) { return below ? v < limit : v > limit; };
    // Where the line between two samples crosses the limit.
    const auto crossing = [this, limit](int i) {
        const double a = mValues[i - 1];
        const double b = mValues[i];
        const double f = std::isfinite(a) && std::isfinite(b) && a != b ? std::clamp((limit - a) / (b - a), 0.0, 1.0)
                                                                          : 0.5;
        return mTimes[i - 1] + f * (mTimes[i] - mTimes[i - 1]);
    };
    QVector<Stretch> stretches;
    std::optional<Stretch> open;
    const auto close = [&](double endSec) {
        open->endSec = endSec;
        if (open->endSec - open->startSec >= minimumSec - SameTimeSec)
            stretches.append(*open);
        open.reset();
    };
    for (int i = 0; i < mValues.size(); ++i) {
        const bool out = outside(mValues[i]);
        if (out && !open) {
            open = Stretch{i == 0 ? mTimes[0] : crossing(i), 0, i};
        } else if (out) {
            if (below ? mValues[i] < mValues[open->worst] : mValues[i] > mValues[open->worst])
                open->worst = i;
        } else if (open) {
            close(crossing(i));
        }
    }
    if (open)
        close(mTimes.last());
    return stretches;
}

RecordIndex::RecordIndex(const RunRecord &record)
    : mRecord(record)
{
    const QVector<RunRecord::Vehicle> &rows = record.vehicles();
    for (int i = 0; i < rows.size(); ++i) {
        mTracks[rows[i].id].append(i);
        if (i == 0 || rows[i].timeMs != rows[i - 1].timeMs)
            mSampleStarts.append(i);
    }
    mSampleStarts.append(rows.size());
}

std::pair<int, int> RecordIndex::sampleOf(int row) const
{
    const auto after = std::upper_bound(mSampleStarts.cbegin(), mSampleStarts.cend(), row);
    return {*(after - 1), *after};
}

int RecordIndex::rowOf(qint64 vehicleId, int sampleRow) const
{
    const auto [first, end] = sampleOf(sampleRow);
    for (int i = first; i < end; ++i) {
        if (mRecord.vehicles()[i].id == vehicleId)
            return i;
    }
    return -1;
}

namespace {

// One vehicle being measured: its rows, and the stretches beyond the
// limits found so far.
class Measurer
{
public:
    Measurer(const RecordIndex &index, const QVector<int> &rows)
        : mIndex(index)
        , mRows(rows)
        , mAll(index.record().vehicles())
    {
        for (int i = 0; i < mRows.size(); ++i)
            mClock.append(timeSec(i), i);
    }

    const RecordIndex &index() const { return mIndex; }
    const QVector<RunRecord::Vehicle> &all() const { return mAll; }
    int size() const { return mRows.size(); }
    int rowIndex(int i) const { return mRows[i]; }
    const RunRecord::Vehicle &row(int i) const { return mAll[mRows[i]]; }
    double timeSec(int i) const { return seconds(row(i).timeMs); }

    // A value of each of its rows.
    template<typename Value>
    Series series(Value value) const
    {
        Series s;
        for (int i = 0; i < mRows.size(); ++i)
            s.append(timeSec(i), value(i));
        return s;
    }

    // Each stretch of `s` beyond the limit (by more than a rounding: a value
    // at the limit is within it) becomes an excess: its worst value (as
    // `shown` has it, when given), the vehicle's row nearest to that time and
    // the other vehicle's (`other` of the series' index).
    int report(const Series &s, const char *type, double limit, bool below = false, double minimumSec = 0,
               const Series *shown = nullptr, const std::function<int(int)> &other = {})
    {
        const QVector<Series::Stretch> stretches =
            s.beyond(below ? limit - SameFigure : limit + SameFigure, below, minimumSec);
        for (const Series::Stretch &stretch : stretches) {
            Excess excess;
            excess.type = QString::fromLatin1(type);
            excess.timeMs = qRound64(stretch.startSec * 1000);
            excess.worst = (shown ? *shown : s).value(stretch.worst);
            excess.row = mRows[mClock.nearest(s.time(stretch.worst))];
            excess.otherRow = other ? other(stretch.worst) : -1;
            mExcesses.append(excess);
        }
        return stretches.size();
    }

    // Each stretch of `s` beyond the vehicle's own limit (below it when the
    // limit is negative) by more than `rounding`.
    void reportOwnLimit(const Series &s, const char *type, double limit, double rounding)
    {
        const int first = mExcesses.size();
        report(s, type, limit < 0 ? limit - rounding : limit + rounding, limit < 0);
        for (auto excess = mExcesses.begin() + first; excess != mExcesses.end(); ++excess)
            excess->limit = limit;
    }
    void add(const Excess &excess) { mExcesses.append(excess); }
    QVector<Excess> takeExcesses()
    {
        std::stable_sort(mExcesses.begin(), mExcesses.end(),
                         [](const Excess &a, const Excess &b) { return a.timeMs < b.timeMs; });
        return std::move(mExcesses);
    }

private:
    const RecordIndex &mIndex;
    const QVector<int> &mRows;
    const QVector<RunRecord::Vehicle> &mAll;
    // Each row's time, valued by its place.
    Series mClock;
    QVector<Excess> mExcesses;
};

// A driven vehicle's motion as the record has it, whatever its controller
// said: its speed from the way it went between two samples (negative
// backwards, against the way it faces) and the change of that. Put
// elsewhere, it went no way: it has the speed it was given there, no
// acceleration, and its heading turned by nothing.
struct Motion
{
    Series speed;
    Series acceleration;
    QVector<bool> placed;
};

Motion drivenMotion(const Measurer &v)
{
    Motion m;
    for (int i = 0; i < v.size(); ++i) {
        const RunRecord::Vehicle &r = v.row(i);
        DrivenStep step = DrivenStep::first(r.speed, r.acceleration);
        if (i > 0) {
            const RunRecord::Vehicle &from = v.row(i - 1);
            step = DrivenStep::after(QPointF(from.x, from.y), m.speed.value(i - 1), QPointF(r.x, r.y), r.heading,
                                     r.speed, r.acceleration, r.topSpeed, v.timeSec(i) - v.timeSec(i - 1));
        }
        m.speed.append(v.timeSec(i), step.speed);
        m.acceleration.append(v.timeSec(i), step.acceleration);
        m.placed.append(step.placed);
    }
    return m;
}

// Speeding up and braking, turning, closing in on the vehicle ahead and
// moving backwards; for a driven vehicle, from its motion (`motion`),
// against its own limits too, and where it was put elsewhere.
void measureMotion(Measurer &v, const std::optional<Motion> &motion, Measured &m)
{
    const double window = Limits::RateWindowSec;
    const RunRecord::Vehicle &first = v.row(0);
    const auto placed = [&motion](int i) { return motion && motion->placed[i]; };
    const Series acceleration = motion ? motion->acceleration : v.series([&v](int i) { return v.row(i).acceleration; });
    m.maxAcceleration = acceleration.largest();
    v.report(acceleration.magnitude(), Event::LongitudinalAcceleration, Limits::Acceleration, false, 0, &acceleration);
    const Series jerk = acceleration.rateOver(window);
    m.maxJerk = jerk.largest();
    v.report(jerk.magnitude(), Event::LongitudinalJerk, Limits::Jerk, false, 0, &jerk);
    if (motion) {
        if (first.maxAcceleration > 0)
            v.reportOwnLimit(acceleration, Event::VehicleLimit, first.maxAcceleration, LimitRounding);
        if (first.maxDeceleration > 0)
            v.reportOwnLimit(acceleration, Event::VehicleLimit, -first.maxDeceleration, LimitRounding);
        for (int i = 1; i < v.size(); ++i) {
            if (placed(i))
                m.placements.append(
                    {v.row(i).timeMs, std::hypot(v.row(i).x - v.row(i - 1).x, v.row(i).y - v.row(i - 1).y)});
        }
    }

    // The heading without its jumps at a half turn (nor a driven vehicle's
    // where it was put, or where it faced no way at all).
    double heading = 0;
    const Series headings = v.series([&v, &heading, &motion, &placed](int i) {
        if (i == 0) {
            heading = v.row(0).heading;
            if (motion && !std::isfinite(heading))
                heading = 0;
        } else if (!motion) {
            heading = heading + wrapped(v.row(i).heading - v.row(i - 1).heading);
        } else {
            const double turn = wrapped(v.row(i).heading - v.row(i - 1).heading);
            heading += placed(i) || !std::isfinite(turn) ? 0.0 : turn;
        }
        return heading;
    });
    const Series yawRate = headings.rateOver(window);
    m.maxYawRate = yawRate.largest();
    v.report(yawRate.magnitude(), Event::YawRate, Limits::YawRate, false, 0, &yawRate);
    // Across its heading: the speed times the turn rate.
    const Series speeds = motion ? motion->speed.magnitude() : v.series([&v](int i) { return v.row(i).speed; });
    Series lateral;
    for (int k = 0; k < yawRate.size(); ++k)
        lateral.append(yawRate.time(k), speeds.at(yawRate.time(k)) * yawRate.value(k));
    m.maxLateralAcceleration = lateral.largest();
    v.report(lateral.magnitude(), Event::LateralAcceleration, Limits::LateralAcceleration, false, 0, &lateral);
    const Series lateralJerk = lateral.rateOver(window);
    m.maxLateralJerk = lateralJerk.largest();
    v.report(lateralJerk.magnitude(), Event::LateralJerk, Limits::LateralJerk, false, 0, &lateralJerk);

    const Series ttc = v.series([&v](int i) { return v.row(i).ttc; });
    for (int i = 0; i < ttc.size(); ++i)
        m.minTtc = std::min(m.minTtc, ttc.value(i));
    v.report(ttc, Event::Ttc, Limits::TtcSec, true, 0, nullptr, [&v](int i) {
        return v.index().rowOf(v.row(i).leaderId, v.rowIndex(i));
    });

    // Backwards: its way between two samples against the way it faces.
    if (v.size() < 2)
        return;
    Series backwards;
    int reversing = 0;
    for (int i = 1; i < v.size(); ++i) {
        const RunRecord::Vehicle &from = v.row(i - 1);
        const RunRecord::Vehicle &to = v.row(i);
        const double dt = v.timeSec(i) - v.timeSec(i - 1);
        const double forward =
            dt > 0 && !placed(i)
                ? ((to.x - from.x) * std::cos(to.heading) + (to.y - from.y) * std::sin(to.heading)) / dt
                : 0.0;
        backwards.append(v.timeSec(i), -forward);
        if (-forward > Limits::ReverseSpeed)
            ++reversing;
    }
    m.reverseShare = double(reversing) / backwards.size();
    v.report(backwards, Event::Reverse, Limits::ReverseSpeed);
}

// Against its route: the lane it keeps to, the way it faces, whether it
// drove to the route's end on the route's roads. One put elsewhere on the
// way (`motion`) did not drive the route.
void measureAlongRoute(Measurer &v, const RouteGeometry &route, const std::optional<Motion> &motion, Measured &m)
{
    Series departure;
    Series turned;
    Series offRoads;
    std::optional<double> reachedSec;
    QPointF previousFront;
    bool placed = false;
    for (int i = 0; i < v.size(); ++i) {
        placed = placed || (motion && motion->placed[i]);
        const RunRecord::Vehicle &r = v.row(i);
        const double t = v.timeSec(i);
        const QPointF middle(r.x, r.y);
        const RouteGeometry::Place place = route.placeOf(middle);
        const double angle = wrapped(r.heading - place.direction);
        // How far its body reaches to the side of the route's line.
        const double across = std::abs(std::sin(angle)) * r.length / 2 + std::abs(std::cos(angle)) * r.width / 2;
        departure.append(t, place.offset + across - place.laneWidth / 2);
        turned.append(t, std::abs(angle) * 180 / Pi);
        offRoads.append(t, route.onRoads(middle) ? 0 : 1);
        // Its front within reach of the end, or passing it between samples.
        const QPointF tip = front(r);
        const double reach = i == 0 ? QLineF(tip, route.end()).length()
                                    : distanceToSegment(route.end(), previousFront, tip);
        if (!reachedSec && !placed && reach <= Limits::MissionReachM)
            reachedSec = t;
        previousFront = tip;
    }
    m.laneDepartures = v.report(departure, Event::LaneDeparture, Limits::LaneDepartureM, false, Limits::LaneDepartureSec);
    m.wrongWays = v.report(turned, Event::WrongWay, Limits::WrongWayDeg, false, Limits::WrongWaySec);
    bool leftTheRoads = false;
    for (const Series::Stretch &off : offRoads.beyond(0.5, false, Limits::OffRoadsSec))
        leftTheRoads = leftTheRoads || !reachedSec || off.startSec < *reachedSec;
    m.missionCompleted = reachedSec && !leftTheRoads;
    if (*m.missionCompleted)
        m.completedSec = reachedSec;
}

// Whether `other` drives behind `mine` in its track, the way it goes.
bool followsBehind(const RunRecord::Vehicle &mine, const RunRecord::Vehicle &other)
{
    const double c = std::cos(mine.heading);
    const double s = std::sin(mine.heading);
    const double dx = other.x - mine.x;
    const double dy = other.y - mine.y;
    const double along = dx * c + dy * s;
    const double across = -dx * s + dy * c;
    return along + other.length / 2 <= -mine.length / 2 && std::abs(across) < (mine.width + other.width) / 2
           && std::cos(other.heading - mine.heading) > 0.5;
}

// Who closes the gap to a vehicle following in its track. The follower
// does, unless the measured vehicle backs towards it or brakes harder than
// the comfort rule allows in front of it: the gap that closes from then on,
// until it opens again, is the measured vehicle's doing.
class FollowerGaps
{
public:
    // Whether the gap to the follower, `distance` now, is the measured
    // vehicle's doing; `pressing` while it backs up or brakes hard.
    bool closedByLeader(qint64 follower, double distance, bool pressing)
    {
        Gap &gap = mGaps[follower];
        if (pressing)
            gap.leaders = true;
        else if (gap.seen && distance > gap.distance + SameFigure)
            gap.leaders = false;
        gap.seen = true;
        gap.distance = distance;
        return gap.leaders;
    }

private:
    struct Gap
    {
        bool seen = false;
        bool leaders = false;
        double distance = 0;
    };
    QHash<qint64, Gap> mGaps;
};

// The least distance between its body and any other vehicle's at each
// sample, but a follower's in its track where the follower closed the gap.
void measureClearance(Measurer &v, const std::optional<Motion> &motion, Measured &m)
{
    // Bodies farther apart than this are not measured.
    constexpr double Reach = 20;
    const QVector<RunRecord::Vehicle> &all = v.all();
    Series clearance;
    QVector<int> others;
    FollowerGaps followers;
    for (int i = 0; i < v.size(); ++i) {
        const RunRecord::Vehicle &r = v.row(i);
        const double speed = motion ? motion->speed.value(i) : r.speed;
        const double acceleration = motion ? motion->acceleration.value(i) : r.acceleration;
        const bool pressing = speed < -Limits::ReverseSpeed || acceleration < -Limits::Acceleration;
        const OrientedBox mine = body(r);
        double least = Infinity;
        int nearest = -1;
        const auto [first, end] = v.index().sampleOf(v.rowIndex(i));
        for (int o = first; o < end; ++o) {
            const RunRecord::Vehicle &other = all[o];
            if (other.id == r.id)
                continue;
            const OrientedBox theirs = body(other);
            const double apart = std::hypot(other.x - r.x, other.y - r.y) - mine.reach() - theirs.reach();
            const bool follower = apart <= Reach && followsBehind(r, other);
            if (apart > std::min(Reach, least) && !follower)
                continue;
            const double distance = mine.distanceTo(theirs);
            if (follower && !followers.closedByLeader(other.id, distance, pressing))
                continue;
            if (distance < least) {
                least = distance;
                nearest = o;
            }
        }
        clearance.append(v.timeSec(i), least);
        others.append(nearest);
    }
    double least = Infinity;
    for (int i = 0; i < clearance.size(); ++i)
        least = std::min(least, clearance.value(i));
    m.minClearance = least;
    v.report(clearance, Event::Clearance, Limits::ClearanceM, true, 0, nullptr, [&others](int i) { return others[i]; });
}

// Where its way crossed another vehicle's: the time between the one's rear
// leaving the crossing and the other's front reaching it.
void measurePet(Measurer &v, Measured &m)
{
    constexpr double Cell = 10;
    // Ways that meet at a narrower angle follow or merge, not cross.
    const double crossingSine = std::sin(30 * Pi / 180);
    struct Way
    {
        QPointF from;
        QPointF to;
        double fromSec = 0;
        double toSec = 0;
        int row = -1;
    };
    const auto cellKey = [](qint64 x, qint64 y) { return (x << 32) ^ (y & 0xffffffff); };
    const auto cellsOf = [&cellKey](const Way &w, const std::function<void(qint64)> &visit) {
        const qint64 x0 = qint64(std::floor(std::min(w.from.x(), w.to.x()) / Cell));
        const qint64 x1 = qint64(std::floor(std::max(w.from.x(), w.to.x()) / Cell));
        const qint64 y0 = qint64(std::floor(std::min(w.from.y(), w.to.y()) / Cell));
        const qint64 y1 = qint64(std::floor(std::max(w.from.y(), w.to.y()) / Cell));
        for (qint64 x = x0; x <= x1; ++x) {
            for (qint64 y = y0; y <= y1; ++y)
                visit(cellKey(x, y));
        }
    };
    const QVector<RunRecord::Vehicle> &all = v.all();
    const auto waysOf = [&all](const QVector<int> &rows) {
        std::vector<Way> ways;
        for (int i = 1; i < rows.size(); ++i) {
            const RunRecord::Vehicle &a = all[rows[i - 1]];
            const RunRecord::Vehicle &b = all[rows[i]];
            // A vehicle standing has no way, nor one put elsewhere (so a
            // way's cells are as few as a drive between two samples meets).
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length > 0.01 && drove(length, b.driven ? b.topSpeed : FastestVehicle, seconds(b.timeMs - a.timeMs)))
                ways.push_back({QPointF(a.x, a.y), QPointF(b.x, b.y), seconds(a.timeMs), seconds(b.timeMs), rows[i]});
        }
        return ways;
    };
    QVector<int> ownRows;
    for (int i = 0; i < v.size(); ++i)
        ownRows.append(v.rowIndex(i));
    const std::vector<Way> own = waysOf(ownRows);
    std::unordered_map<qint64, std::vector<int>> grid;
    for (int k = 0; k < int(own.size()); ++k)
        cellsOf(own[size_t(k)], [&grid, k](qint64 key) { grid[key].push_back(k); });

    double least = Infinity;
    const qint64 ownId = v.row(0).id;
    const QHash<qint64, QVector<int>> &tracks = v.index().tracks();
    for (auto track = tracks.cbegin(); track != tracks.cend(); ++track) {
        if (track.key() == ownId)
            continue;
        std::optional<Excess> closest;
        for (const Way &theirs : waysOf(*track)) {
            cellsOf(theirs, [&](qint64 key) {
                const auto cell = grid.find(key);
                if (cell == grid.end())
                    return;
                for (int k : cell->second) {
                    const Way &mine = own[size_t(k)];
                    const QPointF a = mine.to - mine.from;
                    const QPointF b = theirs.to - theirs.from;
                    const double cross = a.x() * b.y() - a.y() * b.x();
                    const double la = std::hypot(a.x(), a.y());
                    const double lb = std::hypot(b.x(), b.y());
                    if (std::abs(cross) < crossingSine * la * lb)
                        continue;
                    const QPointF d = theirs.from - mine.from;
                    const double s = (d.x() * b.y() - d.y() * b.x()) / cross;
                    const double u = (d.x() * a.y() - d.y() * a.x()) / cross;
                    if (s < 0 || s > 1 || u < 0 || u > 1)
                        continue;
                    const double myTime = mine.fromSec + s * (mine.toSec - mine.fromSec);
                    const double theirTime = theirs.fromSec + u * (theirs.toSec - theirs.fromSec);
                    const double mySpeed = la / std::max(1e-3, mine.toSec - mine.fromSec);
                    const double theirSpeed = lb / std::max(1e-3, theirs.toSec - theirs.fromSec);
                    const double myHalf = all[mine.row].length / 2 / mySpeed;
                    const double theirHalf = all[theirs.row].length / 2 / theirSpeed;
                    const double pet = std::max(0.0, std::abs(myTime - theirTime) - myHalf - theirHalf);
                    least = std::min(least, pet);
                    if (pet < Limits::PetSec && (!closest || pet < closest->worst))
                        closest = Excess{QString::fromLatin1(Event::Pet),
                                         qRound64(std::max(myTime, theirTime) * 1000), pet, mine.row, theirs.row};
                }
            });
        }
        if (closest)
            v.add(*closest);
    }
    m.minPet = least;
}

} // namespace

Measured measure(const RecordIndex &index, qint64 vehicleId, const RouteGeometry &route, bool neighbours)
{
    Measured m;
    const auto rows = index.tracks().constFind(vehicleId);
    if (rows == index.tracks().cend() || rows->isEmpty())
        return m;
    Measurer v(index, *rows);
    const std::optional<Motion> motion = v.row(0).driven ? std::make_optional(drivenMotion(v)) : std::nullopt;
    measureMotion(v, motion, m);
    if (!route.isEmpty())
        measureAlongRoute(v, route, motion, m);
    if (neighbours) {
        measureClearance(v, motion, m);
        measurePet(v, m);
    }
    m.excesses = v.takeExcesses();
    return m;
}

} // namespace RunMeasures

} // namespace TROVA_MODEL
