#pragma once

#include <algorithm>
#include <iterator>
#include <memory>

namespace TROVA_MODEL {

// The slots of the vehicles on one path, front first. Most paths hold a
// few: those stay in place, two paths to a cache line, and only a longer
// queue moves to the heap. Every pass of a step reads each busy path's
// list, and on a large network a heap block per path missed the cache
// once more each time.
class alignas(32) PathVehicles
{
public:
    using iterator = int *;
    using const_iterator = const int *;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    iterator begin() { return data(); }
    iterator end() { return data() + mSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + mSize; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    size_t size() const { return size_t(mSize); }
    bool empty() const { return mSize == 0; }
    int &front() { return data()[0]; }
    int front() const { return data()[0]; }
    int back() const { return data()[mSize - 1]; }
    int operator[](size_t index) const { return data()[index]; }

    iterator insert(const_iterator at, int slot)
    {
        const int index = int(at - data());
        if (mSize == capacity())
            grow();
        int *held = data();
        std::move_backward(held + index, held + mSize, held + mSize + 1);
        held[index] = slot;
        ++mSize;
        return held + index;
    }
    iterator erase(const_iterator at)
    {
        int *held = data();
        const int index = int(at - held);
        std::move(held + index + 1, held + mSize, held + index);
        --mSize;
        return held + index;
    }

private:
    static constexpr int InPlace = 4;

    int *data() { return mHeap ? mHeap.get() : mInPlace; }
    const int *data() const { return mHeap ? mHeap.get() : mInPlace; }
    int capacity() const { return mHeap ? mHeapCapacity : InPlace; }
    void grow()
    {
        const int capacity = 2 * this->capacity();
        auto heap = std::make_unique<int[]>(size_t(capacity));
        std::copy(begin(), end(), heap.get());
        mHeap = std::move(heap);
        mHeapCapacity = capacity;
    }

    int mSize = 0;
    int mHeapCapacity = 0;
    std::unique_ptr<int[]> mHeap;
    int mInPlace[InPlace];
};

} // namespace TROVA_MODEL
