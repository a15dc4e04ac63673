#pragma once

#include "TrovaNetGlobal.h"

#include <QList>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class IParkingDecisionPoint;
class IParkingRegion;
class IParkingRouting;
class IParkingStall;
class ITollDecisionPoint;
class ITollLane;
class ITollPoint;
class ITollRouting;

namespace TROVA_NET {

class NetParkingDecisionPoint;
class NetParkingRegion;
class NetParkingRouting;
class NetParkingStall;
class NetTollDecisionPoint;
class NetTollLane;
class NetTollPoint;
class NetTollRouting;
class NetFacilityRun;
class RoadNetInterfaces;

// The network's toll stations and car parks as the host API's interface
// objects (RoadNetInterfaces::tollParking()), one for each record by its id
// for as long as this lives. Each reads the network afresh on every call;
// one whose record is gone answers 0, false, empty or null and changes
// nothing. Whether a stall is taken comes from the simulation that runs
// over the network (setFacilityRun); without one, every stall is free.
class TROVA_NET_EXPORT NetTollParkingObjects
{
public:
    explicit NetTollParkingObjects(RoadNetInterfaces &interfaces);
    ~NetTollParkingObjects();
    NetTollParkingObjects(const NetTollParkingObjects &) = delete;
    NetTollParkingObjects &operator=(const NetTollParkingObjects &) = delete;

    // In the network's order.
    QList<ITollLane *> tollLanes();
    QList<ITollDecisionPoint *> tollDecisionPoints();
    QList<ITollRouting *> tollRoutings();
    QList<IParkingRegion *> parkingRegions();
    QList<IParkingDecisionPoint *> parkingDecisionPoints();
    QList<IParkingRouting *> parkingRoutings();

    // Null when there is no such record.
    ITollLane *tollLane(qint64 id);
    ITollPoint *tollPoint(qint64 id);
    ITollDecisionPoint *tollDecisionPoint(qint64 id);
    ITollRouting *tollRouting(qint64 id);
    IParkingRegion *parkingRegion(qint64 id);
    IParkingStall *parkingStall(qint64 id);
    IParkingDecisionPoint *parkingDecisionPoint(qint64 id);
    IParkingRouting *parkingRouting(qint64 id);

    // Every object made so far, as its interface's address.
    std::vector<void *> objects() const;

    RoadNetInterfaces &interfaces() const { return mInterfaces; }

    // Null: no run. The run unsets itself before it goes.
    void setFacilityRun(NetFacilityRun *run);
    template<typename Use>
    auto withFacilityRun(Use use) const
    {
        const std::lock_guard<std::mutex> lock(mRunMutex);
        return use(mRun);
    }

private:
    template<typename Net>
    using Made = std::map<qint64, std::unique_ptr<Net>>;
    template<typename Net>
    Net *madeById(Made<Net> &made, qint64 id, bool held);

    RoadNetInterfaces &mInterfaces;
    Made<NetTollLane> mTollLanes;
    Made<NetTollPoint> mTollPoints;
    Made<NetTollDecisionPoint> mTollDecisionPoints;
    Made<NetTollRouting> mTollRoutings;
    Made<NetParkingRegion> mParkingRegions;
    Made<NetParkingStall> mParkingStalls;
    Made<NetParkingDecisionPoint> mParkingDecisionPoints;
    Made<NetParkingRouting> mParkingRoutings;
    mutable std::mutex mRunMutex;
    NetFacilityRun *mRun = nullptr;
};

} // namespace TROVA_NET
