/*
 * Stores the network's roadside and transit data as table rows: bus stations, guide arrows, bus
 * lines, dispatch points and reduced-speed areas. writeFacilities is the entry point; it inserts
 * the first two kinds itself and then hands the same database and reason to the three other
 * writers. Within each writer an owner's row goes in before the rows that carry its id. The first
 * insert that fails ends the whole chain with false.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {

bool RoadNetFileWriter::writeFacilities(QSqlDatabase database, QString *reason) const
{
    // Values are matched to the placeholders by position, so the list given to run must keep the
    // column order of the statement. Adding a column means changing the column list, the
    // placeholders and the run call together.
    SqlInsert station(database, "INSERT INTO bus_station (id, name, lane_id, distance, length, station_type)"
                                " VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadBusStation &s : mNet.busStations()) {
        if (!station.run({s.id, s.name, s.laneId, s.distance, s.length, s.type}, reason))
            return false;
    }
    SqlInsert arrow(database, "INSERT INTO guide_arrow (id, lane_id, length, dist_to_terminal, arrow_type)"
                              " VALUES (?, ?, ?, ?, ?)");
    for (const RoadGuideArrow &a : mNet.guideArrows()) {
        if (!arrow.run({a.id, a.laneId, a.length, a.distToTerminal, a.arrowType}, reason))
            return false;
    }
    // The && chain stops at the first writer that returns false, so reason is not passed on to a
    // later writer after a failure.
    return writeBusLines(database, reason) && writeDispatchPoints(database, reason)
           && writeReduceSpeedAreas(database, reason);
}

// Walks three levels, line to stop to passenger arrival, and inserts each level before the one
// below it. List order is kept only through the seq columns, which hold the zero-based index in
// the owner's list.
bool RoadNetFileWriter::writeBusLines(QSqlDatabase database, QString *reason) const
{
    SqlInsert line(database,
                   "INSERT INTO bus_line (id, name, dispatch_frequency, dispatch_start_time,"
                   " dispatch_end_time, desired_speed_kmh, passengers_at_start) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert lineLink(database, "INSERT INTO bus_line_link (line_id, seq, link_id) VALUES (?, ?, ?)");
    SqlInsert stop(database, "INSERT INTO bus_stop (id, line_id, seq, station_id, parking_time, get_out_percent,"
                             " get_on_time_per_person, get_out_time_per_person) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert arrival(database, "INSERT INTO bus_stop_passenger_arrival (stop_id, seq, arrival_id, start_time,"
                                " end_time, passenger_count) VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadBusLine &l : mNet.busLines()) {
        // The speed is stored without conversion, so desiredSpeed has to be in km/h already to
        // match its column.
        if (!line.run({l.id, l.name, l.dispatchFrequency, l.dispatchStartTime, l.dispatchEndTime, l.desiredSpeed,
                       l.passengersAtStart},
                      reason))
            return false;
        // With linkIds {12, 7} the rows are (line, 0, 12) and (line, 1, 7). A line that uses a
        // link twice gets two rows, told apart by seq.
        for (int seq = 0; seq < l.linkIds.size(); ++seq) {
            if (!lineLink.run({l.id, seq, l.linkIds[seq]}, reason))
                return false;
        }
        for (int seq = 0; seq < l.stops.size(); ++seq) {
            const RoadBusLine::Stop &s = l.stops[seq];
            if (!stop.run({s.id, l.id, seq, s.stationId, s.parkingTime, s.getOutPercent, s.getOnTimePerPerson,
                           s.getOutTimePerPerson},
                          reason))
                return false;
            // The index starts again at 0 for every stop, and the rows point to the stop's id, not
            // to the line's.
            for (int at = 0; at < s.passengerArrivals.size(); ++at) {
                const RoadBusLine::PassengerArrival &a = s.passengerArrivals[at];
                if (!arrival.run({s.id, at, a.id, a.startTime, a.endTime, a.passengerCount}, reason))
                    return false;
            }
        }
    }
    return true;
}

// Intervals and times are two separate child lists of a point, each numbered from 0. Both are
// written whatever the point's mode is, so a list the mode may not use is still kept.
bool RoadNetFileWriter::writeDispatchPoints(QSqlDatabase database, QString *reason) const
{
    SqlInsert point(database, "INSERT INTO dispatch_point (id, name, tag, link_id, lane_connector_id, mode)"
                              " VALUES (?, ?, ?, ?, ?, ?)");
    SqlInsert interval(database, "INSERT INTO dispatch_interval (id, point_id, seq, composition_id, duration,"
                                 " vehicle_count, force_departure) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert time(database, "INSERT INTO dispatch_time (id, point_id, seq, vehicle_type_id, time, lane_number)"
                             " VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadDispatchPoint &p : mNet.dispatchPoints()) {
        // The link and the lane connector pass through idOrNull because a point need not have
        // both, while its own id is stored directly.
        if (!point.run({p.id, p.name, p.tag, idOrNull(p.linkId), idOrNull(p.laneConnectorId), p.mode}, reason))
            return false;
        for (int seq = 0; seq < p.intervals.size(); ++seq) {
            const RoadDispatchPoint::Interval &i = p.intervals[seq];
            // The cast stores the flag as the integer 0 or 1.
            if (!interval.run({i.id, p.id, seq, i.compositionId, i.duration, i.vehicleCount, int(i.forceDeparture)},
                              reason))
                return false;
        }
        for (int seq = 0; seq < p.times.size(); ++seq) {
            const RoadDispatchPoint::Time &t = p.times[seq];
            if (!time.run({t.id, p.id, seq, t.vehicleTypeId, t.time, t.laneNumber}, reason))
                return false;
        }
    }
    return true;
}

// Areas own intervals and intervals own vehicle types. These tables have no seq column, so the
// order of the lists is not recorded; the rows are tied together by ids alone.
bool RoadNetFileWriter::writeReduceSpeedAreas(QSqlDatabase database, QString *reason) const
{
    SqlInsert area(database, "INSERT INTO reduce_speed_area (id, name, link_id, lane_number, to_lane_number, location,"
                             " length) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert interval(database, "INSERT INTO reduce_speed_interval (id, area_id, start_time, end_time)"
                                 " VALUES (?, ?, ?, ?)");
    SqlInsert type(database, "INSERT INTO reduce_speed_vehicle_type (id, interval_id, vehicle_type_id,"
                             " average_speed_kmh, speed_deviation_kmh) VALUES (?, ?, ?, ?, ?)");
    for (const RoadReduceSpeedArea &a : mNet.reduceSpeedAreas()) {
        if (!area.run({a.id, a.name, a.linkId, a.laneNumber, a.toLaneNumber, a.location, a.length}, reason))
            return false;
        for (const RoadReduceSpeedArea::Interval &i : a.intervals) {
            if (!interval.run({i.id, a.id, i.startTime, i.endTime}, reason))
                return false;
            for (const RoadReduceSpeedArea::VehicleType &t : i.vehicleTypes) {
                // The row refers to its interval only; the area is reached through that interval's
                // area_id. Both speeds are stored as they are, under columns named in km/h.
                if (!type.run({t.id, i.id, t.vehicleTypeId, t.averageSpeed, t.speedDeviation}, reason))
                    return false;
            }
        }
    }
    return true;
}

} // namespace TROVA_NET
