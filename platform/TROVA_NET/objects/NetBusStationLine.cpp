/*
 * Presents one stop, which is kept inside the record of its bus line. Reads find the line by the
 * stop's id and then the stop within it. A setter changes the stop within the line's record, and
 * the whole line then goes to RoadNet::updateBusLine().
 */
#include "NetBusStationLine.h"

#include "RoadNet.h"

namespace TROVA_NET {
long NetBusStationLine::id()
{
    return long(mId);
}

long NetBusStationLine::stationId()
{
    return long(stop().stationId);
}

long NetBusStationLine::lineId()
{
    const RoadBusLine *line = net().busLineOfStop(mId);
    // 0 when no line has the stop any more.
    return line ? long(line->id) : 0;
}

int NetBusStationLine::busParkingTime()
{
    return stop().parkingTime;
}

qreal NetBusStationLine::getOutPercent()
{
    return stop().getOutPercent;
}

qreal NetBusStationLine::getOnTimePerPerson()
{
    return stop().getOnTimePerPerson;
}

qreal NetBusStationLine::getOutTimePerPerson()
{
    return stop().getOutTimePerPerson;
}

void NetBusStationLine::setBusParkingTime(int time)
{
    change([&](RoadBusLine::Stop &s) { s.parkingTime = time; });
}

void NetBusStationLine::setGetOutPercent(qreal percent)
{
    change([&](RoadBusLine::Stop &s) { s.getOutPercent = percent; });
}

void NetBusStationLine::setGetOnTimePerPerson(qreal time)
{
    change([&](RoadBusLine::Stop &s) { s.getOnTimePerPerson = time; });
}

void NetBusStationLine::setGetOutTimePerPerson(qreal time)
{
    change([&](RoadBusLine::Stop &s) { s.getOutTimePerPerson = time; });
}

RoadBusLine::Stop NetBusStationLine::stop() const
{
    const RoadBusLine *line = net().busLineOfStop(mId);
    const RoadBusLine::Stop *found = line ? itemWithId(line->stops, mId) : nullptr;
    // Returned by value, since the empty stop is a temporary that a reference could not outlive.
    return found ? *found : RoadBusLine::Stop{0, 0, 0, 0, 0, 0, {}};
}

template<typename Edit>
void NetBusStationLine::change(const Edit &edit)
{
    changeRecord(
        net().busLineOfStop(mId), [&](RoadBusLine &line) { edit(*itemWithId(line.stops, mId)); },
        [this](RoadBusLine line) { return net().updateBusLine(std::move(line)); });
}

} // namespace TROVA_NET
