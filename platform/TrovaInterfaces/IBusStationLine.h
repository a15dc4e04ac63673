#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QtGlobal>

// How the buses of one line stop at one station: how long they wait, the
// share of the passengers that get out and the seconds each passenger takes
// to get on and off. One made elsewhere than in a network is empty: it
// answers 0, and its setters change nothing.
class TROVAINTERFACES_EXPORT IBusStationLine
{
public:
    IBusStationLine();
    virtual ~IBusStationLine();

    virtual long id();
    virtual long stationId();
    virtual long lineId();
    virtual int busParkingTime();
    // Percent, 0 to 100.
    virtual qreal getOutPercent();
    virtual qreal getOnTimePerPerson();
    virtual qreal getOutTimePerPerson();
    virtual void setBusParkingTime(int time);
    virtual void setGetOutPercent(qreal percent);
    virtual void setGetOnTimePerPerson(qreal time);
    virtual void setGetOutTimePerPerson(qreal time);
};
