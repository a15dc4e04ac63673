#pragma once

#include "BenchSupport.h"
#include "BenchWorkbench.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// What the benchmarks that click the workbench on an X display share: a
// mouse that clicks through the X server, and a probe of how long the
// window keeps a user's clicks waiting.
namespace BenchMouse {

// A click answered later than this waited: the window did not answer.
constexpr int AnswerLimitMs = 200;

// The first item below `item` with the object name.
inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

inline QPoint centreOf(const QQuickItem *item)
{
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Clicks through the X server, as a mouse gives them, by xdotool run from a
// shell of its own: this process starts no process while it is measured,
// which would copy its page tables, large as its data makes them, at every
// start. Any thread may click; each click is moved to and given whole.
class Mouse
{
public:
    Mouse() : mShell(popen("while read x y; do xdotool mousemove $x $y click 1; done", "w")) {}
    ~Mouse()
    {
        if (mShell)
            pclose(mShell);
    }
    Mouse(const Mouse &) = delete;
    Mouse &operator=(const Mouse &) = delete;

    // The benchmark goes on meanwhile.
    void clickAt(QPoint global)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        std::fprintf(mShell, "%d %d\n", global.x(), global.y());
        std::fflush(mShell);
    }

private:
    std::mutex mMutex;
    FILE *mShell;
};

// Clicks on a spot that does nothing, every so often, and when each reached
// the window: how long a user's click waits for an answer. The clicks are
// sent from a thread of the probe's own, so that a window thread at work
// keeps the one sent meanwhile waiting, as a user's would; one waits at a
// time.
class ClickProbe : public QObject
{
public:
    ClickProbe(Mouse &mouse, QPoint spot, const QElapsedTimer &clock) : mMouse(mouse), mSpot(spot), mClock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~ClickProbe() override { halt(); }

    void start()
    {
        mStopping = false;
        mSender = std::thread([this] {
            std::unique_lock<std::mutex> lock(mMutex);
            while (!mWake.wait_for(lock, std::chrono::milliseconds(IntervalMs), [this] { return mStopping; })) {
                if (mSent >= 0)
                    continue;
                mSent = mClock.nsecsElapsed() / 1e6;
                mMouse.clickAt(mSpot);
            }
        });
    }
    // No more clicks; the one on its way is waited for.
    void stop()
    {
        halt();
        BenchSupport::waitFor([this] { return mSent < 0; }, 60000, 10);
    }

    // Each click answered: when it was sent, how long it waited, the
    // processor time by then.
    struct Answer
    {
        double sentMs;
        double waitedMs;
        double processorMs;
    };
    const std::vector<Answer> &answers() const { return mAnswers; }
    // The answers so far, forgotten here.
    std::vector<Answer> clear() { return std::exchange(mAnswers, {}); }

    // An action started at `startedAt` (the processor time then
    // `processorBefore`) and answered at `answeredAt`, the probe clicking
    // since its start: the clicks go on until the window has answered them
    // at once for a while, then stop. The action's end is the first click
    // answered after its answer, or a later one that waited: `run` takes the
    // wall and processor time to it and the longest any click waited. The
    // clicks up to the end, or 0 when none was answered after the answer.
    int settle(double startedAt, double processorBefore, double answeredAt, BenchWorkbench::Run *run)
    {
        const auto quietFor = [&](double ms) {
            if (mAnswers.empty() || nowMs() - mAnswers.back().sentMs > 2 * BenchWorkbench::SettleMs)
                return false;
            double quietSince = answeredAt;
            for (const Answer &answer : mAnswers) {
                if (answer.waitedMs > AnswerLimitMs)
                    quietSince = answer.sentMs + answer.waitedMs;
            }
            return mAnswers.back().sentMs - quietSince >= ms;
        };
        BenchSupport::waitFor([&] { return quietFor(BenchWorkbench::SettleMs); }, 120000, 10);
        stop();
        int clicks = 0;
        bool answered = false;
        for (const Answer &answer : mAnswers) {
            run->stallMs = std::max(run->stallMs, answer.waitedMs);
            const bool first = !answered && answer.sentMs >= answeredAt;
            if (first || (answered && answer.waitedMs > AnswerLimitMs)) {
                run->processorMs = answer.processorMs - processorBefore;
                run->settledMs = answer.sentMs + answer.waitedMs - startedAt;
                clicks = int(&answer - mAnswers.data()) + 1;
            }
            answered = answered || first;
        }
        return clicks;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && mSent >= 0 && qobject_cast<QWindow *>(watched)
            && (static_cast<QMouseEvent *>(event)->globalPos() - mSpot).manhattanLength() <= 2) {
            const double sent = mSent;
            mAnswers.push_back({sent, nowMs() - sent, BenchSupport::processorMs()});
            mSent = -1;
        }
        return false;
    }

private:
    static constexpr int IntervalMs = 250;

    double nowMs() const { return mClock.nsecsElapsed() / 1e6; }
    void halt()
    {
        if (!mSender.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mWake.notify_one();
        mSender.join();
    }

    Mouse &mMouse;
    QPoint mSpot;
    const QElapsedTimer &mClock;
    std::thread mSender;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    // When the click on its way was sent; -1 when none is.
    std::atomic<double> mSent{-1};
    std::vector<Answer> mAnswers;
};

} // namespace BenchMouse
