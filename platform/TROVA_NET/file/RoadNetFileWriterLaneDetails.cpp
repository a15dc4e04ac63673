/*
 * Stores the lane data that goes beyond plain geometry: colours and extra attributes of lanes and
 * lane connectors, and the limit changes along a lane. writeLaneDetails walks links to lanes and
 * then connectors to lane connectors, using one shared template for the attribute rows of both.
 */
#include "RoadNetFileWriter.h"

#include "JsonText.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {
namespace {

// The row of a lane or lane connector that has a colour or attributes.
template <typename Object>
bool writeAttributes(SqlInsert &insert, const Object &object, QString *reason)
{
    // Having nothing to store counts as success, so the caller's loop goes on. One filled field is
    // enough for a row: an empty colour with one attribute still gives a row, with the empty
    // colour in it.
    if (object.lineColor().isEmpty() && object.otherAttrs().isEmpty())
        return true;
    return insert.run({object.id(), object.lineColor(), jsonText(object.otherAttrs())}, reason);
}

} // namespace

bool RoadNetFileWriter::writeLaneDetails(QSqlDatabase database, QString *reason) const
{
    SqlInsert laneAttributes(database, "INSERT INTO lane_attribute (lane_id, line_color, other_attrs)"
                                       " VALUES (?, ?, ?)");
    SqlInsert change(database, "INSERT INTO lane_limit_change (id, lane_id, name, location, length, dist_to_left,"
                               " dist_to_right, allow_forced_change, full_lane, direction)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadLink *link : mNet.links()) {
        for (const RoadLane *lane : link->lanes()) {
            if (!writeAttributes(laneAttributes, *lane, reason))
                return false;
            // Limit changes are written even for a lane that got no attribute row, since the two
            // are independent. No seq is stored, so list order is not recorded.
            for (const RoadLaneLimitChange &c : lane->limitChanges()) {
                if (!change.run({c.id, lane->id(), c.name, c.location, c.length, c.distToLeft, c.distToRight,
                                 int(c.allowForcedChange), int(c.fullLane), c.direction},
                                reason))
                    return false;
            }
        }
    }
    // Lane connectors have their own table, so their ids are kept apart from lane ids.
    SqlInsert laneConnectorAttributes(
        database, "INSERT INTO lane_connector_attribute (lane_connector_id, line_color, other_attrs) VALUES (?, ?, ?)");
    for (const RoadConnector *connector : mNet.connectors()) {
        for (const RoadLaneConnector *laneConnector : connector->laneConnectors()) {
            if (!writeAttributes(laneConnectorAttributes, *laneConnector, reason))
                return false;
        }
    }
    return true;
}

} // namespace TROVA_NET
