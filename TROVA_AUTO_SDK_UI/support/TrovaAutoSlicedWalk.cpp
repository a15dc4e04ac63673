#include "TrovaAutoSlicedWalk.h"

#include <QElapsedTimer>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

int TurnMs = 15;
int LeastPerTurn = 4096;

// The walks waiting for a slice, the next first: only its timer runs.
std::deque<TrovaAutoSlicedWalk *> &waiting()
{
    thread_local std::deque<TrovaAutoSlicedWalk *> walks;
    return walks;
}

} // namespace

TrovaAutoSlicedWalk::TrovaAutoSlicedWalk()
{
    mTurn.setSingleShot(true);
    mTurn.setInterval(0);
    QObject::connect(&mTurn, &QTimer::timeout, [this] {
        leaveQueue();
        walk(false, true);
    });
}

TrovaAutoSlicedWalk::~TrovaAutoSlicedWalk()
{
    leaveQueue();
}

void TrovaAutoSlicedWalk::queue()
{
    std::deque<TrovaAutoSlicedWalk *> &walks = waiting();
    walks.push_back(this);
    if (walks.front() == this)
        mTurn.start();
}

// The next in line gets its timer: a new one, so that it runs in the
// event loop's next turn, not in this one.
void TrovaAutoSlicedWalk::leaveQueue()
{
    mTurn.stop();
    std::deque<TrovaAutoSlicedWalk *> &walks = waiting();
    const auto found = std::find(walks.begin(), walks.end(), this);
    if (found == walks.end())
        return;
    const bool next = found == walks.begin();
    walks.erase(found);
    if (next && !walks.empty())
        walks.front()->mTurn.start();
}

bool TrovaAutoSlicedWalk::start(int count, Step step, Done done)
{
    stop();
    mStep = std::move(step);
    mDone = std::move(done);
    mCount = count;
    if (count > LeastPerTurn) {
        queue();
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
    leaveQueue();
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
        if (!whole && walked >= LeastPerTurn && mNext < mCount && clock.elapsed() >= TurnMs) {
            queue();
            return;
        }
    }
    leaveQueue();
    // The walk is over before `done` runs: it may start the next one.
    const Done done = std::exchange(mDone, nullptr);
    mStep = nullptr;
    mCount = mNext = 0;
    if (done)
        done(later);
}
