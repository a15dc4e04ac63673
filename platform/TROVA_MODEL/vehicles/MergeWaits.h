#pragma once

#include "VehicleArrays.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace TROVA_MODEL {

// Vehicles standing beside a lane they must change into (a bus beside its
// stop's lane, a vehicle at the end of a lane that does not lead its way),
// and the traffic on that lane that lets them in: a vehicle coming up
// behind stops its least gap short of the waiting one's rear when it can
// brake for that comfortably; one too close to do so goes on, and the next
// one lets it in.
class MergeWaits
{
public:
    void clear()
    {
        for (const Waiting &waiting : mWaiting)
            mBeside[size_t(waiting.lane)] = false;
        mWaiting.clear();
        mSorted = true;
    }
    void add(int lane, double rear)
    {
        mSorted = mSorted && (mWaiting.empty() || mWaiting.back().lane <= lane);
        mWaiting.push_back({lane, rear});
        if (size_t(lane) >= mBeside.size())
            mBeside.resize(size_t(lane) + 1);
        mBeside[size_t(lane)] = true;
    }
    bool any() const { return !mWaiting.empty(); }

    // How far ahead on `path` the vehicle stops to let one in; infinite for
    // none. Every vehicle of a crowded network asks each step: it looks
    // only at those waiting beside its own path.
    double stopAhead(const VehicleArrays &vehicles, int slot, int path) const
    {
        if (size_t(path) >= mBeside.size() || !mBeside[size_t(path)])
            return std::numeric_limits<double>::infinity();
        if (!mSorted) {
            std::sort(mWaiting.begin(), mWaiting.end(),
                      [](const Waiting &a, const Waiting &b) { return a.lane < b.lane; });
            mSorted = true;
        }
        const auto lower = std::lower_bound(mWaiting.begin(), mWaiting.end(), path,
                                            [](const Waiting &waiting, int lane) { return waiting.lane < lane; });
        const VehicleArrays::Motion &m = vehicles.motion[size_t(slot)];
        const CarFollowing::Driver &f = vehicles.drivers[size_t(slot)].following;
        double ahead = std::numeric_limits<double>::infinity();
        for (auto waiting = lower; waiting != mWaiting.end() && waiting->lane == path; ++waiting) {
            const double stop = waiting->rear - f.minGap - m.position;
            if (stop >= 0 && m.speed * m.speed <= 2 * f.comfortableDeceleration * stop)
                ahead = std::min(ahead, stop);
        }
        return ahead;
    }

private:
    // The lane it changes into and where its rear is.
    struct Waiting
    {
        int lane;
        double rear;
    };

    // By lane once asked; the order within a lane does not matter.
    mutable std::vector<Waiting> mWaiting;
    mutable bool mSorted = true;
    // Per lane, whether any waits beside it.
    std::vector<bool> mBeside;
};

} // namespace TROVA_MODEL
