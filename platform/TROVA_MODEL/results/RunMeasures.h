#pragma once

#include "RouteGeometry.h"
#include "RunRecord.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <limits>
#include <optional>
#include <utility>

namespace TROVA_MODEL {

// How a vehicle's run measures against the evaluation's limits, read from
// its rows in the run's record (README.md, "Evaluating a run").
namespace RunMeasures {

// Values at times (seconds, rising). Between two samples a value is read on
// the straight line between them.
class Series
{
public:
    void append(double timeSec, double value);
    int size() const { return mTimes.size(); }
    double time(int i) const { return mTimes[i]; }
    double value(int i) const { return mValues[i]; }
    // Before the first and after the last sample, their values.
    double at(double timeSec) const;
    int nearest(double timeSec) const;
    // The largest magnitude; none without samples.
    std::optional<double> largest() const;
    // The change of the value over a window centred on each time, divided
    // by the window: a rate that neither the samples' step nor where they
    // fall decides. Taken wherever an end of a window that fits within the
    // samples falls on one (the largest rate lies at such a time).
    Series rateOver(double windowSec) const;
    Series magnitude() const;

    // A stretch beyond a limit, from where the value crosses it to where it
    // crosses back; `worst` is the sample farthest beyond.
    struct Stretch
    {
        double startSec = 0;
        double endSec = 0;
        int worst = 0;
    };
    // Above the limit, or below it when `below`; those shorter than
    // `minimumSec` are left out.
    QVector<Stretch> beyond(double limit, bool below = false, double minimumSec = 0) const;

private:
    QVector<double> mTimes;
    QVector<double> mValues;
};

// The rows of a run's record by vehicle and by sample.
class RecordIndex
{
public:
    explicit RecordIndex(const RunRecord &record);

    const RunRecord &record() const { return mRecord; }
    // Each vehicle's rows, in time order.
    const QHash<qint64, QVector<int>> &tracks() const { return mTracks; }
    // The rows taken with a row: [first, end).
    std::pair<int, int> sampleOf(int row) const;
    // The row of a vehicle in a row's sample; -1 when it is not there.
    int rowOf(qint64 vehicleId, int sampleRow) const;

private:
    const RunRecord &mRecord;
    QHash<qint64, QVector<int>> mTracks;
    // The first row of each sample, and the number of rows.
    QVector<int> mSampleStarts;
};

// A stretch of a vehicle's run beyond a limit: a key event of `type` (the
// event types of the evaluation file) with the worst value, where the
// vehicle was then (its record row) and the other vehicle involved.
struct Excess
{
    QString type;
    qint64 timeMs = 0;
    double worst = 0;
    int row = -1;
    int otherRow = -1;
    // The limit it went beyond when it is the vehicle's own, not a rule's.
    std::optional<double> limit = std::nullopt;
};

// A driven vehicle put farther than it could have driven between two
// samples: when, and how far (not finite for a pose that is no place).
struct Placement
{
    qint64 timeMs = 0;
    double distance = 0;
};

// What the evaluation measures of one vehicle. A figure without samples to
// measure it (or, for the route's, without a route) is empty.
struct Measured
{
    std::optional<double> maxAcceleration;
    std::optional<double> maxJerk;
    std::optional<double> maxLateralAcceleration;
    std::optional<double> maxLateralJerk;
    std::optional<double> maxYawRate;
    // Infinite: never closing in on a vehicle ahead.
    double minTtc = std::numeric_limits<double>::infinity();
    // The share of the samples in which it moved backwards.
    std::optional<double> reverseShare;
    std::optional<int> laneDepartures;
    std::optional<int> wrongWays;
    std::optional<bool> missionCompleted;
    // When it completed it.
    std::optional<double> completedSec;
    // Against the other vehicles; infinite when none came near.
    std::optional<double> minClearance;
    std::optional<double> minPet;
    QVector<Excess> excesses;
    QVector<Placement> placements;
};

// The vehicle's own motion; against its route when it has one; and, with
// `neighbours`, against the other vehicles (clearance, PET).
Measured measure(const RecordIndex &index, qint64 vehicleId, const RouteGeometry &route, bool neighbours);

} // namespace RunMeasures

} // namespace TROVA_MODEL
