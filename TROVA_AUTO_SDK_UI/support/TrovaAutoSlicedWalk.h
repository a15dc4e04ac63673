#pragma once

#include "TrovaAutoTurn.h"

#include <functional>

// Walks a long list a slice per turn of the event loop, so that an import's
// hundreds of thousands of routes never hold the window: each turn walks
// for a few milliseconds, but at least a few thousand items. A list of no
// more than that, which a hand-made scene's lists all are, is walked at
// once as before; a longer one starts in a later turn, since the turn that
// starts it (a host's answer) is often long already and starts others.
// Its turns wait in the thread's line of turns (TrovaAutoTurn).
// Starting again drops the walk under way; finish() walks what is left now,
// for a caller that needs the result in this turn.
class TrovaAutoSlicedWalk
{
public:
    // Called for each index in order; then `done` once, told whether the
    // walk went on after start() returned (its caller then has no result
    // yet and may want to be told).
    using Step = std::function<void(int index)>;
    using Done = std::function<void(bool later)>;

    TrovaAutoSlicedWalk();
    TrovaAutoSlicedWalk(const TrovaAutoSlicedWalk &) = delete;
    TrovaAutoSlicedWalk &operator=(const TrovaAutoSlicedWalk &) = delete;

    // Walks [0, count): now when it is short, else from a later turn. True
    // when it was walked now.
    bool start(int count, Step step, Done done);
    void finish();
    // Drops the walk under way; its `done` is not called.
    void stop();
    bool running() const { return mNext < mCount; }

    // How much a turn walks: at least `least` items, then until `ms` have
    // passed. Tests make small lists take several turns with it.
    static void setTurn(int least, int ms);

private:
    void walk(bool whole, bool later);

    TrovaAutoTurn mTurn;
    Step mStep;
    Done mDone;
    int mCount = 0;
    int mNext = 0;
};
