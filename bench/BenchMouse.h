#pragma once

#include "BenchSupport.h"
#include "BenchWorkbench.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QWindow>

#include <algorithm>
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

// Clicks through the X server, as a mouse gives them, by one xdotool that
// reads its commands as they come: this process starts no process while it
// is measured, which would copy its page tables, large as its data makes
// them, at every start; and no click waits for a process to start, which
// on a loaded machine took longer than many a window's answer. Any thread
// may click; each click is moved to and given whole.
class Mouse
{
public:
    Mouse()
        : mShell(popen("xdotool -", "w"))
    {
    }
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
        std::fprintf(mShell, "mousemove %d %d click 1\n", global.x(), global.y());
        std::fflush(mShell);
    }

private:
    std::mutex mMutex;
    FILE *mShell;
};

// A click not answered for this long is not answered at all.
constexpr int ClickCapMs = 600000;

// Clicks on a spot that does nothing, every so often, and when each reached
// the window: how long a user's click waits for an answer. The clicks are
// sent from a thread of the probe's own, so that a window thread at work
// keeps the one sent meanwhile waiting, as a user's would; one waits at a
// time. A click that has not reached the window for a while is given again,
// as a user would, its wait still timed from the first: a click can be lost
// on its way (the window never sees it), and one lost must not end the
// probing. The copies go further apart each time, so that a window merely
// busy gets few. Each click goes to one of a few points of the spot in
// turn, so that a copy that reaches the window late is never taken for the
// next click's answer.
class ClickProbe : public QObject
{
public:
    ClickProbe(Mouse &mouse, const QQuickItem *spot, const QElapsedTimer &clock)
        : mMouse(mouse), mPoints(pointsOf(spot)), mClock(clock)
    {
        qApp->installEventFilter(this);
    }
    ~ClickProbe() override { halt(); }

    void start()
    {
        mStopping = false;
        mHalting = false;
        mLostMs = -1;
        mSender = std::thread([this] {
            std::unique_lock<std::mutex> lock(mMutex);
            while (!mWake.wait_for(lock, std::chrono::milliseconds(IntervalMs), [this] { return mHalting; })) {
                const double now = nowMs();
                if (mSent < 0) {
                    if (mStopping)
                        break;
                    ++mSerial;
                    mSent = now;
                    mAgainAfterMs = FirstAgainMs;
                } else if (now - mSent >= mAgainAfterMs) {
                    mAgainAfterMs = 2 * mAgainAfterMs + FirstAgainMs;
                } else {
                    continue;
                }
                const QPoint point = pointOf(mSerial);
                lock.unlock();
                mMouse.clickAt(point);
                lock.lock();
            }
        });
    }
    // No more clicks; the one on its way is waited for, given again as
    // before, up to the cap: one still not answered is reported on the
    // error output, and how long it waited is kept (`lostMs`).
    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        BenchSupport::waitFor(
            [this] {
                const double pending = pendingMs();
                return pending < 0 || pending >= ClickCapMs;
            },
            ClickCapMs, 10);
        halt();
        const double pending = pendingMs();
        if (pending >= 0) {
            mLostMs = pending;
            std::fprintf(stderr, "click probe: a click not answered after %.0f s\n", pending / 1000);
            const std::lock_guard<std::mutex> lock(mMutex);
            mSent = -1;
        }
    }
    // How long the click given up by the last stop had waited; -1 when none
    // was.
    double lostMs() const { return mLostMs; }

    // Each click answered: when it was sent, how long it waited, the
    // processor time by then, and how many clicks on the spot the window
    // had taken since the last clear (copies given again included).
    struct Answer
    {
        double sentMs;
        double waitedMs;
        double processorMs;
        int clicksTaken;
    };
    const std::vector<Answer> &answers() const { return mAnswers; }
    // The answers so far, forgotten here.
    std::vector<Answer> clear()
    {
        mClicksTaken = 0;
        return std::exchange(mAnswers, {});
    }

    // An action started at `startedAt` (the processor time then
    // `processorBefore`) and answered at `answeredAt`, the probe clicking
    // since its start: the clicks go on until the window has answered them
    // at once for a while, then stop. The action's end is the first click
    // answered after its answer, or a later one that waited: `run` takes the
    // wall and processor time to it and the longest any click waited. The
    // clicks the window took up to the end, or 0 when none was answered
    // after the answer, or one was never answered.
    int settle(double startedAt, double processorBefore, double answeredAt, BenchWorkbench::Run *run)
    {
        const auto quietFor = [&](double ms) {
            if (mAnswers.empty() || nowMs() - mAnswers.back().sentMs > 2 * BenchWorkbench::SettleMs)
                return false;
            // Quiet since the answer, or since a click that waited answered
            // later: one that waited before the answer must not make the
            // clicks before the answer count as quiet after it.
            double quietSince = answeredAt;
            for (const Answer &answer : mAnswers) {
                if (answer.waitedMs > AnswerLimitMs)
                    quietSince = std::max(quietSince, answer.sentMs + answer.waitedMs);
            }
            return mAnswers.back().sentMs - quietSince >= ms;
        };
        BenchSupport::waitFor([&] { return quietFor(BenchWorkbench::SettleMs); }, 120000, 10);
        stop();
        run->stallMs = std::max(run->stallMs, mLostMs);
        if (mLostMs >= 0)
            return 0;
        int clicks = 0;
        bool answered = false;
        for (const Answer &answer : mAnswers) {
            run->stallMs = std::max(run->stallMs, answer.waitedMs);
            const bool first = !answered && answer.sentMs >= answeredAt;
            if (first || (answered && answer.waitedMs > AnswerLimitMs)) {
                run->processorMs = answer.processorMs - processorBefore;
                run->settledMs = answer.sentMs + answer.waitedMs - startedAt;
                clicks = answer.clicksTaken;
            }
            answered = answered || first;
        }
        return clicks;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress || !qobject_cast<QWindow *>(watched))
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPos();
        const auto near = [&at](QPoint point) { return (at - point).manhattanLength() <= 2; };
        if (std::none_of(mPoints.begin(), mPoints.end(), near))
            return false;
        ++mClicksTaken;
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mSent >= 0 && near(pointOf(mSerial))) {
            mAnswers.push_back({mSent, nowMs() - mSent, BenchSupport::processorMs(), mClicksTaken});
            mSent = -1;
        }
        return false;
    }

private:
    static constexpr int IntervalMs = 250;
    // A click's copies go this long after it, then each wait twice the
    // last and this again: 2 s, 6 s, 14 s, 30 s ... after the click.
    static constexpr int FirstAgainMs = 2000;

    // The centre of the spot and a point on either side of it, apart by
    // more than the few pixels a press may be off.
    static std::vector<QPoint> pointsOf(const QQuickItem *spot)
    {
        const QPoint centre = centreOf(spot);
        const QPoint step(std::max(5, int(spot->width() / 6)), 0);
        return {centre, centre - step, centre + step};
    }
    QPoint pointOf(int serial) const { return mPoints[size_t(serial) % mPoints.size()]; }

    double nowMs() const { return mClock.nsecsElapsed() / 1e6; }
    // How long the click on its way has waited; -1 when none is.
    double pendingMs()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mSent < 0 ? -1 : nowMs() - mSent;
    }
    void halt()
    {
        if (!mSender.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mHalting = true;
        }
        mWake.notify_one();
        mSender.join();
    }

    Mouse &mMouse;
    const std::vector<QPoint> mPoints;
    const QElapsedTimer &mClock;
    std::thread mSender;
    // What the sender and the window's thread share.
    std::mutex mMutex;
    std::condition_variable mWake;
    // No new click; the sender ends.
    bool mStopping = false;
    bool mHalting = false;
    // The click on its way: its number, which sets its point, when it was
    // first sent (-1 when none is), and how long after that its next copy
    // goes.
    int mSerial = 0;
    double mSent = -1;
    double mAgainAfterMs = FirstAgainMs;
    // The window's thread's own.
    std::vector<Answer> mAnswers;
    int mClicksTaken = 0;
    double mLostMs = -1;
};

} // namespace BenchMouse
