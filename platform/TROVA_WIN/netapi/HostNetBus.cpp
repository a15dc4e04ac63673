// The scripts' network interface: bus lines and stations.

#include "HostNetInterface.h"

#include "HostMainWindow.h"
#include "HostNetLookups.h"
#include "HostNetReach.h"

#include <InterfaceUnits.h>
#include <NetBusLine.h>
#include <NetBusStation.h>
#include <NetBusStationLine.h>
#include <NetLane.h>
#include <NetLink.h>
#include <RoadLane.h>
#include <RoadLink.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <algorithm>
#include <cmath>

namespace Units = TROVA_NET::InterfaceUnits;
using HostNetLookups::isHeld;

namespace {

// The stops in the order a bus reaches their stations along the line's
// links; false when a station lies on none of them.
bool orderStops(const TROVA_NET::RoadNet &net, TROVA_NET::RoadBusLine &line)
{
    const auto place = [&](const TROVA_NET::RoadBusLine::Stop &stop) {
        const TROVA_NET::RoadBusStation *station = net.busStation(stop.stationId);
        const TROVA_NET::RoadLane *lane = station ? net.lane(station->laneId) : nullptr;
        const int index = lane ? int(line.linkIds.indexOf(lane->link()->id())) : -1;
        return std::make_pair(index, station ? station->distance : 0);
    };
    for (const TROVA_NET::RoadBusLine::Stop &stop : line.stops)
        if (place(stop).first < 0)
            return false;
    std::stable_sort(line.stops.begin(), line.stops.end(),
                     [&](const auto &a, const auto &b) { return place(a) < place(b); });
    return true;
}

} // namespace

QList<IBusLine *> HostNetInterface::buslines()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.busLines(); });
}

IBusLine *HostNetInterface::findBusline(long buslineId)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.busLine(buslineId); });
}

// The first line (in id order) whose buses start on that link.
IBusLine *HostNetInterface::findBuslineByFirstLinkId(long linkId)
{
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return nullptr;
    for (const TROVA_NET::RoadBusLine &line : net->busLines())
        if (line.linkIds.first() == linkId)
            return interfaces()->busLine(line.id);
    return nullptr;
}

QList<IBusStation *> HostNetInterface::busStations()
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.busStations(); });
}

IBusStation *HostNetInterface::findBusStation(long stationId)
{
    return fromObjects(interfaces(), [&](auto &objects) { return objects.busStation(stationId); });
}

// The stops of the lines at the station, by line id.
QList<IBusStationLine *> HostNetInterface::findBusStationLineByStationId(long stationId)
{
    QList<IBusStationLine *> result;
    const TROVA_NET::RoadNet *net = network();
    if (!net)
        return result;
    for (const TROVA_NET::RoadBusLine &line : net->busLines())
        for (const TROVA_NET::RoadBusLine::Stop &stop : line.stops)
            if (stop.stationId == stationId)
                result.append(interfaces()->busStationLine(stop.id));
    return result;
}

// Refused (null) unless each link leads to the next through a connector.
IBusLine *HostNetInterface::createBusLine(QList<ILink *> lLink)
{
    const QVector<qint64> path = interfaces() ? linkPath(lLink) : QVector<qint64>();
    if (path.isEmpty())
        return nullptr;
    TROVA_NET::RoadBusLine line;
    line.linkIds = path;
    const TROVA_NET::RoadBusLine *added = network()->addBusLine(line);
    if (!added)
        return nullptr;
    changed();
    return interfaces()->busLine(added->id);
}

bool HostNetInterface::removeBusLine(IBusLine *pBusLine)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pBusLine, [&](long id) { return objects->busLine(id); })
        || !network()->removeBusLine(pBusLine->id()))
        return false;
    removed();
    return true;
}

IBusStation *HostNetInterface::createBusStation(ILane *pLane, qreal length, qreal dist, QString name,
                                                UnitOfMeasure unit)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pLane, [&](long id) { return objects->lane(id); }))
        return nullptr;
    TROVA_NET::RoadBusStation station;
    station.name = name;
    station.laneId = pLane->id();
    station.length = Units::metres(length, unit);
    station.distance = Units::metres(dist, unit);
    if (!HostNetReach::length("createBusStation", station.length)
        || !HostNetReach::length("createBusStation", station.distance))
        return nullptr;
    const TROVA_NET::RoadBusStation *added = network()->addBusStation(station);
    if (!added)
        return nullptr;
    changed();
    return objects->busStation(added->id);
}

bool HostNetInterface::removeBusStation(IBusStation *pStation)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(pStation, [&](long id) { return objects->busStation(id); })
        || !network()->removeBusStation(pStation->id()))
        return false;
    removed();
    return true;
}

bool HostNetInterface::changeBusLine(IBusLine *line, IBusStation *station,
                                     const std::function<bool(TROVA_NET::RoadBusLine &, qint64)> &change)
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects || !isHeld(line, [&](long id) { return objects->busLine(id); })
        || !isHeld(station, [&](long id) { return objects->busStation(id); }))
        return false;
    TROVA_NET::RoadBusLine record = *network()->busLine(line->id());
    if (!change(record, station->id()) || !orderStops(*network(), record))
        return false;
    QString reason;
    if (!network()->updateBusLine(record, &reason)) {
        qWarning("TROVA_WIN: bus line %ld unchanged: %s", line->id(), qUtf8Printable(reason));
        return false;
    }
    // A stop taken off the line goes with it.
    removed();
    return true;
}

// The line stops at the station with the default stop times, in the order
// its buses pass the stations; refused for a station off its links or one
// where it stops already.
bool HostNetInterface::addBusStationToLine(IBusLine *pBusLine, IBusStation *pStation)
{
    return changeBusLine(pBusLine, pStation, [](TROVA_NET::RoadBusLine &line, qint64 stationId) {
        for (const TROVA_NET::RoadBusLine::Stop &stop : line.stops)
            if (stop.stationId == stationId)
                return false;
        TROVA_NET::RoadBusLine::Stop stop;
        stop.stationId = stationId;
        line.stops.append(stop);
        return true;
    });
}

bool HostNetInterface::removeBusStationFromLine(IBusLine *pBusLine, IBusStation *pStation)
{
    return changeBusLine(pBusLine, pStation, [](TROVA_NET::RoadBusLine &line, qint64 stationId) {
        const int before = line.stops.size();
        line.stops.erase(std::remove_if(line.stops.begin(), line.stops.end(),
                                        [&](const auto &stop) { return stop.stationId == stationId; }),
                         line.stops.end());
        return line.stops.size() < before;
    });
}

namespace {

// The stop of the line at the station; null when it does not stop there.
TROVA_NET::RoadBusLine::Stop *stopAt(TROVA_NET::RoadBusLine &line, qint64 stationId)
{
    for (TROVA_NET::RoadBusLine::Stop &stop : line.stops)
        if (stop.stationId == stationId)
            return &stop;
    return nullptr;
}

} // namespace

// The seconds a bus waits at least, the share (percent) of the passengers
// that get out, and the seconds each takes to get on and off.
bool HostNetInterface::editBusStationBasicInformation(IBusLine *pBusLine, IBusStation *pStation, int parkingTime,
                                                      double leavingPercent, double getOnTimePerson,
                                                      double getOutTimePerson)
{
    return changeBusLine(pBusLine, pStation, [&](TROVA_NET::RoadBusLine &line, qint64 stationId) {
        TROVA_NET::RoadBusLine::Stop *stop = stopAt(line, stationId);
        if (!stop)
            return false;
        stop->parkingTime = parkingTime;
        stop->getOutPercent = leavingPercent;
        stop->getOnTimePerPerson = getOnTimePerson;
        stop->getOutTimePerPerson = getOutTimePerson;
        return true;
    });
}

// The passengers that come to the station for the line: the list replaces
// the stop's (an empty one clears it). Each window's passengers arrive
// evenly between its start and end, in seconds from the start of a run.
bool HostNetInterface::editBusStation(IBusLine *pBusLine, IBusStation *pStation,
                                      QList<Online::PassengerArrivings> lPassengerArrivings)
{
    return changeBusLine(pBusLine, pStation, [&](TROVA_NET::RoadBusLine &line, qint64 stationId) {
        TROVA_NET::RoadBusLine::Stop *stop = stopAt(line, stationId);
        if (!stop)
            return false;
        stop->passengerArrivals.clear();
        for (const Online::PassengerArrivings &given : lPassengerArrivings)
            stop->passengerArrivals.append(
                {given.passengerArrivingID, given.startTime, given.endTime, given.passengerCount});
        return true;
    });
}
