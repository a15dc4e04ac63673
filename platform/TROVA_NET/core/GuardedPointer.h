#pragma once

#include <mutex>

namespace TROVA_NET {

// A pointer that one thread sets while others use it: the run that a
// network's objects ask while a script on another thread calls them. A use
// holds the lock, so the pointee cannot go while it is used.
template<typename T>
class GuardedPointer
{
public:
    void set(T *pointer)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mPointer = pointer;
    }

    // Clears it only while it still holds `pointer`: an older owner going
    // leaves a newer one in place.
    void unset(const T *pointer)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mPointer == pointer)
            mPointer = nullptr;
    }

    template<typename Use>
    auto with(Use use) const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return use(mPointer);
    }

private:
    mutable std::mutex mMutex;
    T *mPointer = nullptr;
};

} // namespace TROVA_NET
