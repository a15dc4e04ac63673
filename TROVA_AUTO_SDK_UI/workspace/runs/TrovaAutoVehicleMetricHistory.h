#pragma once

#include <QtGlobal>

#include <algorithm>
#include <memory>

// One point of a vehicle's history, plain numbers only. A front vehicle of
// the host's own frame is kept as its raw id, any other as the number its
// id was given by the monitor; the text is made when the history is read.
struct TrovaAutoVehicleMetricSample
{
    double timeSeconds = 0;
    double speed = 0; // km/h
    double acceleration = 0;
    double frontVehicleGap = 0;
    qint64 frontRawId = 0;
    int frontTextId = -1;
    // Counts the runs of samples behind one and the same front vehicle.
    int frontVehicleSegment = 0;
    bool hasFrontVehicle = false;

    bool sameFrontVehicle(const TrovaAutoVehicleMetricSample &other) const
    {
        return frontRawId == other.frontRawId && frontTextId == other.frontTextId;
    }
};

// The last `Limit` samples of one vehicle in a ring of its own, grown in a
// few steps up to the limit: a sample taken costs no allocation and no
// move of older ones once the vehicle has been around a while.
class TrovaAutoVehicleMetricHistory
{
public:
    static constexpr int Limit = 120;
    // The room a history starts with: a few seconds' worth.
    static constexpr int FirstRoom = 8;

    int size() const { return mSize; }
    bool isEmpty() const { return mSize == 0; }
    // The i-th sample, the oldest first.
    const TrovaAutoVehicleMetricSample &at(int i) const { return mData[(mStart + i) % mCapacity]; }
    const TrovaAutoVehicleMetricSample &last() const { return at(mSize - 1); }

    // Carries the front vehicle's segment on from the last sample.
    void append(TrovaAutoVehicleMetricSample sample)
    {
        if (mSize > 0) {
            const TrovaAutoVehicleMetricSample &previous = last();
            sample.frontVehicleSegment = previous.frontVehicleSegment;
            if (sample.hasFrontVehicle && (!previous.hasFrontVehicle || !previous.sameFrontVehicle(sample)))
                ++sample.frontVehicleSegment;
        }
        if (mSize == Limit) {
            mData[mStart] = sample;
            mStart = (mStart + 1) % mCapacity;
            return;
        }
        if (mSize == mCapacity)
            grow();
        mData[mSize++] = sample;
    }

private:
    // Only while below the limit, when the ring has not wrapped yet.
    void grow()
    {
        const int capacity = mCapacity == 0 ? FirstRoom : qMin(2 * mCapacity, int(Limit));
        std::unique_ptr<TrovaAutoVehicleMetricSample[]> data(new TrovaAutoVehicleMetricSample[capacity]);
        std::copy(mData.get(), mData.get() + mSize, data.get());
        mData = std::move(data);
        mCapacity = capacity;
    }

    std::unique_ptr<TrovaAutoVehicleMetricSample[]> mData;
    int mCapacity = 0;
    int mStart = 0;
    int mSize = 0;
};
