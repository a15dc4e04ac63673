/*
 * Writes the vehicle detectors, then the road work, accident and limited zones, and last the
 * reconstructions that refer to those zones. Values are bound by position, so each list must
 * follow the column order of its INSERT statement; two helpers supply the column groups that
 * several tables share. Nested data goes into tables of its own, tied to the owner by id and
 * written after the owner's row. The first insert that fails ends the writing with false, and the
 * caller is left to undo the rows already written.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {
namespace {

// Gives the last three columns of the detector tables: from_time, to_time, aggregate_interval.
QVariantList detectorTimes(const RoadDetectorTimes &times)
{
    return {times.fromTime, times.toTime, times.aggregateInterval};
}

// Gives the five columns from link_id to length, which follow id and name in the three zone
// tables. Changing the order here means changing all three statements.
QVariantList zoneStretch(const RoadZoneStretch &stretch)
{
    return {stretch.linkId, stretch.laneNumber, stretch.toLaneNumber, stretch.location, stretch.length};
}

} // namespace

bool RoadNetFileWriter::writeControl(QSqlDatabase database, QString *reason) const
{
    // Both kinds of point detector have the same columns, so one loop serves both. The table name
    // is built into the statement because SQL cannot bind a name to a placeholder.
    for (const auto &[table, detectors] : {std::pair{"vehicle_collector", mNet.collectors()},
                                           std::pair{"vehicle_queue_counter", mNet.queueCounters()}}) {
        // Held in a variable so that the text outlives the insert below, which receives a pointer
        // into it.
        const QByteArray sql = "INSERT INTO " + QByteArray(table)
                               + " (id, name, lane_id, lane_connector_id, distance, from_time, to_time,"
                                 " aggregate_interval) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
        SqlInsert insert(database, sql.constData());
        for (const RoadPointDetector &d : detectors) {
            // Five values here and three from detectorTimes fill the eight placeholders. The lane
            // and lane connector ids go through idOrNull, since a place need not have both.
            if (!insert.run(QVariantList{d.id, d.name, idOrNull(d.place.laneId), idOrNull(d.place.laneConnectorId),
                                         d.place.distance}
                                + detectorTimes(d.times),
                            reason))
                return false;
        }
    }
    SqlInsert travel(database, "INSERT INTO vehicle_travel_detector (id, name, start_link_id, start_lane_connector_id,"
                               " start_distance, end_link_id, end_lane_connector_id, end_distance, from_time, to_time,"
                               " aggregate_interval) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadTravelDetector &d : mNet.travelDetectors()) {
        // Start and end are stored alike, as link, lane connector and distance. With id and name
        // that makes 8 values, and the times bring them to 11.
        if (!travel.run(QVariantList{d.id, d.name, idOrNull(d.start.linkId), idOrNull(d.start.laneConnectorId),
                                     d.start.distance, idOrNull(d.end.linkId), idOrNull(d.end.laneConnectorId),
                                     d.end.distance}
                            + detectorTimes(d.times),
                        reason))
            return false;
    }
    return writeZones(database, reason);
}

bool RoadNetFileWriter::writeZones(QSqlDatabase database, QString *reason) const
{
    SqlInsert work(database, "INSERT INTO road_work_zone (id, name, link_id, lane_number, to_lane_number, location,"
                             " length, speed_limit_kmh, start_time, duration, up_caution_length, up_transition_length,"
                             " up_buffer_length, down_transition_length, down_termination_length, create_time,"
                             " borrowed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert logo(database, "INSERT INTO road_work_zone_logo (zone_id, seq, logo_index) VALUES (?, ?, ?)");
    for (const RoadWorkZone &z : mNet.roadWorkZones()) {
        // The 17 placeholders are filled by id and name, the 5 values of the stretch and the 10
        // listed after it. The borrowed flag is stored as 0 or 1.
        if (!work.run(QVariantList{z.id, z.name} + zoneStretch(z.stretch)
                          + QVariantList{z.speedLimit, z.startTime, z.duration, z.upCautionLength, z.upTransitionLength,
                                         z.upBufferLength, z.downTransitionLength, z.downTerminationLength,
                                         z.createTime, int(z.borrowed)},
                      reason))
            return false;
        // seq keeps the order of the logos. A zone without logos simply has no rows in this table.
        for (int seq = 0; seq < z.logoIndexes.size(); ++seq) {
            if (!logo.run({z.id, seq, z.logoIndexes[seq]}, reason))
                return false;
        }
    }
    SqlInsert accident(database, "INSERT INTO accident_zone (id, name, link_id, lane_number, to_lane_number,"
                                 " location, length, speed_limit_kmh, control_length)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert interval(database, "INSERT INTO accident_zone_interval (id, zone_id, start_time, end_time, location,"
                                 " length, speed_limit_kmh, control_length) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert intervalLane(database,
                           "INSERT INTO accident_zone_interval_lane (interval_id, lane_number) VALUES (?, ?)");
    SqlInsert accidentDetail(database, "INSERT INTO accident_zone_detail (zone_id, level, need_stayed, need_rescue,"
                                       " rescue_time, wait_before_rescue) VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadAccidentZone &z : mNet.accidentZones()) {
        // An accident zone is split over two tables that share its id. The detail row is tried
        // after the main row has gone in, because || stops at the first failure.
        if (!accident.run(QVariantList{z.id, z.name} + zoneStretch(z.stretch)
                              + QVariantList{z.speedLimit, z.controlLength},
                          reason)
            || !accidentDetail.run({z.id, z.level, int(z.needStayed), z.needRescue, z.rescueTime,
                                    z.waitTimeBeforeRescue},
                                   reason))
            return false;
        // An interval has an id of its own, and its lanes refer to that id rather than to the
        // zone. It also carries its own location, length, speed limit and control length beside
        // those of the zone.
        for (const RoadAccidentZone::Interval &i : z.intervals) {
            if (!interval.run({i.id, z.id, i.startTime, i.endTime, i.location, i.length, i.speedLimit, i.controlLength},
                              reason))
                return false;
            // Interval 7 with lanes 1 and 2 gives the rows (7, 1) and (7, 2). No seq is stored, so
            // the order of the lanes is not recorded.
            for (int number : i.laneNumbers) {
                if (!intervalLane.run({i.id, number}, reason))
                    return false;
            }
        }
    }
    SqlInsert limited(database, "INSERT INTO limited_zone (id, name, link_id, lane_number, to_lane_number, location,"
                                " length, speed_limit_kmh, duration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadLimitedZone &z : mNet.limitedZones()) {
        // Two values, the five of the stretch and two more fill the nine placeholders.
        if (!limited.run(QVariantList{z.id, z.name} + zoneStretch(z.stretch) + QVariantList{z.speedLimit, z.duration},
                         reason))
            return false;
    }
    SqlInsert reconstruction(database,
                             "INSERT INTO reconstruction (id, road_work_zone_id, limited_zone_id, borrowed_link_id,"
                             " passageway_length, passageway_speed_limit_kmh, borrowed_num, duration, create_time,"
                             " r, v, phih, ih, da, dn, dc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Comes after the road work and limited zones because its rows carry their ids. Those two ids
    // are written as they are, while the borrowed link may be absent and goes through idOrNull.
    for (const RoadReconstruction &r : mNet.reconstructions()) {
        if (!reconstruction.run({r.id, r.roadWorkZoneId, r.limitedZoneId, idOrNull(r.borrowedLinkId),
                                 r.passagewayLength, r.passagewaySpeedLimit, r.borrowedNum, r.duration, r.createTime,
                                 r.r, r.v, r.phih, r.ih, r.da, r.dn, r.dc},
                                reason))
            return false;
    }
    return true;
}

} // namespace TROVA_NET
