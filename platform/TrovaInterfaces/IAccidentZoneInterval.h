#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>

// A time interval of an accident zone: from its start to its end time
// (seconds from the start of a run) the lanes of its numbers are closed over
// its length. The host's network owns every interval; the interface is
// abstract.
class TROVAINTERFACES_EXPORT IAccidentZoneInterval
{
public:
    IAccidentZoneInterval();
    virtual ~IAccidentZoneInterval();

    virtual long intervalId() = 0;
    virtual long accidentZoneId() = 0;
    virtual long startTime() = 0;
    virtual long endTime() = 0;
    virtual qreal length(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal location(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal limitedSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal controlLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<int> laneNumbers() = 0;
};
