// The scripts' network interface: data collectors, queue counters and
// travel-time detectors. A new detector measures over the detectors' usual
// times (the first hour of a run, in intervals of five minutes).

#include "HostNetInterface.h"

#include "HostNetLookups.h"

#include <InterfaceUnits.h>
#include <NetControlObjects.h>
#include <RoadNet.h>
#include <RoadNetInterfaces.h>

#include <ILane.h>
#include <ILaneConnector.h>
#include <ILink.h>
#include <IVehicleDrivInfoCollector.h>

namespace Units = TROVA_NET::InterfaceUnits;
using HostNetLookups::isHeld;

QList<IVehicleDrivInfoCollector *> HostNetInterface::vehiInfoCollectors()
{
    // The lambda takes the objects by reference, so it can run only where control() has given some
    // to refer to. The other lists and lookups of detectors go the same way and differ only in the
    // call they make.
    return fromObjects(control(), [&](auto &objects) { return objects.collectors(); });
}

IVehicleDrivInfoCollector *HostNetInterface::findVehiInfoCollector(long id)
{
    return fromObjects(control(), [&](auto &objects) { return objects.collector(id); });
}

QList<IVehicleQueueCounter *> HostNetInterface::vehiQueueCounters()
{
    return fromObjects(control(), [&](auto &objects) { return objects.queueCounters(); });
}

IVehicleQueueCounter *HostNetInterface::findVehiQueueCounter(long id)
{
    return fromObjects(control(), [&](auto &objects) { return objects.queueCounter(id); });
}

QList<IVehicleTravelDetector *> HostNetInterface::vehiTravelDetectors()
{
    return fromObjects(control(), [&](auto &objects) { return objects.travelDetectors(); });
}

IVehicleTravelDetector *HostNetInterface::findVehiTravelDetector(long id)
{
    return fromObjects(control(), [&](auto &objects) { return objects.travelDetector(id); });
}

// Where a detector stands on the lane or lane connector, when it is the
// network's; false otherwise.
bool HostNetInterface::placeOn(ILane *lane, ILaneConnector *laneConnector, qreal dist, UnitOfMeasure unit,
                               TROVA_NET::RoadDetectorPlace *place) const
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    if (!objects)
        return false;
    // A lane that is the network's wins; the connector is tried when the lane is null or not the
    // network's. One of the two ids is set, and on failure the record is left as it came, so
    // callers pass a fresh one and read it only after true.
    if (lane && isHeld(lane, [&](long id) { return objects->lane(id); }))
        place->laneId = lane->id();
    else if (laneConnector && isHeld(laneConnector, [&](long id) { return objects->laneConnector(id); }))
        place->laneConnectorId = laneConnector->id();
    else
        return false;
    // Kept in metres whatever unit the script used. The range is not tested here; the network's
    // add calls can still refuse the finished record by returning null.
    place->distance = Units::metres(dist, unit);
    return true;
}

// A travel-time detector's section: across the link or on the lane
// connector.
bool HostNetInterface::sectionOn(ILink *link, ILaneConnector *laneConnector, qreal dist, UnitOfMeasure unit,
                                 TROVA_NET::RoadDetectorPlace *place) const
{
    TROVA_NET::RoadNetInterfaces *objects = interfaces();
    // A section on a link names the link and no lane, which is what makes it lie across all of
    // them. A link that is null or not the network's falls through to the connector.
    if (objects && link && isHeld(link, [&](long id) { return objects->link(id); })) {
        place->linkId = link->id();
        place->distance = Units::metres(dist, unit);
        return true;
    }
    // No lane is offered, so a section cannot end up on a single lane. This line is also reached
    // without interfaces, which placeOn tests again for itself.
    return placeOn(nullptr, laneConnector, dist, unit, place);
}

// The last step of both collector creators. It uses network() and control() untested, so it may be
// called only after placeOn has returned true for the place.
IVehicleDrivInfoCollector *HostNetInterface::addCollector(const TROVA_NET::RoadDetectorPlace &place)
{
    TROVA_NET::RoadPointDetector collector;
    collector.place = place;
    const TROVA_NET::RoadPointDetector *added = network()->addCollector(collector);
    if (!added)
        return nullptr;
    // Called only once the network has taken the record, and before the interface object is looked
    // up by its new id. The record is read again afterwards, so changed() must leave it where it
    // is.
    changed();
    return control()->collector(added->id);
}

// Queue counters use the same record type as collectors but go into a list of their own, so an id
// from here must be looked up with queueCounter and not with collector.
IVehicleQueueCounter *HostNetInterface::addQueueCounter(const TROVA_NET::RoadDetectorPlace &place)
{
    TROVA_NET::RoadPointDetector counter;
    counter.place = place;
    const TROVA_NET::RoadPointDetector *added = network()->addQueueCounter(counter);
    if (!added)
        return nullptr;
    changed();
    return control()->queueCounter(added->id);
}

IVehicleDrivInfoCollector *HostNetInterface::createVehiCollectorOnLink(ILane *pLane, qreal dist, UnitOfMeasure unit)
{
    TROVA_NET::RoadDetectorPlace place;
    // The condition groups as (pLane && placeOn(...)), so the place is filled before addCollector
    // reads it, and a null lane never gets that far.
    return pLane && placeOn(pLane, nullptr, dist, unit, &place) ? addCollector(place) : nullptr;
}

IVehicleDrivInfoCollector *HostNetInterface::createVehiCollectorOnConnector(ILaneConnector *pLaneConnector, qreal dist,
                                                                            UnitOfMeasure unit)
{
    TROVA_NET::RoadDetectorPlace place;
    return pLaneConnector && placeOn(nullptr, pLaneConnector, dist, unit, &place) ? addCollector(place) : nullptr;
}

bool HostNetInterface::removeVehiCollector(IVehicleDrivInfoCollector *pCollector)
{
    TROVA_NET::NetControlObjects *objects = control();
    // The pointer is tested before its id is used for the removal, so an object that is not the
    // network's cannot take away a collector that happens to bear the same number.
    if (!objects || !isHeld(pCollector, [&](long id) { return objects->collector(id); })
        || !network()->removeCollector(pCollector->id()))
        return false;
    changed();
    return true;
}

IVehicleQueueCounter *HostNetInterface::createVehiQueueCounterOnLink(ILane *pLane, qreal dist, UnitOfMeasure unit)
{
    TROVA_NET::RoadDetectorPlace place;
    return pLane && placeOn(pLane, nullptr, dist, unit, &place) ? addQueueCounter(place) : nullptr;
}

IVehicleQueueCounter *HostNetInterface::createVehiQueueCounterOnConnector(ILaneConnector *pLaneConnector, qreal dist,
                                                                          UnitOfMeasure unit)
{
    TROVA_NET::RoadDetectorPlace place;
    return pLaneConnector && placeOn(nullptr, pLaneConnector, dist, unit, &place) ? addQueueCounter(place)
                                                                                  : nullptr;
}

// One detector timing the vehicles from its start section to its end
// section; none when either is not the network's or off its road.
QList<IVehicleTravelDetector *> HostNetInterface::addTravelDetector(ILink *startLink, ILaneConnector *startConnector,
                                                                    ILink *endLink, ILaneConnector *endConnector,
                                                                    qreal dist1, qreal dist2, UnitOfMeasure unit)
{
    // Both sections are worked out in a local record before the network is touched, so a good
    // start with a bad end leaves nothing behind. The first distance belongs to the start and the
    // second to the end, both in the same unit.
    TROVA_NET::RoadTravelDetector detector;
    if (!(startLink || startConnector) || !(endLink || endConnector)
        || !sectionOn(startLink, startConnector, dist1, unit, &detector.start)
        || !sectionOn(endLink, endConnector, dist2, unit, &detector.end))
        return {};
    const TROVA_NET::RoadTravelDetector *added = network()->addTravelDetector(detector);
    if (!added)
        return {};
    changed();
    // The list holds the one new detector. A refusal gives an empty list, not a list with a null
    // in it.
    return {control()->travelDetector(added->id)};
}

// Each of the four creators passes null for the kind of place it does not use, so sectionOn never
// has to choose between a link and a connector.
QList<IVehicleTravelDetector *> HostNetInterface::createVehicleTravelDetector_link2link(ILink *pStartLink,
                                                                                       ILink *pEndLink, qreal dist1,
                                                                                       qreal dist2, UnitOfMeasure unit)
{
    return addTravelDetector(pStartLink, nullptr, pEndLink, nullptr, dist1, dist2, unit);
}

QList<IVehicleTravelDetector *> HostNetInterface::createVehicleTravelDetector_link2conn(
    ILink *pStartLink, ILaneConnector *pEndLaneConnector, qreal dist1, qreal dist2, UnitOfMeasure unit)
{
    return addTravelDetector(pStartLink, nullptr, nullptr, pEndLaneConnector, dist1, dist2, unit);
}

QList<IVehicleTravelDetector *> HostNetInterface::createVehicleTravelDetector_conn2link(
    ILaneConnector *pStartLaneConnector, ILink *pEndLink, qreal dist1, qreal dist2, UnitOfMeasure unit)
{
    return addTravelDetector(nullptr, pStartLaneConnector, pEndLink, nullptr, dist1, dist2, unit);
}

// With both links null, each section is placed by placeOn through its connector.
QList<IVehicleTravelDetector *> HostNetInterface::createVehicleTravelDetector_conn2conn(
    ILaneConnector *pStartLaneConnector, ILaneConnector *pEndLaneConnector, qreal dist1, qreal dist2,
    UnitOfMeasure unit)
{
    return addTravelDetector(nullptr, pStartLaneConnector, nullptr, pEndLaneConnector, dist1, dist2, unit);
}
