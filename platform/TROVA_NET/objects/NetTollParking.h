#pragma once

#include "LinkPath.h"
#include "NetFacilityLookup.h"
#include "NetFacilityRun.h"
#include "RoadTollParking.h"

#include <IParkingDecisionPoint.h>
#include <IParkingRegion.h>
#include <IParkingRouting.h>
#include <IParkingStall.h>
#include <ITollDecisionPoint.h>
#include <ITollLane.h>
#include <ITollPoint.h>
#include <ITollRouting.h>

namespace TROVA_NET {

class RoadNet;

// The toll and parking records as the host API's interface objects (see
// NetTollParkingObjects). Distances are metres from the start of the toll
// lane's or region's lane (of a point or stall: from the start of its toll
// lane or region), times whole seconds.
template<typename Interface>
class NetFacilityRecord : public Interface
{
public:
    NetFacilityRecord(qint64 id, NetFacilityLookup &objects)
        : mId(id)
        , mObjects(objects)
    {
    }

protected:
    RoadNet &net() const;
    RoadTollParking &records() const;

    qint64 mId;
    NetFacilityLookup &mObjects;
};

class NetTollLane : public NetFacilityRecord<ITollLane>
{
public:
    using NetFacilityRecord::NetFacilityRecord;

    long id() const override { return long(mId); }
    QString name() const override;
    qreal distance() const override;
    void setName(const QString &name) override;
    // Refused (nothing changes) when the end lies before the start or the
    // start below 0.
    void setWorkTime(long startTime, long endTime) override;
    Online::TollStation::DynaTollLane dynaTollLane() override;
    QList<ITollPoint *> tollPoints() const override;

private:
    RoadTollLane *record() const;
};

class NetTollPoint : public NetFacilityRecord<ITollPoint>
{
public:
    using NetFacilityRecord::NetFacilityRecord;

    long id() override { return long(mId); }
    qreal distance() override;
    long tollLaneId() override;
    ITollLane *tollLane() override;
    bool isEnabled() override;
    bool setEnabled(bool enabled) override;
    int tollType() override;
    // Refuses a type below 0.
    bool setTollType(int tollType) override;
    int timeDisId() override;
    // Refuses an id that is neither 0 nor a time distribution's.
    bool setTimeDisId(int timeDisId) override;

private:
    // With its toll lane's id in `laneId`.
    RoadTollPoint *record(qint64 *laneId = nullptr) const;
};

// A decision point of either kind. Its distribution records are the
// network's (kept in the file); each names the network routing it is for
// (null: any).
template<typename Interface, typename Routing>
class NetFacilityDecisionPoint : public NetFacilityRecord<Interface>
{
public:
    using NetFacilityRecord<Interface>::NetFacilityRecord;

    long id() override { return long(this->mId); }
    QString name() override;
    ILink *link() override;
    qreal distance() override;
    QPolygonF polygon() override;

protected:
    const RoadFacilityDecisionPoint *record() const;
    virtual const QVector<RoadFacilityDecisionPoint> &points() const = 0;
    // The network routing's id (0 for null); -1 for a routing that is not
    // one of the network's.
    qint64 routingIdOf(IRouting *routing) const;
    IRouting *routingOf(qint64 id) const;
};

class NetTollDecisionPoint
    : public NetFacilityDecisionPoint<ITollDecisionPoint, ITollRouting>
{
public:
    using NetFacilityDecisionPoint::NetFacilityDecisionPoint;

    QList<ITollRouting *> routings() override;
    QList<Online::TollStation::DynaTollDisInfo> tollDisInfoList() override;
    // A list the network refuses (a routing that is not the network's, a
    // share of a routing of another decision point …) changes nothing.
    void updateTollDisInfoList(const QList<Online::TollStation::DynaTollDisInfo> &list) override;

private:
    const QVector<RoadFacilityDecisionPoint> &points() const override { return records().tollDecisionPoints; }
};

// A routing of either kind: its way is its links (none once its record
// is gone).
template<typename Interface>
class NetFacilityRouting : public NetFacilityRecord<Interface>
{
public:
    using NetFacilityRecord<Interface>::NetFacilityRecord;

    long id() override { return long(this->mId); }
    qreal calcuLength() override { return path().length(); }
    bool contain(ISection *pRoad) override { return path().contains(pRoad); }
    ISection *nextRoad(ISection *pRoad) override { return path().next(pRoad); }
    QList<ILink *> getLinks() override { return path().links(); }

protected:
    virtual const QVector<RoadFacilityRouting> &routings() const = 0;
    const RoadFacilityRouting *record() const;
    LinkPath path() const;
    long decisionPointId() const;
    long targetId() const;
};

class NetTollRouting : public NetFacilityRouting<ITollRouting>
{
public:
    using NetFacilityRouting::NetFacilityRouting;

    long tollDeciPointId() override { return decisionPointId(); }
    long tollLaneId() override { return targetId(); }
    QList<IConnector *> getConns() override { return path().connectors(); }

private:
    const QVector<RoadFacilityRouting> &routings() const override { return records().tollRoutings; }
};

// A stall of a parking region: pre-used and used as the running
// simulation says (free without one).
class NetParkingStall : public NetFacilityRecord<IParkingStall>
{
public:
    using NetFacilityRecord::NetFacilityRecord;

    long id() override { return long(mId); }
    long parkingRegionId() override;
    IParkingRegion *parkingRegion() override;
    qreal distance() override;
    int stallType() override;
    bool isPreUsed() override;
    bool isUsed() override;

private:
    RoadParkingStall *record(qint64 *regionId = nullptr) const;
    NetFacilityRun::StallState runState() const;
};

class NetParkingRegion : public NetFacilityRecord<IParkingRegion>
{
public:
    using NetFacilityRecord::NetFacilityRecord;

    long id() const override { return long(mId); }
    QString name() const override;
    void setName(const QString &name) override;
    QList<IParkingStall *> parkingStalls() const override;
    Online::ParkingLot::DynaParkingRegion dynaParkingRegion() override;
    QPolygonF polygon() override;

private:
    RoadParkingRegion *record() const;
};

class NetParkingDecisionPoint
    : public NetFacilityDecisionPoint<IParkingDecisionPoint, IParkingRouting>
{
public:
    using NetFacilityDecisionPoint::NetFacilityDecisionPoint;

    QList<IParkingRouting *> routings() override;
    // False, changing nothing, for a list the network refuses.
    bool updateParkDisInfo(const QList<Online::ParkingLot::DynaParkDisInfo> &tollDisInfoList) override;
    QList<Online::ParkingLot::DynaParkDisInfo> parkDisInfoList() override;

private:
    const QVector<RoadFacilityDecisionPoint> &points() const override { return records().parkingDecisionPoints; }
};

class NetParkingRouting : public NetFacilityRouting<IParkingRouting>
{
public:
    using NetFacilityRouting::NetFacilityRouting;

    long parkingDeciPointId() override { return decisionPointId(); }
    long parkingRegionId() override { return targetId(); }

private:
    const QVector<RoadFacilityRouting> &routings() const override { return records().parkingRoutings; }
};

} // namespace TROVA_NET
