#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class IBusStation;
class IBusStationLine;
class ILink;

// A bus line: the links it runs on, its stations and how buses are sent
// out on it. One made elsewhere than in a network is empty: it answers 0,
// empty or nothing, and its setters change nothing.
class TROVAINTERFACES_EXPORT IBusLine
{
public:
    IBusLine();
    virtual ~IBusLine();

    virtual long id();
    virtual QString name();
    virtual double length(UnitOfMeasure unit = UnitOfMeasure::Default);
    // Buses sent out an hour, from the start time to the end time (seconds
    // from the start of a run).
    virtual int dispatchFreq();
    virtual int dispatchStartTime();
    virtual int dispatchEndTime();
    virtual qreal desirSpeed(UnitOfMeasure unit = UnitOfMeasure::Default);
    // The passengers on board of a bus as it is sent out.
    virtual int passCountAtStartTime();
    virtual QList<ILink *> links();
    // In the order the buses reach them.
    virtual QList<IBusStation *> stations();
    virtual QList<IBusStationLine *> stationLines();
    virtual void setName(QString name);
    virtual void setDispatchFreq(int freq);
    virtual void setDispatchStartTime(int startTime);
    virtual void setDispatchEndTime(int endTime);
    virtual void setDesirSpeed(qreal desirSpeed, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setPassCountAtStartTime(int count);
};
