/*
 * Reads a bus line's record from the network by its id on each call, through line(), and finds the
 * objects of its links, stations and stops by the ids in that record. A setter hands change() an
 * edit of one field, and the edited record goes to RoadNet::updateBusLine(). The setters check no
 * value themselves.
 */
#include "NetBusLine.h"

#include "NetLink.h"
#include "RoadConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"

namespace TROVA_NET {

long NetBusLine::id()
{
    return long(mId);
}

QString NetBusLine::name()
{
    return line().name;
}

double NetBusLine::length(UnitOfMeasure unit)
{
    const QVector<qint64> &links = line().linkIds;
    qreal metres = 0;
    for (int i = 0; i < links.size(); ++i) {
        // Relies on the network holding each link of the line and a connector between each two
        // neighbours.
        metres += net().link(links[i])->length();
        // Adds the connector leading into link i, which the first link does not have: three links
        // add two connectors.
        if (i > 0)
            metres += net().connectorBetween(links[i - 1], links[i])->length();
    }
    return InterfaceUnits::length(metres, unit);
}

int NetBusLine::dispatchFreq()
{
    return line().dispatchFrequency;
}

int NetBusLine::dispatchStartTime()
{
    return line().dispatchStartTime;
}

int NetBusLine::dispatchEndTime()
{
    return line().dispatchEndTime;
}

qreal NetBusLine::desirSpeed(UnitOfMeasure unit)
{
    return InterfaceUnits::speed(line().desiredSpeed, unit);
}

int NetBusLine::passCountAtStartTime()
{
    return line().passengersAtStart;
}

QList<ILink *> NetBusLine::links()
{
    QList<ILink *> links;
    for (qint64 linkId : line().linkIds)
        links.append(mInterfaces.link(linkId));
    return links;
}

QList<IBusStation *> NetBusLine::stations()
{
    QList<IBusStation *> stations;
    // Goes stop by stop, as stationLines() does, so entry i of both lists belongs to the same
    // stop, and a station with two stops is listed twice.
    for (const RoadBusLine::Stop &stop : line().stops)
        stations.append(mInterfaces.busStation(stop.stationId));
    return stations;
}

QList<IBusStationLine *> NetBusLine::stationLines()
{
    QList<IBusStationLine *> stationLines;
    for (const RoadBusLine::Stop &stop : line().stops)
        stationLines.append(mInterfaces.busStationLine(stop.id));
    return stationLines;
}

void NetBusLine::setName(QString name)
{
    change([&](RoadBusLine &l) { l.name = name; });
}

void NetBusLine::setDispatchFreq(int freq)
{
    change([&](RoadBusLine &l) { l.dispatchFrequency = freq; });
}

void NetBusLine::setDispatchStartTime(int startTime)
{
    change([&](RoadBusLine &l) { l.dispatchStartTime = startTime; });
}

void NetBusLine::setDispatchEndTime(int endTime)
{
    change([&](RoadBusLine &l) { l.dispatchEndTime = endTime; });
}

void NetBusLine::setDesirSpeed(qreal desirSpeed, UnitOfMeasure unit)
{
    // The record keeps km/h, so the speed is converted before it is stored; desirSpeed() converts
    // it back.
    change([&](RoadBusLine &l) { l.desiredSpeed = InterfaceUnits::kmh(desirSpeed, unit); });
}

void NetBusLine::setPassCountAtStartTime(int count)
{
    change([&](RoadBusLine &l) { l.passengersAtStart = count; });
}

const RoadBusLine &NetBusLine::line() const
{
    // Gives a record even when the network has no line with this id, so the getters need no null
    // check.
    return recordOrEmpty(net().busLine(mId));
}

template<typename Edit>
void NetBusLine::change(const Edit &edit)
{
    // The edited line is taken by value, so it can be moved on into the network.
    changeRecord(net().busLine(mId), edit, [this](RoadBusLine l) { return net().updateBusLine(std::move(l)); });
}

} // namespace TROVA_NET
