/*
 * Reads the detectors, the road-work, accident and limited zones and the reconstructions of a road
 * net from SQL tables and adds them to a RoadNet. Tables are walked row by row, with a lambda that
 * fills a struct from the named columns. Rows that belong inside another record are read first
 * into hashes keyed by the owner's id, and the owner takes them out when its own row comes. What
 * then stays in a hash has no owner, and the noneLeft calls are there for that case. The steps are
 * chained with &&, so the first failure ends the reading.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "SqlRowReader.h"

namespace TROVA_NET {
namespace {

// Point and travel detectors share this, so both SELECTs must deliver the three columns under
// these names. The braces fill RoadDetectorTimes by position, so the order of the reads has to
// follow its fields.
RoadDetectorTimes detectorTimes(SqlRowReader &row)
{
    return {row.wholeNumber("from_time"), row.wholeNumber("to_time"), row.wholeNumber("aggregate_interval")};
}

// The columns every kind of zone has, before its own.
const QString ZoneColumns =
    QStringLiteral("id, name, link_id, lane_number, to_lane_number, location, length, speed_limit_kmh");

// Fills just the fields behind ZoneColumns; the caller reads the zone's own columns afterwards.
// Zone can be a type that has id, name, stretch and speedLimit. A failed read is not looked at
// here, so the caller has to ask row.ok() before it passes the zone on.
template<typename Zone>
Zone zoneOf(SqlRowReader &row)
{
    Zone zone;
    zone.id = row.id("id");
    zone.name = row.text("name");
    // Filled by position: two lane numbers or two lengths in the wrong order would still compile.
    zone.stretch = {row.id("link_id"), row.integer("lane_number"), row.integer("to_lane_number"),
                    row.number("location"), row.number("length")};
    zone.speedLimit = row.number("speed_limit_kmh");
    return zone;
}

} // namespace

// Point detectors, travel detectors and zones are read in turn. Items added before a failure are
// not taken out again here, so after a false result the net may be partly filled.
bool RoadNetFileReader::readControl(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // The two point detector tables have the same columns, so one lambda serves both. The argument
    // add is a pointer to the RoadNet member function that receives the detector, for example
    // addCollector for vehicle_collector.
    const auto readPointDetectors = [&](const QString &table, auto add) {
        return forEachRow(
            database, table,
            QStringLiteral("SELECT id, name, lane_id, lane_connector_id, distance, from_time, to_time,"
                           " aggregate_interval FROM %1 ORDER BY id")
                .arg(table),
            [&](SqlRowReader &row, QString *reason) {
                RoadPointDetector detector;
                detector.id = row.id("id");
                detector.name = row.text("name");
                // Lane and lane connector are both optional, and this code does not check which of
                // them is set.
                detector.place.laneId = row.optionalId("lane_id");
                detector.place.laneConnectorId = row.optionalId("lane_connector_id");
                detector.place.distance = row.number("distance");
                detector.times = detectorTimes(row);
                // ok() is asked after the last column and before the call, so a row that is not ok
                // never reaches the net. The add function can refuse the detector too, and gets
                // reason for its message.
                return row.ok() && (net.*add)(detector, reason);
            },
            error);
    };
    return readPointDetectors(QStringLiteral("vehicle_collector"), &RoadNet::addCollector)
           && readPointDetectors(QStringLiteral("vehicle_queue_counter"), &RoadNet::addQueueCounter)
           && forEachRow(
               database, QStringLiteral("vehicle_travel_detector"),
               QStringLiteral("SELECT id, name, start_link_id, start_lane_connector_id, start_distance, end_link_id,"
                              " end_lane_connector_id, end_distance, from_time, to_time, aggregate_interval"
                              " FROM vehicle_travel_detector ORDER BY id"),
               [&](SqlRowReader &row, QString *reason) {
                   RoadTravelDetector detector;
                   detector.id = row.id("id");
                   detector.name = row.text("name");
                   // This table has no column for the first field, so it is set to 0 and the three
                   // columns fill the fields after it.
                   detector.start = {0, row.optionalId("start_link_id"), row.optionalId("start_lane_connector_id"),
                                     row.number("start_distance")};
                   detector.end = {0, row.optionalId("end_link_id"), row.optionalId("end_lane_connector_id"),
                                   row.number("end_distance")};
                   detector.times = detectorTimes(row);
                   return row.ok() && net.addTravelDetector(detector, reason);
               },
               error)
           && readZones(database, net, error);
}

// Works from the inside out: details go into hashes, zones claim them, reconstructions follow. A
// zone read before its details would find nothing in the hash and be added without them.
bool RoadNetFileReader::readZones(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Logos and intervals are keyed by zone id, intervalLanes by interval id. QHash::take returns
    // an empty vector for an id without rows, so a zone that has no logos gets an empty list and
    // no error.
    QHash<qint64, QVector<int>> logos;
    QHash<qint64, QVector<int>> intervalLanes;
    QHash<qint64, QVector<RoadAccidentZone::Interval>> intervals;
    // Lanes come before intervals because the interval lambda takes them. For example, lane rows
    // (7, 1) and (7, 2) are filed under interval 7; the interval row with id 7 and zone_id 3 takes
    // both lanes and is itself filed under zone 3.
    const bool innerRead =
        readInner<int>(
            database, QStringLiteral("road_work_zone_logo"),
            QStringLiteral("SELECT zone_id, logo_index FROM road_work_zone_logo ORDER BY zone_id, seq"), "zone_id",
            [](SqlRowReader &row) { return row.integer("logo_index"); }, &logos, error)
        && readInner<int>(
            database, QStringLiteral("accident_zone_interval_lane"),
            QStringLiteral("SELECT interval_id, lane_number FROM accident_zone_interval_lane"
                           " ORDER BY interval_id, lane_number"),
            "interval_id", [](SqlRowReader &row) { return row.integer("lane_number"); }, &intervalLanes, error)
        && readInner<RoadAccidentZone::Interval>(
            database, QStringLiteral("accident_zone_interval"),
            QStringLiteral("SELECT id, zone_id, start_time, end_time, location, length, speed_limit_kmh,"
                           " control_length FROM accident_zone_interval ORDER BY zone_id, start_time"),
            "zone_id",
            [&intervalLanes](SqlRowReader &row) {
                RoadAccidentZone::Interval interval;
                interval.id = row.id("id");
                interval.startTime = row.wholeNumber("start_time");
                interval.endTime = row.wholeNumber("end_time");
                interval.location = row.number("location");
                interval.length = row.number("length");
                interval.speedLimit = row.number("speed_limit_kmh");
                interval.controlLength = row.number("control_length");
                // Taking removes the entry, so after the last interval the hash holds only lanes
                // whose interval has no row.
                interval.laneNumbers = intervalLanes.take(interval.id);
                return interval;
            },
            &intervals, error)
        && noneLeft(intervalLanes, QStringLiteral("accident_zone_interval_lane"), tr("lanes"),
                    tr("accident-zone interval"), error);
    // `join`: a table of details joined to the zone's.
    const auto readZoneTable = [&](const QString &table, const QString &ownColumns, auto read,
                                   const QString &join = QString()) {
        // For limited_zone this gives the shared columns, then duration, FROM limited_zone ORDER
        // BY id. Column names are mostly unqualified, so a joined table must not have a column of
        // the same name as one selected here, or the query becomes ambiguous.
        return forEachRow(database, table,
                          QStringLiteral("SELECT %1, %2 FROM %3 %4 ORDER BY id").arg(ZoneColumns, ownColumns, table, join),
                          read, error);
    };
    // Each noneLeft has to follow the table that empties its hash; earlier it would meet entries
    // still waiting for their zone. Accident details go through no hash, and one without a zone
    // drops out of the LEFT JOIN, so that table is handed to noneUnowned instead.
    const bool zonesRead =
        innerRead
        && readZoneTable(
            QStringLiteral("road_work_zone"),
            QStringLiteral("start_time, duration, up_caution_length, up_transition_length, up_buffer_length,"
                           " down_transition_length, down_termination_length, create_time, borrowed"),
            [&](SqlRowReader &row, QString *reason) {
                auto zone = zoneOf<RoadWorkZone>(row);
                zone.startTime = row.wholeNumber("start_time");
                zone.duration = row.wholeNumber("duration");
                zone.upCautionLength = row.number("up_caution_length");
                zone.upTransitionLength = row.number("up_transition_length");
                zone.upBufferLength = row.number("up_buffer_length");
                zone.downTransitionLength = row.number("down_transition_length");
                zone.downTerminationLength = row.number("down_termination_length");
                zone.createTime = row.wholeNumber("create_time");
                zone.borrowed = row.integer("borrowed") != 0;
                zone.logoIndexes = logos.take(zone.id);
                return row.ok() && net.addRoadWorkZone(zone, reason);
            })
        && noneLeft(logos, QStringLiteral("road_work_zone_logo"), tr("logos"), tr("road-work zone"), error)
        && readZoneTable(
            QStringLiteral("accident_zone"),
            QStringLiteral("control_length, d.zone_id IS NOT NULL AS has_detail, level, need_stayed, need_rescue,"
                           " rescue_time, wait_before_rescue"),
            [&](SqlRowReader &row, QString *reason) {
                auto zone = zoneOf<RoadAccidentZone>(row);
                zone.controlLength = row.number("control_length");
                // The LEFT JOIN keeps zones without a detail row and gives NULL in the detail
                // columns. Those are then not read, and the fields stay as zoneOf left them.
                if (row.wholeNumber("has_detail") != 0) {
                    zone.level = row.integer("level");
                    zone.needStayed = row.wholeNumber("need_stayed") != 0;
                    zone.needRescue = row.integer("need_rescue");
                    zone.rescueTime = row.wholeNumber("rescue_time");
                    zone.waitTimeBeforeRescue = row.wholeNumber("wait_before_rescue");
                }
                zone.intervals = intervals.take(zone.id);
                return row.ok() && net.addAccidentZone(zone, reason);
            },
            QStringLiteral("LEFT JOIN accident_zone_detail d ON d.zone_id = accident_zone.id"))
        && noneLeft(intervals, QStringLiteral("accident_zone_interval"), tr("intervals"), tr("accident zone"), error)
        && noneUnowned(database, QStringLiteral("accident_zone_detail"), QStringLiteral("zone_id"),
                       QStringLiteral("accident_zone"), tr("accident zone"), error)
        && readZoneTable(QStringLiteral("limited_zone"), QStringLiteral("duration"),
                         [&](SqlRowReader &row, QString *reason) {
                             auto zone = zoneOf<RoadLimitedZone>(row);
                             zone.duration = row.wholeNumber("duration");
                             return row.ok() && net.addLimitedZone(zone, reason);
                         });
    // Reconstructions come last because their rows name a road-work zone and a limited zone by id,
    // and both tables have been read by now.
    return zonesRead
           && forEachRow(
               database, QStringLiteral("reconstruction"),
               QStringLiteral("SELECT id, road_work_zone_id, limited_zone_id, borrowed_link_id, passageway_length,"
                              " passageway_speed_limit_kmh, borrowed_num, duration, create_time, r, v, phih, ih, da,"
                              " dn, dc FROM reconstruction ORDER BY id"),
               [&](SqlRowReader &row, QString *reason) {
                   RoadReconstruction r;
                   r.id = row.id("id");
                   r.roadWorkZoneId = row.id("road_work_zone_id");
                   r.limitedZoneId = row.id("limited_zone_id");
                   // Optional, unlike the two zone ids above: a reconstruction may come without a
                   // borrowed link.
                   r.borrowedLinkId = row.optionalId("borrowed_link_id");
                   r.passagewayLength = row.number("passageway_length");
                   r.passagewaySpeedLimit = row.number("passageway_speed_limit_kmh");
                   r.borrowedNum = row.integer("borrowed_num");
                   r.duration = row.wholeNumber("duration");
                   r.createTime = row.wholeNumber("create_time");
                   r.r = row.number("r");
                   r.v = row.number("v");
                   r.phih = row.number("phih");
                   r.ih = row.number("ih");
                   r.da = row.number("da");
                   r.dn = row.number("dn");
                   r.dc = row.number("dc");
                   return row.ok() && net.addReconstruction(r, reason);
               },
               error);
}

} // namespace TROVA_NET
