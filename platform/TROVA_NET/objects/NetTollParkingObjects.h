#pragma once

#include "NetFacilityLookup.h"

#include <QList>

#include <map>
#include <memory>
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

class NetObjectLookup;
class NetParkingDecisionPoint;
class NetParkingRegion;
class NetParkingRouting;
class NetParkingStall;
class NetTollDecisionPoint;
class NetTollLane;
class NetTollPoint;
class NetTollRouting;

// The network's toll stations and car parks as the host API's interface
// objects (RoadNetInterfaces::tollParking()), one for each record by its id
// for as long as this lives. Each reads the network afresh on every call;
// one whose record is gone answers 0, false, empty or null and changes
// nothing. Whether a stall is taken comes from the simulation that runs
// over the network (setFacilityRun); without one, every stall is free.
class TROVA_NET_EXPORT NetTollParkingObjects : public NetFacilityLookup
{
public:
    explicit NetTollParkingObjects(NetObjectLookup &interfaces);
    ~NetTollParkingObjects();

    // In the network's order.
    QList<ITollLane *> tollLanes();
    QList<ITollDecisionPoint *> tollDecisionPoints();
    QList<ITollRouting *> tollRoutings();
    QList<IParkingRegion *> parkingRegions();
    QList<IParkingDecisionPoint *> parkingDecisionPoints();
    QList<IParkingRouting *> parkingRoutings();

    // Null when there is no such record.
    ITollLane *tollLane(qint64 id) override;
    ITollPoint *tollPoint(qint64 id) override;
    ITollDecisionPoint *tollDecisionPoint(qint64 id);
    ITollRouting *tollRouting(qint64 id) override;
    IParkingRegion *parkingRegion(qint64 id) override;
    IParkingStall *parkingStall(qint64 id) override;
    IParkingDecisionPoint *parkingDecisionPoint(qint64 id);
    IParkingRouting *parkingRouting(qint64 id) override;

    // Every object made so far, as its interface's address.
    std::vector<void *> objects() const;

private:
    template<typename Net>
    using Made = std::map<qint64, std::unique_ptr<Net>>;
    template<typename Net>
    Net *madeById(Made<Net> &made, qint64 id, bool held);

    Made<NetTollLane> mTollLanes;
    Made<NetTollPoint> mTollPoints;
    Made<NetTollDecisionPoint> mTollDecisionPoints;
    Made<NetTollRouting> mTollRoutings;
    Made<NetParkingRegion> mParkingRegions;
    Made<NetParkingStall> mParkingStalls;
    Made<NetParkingDecisionPoint> mParkingDecisionPoints;
    Made<NetParkingRouting> mParkingRoutings;
};

} // namespace TROVA_NET
