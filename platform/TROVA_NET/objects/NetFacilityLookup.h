#pragma once

#include "TrovaNetGlobal.h"

#include <QtGlobal>

#include <mutex>

class IParkingRegion;
class IParkingRouting;
class IParkingStall;
class ITollLane;
class ITollPoint;
class ITollRouting;

namespace TROVA_NET {

class NetFacilityRun;
class NetObjectLookup;

// What the toll and parking objects ask of the one that keeps them
// (NetTollParkingObjects): the network's other objects, each other by id,
// and the run that tells whether a stall is taken. The objects hold this,
// not the keeper, which makes and owns them.
class TROVA_NET_EXPORT NetFacilityLookup
{
public:
    NetFacilityLookup(const NetFacilityLookup &) = delete;
    NetFacilityLookup &operator=(const NetFacilityLookup &) = delete;

    NetObjectLookup &interfaces() const { return mInterfaces; }

    // Null when there is no such record.
    virtual ITollLane *tollLane(qint64 id) = 0;
    virtual ITollPoint *tollPoint(qint64 id) = 0;
    virtual ITollRouting *tollRouting(qint64 id) = 0;
    virtual IParkingRegion *parkingRegion(qint64 id) = 0;
    virtual IParkingStall *parkingStall(qint64 id) = 0;
    virtual IParkingRouting *parkingRouting(qint64 id) = 0;

    // Null: no run. The run unsets itself before it goes.
    void setFacilityRun(NetFacilityRun *run);
    template<typename Use>
    auto withFacilityRun(Use use) const
    {
        const std::lock_guard<std::mutex> lock(mRunMutex);
        return use(mRun);
    }

protected:
    explicit NetFacilityLookup(NetObjectLookup &interfaces)
        : mInterfaces(interfaces)
    {
    }
    ~NetFacilityLookup() = default;

private:
    NetObjectLookup &mInterfaces;
    mutable std::mutex mRunMutex;
    NetFacilityRun *mRun = nullptr;
};

} // namespace TROVA_NET
