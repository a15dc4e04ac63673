#pragma once

#include "GuardedPointer.h"
#include "TrovaNetGlobal.h"

#include <QtGlobal>

#include <utility>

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

    // The latest run that set itself, until it unsets itself before it
    // goes (an older run's unsetting leaves a newer one). None: no run.
    void setFacilityRun(NetFacilityRun *run) { mRun.set(run); }
    void unsetFacilityRun(const NetFacilityRun *run) { mRun.unset(run); }
    template<typename Use>
    auto withFacilityRun(Use use) const
    {
        return mRun.with(std::move(use));
    }

protected:
    explicit NetFacilityLookup(NetObjectLookup &interfaces)
        : mInterfaces(interfaces)
    {
    }
    ~NetFacilityLookup() = default;

private:
    NetObjectLookup &mInterfaces;
    GuardedPointer<NetFacilityRun> mRun;
};

} // namespace TROVA_NET
