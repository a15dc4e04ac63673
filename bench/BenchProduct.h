#pragma once

#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

// What the benchmarks that start the product as a user does share: a
// display to draw on and a start timed to the product's frame marks.
namespace BenchProduct {

// A virtual display for the benchmark's life, when there is none to use.
// Both the product and a floor draw on an X display as users see them: the
// offscreen platform draws without OpenGL, which neither would on a desktop.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen"))
            return;
        // A benchmark started beside this one may pick the same free number:
        // only the server that takes the display's lock gets ready and says
        // so (-displayfd), the other ends, and the next number is tried.
        for (int number = 140; number < 400; ++number) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
                || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
                continue;
            mServer.setProgram(QStringLiteral("Xvfb"));
            mServer.setArguments({QStringLiteral(":%1").arg(number), QStringLiteral("-displayfd"), QStringLiteral("1"),
                                  // Starts of the product one after another on this display
                                  // must not meet a server resetting after the last one.
                                  QStringLiteral("-noreset"),
                                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1920x1080x24"),
                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            mServer.setStandardErrorFile(QProcess::nullDevice());
            mServer.start();
            while (!mServer.canReadLine() && mServer.waitForReadyRead(60000)) {
            }
            if (mServer.canReadLine()) {
                qputenv("DISPLAY", QByteArray(":") + QByteArray::number(number));
                break;
            }
            mServer.kill();
            mServer.waitForFinished();
        }
        qunsetenv("QT_QPA_PLATFORM");
    }
    ~VirtualDisplay()
    {
        if (mServer.state() == QProcess::NotRunning)
            return;
        mServer.terminate();
        mServer.waitForFinished();
    }

private:
    QProcess mServer;
};

struct Start
{
    // From the start of the process to each mark, in the order asked for.
    std::vector<double> milliseconds;
    // From the start to the first quiet spell after the last mark.
    double quietMs = -1;
    // The processor time all its threads had taken by then (the quiet spell
    // adds none).
    double processorMs = -1;
    // The peak resident memory by then, and the resident memory after the
    // idle time asked for.
    double peakMiB = -1;
    double residentMiB = -1;
    bool complete(size_t marks) const { return milliseconds.size() == marks; }
};

// The processor time the process's main thread has taken; -1 when it
// cannot be read.
inline double mainThreadMs(qint64 pid)
{
    return BenchSupport::processorMs(pid, pid);
}

// Starts `program` with folders of its own and the frame marks on, waits for
// each of `marks` on its output in turn, then for its main thread to go
// quiet (`quietMs` without a clock tick of work): the window answers a user
// from then on. With `idleSeconds`, reads its resident memory that long
// after. The process is ended then.
inline Start start(const QString &program, const QStringList &arguments, const QList<QByteArray> &marks,
                   int idleSeconds, int quietMs = 300)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TROVA_LOG_DIR"), dir.filePath(QStringLiteral("logs")));
    environment.insert(QStringLiteral("TROVA_CONFIG_FILE"), dir.filePath(QStringLiteral("trova_config.json")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TROVA_WIN_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TROVA_AUTO_FRAME_MARKS"), QStringLiteral("1"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    Start start;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray output;
    while (clock.elapsed() < 120000 && process.state() != QProcess::NotRunning && !start.complete(marks.size())) {
        process.waitForReadyRead(20);
        output += process.readAllStandardOutput();
        while (!start.complete(marks.size()) && output.contains(marks.at(int(start.milliseconds.size()))))
            start.milliseconds.push_back(clock.nsecsElapsed() / 1e6);
    }
    if (start.complete(marks.size())) {
        const qint64 pid = process.processId();
        double busyAt = start.milliseconds.back();
        double ticks = mainThreadMs(pid);
        while (clock.elapsed() < 120000 && ticks >= 0 && clock.nsecsElapsed() / 1e6 - busyAt < quietMs) {
            QThread::msleep(quietMs / 6 + 1);
            const double now = mainThreadMs(pid);
            if (now != ticks) {
                ticks = now;
                busyAt = clock.nsecsElapsed() / 1e6;
            }
        }
        start.quietMs = busyAt;
        start.processorMs = BenchSupport::processorMs(pid);
        start.peakMiB = BenchSupport::peakResidentKiB(pid) / 1024.0;
        if (idleSeconds > 0) {
            QThread::sleep(idleSeconds);
            const long kib = BenchSupport::residentKiB(pid);
            start.residentMiB = kib < 0 ? -1 : kib / 1024.0;
        }
    }
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    return start;
}

} // namespace BenchProduct
