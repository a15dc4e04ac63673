/*
 * Loads toll lanes, parking regions and their decision points, routings and distributions from SQL
 * tables into the RoadTollParking object held by the net. Child rows are read first into hashes
 * keyed by their owner's id, and each owner then takes its children out as it is read, so whatever
 * stays in a hash has no owner and is checked at the end. The reads are chained with &&, so the
 * first failure stops the rest and leaves its message in error. Time distributions must be loaded
 * before their details, which are filled in afterwards in place.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "SqlRowReader.h"

#include <algorithm>

namespace TROVA_NET {
namespace {

// Reads the parking_region_detail half of a joined row. Call it only when has_detail is set, since
// the LEFT JOIN yields NULL in these columns for a region without a detail row. It reports no
// failure itself: the caller's row.ok() covers these fields too.
RoadParkingSearch searchOf(SqlRowReader &row)
{
    RoadParkingSearch search;
    search.findStallStrategy = row.integer("find_stall_strategy");
    search.stallPosition = row.integer("stall_position");
    search.arrangeType = row.integer("arrange_type");
    search.firstStallAttract = row.integer("first_stall_attract");
    search.middleStallAttract = row.integer("middle_stall_attract");
    search.lastStallAttract = row.integer("last_stall_attract");
    search.mean = row.number("mean");
    search.variance = row.number("variance");
    search.parkingSpeed = row.number("parking_speed");
    search.joinGap = row.number("join_gap");
    search.parkingType = row.integer("parking_type");
    search.attract = row.integer("attract");
    return search;
}

} // namespace

// Serves two sets of tables that share one layout. With kind "toll" it reads toll_decision_point,
// toll_routing and toll_routing_link, and targetColumn "toll_lane_id" supplies each routing's
// targetId; with "parking" the target is region_id. Rows are appended to points and routings
// before row.ok() is tested, so after a false result the vectors may hold partial data and must
// not be used.
bool RoadNetFileReader::readFacilityRoutings(QSqlDatabase database, const QString &kind,
                                             const QString &targetColumn,
                                             QVector<RoadFacilityDecisionPoint> *points,
                                             QVector<RoadFacilityRouting> *routings, QString *error) const
{
    // Table and column names can't be bound as SQL parameters, so they are pasted into the query
    // text. Pass fixed names here, never text that comes from a user or from the database.
    const QString pointTable = kind + QStringLiteral("_decision_point");
    const QString routingTable = kind + QStringLiteral("_routing");
    const QString linkTable = kind + QStringLiteral("_routing_link");
    // Link ids by routing id. The query sorts by seq within a routing because the order of the
    // links is the path; sorting by link_id would scramble it.
    QHash<qint64, QVector<qint64>> links;
    // The links have to be read before the routings, because the routing callback empties this
    // hash as it goes.
    const bool read =
        forEachRow(database, pointTable,
                   QStringLiteral("SELECT id, name, link_id, location FROM %1 ORDER BY id").arg(pointTable),
                   [&](SqlRowReader &row, QString *) {
                       RoadFacilityDecisionPoint point;
                       point.id = row.id("id");
                       point.name = row.text("name");
                       point.linkId = row.id("link_id");
                       point.location = row.number("location");
                       points->append(point);
                       return row.ok();
                   },
                   error)
        && readInner<qint64>(
            database, linkTable,
            QStringLiteral("SELECT routing_id, link_id FROM %1 ORDER BY routing_id, seq").arg(linkTable),
            "routing_id", [](SqlRowReader &row) { return row.id("link_id"); }, &links, error)
        && forEachRow(database, routingTable,
                      QStringLiteral("SELECT id, decision_point_id, %1 FROM %2 ORDER BY id")
                          .arg(targetColumn, routingTable),
                      [&](SqlRowReader &row, QString *) {
                          RoadFacilityRouting routing;
                          routing.id = row.id("id");
                          routing.decisionPointId = row.id("decision_point_id");
                          // The temporary byte array lives until the end of this statement, so the
                          // pointer stays valid during the call. Don't store constData() in a
                          // variable first, as it would then dangle.
                          routing.targetId = row.id(targetColumn.toLatin1().constData());
                          // take() removes the entry and gives an empty list when the routing has
                          // no links. If routings 1 and 2 exist but links are stored for 1, 2 and
                          // 9, only the entry for 9 remains for the check below.
                          routing.linkIds = links.take(routing.id);
                          routings->append(routing);
                          return row.ok();
                      },
                      error);
    // Tested only after a full read: if the routings had stopped early, links of routings not yet
    // reached would look ownerless.
    return read && noneLeft(links, linkTable, tr("links"), tr("routing"), error);
}

// Fills the net's own object through a reference, so rows read before a failure stay in it; on
// false the caller should discard the net. The order of the chain matters: points before toll
// lanes, stalls before parking regions, and each leftover check after its owners have been read.
bool RoadNetFileReader::readTollParking(QSqlDatabase database, RoadNet &net, QString *error) const
{
    RoadTollParking &facilities = net.tollParking();
    QHash<qint64, QVector<RoadTollPoint>> points;
    QHash<qint64, QVector<RoadParkingStall>> stalls;
    const bool read =
        forEachRow(database, QStringLiteral("toll_time_dis"),
                   QStringLiteral("SELECT id, name, service_time_sec FROM toll_time_dis ORDER BY id"),
                   [&](SqlRowReader &row, QString *) {
                       RoadTollTimeDis dis;
                       dis.id = row.id("id");
                       dis.name = row.text("name");
                       dis.serviceTimeSec = row.number("service_time_sec");
                       facilities.timeDistributions.append(dis);
                       return row.ok();
                   },
                   error)
        && readInner<RoadTollPoint>(
            database, QStringLiteral("toll_point"),
            QStringLiteral("SELECT id, toll_lane_id, location, toll_type, time_dis_id, enabled FROM toll_point"
                           " ORDER BY toll_lane_id, seq"),
            "toll_lane_id",
            [](SqlRowReader &row) {
                RoadTollPoint point;
                point.id = row.id("id");
                point.location = row.number("location");
                point.tollType = row.integer("toll_type");
                point.timeDisId = row.wholeNumber("time_dis_id");
                // Any non-zero value counts as enabled, so 1 and 2 both give true.
                point.enabled = row.integer("enabled") != 0;
                return point;
            },
            &points, error)
        && forEachRow(database, QStringLiteral("toll_lane"),
                      QStringLiteral("SELECT id, name, lane_id, location, length, start_time_sec, end_time_sec,"
                                     " d.toll_lane_id IS NOT NULL AS has_detail, toll_point_length, speed_id"
                                     " FROM toll_lane l LEFT JOIN toll_lane_detail d ON d.toll_lane_id = l.id"
                                     " ORDER BY id"),
                      [&](SqlRowReader &row, QString *) {
                          // The query names id, location and other columns without a table prefix.
                          // Adding a column of the same name to toll_lane_detail would make the
                          // query ambiguous and it would fail. The join also counts on at most one
                          // detail row per lane: a second would yield the lane twice, the later
                          // copy without points.
                          RoadTollLane lane;
                          lane.id = row.id("id");
                          lane.name = row.text("name");
                          lane.laneId = row.id("lane_id");
                          lane.location = row.number("location");
                          lane.length = row.number("length");
                          lane.startTimeSec = row.wholeNumber("start_time_sec");
                          lane.endTimeSec = row.wholeNumber("end_time_sec");
                          // The detail row is optional. Without one, has_detail is 0 and
                          // tollPointLength and speedId keep the defaults of RoadTollLane instead
                          // of being read from NULL columns.
                          if (row.wholeNumber("has_detail") != 0) {
                              lane.tollPointLength = row.number("toll_point_length");
                              lane.speedId = row.wholeNumber("speed_id");
                          }
                          // The points arrive sorted by seq within their lane, and that order is
                          // what the lane keeps. A lane without points gets an empty list.
                          lane.points = points.take(lane.id);
                          facilities.tollLanes.append(lane);
                          return row.ok();
                      },
                      error)
        && noneLeft(points, QStringLiteral("toll_point"), tr("points"), tr("toll lane"), error)
        && readInner<RoadParkingStall>(
            database, QStringLiteral("parking_stall"),
            QStringLiteral("SELECT id, region_id, location, stall_type, length, width FROM parking_stall"
                           " ORDER BY region_id, seq"),
            "region_id",
            [](SqlRowReader &row) {
                RoadParkingStall stall;
                stall.id = row.id("id");
                stall.location = row.number("location");
                stall.stallType = row.integer("stall_type");
                stall.length = row.number("length");
                stall.width = row.number("width");
                return stall;
            },
            &stalls, error)
        && forEachRow(database, QStringLiteral("parking_region"),
                      QStringLiteral("SELECT id, name, lane_id, location, length, parking_time_sec, start_time_sec,"
                                     " end_time_sec, d.region_id IS NOT NULL AS has_detail, find_stall_strategy,"
                                     " stall_position, arrange_type, first_stall_attract, middle_stall_attract,"
                                     " last_stall_attract, mean, variance, parking_speed, join_gap, parking_type,"
                                     " attract FROM parking_region r LEFT JOIN parking_region_detail d"
                                     " ON d.region_id = r.id ORDER BY id"),
                      [&](SqlRowReader &row, QString *) {
                          RoadParkingRegion region;
                          region.id = row.id("id");
                          region.name = row.text("name");
                          region.laneId = row.id("lane_id");
                          region.location = row.number("location");
                          region.length = row.number("length");
                          region.parkingTimeSec = row.number("parking_time_sec");
                          region.startTimeSec = row.wholeNumber("start_time_sec");
                          region.endTimeSec = row.wholeNumber("end_time_sec");
                          // Same rule as for toll lanes: a region without a detail row keeps its
                          // default search settings.
                          if (row.wholeNumber("has_detail") != 0)
                              region.search = searchOf(row);
                          // Removes the stalls from the hash, so that those of unknown regions are
                          // what the later noneLeft check finds.
                          region.stalls = stalls.take(region.id);
                          facilities.parkingRegions.append(region);
                          return row.ok();
                      },
                      error)
        && noneLeft(stalls, QStringLiteral("parking_stall"), tr("stalls"), tr("parking region"), error)
        && noneUnowned(database, QStringLiteral("toll_lane_detail"), QStringLiteral("toll_lane_id"),
                       QStringLiteral("toll_lane"), tr("toll lane"), error)
        && noneUnowned(database, QStringLiteral("parking_region_detail"), QStringLiteral("region_id"),
                       QStringLiteral("parking_region"), tr("parking region"), error);
    // Detail rows whose lane or region is missing never show up in the LEFT JOINs above, which is
    // why the chain ends with separate noneUnowned checks. The distribution details come last here
    // and rely on timeDistributions being complete by then.
    return read
           && readFacilityRoutings(database, QStringLiteral("toll"), QStringLiteral("toll_lane_id"),
                                   &facilities.tollDecisionPoints, &facilities.tollRoutings, error)
           && readFacilityRoutings(database, QStringLiteral("parking"), QStringLiteral("region_id"),
                                   &facilities.parkingDecisionPoints, &facilities.parkingRoutings, error)
           && readDistributions(database, QStringLiteral("toll_distribution"), &facilities.tollDistributions, error)
           && readDistributions(database, QStringLiteral("parking_distribution"), &facilities.parkingDistributions,
                                error)
           && readTimeDistributionDetails(database, facilities.timeDistributions, error);
}

// Completes the distributions already in the list, matching rows by id and changing the elements
// in place. It must run after toll_time_dis has been read, or each detail row would be refused as
// naming an unknown distribution. A distribution without a detail row keeps its default contents.
bool RoadNetFileReader::readTimeDistributionDetails(QSqlDatabase database, QVector<RoadTollTimeDis> &all,
                                                    QString *error) const
{
    return forEachRow(
        database, QStringLiteral("toll_time_dis_detail"),
        QStringLiteral("SELECT time_dis_id, kind, content FROM toll_time_dis_detail ORDER BY time_dis_id"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 id = row.id("time_dis_id");
            const QString kind = row.text("kind");
            const QString content = row.text("content");
            // Stops before the values are used, so a field that couldn't be read isn't reported as
            // an unknown distribution or as bad content.
            if (!row.ok())
                return false;
            // A linear search per detail row, so the cost grows with the number of rows times the
            // number of distributions.
            const auto dis = std::find_if(all.begin(), all.end(), [id](const RoadTollTimeDis &d) { return d.id == id; });
            if (dis == all.end())
                return fail(reason, tr("Table toll_time_dis_detail names the unknown time distribution %1.").arg(id));
            // The kind decides which member the content is parsed into: exactly "parking" fills
            // parkingTimes, any other text fills tollEntries. The parking flag records the choice
            // for later users.
            dis->parking = kind == QLatin1String("parking");
            const bool read = dis->parking ? RoadFacilityDistributionJson::fromJson(content, &dis->parkingTimes)
                                           : RoadFacilityDistributionJson::fromJson(content, &dis->tollEntries);
            if (!read)
                return fail(reason, tr("Table toll_time_dis_detail holds unreadable values of time distribution %1.")
                                        .arg(id));
            return true;
        },
        error);
}

// Given must have a decisionPointId and a list that fromJson can fill. The template is defined in
// this source file and instantiated by the calls above; a call from another source file would need
// the definition in the header or an explicit instantiation.
template<typename Given>
bool RoadNetFileReader::readDistributions(QSqlDatabase database, const QString &table, QVector<Given> *all,
                                          QString *error) const
{
    return forEachRow(
        database, table,
        QStringLiteral("SELECT decision_point_id, content FROM %1 ORDER BY decision_point_id").arg(table),
        [&](SqlRowReader &row, QString *reason) {
            Given given;
            given.decisionPointId = row.id("decision_point_id");
            const QString content = row.text("content");
            if (!row.ok())
                return false;
            // Parsed before the append, so a record with unreadable content never reaches the
            // output list.
            if (!RoadFacilityDistributionJson::fromJson(content, &given.list))
                return fail(reason, tr("Table %1 holds unreadable distributions of decision point %2.")
                                        .arg(table)
                                        .arg(given.decisionPointId));
            // One record is added per row, and rows for the same decision point are not merged.
            all->append(given);
            return true;
        },
        error);
}

} // namespace TROVA_NET
