#pragma once

#include "BenchSupport.h"
#include "TROVA_WIN.h"
#include "TrovaAutoSdkEntry.h"
#include "TrovaAutoUiBridge.h"
#include "TrovaAutoWorkspaceController.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

// What the benchmarks that drive the workbench in their own process share:
// the application made as it starts, and a probe of the window's thread
// over a user's action until the window has settled.
namespace BenchWorkbench {

// The window's thread left to turn for a while.
inline void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One action: its time to the answer, its memory above the process's
// before it, the longest gap of the window thread's event loop while it
// ran, and until the window settled: its wall and processor time.
struct Run
{
    double ms = 0;
    double mib = 0;
    double stallMs = 0;
    // From the start to the end of the window thread's last gap over
    // BusyGapMs: the cards, lists and canvas drawn after the answer.
    double settledMs = 0;
    // The processor time of all the process's threads by then.
    double processorMs = 0;
    bool succeeded = false;
    QString message;
};

// A gap of the window thread's 10 ms timer longer than this is work.
constexpr int BusyGapMs = 50;

// How long the window is given to settle after an action's answer: the
// cards, lists and canvas are drawn in the turns after it.
constexpr int SettleMs = 1500;

template<typename Work>
Run measure(Work work, int settleMs = 0)
{
    Run run;
    const double before = BenchSupport::residentKiB() / 1024.0;
    const double processorBefore = BenchSupport::processorMs();
    double peak = before;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const double processorNow = BenchSupport::processorMs();
        run.stallMs = std::max(run.stallMs, double(now - last));
        if (now - last > BusyGapMs) {
            run.settledMs = now;
            run.processorMs = processorNow - processorBefore;
        }
        last = now;
        peak = std::max(peak, BenchSupport::residentKiB() / 1024.0);
    });
    clock.start();
    ticker.start();
    work(run);
    run.ms = clock.nsecsElapsed() / 1e6;
    if (run.ms >= run.settledMs) {
        run.settledMs = run.ms;
        run.processorMs = BenchSupport::processorMs() - processorBefore;
    }
    if (settleMs > 0)
        settle(settleMs);
    run.stallMs = std::max(run.stallMs, double(clock.elapsed() - last));
    run.mib = std::max(peak, BenchSupport::residentKiB() / 1024.0) - before;
    return run;
}

inline bool failed(const char *what)
{
    std::fprintf(stderr, "workbench: %s\n", what);
    return false;
}

// The workbench opened as the application opens it, with the network given
// on its command line; its controller once the network is open, else null.
inline TrovaAutoWorkspaceController *open(const QString &network, QQuickView **shown = nullptr)
{
    if (!trovaAutoShowSdkWindow(classFactoryWithConfig(R"({"__trovaauto_compat_host":true})"), network)) {
        failed("the user interface does not load");
        return nullptr;
    }
    QQuickView *view = nullptr;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *quick = qobject_cast<QQuickView *>(window))
            view = quick;
    }
    auto *bridge = view ? qobject_cast<TrovaAutoUiBridge *>(
                              view->rootContext()->contextProperty(QStringLiteral("trovaAutoUiBridge")).value<QObject *>())
                        : nullptr;
    if (!bridge) {
        failed("no bridge");
        return nullptr;
    }
    if (shown)
        *shown = view;
    return bridge->workspaceController();
}

// `drive` run within the application's event loop, as everything in the
// product runs (work meant for later turns waits for them); the workbench
// tears down as the application quits. What `drive` answered.
inline bool insideEventLoop(const std::function<bool()> &drive)
{
    bool driven = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        driven = drive();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return driven;
}

} // namespace BenchWorkbench
