/*
 * Turns calls on detector objects into lookups and updates of records in the network. Getters
 * fetch the record by id at the time of the call, or a blank one when it is gone, and convert the
 * field asked for; places go on through the centre line to points, outlines and angles. A setter
 * passes a small edit to change, which joins the record found, the edit and the network's update
 * for that kind. Collectors and queue counters share one template and differ by a traits struct,
 * while travel detectors repeat the pattern with two places.
 */
#include "NetDetectors.h"

#include "NetPlaces.h"
#include "RoadConnector.h"

#include <cmath>

namespace TROVA_NET {
namespace {

// The network's functions for the records of each kind of point detector.
template<typename Interface>
struct PointDetectorRecords;

// The shared template reaches these records through find and update alone, so a further kind of
// point detector needs its own specialisation of this struct before it is instantiated.
template<>
struct PointDetectorRecords<IVehicleDrivInfoCollector>
{
    static const RoadPointDetector *find(const RoadNet &net, qint64 id) { return net.collector(id); }
    static const RoadPointDetector *update(RoadNet &net, const RoadPointDetector &d) { return net.updateCollector(d); }
};

template<>
struct PointDetectorRecords<IVehicleQueueCounter>
{
    static const RoadPointDetector *find(const RoadNet &net, qint64 id) { return net.queueCounter(id); }
    static const RoadPointDetector *update(RoadNet &net, const RoadPointDetector &d)
    {
        return net.updateQueueCounter(d);
    }
};

// Without a centre line the answer is (0, 0), which a caller cannot tell from a real point at the
// origin.
QPointF pointOf(const RoadNet &net, const RoadDetectorPlace &place, UnitOfMeasure unit)
{
    const QVector<QPointF> line = centerLineOf(net, place);
    return line.isEmpty() ? QPointF() : InterfaceUnits::point(RoadGeometry::pointAt(line, place.distance), unit);
}

QPolygonF outlineOf(const RoadNet &net, const RoadDetectorPlace &place)
{
    return crossingAt(centerLineOf(net, place), place.distance, widthOf(net, place));
}

// A new distance for a place, kept when it lies on the road (checked by the
// network's update).
void moveTo(RoadDetectorPlace &place, qreal dist, UnitOfMeasure unit)
{
    place.distance = InterfaceUnits::metres(dist, unit);
}

} // namespace

template<typename Interface>
RoadPointDetector NetPointDetector<Interface>::detector() const
{
    // A copy is returned, so a caller can keep it without holding on to the network's record, and
    // the blank one for a missing id can be made on the spot.
    const RoadPointDetector *found = PointDetectorRecords<Interface>::find(this->net(), this->mId);
    return found ? *found : RoadPointDetector{0, {}, {}, {0, 0, 0}};
}

template<typename Interface>
template<typename Edit>
void NetPointDetector<Interface>::change(const Edit &edit)
{
    // The update takes a whole record, so the network judges the edited detector as one piece, not
    // the single field a setter touched.
    changeRecord(
        PointDetectorRecords<Interface>::find(this->net(), this->mId), edit,
        [this](const RoadPointDetector &d) { return PointDetectorRecords<Interface>::update(this->net(), d); });
}

template<typename Interface>
long NetPointDetector<Interface>::id()
{
    return long(this->mId);
}

template<typename Interface>
bool NetPointDetector<Interface>::onLink()
{
    return detector().place.laneId != 0;
}

template<typename Interface>
ILink *NetPointDetector<Interface>::link()
{
    // A point detector's place is read by its lane id, where travel detectors go by the link id,
    // so the link comes from the lane found; without such a lane the answer is null.
    const RoadLane *lane = this->net().lane(detector().place.laneId);
    return lane ? this->mInterfaces.of(lane->link()) : nullptr;
}

template<typename Interface>
IConnector *NetPointDetector<Interface>::connector()
{
    const RoadLaneConnector *connector = this->net().laneConnector(detector().place.laneConnectorId);
    return connector ? this->mInterfaces.of(connector->connector()) : nullptr;
}

template<typename Interface>
ILane *NetPointDetector<Interface>::lane()
{
    return this->mInterfaces.lane(detector().place.laneId);
}

template<typename Interface>
ILaneConnector *NetPointDetector<Interface>::laneConnector()
{
    return this->mInterfaces.laneConnector(detector().place.laneConnectorId);
}

template<typename Interface>
qreal NetPointDetector<Interface>::distToStart(UnitOfMeasure unit)
{
    return InterfaceUnits::length(detector().place.distance, unit);
}

template<typename Interface>
QPointF NetPointDetector<Interface>::point(UnitOfMeasure unit)
{
    return pointOf(this->net(), detector().place, unit);
}

template<typename Interface>
long NetPointDetector<Interface>::fromTime()
{
    return long(detector().times.fromTime);
}

template<typename Interface>
long NetPointDetector<Interface>::toTime()
{
    return long(detector().times.toTime);
}

template<typename Interface>
long NetPointDetector<Interface>::aggregateInterval()
{
    return long(detector().times.aggregateInterval);
}

template<typename Interface>
void NetPointDetector<Interface>::setName(QString name)
{
    change([&name](RoadPointDetector &d) { d.name = name; });
}

template<typename Interface>
void NetPointDetector<Interface>::setDistToStart(qreal dist, UnitOfMeasure unit)
{
    change([dist, unit](RoadPointDetector &d) { moveTo(d.place, dist, unit); });
}

// Each time setter sends its change alone, and an end before the start is refused, so the order of
// calls counts. To move a window of 0 to 600 s to 900 to 1500 s, set the end first: a start of 900
// would meet the old end of 600. Moving back again, set the start first.
template<typename Interface>
void NetPointDetector<Interface>::setFromTime(long time)
{
    change([time](RoadPointDetector &d) { d.times.fromTime = time; });
}

template<typename Interface>
void NetPointDetector<Interface>::setToTime(long time)
{
    change([time](RoadPointDetector &d) { d.times.toTime = time; });
}

template<typename Interface>
void NetPointDetector<Interface>::setAggregateInterval(int interval)
{
    change([interval](RoadPointDetector &d) { d.times.aggregateInterval = interval; });
}

template<typename Interface>
QPolygonF NetPointDetector<Interface>::polygon()
{
    return outlineOf(this->net(), detector().place);
}

template<typename Interface>
qreal NetPointDetector<Interface>::angle()
{
    // One copy serves both arguments, so the line and the distance along it come from the same
    // lookup.
    const RoadDetectorPlace place = detector().place;
    return angleAt(centerLineOf(this->net(), place), place.distance);
}

// The member bodies are in this source file, so other sources link against these two
// instantiations; a new interface needs a line here as well.
template class NetPointDetector<IVehicleDrivInfoCollector>;
template class NetPointDetector<IVehicleQueueCounter>;

QString NetCollector::collName()
{
    return detector().name;
}

QString NetQueueCounter::counterName()
{
    return detector().name;
}

RoadTravelDetector NetTravelDetector::detector() const
{
    const RoadTravelDetector *found = net().travelDetector(mId);
    return found ? *found : RoadTravelDetector{0, {}, {}, {}, {0, 0, 0}};
}

template<typename Edit>
void NetTravelDetector::change(const Edit &edit)
{
    // This template needs no explicit instantiation because the setters that use it are in this
    // file.
    changeRecord(net().travelDetector(mId), edit,
                 [this](const RoadTravelDetector &d) { return net().updateTravelDetector(d); });
}

long NetTravelDetector::id()
{
    return long(mId);
}

QString NetTravelDetector::detectorName()
{
    return detector().name;
}

bool NetTravelDetector::isStartDetector()
{
    // True while the network holds the detector, since the one object answers as the start; false
    // once it is gone.
    return net().travelDetector(mId) != nullptr;
}

bool NetTravelDetector::isOnLink_startDetector()
{
    return detector().start.linkId != 0;
}

bool NetTravelDetector::isOnLink_endDetector()
{
    // Start and end are judged apart, so one detector can begin on a link and end on a lane
    // connector.
    return detector().end.linkId != 0;
}

ILink *NetTravelDetector::link_startDetector()
{
    return mInterfaces.link(detector().start.linkId);
}

ILaneConnector *NetTravelDetector::laneConnector_startDetector()
{
    return mInterfaces.laneConnector(detector().start.laneConnectorId);
}

ILink *NetTravelDetector::link_endDetector()
{
    return mInterfaces.link(detector().end.linkId);
}

ILaneConnector *NetTravelDetector::laneConnector_endDetector()
{
    return mInterfaces.laneConnector(detector().end.laneConnectorId);
}

qreal NetTravelDetector::distance_startDetector(UnitOfMeasure unit)
{
    return InterfaceUnits::length(detector().start.distance, unit);
}

qreal NetTravelDetector::distance_endDetector(UnitOfMeasure unit)
{
    return InterfaceUnits::length(detector().end.distance, unit);
}

QPointF NetTravelDetector::point_startDetector(UnitOfMeasure unit)
{
    return pointOf(net(), detector().start, unit);
}

QPointF NetTravelDetector::point_endDetector(UnitOfMeasure unit)
{
    return pointOf(net(), detector().end, unit);
}

long NetTravelDetector::fromTime()
{
    return long(detector().times.fromTime);
}

long NetTravelDetector::toTime()
{
    return long(detector().times.toTime);
}

long NetTravelDetector::aggregateInterval()
{
    return long(detector().times.aggregateInterval);
}

void NetTravelDetector::setName(QString name)
{
    change([&name](RoadTravelDetector &d) { d.name = name; });
}

void NetTravelDetector::setDistance_startDetector(qreal dist, UnitOfMeasure unit)
{
    change([dist, unit](RoadTravelDetector &d) { moveTo(d.start, dist, unit); });
}

void NetTravelDetector::setDistance_endDetector(qreal dist, UnitOfMeasure unit)
{
    change([dist, unit](RoadTravelDetector &d) { moveTo(d.end, dist, unit); });
}

void NetTravelDetector::setFromTime(long time)
{
    change([time](RoadTravelDetector &d) { d.times.fromTime = time; });
}

void NetTravelDetector::setToTime(long time)
{
    change([time](RoadTravelDetector &d) { d.times.toTime = time; });
}

void NetTravelDetector::setAggregateInterval(int interval)
{
    change([interval](RoadTravelDetector &d) { d.times.aggregateInterval = interval; });
}

QPolygonF NetTravelDetector::polygon_startDetector()
{
    return outlineOf(net(), detector().start);
}

QPolygonF NetTravelDetector::polygon_endDetector()
{
    return outlineOf(net(), detector().end);
}

qreal NetTravelDetector::angle()
{
    // The start's own line and distance are used, so the end section has no say in the angle.
    const RoadDetectorPlace start = detector().start;
    return angleAt(centerLineOf(net(), start), start.distance);
}

} // namespace TROVA_NET
