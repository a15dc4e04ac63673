#pragma once

#include "Online/DynaAccidentZoneIntervalParam.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class IAccidentZoneInterval;
class ILaneObject;
class ISection;

// An accident on one road of the network: the lanes it closes, over its
// length, during each of its time intervals, and the speed limit before it.
// The host's network owns every zone and its intervals; the interface is
// abstract.
class TROVAINTERFACES_EXPORT IAccidentZone
{
public:
    IAccidentZone();
    virtual ~IAccidentZone();

    virtual long id() = 0;
    virtual QString name() = 0;
    virtual qreal location(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal zoneLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual ISection *section() = 0;
    virtual long roadId() = 0;
    virtual QString roadType() = 0;
    virtual QList<ILaneObject *> laneObjects() = 0;
    virtual qreal limitedSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal controlLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual IAccidentZoneInterval *addAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param) = 0;
    virtual void removeAccidentZoneInterval(long accidentZoneIntervalId) = 0;
    virtual bool updateAccidentZoneInterval(Online::DynaAccidentZoneIntervalParam param) = 0;
    virtual QList<IAccidentZoneInterval *> accidentZoneIntervals() = 0;
    virtual IAccidentZoneInterval *findAccidentZoneIntervalById(long accidentZoneIntervalId) = 0;
    virtual IAccidentZoneInterval *findAccidentZoneIntervalByStartTime(long startTime) = 0;
};
