#pragma once

#include <atomic>

namespace TROVA_MODEL {

// A value the simulation thread publishes and any thread reads, each access
// whole but on its own: values read together are consistent only under the
// run's sequence (SimulationInterfaces::readStep).
template<class T>
class PublishedValue
{
public:
    PublishedValue(T value = T())
        : mValue(value)
    {
    }

    T get() const { return mValue.load(std::memory_order_relaxed); }
    void set(T value) { mValue.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> mValue;
};

} // namespace TROVA_MODEL
