#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <vector>

// What several benchmarks share.
namespace BenchSupport {

// Keeps what the product writes (its logs, project index and settings) in
// `dir`, never beside the program: before the host or workbench is made.
inline void keepFilesIn(const QString &dir)
{
    qputenv("TROVA_LOG_DIR", QFile::encodeName(dir + QStringLiteral("/logs")));
    qputenv("TROVA_CONFIG_FILE", QFile::encodeName(dir + QStringLiteral("/trova_config.json")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + QStringLiteral("/config")));
}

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

// Starts this process's peak resident memory afresh from what it holds now
// (Linux's clear_refs); false when it cannot.
inline bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The processor time this process's threads have taken so far, in
// milliseconds: a loaded machine stretches the wall clock, not this.
inline double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The processor time of the calling thread alone, in milliseconds.
inline double threadProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The same of another process, or of one of its threads (`task`), from
// /proc in clock ticks; -1 when it cannot be read.
inline double processorMs(qint64 pid, qint64 task = 0)
{
    QFile stat(task ? QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(task)
                    : QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= 12)
        return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// Turns the event loop until `done`, asked after every turn and at least
// every `turnMs`; false when `timeoutMs` passed first. The loop sleeps
// while nothing comes, so the wait adds no processor time of its own to
// what is measured around it.
inline bool waitFor(const std::function<bool()> &done, qint64 timeoutMs, int turnMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(turnMs);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace BenchSupport
