/*
 * Saves the network's toll stations and car parks as rows in the project database. Records go from
 * the in-memory network through SqlInsert objects, one per table, and nested lists become child
 * rows or, for distributions, compact JSON text. Tables that others reference are filled first, so
 * the order of the loops and of the final chained calls matters. The first insert that fails ends
 * the whole save with false, and the reason pointer is handed down to every insert.
 */
#include "RoadNetFileWriter.h"

#include "JsonText.h"
#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {
namespace {

// Serves both toll stations and car parks, whose tables have the same shape; targetId lands in
// toll_lane_id or region_id depending on the statement passed in. Values bind by position, so each
// statement must keep the column order of the lists below. Points go first because the routing
// rows reference them.
bool writeDecisionPointsAndRoutings(QSqlDatabase database, const QVector<RoadFacilityDecisionPoint> &points,
                                    const QVector<RoadFacilityRouting> &routings, const char *pointSql,
                                    const char *routingSql, const char *linkSql, QString *reason)
{
    SqlInsert point(database, pointSql);
    for (const RoadFacilityDecisionPoint &p : points) {
        if (!point.run({p.id, p.name, p.linkId, p.location}, reason))
            return false;
    }
    SqlInsert routing(database, routingSql);
    SqlInsert link(database, linkSql);
    for (const RoadFacilityRouting &r : routings) {
        if (!routing.run({r.id, r.decisionPointId, r.targetId}, reason))
            return false;
        // The list index becomes seq, which keeps the link order: routing 3 over links 7 and 9
        // gives (3, 0, 7) and (3, 1, 9). A routing without links leaves only its own row.
        for (int seq = 0; seq < r.linkIds.size(); ++seq) {
            if (!link.run({r.id, seq, r.linkIds[seq]}, reason))
                return false;
        }
    }
    return true;
}

// Given needs a decisionPointId and a list that RoadFacilityDistributionJson::toJson accepts. Each
// element makes one row keyed by its decision point, so a second element for the same point breaks
// the primary key and fails the save.
template<typename Given>
bool writeDistributions(QSqlDatabase database, const QVector<Given> &all, const char *sql, QString *reason)
{
    SqlInsert insert(database, sql);
    for (const Given &given : all) {
        const QString content = QString::fromUtf8(
            QJsonDocument(RoadFacilityDistributionJson::toJson(given.list)).toJson(QJsonDocument::Compact));
        if (!insert.run({given.decisionPointId, content}, reason))
            return false;
    }
    return true;
}

} // namespace

bool RoadNetFileWriter::writeTollParking(QSqlDatabase database, QString *reason) const
{
    const RoadTollParking &facilities = mNet.tollParking();
    SqlInsert dis(database, "INSERT INTO toll_time_dis (id, name, service_time_sec) VALUES (?, ?, ?)");
    SqlInsert detail(database, "INSERT INTO toll_time_dis_detail (time_dis_id, kind, content) VALUES (?, ?, ?)");
    for (const RoadTollTimeDis &d : facilities.timeDistributions) {
        if (!dis.run({d.id, d.name, d.serviceTimeSec}, reason))
            return false;
        // The main row has no column for the kind. A car park's distribution therefore gets a
        // detail row even with no values, while a toll one without entries gets none.
        if (!d.parking && d.tollEntries.isEmpty())
            continue;
        // Only the list that matches the kind is stored; values in the other one are not written.
        const QJsonArray content = d.parking ? RoadFacilityDistributionJson::toJson(d.parkingTimes)
                                             : RoadFacilityDistributionJson::toJson(d.tollEntries);
        if (!detail.run({d.id, d.parking ? QStringLiteral("parking") : QStringLiteral("toll"),
                         QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                        reason))
            return false;
    }
    SqlInsert lane(database, "INSERT INTO toll_lane (id, name, lane_id, location, length, start_time_sec,"
                             " end_time_sec) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert point(database, "INSERT INTO toll_point (id, toll_lane_id, seq, location, toll_type, time_dis_id,"
                              " enabled) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert laneDetail(database, "INSERT INTO toll_lane_detail (toll_lane_id, toll_point_length, speed_id)"
                                   " VALUES (?, ?, ?)");
    for (const RoadTollLane &l : facilities.tollLanes) {
        // The lane row must precede its detail row, which references it; || keeps that order and
        // skips the detail after a failure.
        if (!lane.run({l.id, l.name, l.laneId, l.location, l.length, l.startTimeSec, l.endTimeSec}, reason)
            || !laneDetail.run({l.id, l.tollPointLength, l.speedId}, reason))
            return false;
        for (int seq = 0; seq < l.points.size(); ++seq) {
            const RoadTollPoint &p = l.points[seq];
            if (!point.run({p.id, l.id, seq, p.location, p.tollType, p.timeDisId, p.enabled ? 1 : 0}, reason))
                return false;
        }
    }
    SqlInsert region(database, "INSERT INTO parking_region (id, name, lane_id, location, length, parking_time_sec,"
                               " start_time_sec, end_time_sec) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert stall(database, "INSERT INTO parking_stall (id, region_id, seq, location, stall_type, length, width)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert search(database, "INSERT INTO parking_region_detail (region_id, find_stall_strategy, stall_position,"
                               " arrange_type, first_stall_attract, middle_stall_attract, last_stall_attract, mean,"
                               " variance, parking_speed, join_gap, parking_type, attract)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadParkingRegion &r : facilities.parkingRegions) {
        // The search settings sit inside the region but go to a table of their own. They bind by
        // position, so a new field needs its column, placeholder and value at the same place.
        const RoadParkingSearch &f = r.search;
        if (!region.run({r.id, r.name, r.laneId, r.location, r.length, r.parkingTimeSec, r.startTimeSec,
                         r.endTimeSec},
                        reason)
            || !search.run({r.id, f.findStallStrategy, f.stallPosition, f.arrangeType, f.firstStallAttract,
                            f.middleStallAttract, f.lastStallAttract, f.mean, f.variance, f.parkingSpeed, f.joinGap,
                            f.parkingType, f.attract},
                           reason))
            return false;
        for (int seq = 0; seq < r.stalls.size(); ++seq) {
            const RoadParkingStall &s = r.stalls[seq];
            if (!stall.run({s.id, r.id, seq, s.location, s.stallType, s.length, s.width}, reason))
                return false;
        }
    }
    // These come last because toll routings reference toll lanes, parking routings reference
    // parking regions, and distributions reference decision points. && stops at the first failure,
    // so later calls cannot overwrite its reason.
    return writeDecisionPointsAndRoutings(
               database, facilities.tollDecisionPoints, facilities.tollRoutings,
               "INSERT INTO toll_decision_point (id, name, link_id, location) VALUES (?, ?, ?, ?)",
               "INSERT INTO toll_routing (id, decision_point_id, toll_lane_id) VALUES (?, ?, ?)",
               "INSERT INTO toll_routing_link (routing_id, seq, link_id) VALUES (?, ?, ?)", reason)
           && writeDecisionPointsAndRoutings(
               database, facilities.parkingDecisionPoints, facilities.parkingRoutings,
               "INSERT INTO parking_decision_point (id, name, link_id, location) VALUES (?, ?, ?, ?)",
               "INSERT INTO parking_routing (id, decision_point_id, region_id) VALUES (?, ?, ?)",
               "INSERT INTO parking_routing_link (routing_id, seq, link_id) VALUES (?, ?, ?)", reason)
           && writeDistributions(database, facilities.tollDistributions,
                                 "INSERT INTO toll_distribution (decision_point_id, content) VALUES (?, ?)", reason)
           && writeDistributions(database, facilities.parkingDistributions,
                                 "INSERT INTO parking_distribution (decision_point_id, content) VALUES (?, ?)",
                                 reason);
}

} // namespace TROVA_NET
