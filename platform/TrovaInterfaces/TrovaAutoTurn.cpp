#include "TrovaAutoTurn.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

// The turns asked for, the next first: only its timer runs.
std::deque<TrovaAutoTurn *> &line()
{
    thread_local std::deque<TrovaAutoTurn *> turns;
    return turns;
}

} // namespace

TrovaAutoTurn::TrovaAutoTurn(std::function<void()> slice)
    : mSlice(std::move(slice))
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(0);
    QObject::connect(&mTimer, &QTimer::timeout, [this] {
        cancel();
        mSlice();
    });
}

TrovaAutoTurn::~TrovaAutoTurn()
{
    cancel();
}

void TrovaAutoTurn::ask()
{
    if (waiting())
        return;
    std::deque<TrovaAutoTurn *> &turns = line();
    turns.push_back(this);
    if (turns.front() == this)
        mTimer.start();
}

// The next in line gets its timer: a new one, so that it runs in the event
// loop's next pass, not in this one.
void TrovaAutoTurn::cancel()
{
    mTimer.stop();
    std::deque<TrovaAutoTurn *> &turns = line();
    const auto found = std::find(turns.begin(), turns.end(), this);
    if (found == turns.end())
        return;
    const bool next = found == turns.begin();
    turns.erase(found);
    if (next && !turns.empty())
        turns.front()->mTimer.start();
}

bool TrovaAutoTurn::waiting() const
{
    const std::deque<TrovaAutoTurn *> &turns = line();
    return std::find(turns.begin(), turns.end(), this) != turns.end();
}
