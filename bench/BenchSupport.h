#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <functional>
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

// A value in KiB from /proc/<pid>/status (this process's when `pid` is 0),
// as /proc counts it now; -1 when it cannot be read.
inline long statusKiB(qint64 pid, const char *field)
{
    QFile status(pid == 0 ? QStringLiteral("/proc/self/status") : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The resident memory of a process (this one when `pid` is 0), now and
// at its peak.
inline long residentKiB(qint64 pid = 0)
{
    return statusKiB(pid, "VmRSS:");
}

inline long peakResidentKiB(qint64 pid = 0)
{
    return statusKiB(pid, "VmHWM:");
}

// Turns the event loop, `turnMs` at most at a time, until `done`; false
// when `timeoutMs` passed first.
inline bool waitFor(const std::function<bool()> &done, qint64 timeoutMs, int turnMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, turnMs);
    }
    return true;
}

} // namespace BenchSupport
