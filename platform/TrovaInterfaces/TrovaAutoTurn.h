#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QTimer>

#include <functional>

// A turn of the event loop for one slice of long work on the window's
// thread (walking, freeing or drawing an import's hundreds of thousands of
// items a few milliseconds at a time). The turns asked for on a thread wait
// in one line and are given one per pass of the event loop among them all:
// with a timer each, every due slice would run in the same pass and they
// would add up between two of a user's clicks.
class TROVAINTERFACES_EXPORT TrovaAutoTurn
{
public:
    explicit TrovaAutoTurn(std::function<void()> slice);
    ~TrovaAutoTurn();
    TrovaAutoTurn(const TrovaAutoTurn &) = delete;
    TrovaAutoTurn &operator=(const TrovaAutoTurn &) = delete;

    // Waits in the line; `slice` runs in the turn. Asked again while
    // waiting, it keeps its place.
    void ask();
    // Leaves the line.
    void cancel();
    bool waiting() const;

private:
    QTimer mTimer;
    std::function<void()> mSlice;
};
