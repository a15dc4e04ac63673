#pragma once

#include <QtGlobal>

namespace TROVA_MODEL {

// A small, fast pseudo-random generator (xoshiro256**, seeded through
// splitmix64) whose sequence depends on the seed alone, on every machine and
// library, so that a seed repeats a run exactly.
class Random
{
public:
    explicit Random(quint64 seed)
    {
        for (quint64 &word : mState) {
            seed += 0x9e3779b97f4a7c15ULL;
            quint64 z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            word = z ^ (z >> 31);
        }
    }

    quint64 next()
    {
        const quint64 result = rotate(mState[1] * 5, 7) * 9;
        const quint64 t = mState[1] << 17;
        mState[2] ^= mState[0];
        mState[3] ^= mState[1];
        mState[1] ^= mState[2];
        mState[0] ^= mState[3];
        mState[2] ^= t;
        mState[3] = rotate(mState[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }

    // Uniform in [0, count).
    int below(int count) { return int(uniform() * count); }

private:
    static quint64 rotate(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }

    quint64 mState[4];
};

} // namespace TROVA_MODEL
