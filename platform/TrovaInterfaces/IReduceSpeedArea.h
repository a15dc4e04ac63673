#pragma once

#include "Online/DynaReduceSpeedIntervalParam.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPolygonF>
#include <QString>

class IReduceSpeedInterval;

// A stretch of a road, across some of its lanes, where vehicles slow down
// during its time intervals. The host's network owns every area and its
// intervals; the interface is abstract.
class TROVAINTERFACES_EXPORT IReduceSpeedArea
{
public:
    IReduceSpeedArea();
    virtual ~IReduceSpeedArea();

    virtual long id() = 0;
    virtual QString name() = 0;
    // From the start of its road to the start of the area.
    virtual qreal location(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal areaLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual long sectionId() = 0;
    // The lanes it covers, from laneNumber to toLaneNumber.
    virtual int laneNumber() = 0;
    virtual int toLaneNumber() = 0;
    // The new interval, or null when it was refused.
    virtual IReduceSpeedInterval *addReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param) = 0;
    virtual void removeReduceSpeedInterval(long id) = 0;
    // Changes the interval of the param's id.
    virtual bool updateReduceSpeedInterval(Online::DynaReduceSpeedIntervalParam param) = 0;
    virtual QList<IReduceSpeedInterval *> reduceSpeedIntervals() = 0;
    virtual IReduceSpeedInterval *findReduceSpeedIntervalById(long id) = 0;
    virtual IReduceSpeedInterval *findReduceSpeedIntervalByStartTime(long startTime) = 0;
    virtual QPolygonF polygon() = 0;
};
