#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace TROVA_MODEL {

// A set of event pairs (an event type and two ids) that is filled and
// emptied again every step: open addressing in one array, so that neither
// costs an allocation once it has grown to the step's number of pairs. An
// empty slot is marked in its pair: a dense run asks about the same
// thousands of pairs every step, and each question reads one place of a
// table too large for the cache.
class EventPairs
{
public:
    struct Pair
    {
        int type;
        qint64 first;
        qint64 second;
        bool operator==(const Pair &o) const { return type == o.type && first == o.first && second == o.second; }
    };

    // The type of an empty slot, which no event has.
    static constexpr int NoType = std::numeric_limits<int>::min();

    bool contains(const Pair &pair) const
    {
        if (mTable.empty())
            return false;
        for (size_t i = slotOf(pair);; i = next(i)) {
            if (mTable[i].type == NoType)
                return false;
            if (mTable[i] == pair)
                return true;
        }
    }

    // True when the pair was not held yet.
    bool insert(const Pair &pair)
    {
        Q_ASSERT(pair.type != NoType);
        if (2 * (mFilled.size() + 1) > mTable.size())
            grow();
        size_t i = slotOf(pair);
        for (; mTable[i].type != NoType; i = next(i)) {
            if (mTable[i] == pair)
                return false;
        }
        mTable[i] = pair;
        mFilled.push_back(i);
        return true;
    }

    void clear()
    {
        for (size_t i : mFilled)
            mTable[i].type = NoType;
        mFilled.clear();
    }

    void swap(EventPairs &other)
    {
        mTable.swap(other.mTable);
        mFilled.swap(other.mFilled);
    }

private:
    static quint64 mixed(quint64 z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    size_t next(size_t i) const { return (i + 1) & (mTable.size() - 1); }

    size_t slotOf(const Pair &pair) const
    {
        const quint64 h = mixed(quint64(pair.first) ^ mixed(quint64(pair.second) * 8 + quint64(pair.type)));
        return size_t(h) & (mTable.size() - 1);
    }

    void grow()
    {
        std::vector<Pair> old;
        old.reserve(mFilled.size());
        for (size_t i : mFilled)
            old.push_back(mTable[i]);
        const size_t size = std::max<size_t>(64, mTable.size() * 2);
        mTable.assign(size, Pair{NoType, 0, 0});
        mFilled.clear();
        for (const Pair &pair : old)
            insert(pair);
    }

    std::vector<Pair> mTable;
    std::vector<size_t> mFilled;
};

} // namespace TROVA_MODEL
