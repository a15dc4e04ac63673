/*
 * Calls a step for each index from 0 up to a count, in one go or in slices. start(), finish() and
 * the queued turn all lead into walk(), which keeps its place in mNext between slices and ends by
 * asking for another turn or by clearing the state and calling `done`. The slice limits are shared
 * by every walk in the process.
 */
#include "TrovaAutoSlicedWalk.h"

#include <QElapsedTimer>

#include <utility>

namespace {

int TurnMs = 15;
int LeastPerTurn = 4096;

} // namespace

TrovaAutoSlicedWalk::TrovaAutoSlicedWalk()
    : mTurn([this] { walk(false, true); })
{
}

bool TrovaAutoSlicedWalk::start(int count, Step step, Done done)
{
    stop();
    mStep = std::move(step);
    mDone = std::move(done);
    mCount = count;
    if (count > LeastPerTurn) {
        mTurn.ask();
        return false;
    }
    walk(true, false);
    return true;
}

void TrovaAutoSlicedWalk::finish()
{
    if (running())
        walk(true, true);
}

void TrovaAutoSlicedWalk::stop()
{
    mTurn.cancel();
    mCount = mNext = 0;
    mStep = nullptr;
    mDone = nullptr;
}

void TrovaAutoSlicedWalk::setTurn(int least, int ms)
{
    LeastPerTurn = least;
    TurnMs = ms;
}

void TrovaAutoSlicedWalk::walk(bool whole, bool later)
{
    QElapsedTimer clock;
    clock.start();
    for (int walked = 1; mNext < mCount; ++walked) {
        mStep(mNext++);
        // With the initial limits the clock is not read before item 4096, and after that a slice
        // ends once 15 ms have passed. The test of mNext spares an empty turn after the last item.
        if (!whole && walked >= LeastPerTurn && mNext < mCount && clock.elapsed() >= TurnMs) {
            mTurn.ask();
            return;
        }
    }
    mTurn.cancel();
    // The walk is over before `done` runs: it may start the next one.
    const Done done = std::exchange(mDone, nullptr);
    mStep = nullptr;
    mCount = mNext = 0;
    if (done)
        done(later);
}
