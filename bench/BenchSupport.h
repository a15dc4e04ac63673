#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// What several benchmarks share.
namespace BenchSupport {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Units of work done (vehicle or pedestrian steps) and the time they took.
struct Measure
{
    double units = 0;
    double seconds = 0;
    double rate() const { return units / seconds; }
    double nanoseconds() const { return seconds * 1e9 / units; }
};

// Takes `warmUp` steps, then times `measured` more, each counting the
// units `unitsNow()` says are stepped at its start.
template<typename Step, typename Units>
Measure timeSteps(int warmUp, int measured, Step step, Units unitsNow)
{
    for (int i = 0; i < warmUp; ++i)
        step();
    Measure measure;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < measured; ++i) {
        measure.units += unitsNow();
        step();
    }
    measure.seconds = clock.nsecsElapsed() / 1e9;
    return measure;
}

} // namespace BenchSupport
