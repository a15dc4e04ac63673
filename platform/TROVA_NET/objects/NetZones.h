#pragma once

#include "NetRecord.h"
#include "RoadNet.h"
#include "RoadZones.h"

#include <IAccidentZone.h>
#include <IAccidentZoneInterval.h>
#include <ILimitedZone.h>
#include <IReconstruction.h>
#include <IRoadWorkZone.h>

namespace TROVA_NET {

// The network's zones as the host API's interface objects
// (NetControlObjects). Zones lie on links: the section is the link, its type
// "link"; the lane objects are the lanes of the zone's range. Lengths come
// in the unit asked for (Metric and Default: metres), speeds likewise
// (km/h), times in whole seconds.

// What every kind of zone answers alike, from its record as `Find` looks it
// up; a zone the network no longer holds answers as one without lanes.
template<typename Interface, typename Zone, const Zone *(RoadNet::*Find)(qint64) const>
class NetZone : public NetRecord<Interface>
{
public:
    using NetRecord<Interface>::NetRecord;

    long id() override { return long(this->mId); }
    QString name() override { return zone().name; }
    qreal location(UnitOfMeasure unit) override { return InterfaceUnits::length(zone().stretch.location, unit); }
    qreal zoneLength(UnitOfMeasure unit) override { return InterfaceUnits::length(zone().stretch.length, unit); }
    QList<ILaneObject *> laneObjects() override;

protected:
    Zone zone() const;
    qreal speedLimit(UnitOfMeasure unit) const { return InterfaceUnits::speed(zone().speedLimit, unit); }
    // "link" while the network holds it.
    QString linkType() const;
};

class NetRoadWorkZone : public NetZone<IRoadWorkZone, RoadWorkZone, &RoadNet::roadWorkZone>
{
public:
    using NetZone::NetZone;

    qreal limitSpeed(UnitOfMeasure unit) override { return speedLimit(unit); }
    long sectionId() override;
    QString sectionName() override;
    QString sectionType() override { return linkType(); }
    QList<long> laneObjectIds() override;
    qreal upCautionLength(UnitOfMeasure unit) override;
    qreal upTransitionLength(UnitOfMeasure unit) override;
    qreal upBufferLength(UnitOfMeasure unit) override;
    qreal downTransitionLength(UnitOfMeasure unit) override;
    qreal downTerminationLength(UnitOfMeasure unit) override;
    QList<int> logoIndexs() override;
    qint64 createCPUTime() override;
    long duration() override;
    bool isBorrowed() override;
    void setBorrowed(bool b) override;
};

// The intervals it is given are checked as the network's are: one that
// overlaps another, names a lane the link lacks or has a value it cannot
// hold is refused (null, false).
class NetAccidentZone : public NetZone<IAccidentZone, RoadAccidentZone, &RoadNet::accidentZone>
{
public:
    using NetZone::NetZone;

    ISection *section() override;
    long roadId() override;
    QString roadType() override { return linkType(); }
    qreal limitedSpeed(UnitOfMeasure unit) override { return speedLimit(unit); }
    qreal controlLength(UnitOfMeasure unit) override;
    IAccidentZoneInterval *addAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param) override;
    void removeAccidentZoneInterval(long accidentZoneIntervalId) override;
    bool updateAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param) override;
    // In start-time order.
    QList<IAccidentZoneInterval *> accidentZoneIntervals() override;
    IAccidentZoneInterval *findAccidentZoneIntervalById(long accidentZoneIntervalId) override;
    // The interval that starts at that time.
    IAccidentZoneInterval *findAccidentZoneIntervalByStartTime(long startTime) override;

private:
    // The interval's object, which NetControlObjects keeps (and defines this).
    IAccidentZoneInterval *intervalObject(qint64 id);
};

class NetAccidentZoneInterval : public NetRecord<IAccidentZoneInterval>
{
public:
    using NetRecord::NetRecord;

    long intervalId() override;
    long accidentZoneId() override;
    long startTime() override;
    long endTime() override;
    qreal length(UnitOfMeasure unit) override;
    qreal location(UnitOfMeasure unit) override;
    qreal limitedSpeed(UnitOfMeasure unit) override;
    qreal controlLength(UnitOfMeasure unit) override;
    QList<int> laneNumbers() override;

private:
    RoadAccidentZone::Interval interval() const;
};

class NetLimitedZone : public NetZone<ILimitedZone, RoadLimitedZone, &RoadNet::limitedZone>
{
public:
    using NetZone::NetZone;

    qreal limitSpeed(UnitOfMeasure unit) override { return speedLimit(unit); }
    long sectionId() override;
    QString sectionName() override;
    QString sectionType() override { return linkType(); }
    long duration() override;
};

// Its record's lengths in metres, speeds in km/h.
class NetReconstruction : public NetRecord<IReconstruction>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    long roadWorkZoneId() override;
    long limitedZoneId() override;
    qreal passagewayLength(UnitOfMeasure unit) override;
    long duration() override;
    int borrowedNum() override;
    qreal passagewayLimitedSpeed(UnitOfMeasure unit) override;
    qint64 createCPUTime() override;
    Online::DynaReconstructionParam dynaReconstructionParam() override;

private:
    RoadReconstruction reconstruction() const;
};

// The length (m) of a passageway from the road works onto the borrowed
// link: a straight approach (Da), two arcs of radius R turning across the
// distance between the works' start and the borrowed link's centre line
// with a straight (Dn) between them, and a straight clearance (Dc). The
// record's lengths are in `unit`. 0 when the works or the link are unknown
// or R is not above 0.
TROVA_NET_EXPORT qreal passagewayLength(const RoadNet &net, const Online::DynaReconstructionParam &param,
                                        UnitOfMeasure unit);

} // namespace TROVA_NET
