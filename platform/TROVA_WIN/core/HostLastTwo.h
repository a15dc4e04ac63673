#pragma once

#include <utility>
#include <vector>

// What was made of a scene's lists as they stand, and what was made of them
// as they stood before, each kept with the lists it was made of: a changed
// list is copied to new storage while a copy holds the old one, so lists
// that share their storage have the same content. An undo and its redo go
// back and forth between two states of a scene of many routes, whose items
// are then taken again rather than made again. The one replaced is kept
// while a step of the history may bring its lists back.
template<typename Made>
class HostLastTwo
{
public:
    Made &current() { return mCurrent.made; }
    const Made &current() const { return mCurrent.made; }
    const Made &replaced() const { return mReplaced.made; }

    // The one replaced is current again when `isIt` says it is the one
    // asked for.
    template<typename Match>
    void takeBack(Match isIt)
    {
        if (isIt(mReplaced.made))
            std::swap(mCurrent, mReplaced);
    }

    // `made` takes the current's place, which is kept as the one replaced;
    // what is let go goes to `letGo`, to be freed where no lock is held
    // (declared before the lock's holder, it is freed after the unlock).
    void replace(Made made, std::vector<Made> &letGo)
    {
        letGo.push_back(std::exchange(mReplaced, Slot()).made);
        mReplaced = std::exchange(mCurrent, Slot{std::move(made), true});
        if (!mReplaced.restorable)
            letGo.push_back(std::exchange(mReplaced, Slot()).made);
    }

    // Another network's history brings none of them back: the one replaced
    // goes, and the current stays at hand but is never kept as one replaced.
    void forgetReplaced(std::vector<Made> &letGo)
    {
        letGo.push_back(std::exchange(mReplaced, Slot()).made);
        mCurrent.restorable = false;
    }

    void letGoOfAll(std::vector<Made> &letGo)
    {
        letGo.push_back(std::exchange(mCurrent, Slot()).made);
        letGo.push_back(std::exchange(mReplaced, Slot()).made);
    }

private:
    struct Slot
    {
        Made made{};
        // Whether a step of the history may bring its lists back.
        bool restorable = true;
    };

    Slot mCurrent;
    Slot mReplaced;
};
