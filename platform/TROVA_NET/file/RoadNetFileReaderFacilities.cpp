/*
 * Loads bus stations, guide arrows, bus lines, dispatch points and reduce-speed areas from SQL
 * tables into a RoadNet. Stations and arrows are flat, one row for one object. The other three are
 * nested, so their inner rows are read first into hashes keyed by the parent's id, and each parent
 * row takes its own list before it goes to the net. Lists that no parent has taken remain in the
 * hash, which is passed to noneLeft at the end. A failure in one step keeps the later ones from
 * running.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "SqlRowReader.h"

namespace TROVA_NET {

// Runs the five readers in a fixed order and stops at the first that fails. Objects added up to
// then are not removed here.
bool RoadNetFileReader::readFacilities(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Stations are read ahead of the bus lines because each stop of a line names its station by
    // id.
    const bool stationsRead = forEachRow(
        database, QStringLiteral("bus_station"),
        QStringLiteral("SELECT id, name, lane_id, distance, length, station_type FROM bus_station ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadBusStation station;
            station.id = row.id("id");
            station.name = row.text("name");
            station.laneId = row.id("lane_id");
            station.distance = row.number("distance");
            station.length = row.number("length");
            station.type = row.integer("station_type");
            return row.ok() && net.addBusStation(station, reason);
        },
        error);
    // Testing stationsRead first keeps the arrow query from running after a failure, so error is
    // not touched by a second step.
    const bool arrowsRead =
        stationsRead
        && forEachRow(
            database, QStringLiteral("guide_arrow"),
            QStringLiteral("SELECT id, lane_id, length, dist_to_terminal, arrow_type FROM guide_arrow ORDER BY id"),
            [&](SqlRowReader &row, QString *reason) {
                RoadGuideArrow arrow;
                arrow.id = row.id("id");
                arrow.laneId = row.id("lane_id");
                arrow.length = row.number("length");
                arrow.distToTerminal = row.number("dist_to_terminal");
                arrow.arrowType = row.integer("arrow_type");
                return row.ok() && net.addGuideArrow(arrow, reason);
            },
            error);
    // Dispatch points and reduce-speed areas use hashes of their own, so nothing is carried over
    // from one reader to the next.
    return arrowsRead && readBusLines(database, net, error) && readDispatchPoints(database, net, error)
           && readReduceSpeedAreas(database, net, error);
}

// Builds three levels: passenger arrivals belong to stops, stops and links belong to lines. The
// innermost level has to be read first, since each level takes its children from a hash while its
// own row is being read.
bool RoadNetFileReader::readBusLines(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Links and stops are keyed by line id, arrivals by stop id.
    QHash<qint64, QVector<qint64>> links;
    QHash<qint64, QVector<RoadBusLine::Stop>> stops;
    QHash<qint64, QVector<RoadBusLine::PassengerArrival>> arrivals;
    const bool innerRead =
        readInner<RoadBusLine::PassengerArrival>(
            database, QStringLiteral("bus_stop_passenger_arrival"),
            QStringLiteral("SELECT stop_id, arrival_id, start_time, end_time, passenger_count"
                           " FROM bus_stop_passenger_arrival ORDER BY stop_id, seq"),
            "stop_id",
            [](SqlRowReader &row) {
                // The values go in by position, so the order here has to match the fields of
                // PassengerArrival.
                return RoadBusLine::PassengerArrival{row.wholeNumber("arrival_id"), row.wholeNumber("start_time"),
                                                     row.wholeNumber("end_time"), row.integer("passenger_count")};
            },
            &arrivals, error)
        && readInner<qint64>(
            database, QStringLiteral("bus_line_link"),
            QStringLiteral("SELECT line_id, link_id FROM bus_line_link ORDER BY line_id, seq"), "line_id",
            [](SqlRowReader &row) { return row.id("link_id"); }, &links, error)
        && readInner<RoadBusLine::Stop>(
            database, QStringLiteral("bus_stop"),
            QStringLiteral("SELECT id, line_id, station_id, parking_time, get_out_percent, get_on_time_per_person,"
                           " get_out_time_per_person FROM bus_stop ORDER BY line_id, seq"),
            "line_id",
            [&](SqlRowReader &row) {
                // The row's line_id is not stored in the stop; it serves only as the key under
                // which readInner files it.
                RoadBusLine::Stop stop;
                stop.id = row.id("id");
                stop.stationId = row.id("station_id");
                stop.parkingTime = row.integer("parking_time");
                stop.getOutPercent = row.number("get_out_percent");
                stop.getOnTimePerPerson = row.number("get_on_time_per_person");
                stop.getOutTimePerPerson = row.number("get_out_time_per_person");
                // A stop without arrivals gets an empty vector.
                stop.passengerArrivals = arrivals.take(stop.id);
                return stop;
            },
            &stops, error);
    const bool read = innerRead
                      && forEachRow(
                          database, QStringLiteral("bus_line"),
                          QStringLiteral("SELECT id, name, dispatch_frequency, dispatch_start_time, dispatch_end_time,"
                                         " desired_speed_kmh, passengers_at_start FROM bus_line ORDER BY id"),
                          [&](SqlRowReader &row, QString *reason) {
                              RoadBusLine line;
                              line.id = row.id("id");
                              line.name = row.text("name");
                              line.dispatchFrequency = row.integer("dispatch_frequency");
                              line.dispatchStartTime = row.integer("dispatch_start_time");
                              line.dispatchEndTime = row.integer("dispatch_end_time");
                              line.desiredSpeed = row.number("desired_speed_kmh");
                              line.passengersAtStart = row.integer("passengers_at_start");
                              // Both lists are taken even if a column of this row failed to read;
                              // that does no harm, because the failed row ends the reading before
                              // the leftovers are looked at.
                              line.linkIds = links.take(line.id);
                              line.stops = stops.take(line.id);
                              return row.ok() && net.addBusLine(line, reason);
                          },
                          error);
    // The test of read must come first: after an early stop the hashes still hold lists of lines
    // that were never reached, and these would look like orphans. Arrivals left over here belong
    // to a stop id that has no row, as every stop read has already taken its own.
    return read && noneLeft(links, QStringLiteral("bus_line_link"), tr("rows"), tr("bus line"), error)
           && noneLeft(stops, QStringLiteral("bus_stop"), tr("rows"), tr("bus line"), error)
           && noneLeft(arrivals, QStringLiteral("bus_stop_passenger_arrival"), tr("rows"), tr("bus stop"), error);
}

// Intervals and times are two independent lists of a point, so neither has to be read before the
// other, but both have to be there before the points.
bool RoadNetFileReader::readDispatchPoints(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Both hashes are keyed by point id.
    QHash<qint64, QVector<RoadDispatchPoint::Interval>> intervals;
    QHash<qint64, QVector<RoadDispatchPoint::Time>> times;
    const bool innerRead =
        readInner<RoadDispatchPoint::Interval>(
            database, QStringLiteral("dispatch_interval"),
            QStringLiteral("SELECT id, point_id, composition_id, duration, vehicle_count, force_departure"
                           " FROM dispatch_interval ORDER BY point_id, seq"),
            "point_id",
            [](SqlRowReader &row) {
                RoadDispatchPoint::Interval interval;
                interval.id = row.id("id");
                interval.compositionId = row.id("composition_id");
                interval.duration = row.integer("duration");
                interval.vehicleCount = row.integer("vehicle_count");
                // Stored as a number; any value other than 0 counts as true.
                interval.forceDeparture = row.wholeNumber("force_departure") != 0;
                return interval;
            },
            &intervals, error)
        && readInner<RoadDispatchPoint::Time>(
            database, QStringLiteral("dispatch_time"),
            QStringLiteral("SELECT id, point_id, vehicle_type_id, time, lane_number FROM dispatch_time"
                           " ORDER BY point_id, seq"),
            "point_id",
            [](SqlRowReader &row) {
                RoadDispatchPoint::Time time;
                time.id = row.id("id");
                time.vehicleTypeId = row.id("vehicle_type_id");
                time.time = row.number("time");
                time.laneNumber = row.integer("lane_number");
                return time;
            },
            &times, error);
    const bool read =
        innerRead
        && forEachRow(
            database, QStringLiteral("dispatch_point"),
            QStringLiteral("SELECT id, name, tag, link_id, lane_connector_id, mode FROM dispatch_point ORDER BY id"),
            [&](SqlRowReader &row, QString *reason) {
                RoadDispatchPoint point;
                point.id = row.id("id");
                point.name = row.text("name");
                point.tag = row.text("tag");
                // Link and lane connector are both optional columns, and which of them is set is
                // not checked here.
                point.linkId = row.optionalId("link_id");
                point.laneConnectorId = row.optionalId("lane_connector_id");
                point.mode = row.integer("mode");
                // Both lists are attached whatever the mode is. A point with rows in only one of
                // the two tables gets an empty vector for the other.
                point.intervals = intervals.take(point.id);
                point.times = times.take(point.id);
                return row.ok() && net.addDispatchPoint(point, reason);
            },
            error);
    // Reached with the hashes emptied by all existing points, so an entry still present has a
    // point_id without a row in dispatch_point.
    return read && noneLeft(intervals, QStringLiteral("dispatch_interval"), tr("rows"), tr("dispatch point"), error)
           && noneLeft(times, QStringLiteral("dispatch_time"), tr("rows"), tr("dispatch point"), error);
}

// Nested like the bus lines: vehicle types go into intervals, intervals into areas. Here the
// innermost leftovers are checked before any area is added, so an orphaned vehicle type keeps the
// areas out of the net.
bool RoadNetFileReader::readReduceSpeedAreas(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Vehicle types are keyed by interval id, intervals by area id.
    QHash<qint64, QVector<RoadReduceSpeedArea::VehicleType>> vehicleTypes;
    QHash<qint64, QVector<RoadReduceSpeedArea::Interval>> intervals;
    // For example, vehicle type rows with interval_id 5 wait under 5 until the interval row with
    // id 5 and area_id 2 takes them; the finished interval then waits under 2. Intervals are
    // sorted by start time, with id as a tie-break, so equal start times still give a repeatable
    // order.
    const bool innerRead =
        readInner<RoadReduceSpeedArea::VehicleType>(
            database, QStringLiteral("reduce_speed_vehicle_type"),
            QStringLiteral("SELECT id, interval_id, vehicle_type_id, average_speed_kmh, speed_deviation_kmh"
                           " FROM reduce_speed_vehicle_type ORDER BY interval_id, id"),
            "interval_id",
            [](SqlRowReader &row) {
                RoadReduceSpeedArea::VehicleType type;
                type.id = row.id("id");
                type.vehicleTypeId = row.id("vehicle_type_id");
                type.averageSpeed = row.number("average_speed_kmh");
                type.speedDeviation = row.number("speed_deviation_kmh");
                return type;
            },
            &vehicleTypes, error)
        && readInner<RoadReduceSpeedArea::Interval>(
            database, QStringLiteral("reduce_speed_interval"),
            QStringLiteral("SELECT id, area_id, start_time, end_time FROM reduce_speed_interval"
                           " ORDER BY area_id, start_time, id"),
            "area_id",
            [&vehicleTypes](SqlRowReader &row) {
                RoadReduceSpeedArea::Interval interval;
                interval.id = row.id("id");
                interval.startTime = row.wholeNumber("start_time");
                interval.endTime = row.wholeNumber("end_time");
                // Once the last interval has passed here, only vehicle types with an unknown
                // interval id remain for noneLeft.
                interval.vehicleTypes = vehicleTypes.take(interval.id);
                return interval;
            },
            &intervals, error)
        && noneLeft(vehicleTypes, QStringLiteral("reduce_speed_vehicle_type"), tr("rows"), tr("reduce-speed interval"),
                    error);
    const bool read =
        innerRead
        && forEachRow(
            database, QStringLiteral("reduce_speed_area"),
            QStringLiteral(
                "SELECT id, name, link_id, lane_number, to_lane_number, location, length FROM reduce_speed_area"
                " ORDER BY id"),
            [&](SqlRowReader &row, QString *reason) {
                RoadReduceSpeedArea area;
                area.id = row.id("id");
                area.name = row.text("name");
                area.linkId = row.id("link_id");
                area.laneNumber = row.integer("lane_number");
                area.toLaneNumber = row.integer("to_lane_number");
                area.location = row.number("location");
                area.length = row.number("length");
                // An area without intervals is still passed on, with an empty list.
                area.intervals = intervals.take(area.id);
                return row.ok() && net.addReduceSpeedArea(area, reason);
            },
            error);
    // Intervals can be checked only now, since the area rows are what empties this hash.
    return read
           && noneLeft(intervals, QStringLiteral("reduce_speed_interval"), tr("rows"), tr("reduce-speed area"), error);
}

} // namespace TROVA_NET
