/*
 * Completes lanes and lane connectors that are already in the RoadNet with their line colours and
 * other attributes, then adds the lane-change restrictions. The first two steps look up an
 * existing object by id and change it in place, so lanes and connectors must be in the net before
 * this runs. The third creates new objects. Each step runs only if the one before it succeeded.
 */
#include "RoadNetFileReader.h"

#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadNet.h"
#include "SqlRowReader.h"

namespace TROVA_NET {

bool RoadNetFileReader::readLaneDetails(QSqlDatabase database, RoadNet &net, QString *error) const
{
    const bool lanesRead = forEachRow(
        database, QStringLiteral("lane_attribute"),
        QStringLiteral("SELECT lane_id, line_color, other_attrs FROM lane_attribute ORDER BY lane_id"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 laneId = row.id("lane_id");
            // The lookup is made only with an id that was read properly. A null lane therefore
            // means either a bad row or an unknown id, and the next test tells the two apart.
            RoadLane *lane = row.ok() ? net.lane(laneId) : nullptr;
            if (row.ok() && !lane)
                return fail(reason, tr("Lane attributes refer to the unknown lane %1.").arg(laneId));
            if (lane) {
                lane->setLineColor(row.text("line_color"));
                lane->setOtherAttrs(row.jsonObject("other_attrs"));
            }
            // Asked again because two more columns were read after the first check.
            return row.ok();
        },
        error);
    const bool laneConnectorsRead = lanesRead && forEachRow(
        database, QStringLiteral("lane_connector_attribute"),
        QStringLiteral("SELECT lane_connector_id, line_color, other_attrs FROM lane_connector_attribute"
                       " ORDER BY lane_connector_id"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 laneConnectorId = row.id("lane_connector_id");
            // Same pattern as for lanes: an unknown id is an error, not a row to skip.
            RoadLaneConnector *laneConnector = row.ok() ? net.laneConnector(laneConnectorId) : nullptr;
            if (row.ok() && !laneConnector)
                return fail(reason,
                            tr("Lane connector attributes refer to the unknown lane connector %1.").arg(laneConnectorId));
            if (laneConnector) {
                laneConnector->setLineColor(row.text("line_color"));
                laneConnector->setOtherAttrs(row.jsonObject("other_attrs"));
            }
            return row.ok();
        },
        error);
    return laneConnectorsRead && forEachRow(
        database, QStringLiteral("lane_limit_change"),
        QStringLiteral("SELECT id, lane_id, name, location, length, dist_to_left, dist_to_right, allow_forced_change,"
                       " full_lane, direction FROM lane_limit_change ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadLaneLimitChange change;
            change.id = row.id("id");
            // Kept apart from the struct because addLaneLimitChange takes the lane as its own
            // argument.
            const qint64 laneId = row.id("lane_id");
            change.name = row.text("name");
            change.location = row.number("location");
            change.length = row.number("length");
            change.distToLeft = row.number("dist_to_left");
            change.distToRight = row.number("dist_to_right");
            change.allowForcedChange = row.wholeNumber("allow_forced_change") != 0;
            change.fullLane = row.wholeNumber("full_lane") != 0;
            const qint64 direction = row.wholeNumber("direction");
            // Checked before the conversion, so the message below cannot quote a direction that
            // was never read.
            if (!row.ok())
                return false;
            // The column is read as 64 bits and narrowed here. A stored 3000000000, for example,
            // does not fit a 32-bit int and is refused with its value in the message.
            if (!toInt(direction, &change.direction))
                return fail(reason, tr("Lane-change restriction %1 has the direction %2, beyond the range of "
                                       "directions.")
                                        .arg(change.id)
                                        .arg(direction));
            // A null pointer means the net did not take the restriction, which ends the reading.
            return net.addLaneLimitChange(laneId, change, reason) != nullptr;
        },
        error);
}

} // namespace TROVA_NET
