/*
 * Supplies stateless fallback bodies for a line's stop at a station: after setBusParkingTime(30),
 * busParkingTime() still returns 0. Overriding a setter therefore calls for overriding its getter
 * too.
 */
#include "IBusStationLine.h"

IBusStationLine::IBusStationLine() = default;

IBusStationLine::~IBusStationLine() = default;

long IBusStationLine::id()
{
    return 0;
}

long IBusStationLine::stationId()
{
    return 0;
}

long IBusStationLine::lineId()
{
    return 0;
}

int IBusStationLine::busParkingTime()
{
    return 0;
}

qreal IBusStationLine::getOutPercent()
{
    return 0;
}

qreal IBusStationLine::getOnTimePerPerson()
{
    return 0;
}

qreal IBusStationLine::getOutTimePerPerson()
{
    return 0;
}

void IBusStationLine::setBusParkingTime(int) { }

void IBusStationLine::setGetOutPercent(qreal) { }

void IBusStationLine::setGetOnTimePerPerson(qreal) { }

void IBusStationLine::setGetOutTimePerPerson(qreal) { }
