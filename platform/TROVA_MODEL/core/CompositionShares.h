#pragma once

#include <algorithm>
#include <vector>

namespace TROVA_MODEL {

// A composition's types (as indices, `indexOf` each share's type) and the
// running sums of its shares, scaled to end at 1, so that a uniform draw
// picks a type by its share.
template<typename Shares, typename IndexOf, typename ShareOf>
void addShares(const Shares &shares, IndexOf indexOf, ShareOf shareOf, std::vector<int> &types,
               std::vector<double> &thresholds)
{
    double total = 0;
    for (const auto &share : shares)
        total += shareOf(share);
    double running = 0;
    for (const auto &share : shares) {
        running += shareOf(share);
        types.push_back(indexOf(share));
        thresholds.push_back(running / total);
    }
}

// The item a uniform draw `u` picks by the running sums addShares made.
inline int pickShare(const std::vector<int> &items, const std::vector<double> &thresholds, double u)
{
    const size_t picked = size_t(std::upper_bound(thresholds.begin(), thresholds.end(), u) - thresholds.begin());
    return items[std::min(picked, items.size() - 1)];
}

} // namespace TROVA_MODEL
