/*
 * Loads the pedestrian part of a road network from SQL tables into the RoadPedestrianNet that the
 * RoadNet holds. readPedestrians is the entry; it runs the other readers in sequence and stops at
 * the first that returns false. Inner rows, such as the points of a region or the shares of a
 * composition, are gathered beforehand in hashes keyed by their owner's id. The owner's row then
 * takes its entry out, and an entry that stays behind means rows without an owner, which fails the
 * load. Layers, types and nodes are read before the regions, compositions and paths that name
 * them.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "RoadPedestrianNodeJson.h"
#include "SqlRowReader.h"

#include <QHash>

namespace TROVA_NET {
namespace {

// A colour as the writer keeps it ("#aarrggbb"); false for anything else.
bool readColor(SqlRowReader &row, const char *column, QColor *color)
{
    // QColor reads eight hex digits with the alpha first, so "#80ff0000" is red with an alpha of
    // 128. Text it cannot parse leaves the colour invalid, which is what the test below looks for.
    const QString text = row.text(column);
    *color = QColor(text);
    // A row that has already failed counts as success here, so that the caller's own row.ok() test
    // reports the real cause and not a missing colour.
    return !row.ok() || color->isValid();
}

// The query must deliver columns named x and y. A number that cannot be read shows up in row.ok(),
// which is left to the caller to test.
QPointF readPoint(SqlRowReader &row)
{
    return QPointF(row.number("x"), row.number("y"));
}

} // namespace

// Reads the layers and types itself and hands the rest to the readers below. The results are
// chained with &&, so a failure skips what follows and error keeps the message of the first one.
// What was added to net before a failure is not taken back here.
bool RoadNetFileReader::readPedestrians(QSqlDatabase database, RoadNet &net, QString *error) const
{
    RoadPedestrianNet &pedestrians = net.pedestrians();
    const bool layersRead = forEachRow(
        database, QStringLiteral("pedestrian_layer"),
        QStringLiteral("SELECT id, name, height, visible, locked FROM pedestrian_layer ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadPedestrianLayer layer;
            layer.id = row.id("id");
            layer.name = row.text("name");
            layer.height = row.number("height");
            // Flags are stored as whole numbers in these tables: 0 is false, and a 1 or a 2 is
            // true alike.
            layer.visible = row.wholeNumber("visible") != 0;
            layer.locked = row.wholeNumber("locked") != 0;
            // row.ok() covers the columns read above and is tested first, so a layer with an
            // unreadable column is not offered to the net.
            return row.ok() && pedestrians.addLayer(layer, reason);
        },
        error);
    const bool typesRead =
        layersRead
        && forEachRow(
            database, QStringLiteral("pedestrian_type"),
            QStringLiteral("SELECT id, template_code, name, radius, radius_deviation, desired_speed,"
                           " desired_speed_deviation, weight, weight_deviation FROM pedestrian_type ORDER BY id"),
            [&](SqlRowReader &row, QString *reason) {
                RoadPedestrianType type;
                type.id = row.id("id");
                type.templateCode = row.wholeNumber("template_code");
                type.name = row.text("name");
                type.radius = row.number("radius");
                type.radiusDeviation = row.number("radius_deviation");
                type.desiredSpeed = row.number("desired_speed");
                type.desiredSpeedDeviation = row.number("desired_speed_deviation");
                type.weight = row.number("weight");
                type.weightDeviation = row.number("weight_deviation");
                return row.ok() && pedestrians.addType(type, reason);
            },
            error);
    // The order follows the references between the tables. Compositions name types, regions name
    // layers, and the flows, read at the end of readPedestrianPaths, name compositions. Moving a
    // call ahead would add rows whose ids are not in the net yet.
    return typesRead && readPedestrianCompositions(database, pedestrians, error)
           && readPedestrianRegions(database, pedestrians, error) && readPedestrianPaths(database, pedestrians, error)
           && readPedestrianSettings(database, pedestrians, error);
}

// The shares are read ahead of the compositions because a composition is added whole, with its
// shares in place. A share of 0.3 for type 2 with composition_id 7 waits under key 7 until the
// composition row with id 7 takes it.
bool RoadNetFileReader::readPedestrianCompositions(QSqlDatabase database, RoadPedestrianNet &pedestrians,
                                                   QString *error) const
{
    QHash<qint64, QVector<RoadPedestrianComposition::Share>> shares;
    const bool sharesRead = readInner<RoadPedestrianComposition::Share>(
        database, QStringLiteral("pedestrian_composition_share"),
        QStringLiteral("SELECT composition_id, type_id, share FROM pedestrian_composition_share"
                       " ORDER BY composition_id, type_id"),
        "composition_id",
        [](SqlRowReader &row) {
            RoadPedestrianComposition::Share share;
            share.typeId = row.id("type_id");
            share.share = row.number("share");
            return share;
        },
        &shares, error);
    const bool read = sharesRead
                      && forEachRow(
                          database, QStringLiteral("pedestrian_composition"),
                          QStringLiteral("SELECT id, name FROM pedestrian_composition ORDER BY id"),
                          [&](SqlRowReader &row, QString *reason) {
                              RoadPedestrianComposition composition;
                              composition.id = row.id("id");
                              composition.name = row.text("name");
                              // take removes the entry and gives an empty list when there is none.
                              // A composition without shares therefore goes to addComposition with
                              // an empty list, and after the last row the hash holds just the
                              // shares whose composition was not found.
                              composition.shares = shares.take(composition.id);
                              return row.ok() && pedestrians.addComposition(composition, reason);
                          },
                          error);
    // A share that names composition 9 when there is no such row is still in the hash here and
    // becomes an error. Without this step it would be dropped silently.
    return read
           && noneLeft(shares, QStringLiteral("pedestrian_composition_share"), tr("shares"),
                       tr("pedestrian composition"), error);
}

// Runs three queries: the points, the crosswalk lamps, and then the region rows, which collect
// both by region id. The first two must be complete before the third starts, since a region is
// handed to addRegion with its points and lamps already filled in.
bool RoadNetFileReader::readPedestrianRegions(QSqlDatabase database, RoadPedestrianNet &pedestrians,
                                              QString *error) const
{
    QHash<qint64, QVector<QPointF>> points;
    // Sorting by seq within a region settles the order of its points. The number itself is not
    // kept in the QPointF, so the order of the list is the one record of it.
    const bool pointsRead = readInner<QPointF>(
        database, QStringLiteral("pedestrian_region_point"),
        QStringLiteral("SELECT region_id, x, y FROM pedestrian_region_point ORDER BY region_id, seq"), "region_id",
        readPoint, &points, error);
    QHash<qint64, QVector<RoadCrosswalkLamp>> lamps;
    // The LEFT JOIN keeps lamps that have no controller row; their controller_id comes out as
    // NULL, so it is read with optionalId. Sorting by direction in descending order puts
    // "positive" before "negative", so a region's positive lamps lead its list.
    const bool lampsRead =
        pointsRead
        && readInner<RoadCrosswalkLamp>(
            database, QStringLiteral("pedestrian_crosswalk_lamp"),
            QStringLiteral("SELECT id, region_id, name, direction, phase_id, controller_id FROM pedestrian_crosswalk_lamp"
                           " LEFT JOIN pedestrian_crosswalk_lamp_controller ON lamp_id = id"
                           " ORDER BY region_id, direction DESC"),
            "region_id",
            [](SqlRowReader &row) {
                RoadCrosswalkLamp lamp;
                lamp.id = row.id("id");
                lamp.name = row.text("name");
                // oneOf gives the position of the text in the list: "positive" is 0 and makes this
                // true, "negative" is 1 and makes it false.
                lamp.positive = row.oneOf("direction", {QStringLiteral("positive"), QStringLiteral("negative")}) == 0;
                lamp.phaseId = row.optionalId("phase_id");
                lamp.controllerId = row.optionalId("controller_id");
                return lamp;
            },
            &lamps, error);
    if (!lampsRead)
        return false;
    const bool read = forEachRow(
        database, QStringLiteral("pedestrian_region"),
        QStringLiteral("SELECT id, name, kind, layer_id, color, elevation, speed_factor, evaluation, obstacle,"
                       " boarding, alighting, width, red_light_speed_factor, inner_radius, outer_radius,"
                       " start_angle, sweep_angle, stair_type, end_layer_id, transmission_speed, headroom,"
                       " start_connection_length, end_connection_length FROM pedestrian_region ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadPedestrianRegion region;
            region.id = row.id("id");
            region.name = row.text("name");
            // Kept as text until the whole row has been tested, because an unknown kind gets its
            // own message with the region's id and the text that was found.
            const QString kind = row.text("kind");
            region.layerId = row.id("layer_id");
            // The result is put aside and judged after row.ok() and the kind, so that a broken row
            // is not reported as a missing colour.
            const bool colored = readColor(row, "color", &region.color);
            region.elevation = row.number("elevation");
            region.speedFactor = row.number("speed_factor");
            region.evaluation = row.wholeNumber("evaluation") != 0;
            region.obstacle = row.wholeNumber("obstacle") != 0;
            region.boarding = row.wholeNumber("boarding") != 0;
            region.alighting = row.wholeNumber("alighting") != 0;
            region.width = row.number("width");
            region.redLightSpeedFactor = row.number("red_light_speed_factor");
            // The braces fill the members by position and are evaluated from left to right, so
            // this order has to match the order in which the members of fan are declared.
            region.fan = {row.number("inner_radius"), row.number("outer_radius"), row.number("start_angle"),
                          row.number("sweep_angle")};
            // Filled by position as well. Most values are plain numbers, so two of them swapped,
            // such as headroom and a connection length, would still compile.
            region.stair = {
                row.integer("stair_type"), row.optionalId("end_layer_id"),        row.number("transmission_speed"),
                row.number("headroom"),    row.number("start_connection_length"), row.number("end_connection_length")};
            // The columns are read for a region of whatever kind, including those for stairs and
            // fans, and this one test covers them. The checks below can then put the id and the
            // texts into their messages.
            if (!row.ok())
                return false;
            if (!RoadPedestrianNet::kindFromName(kind, &region.kind))
                return fail(reason, tr("Pedestrian region %1 is of the unknown kind \"%2\".").arg(region.id).arg(kind));
            if (!colored)
                return fail(reason, tr("Pedestrian region %1 has no colour.").arg(region.id));
            // Taking the entries out, and not merely looking them up, is what lets the two
            // noneLeft calls after the loop find points and lamps whose region_id matches no
            // region.
            region.points = points.take(region.id);
            region.lamps = lamps.take(region.id);
            // addRegion returns a pointer where addLayer returns a bool, so a null counts as the
            // refusal of the row.
            return pedestrians.addRegion(region, reason) != nullptr;
        },
        error);
    return read
           && noneLeft(points, QStringLiteral("pedestrian_region_point"), tr("points"), tr("pedestrian region"), error)
           && noneLeft(lamps, QStringLiteral("pedestrian_crosswalk_lamp"), tr("lamps"), tr("pedestrian region"), error);
}

// Goes through points, nodes, paths and flows in that order. A path may name a start and an end
// node, so readPedestrianNodes has to run before the path rows; a flow names a path and a
// composition, so the flows close the sequence.
bool RoadNetFileReader::readPedestrianPaths(QSqlDatabase database, RoadPedestrianNet &pedestrians, QString *error) const
{
    QHash<qint64, QVector<RoadPedestrianPath::Point>> points;
    const bool pointsRead = readInner<RoadPedestrianPath::Point>(
        database, QStringLiteral("pedestrian_path_point"),
        QStringLiteral("SELECT id, path_id, x, y, radius FROM pedestrian_path_point ORDER BY path_id, seq"), "path_id",
        [](SqlRowReader &row) {
            RoadPedestrianPath::Point point;
            point.id = row.id("id");
            point.position = readPoint(row);
            point.radius = row.number("radius");
            return point;
        },
        &points, error);
    // The LEFT JOIN keeps paths without a row in pedestrian_path_end. Both of their node ids are
    // then NULL, and optionalId is used for these two columns where the others use id.
    const bool pathsRead = pointsRead && readPedestrianNodes(database, pedestrians, error)
                           && forEachRow(
                               database, QStringLiteral("pedestrian_path"),
                               QStringLiteral("SELECT id, name, local, start_node_id, end_node_id FROM pedestrian_path"
                                              " LEFT JOIN pedestrian_path_end ON path_id = id ORDER BY id"),
                               [&](SqlRowReader &row, QString *reason) {
                                   RoadPedestrianPath path;
                                   path.id = row.id("id");
                                   path.name = row.text("name");
                                   path.local = row.wholeNumber("local") != 0;
                                   path.startNodeId = row.optionalId("start_node_id");
                                   path.endNodeId = row.optionalId("end_node_id");
                                   path.points = points.take(path.id);
                                   return row.ok() && pedestrians.addPath(path, reason);
                               },
                               error);
    // Stray points are looked for before the flows are read, so they are the error reported even
    // if a flow is faulty too.
    return pathsRead
           && noneLeft(points, QStringLiteral("pedestrian_path_point"), tr("points"), tr("pedestrian path"), error)
           && forEachRow(
               database, QStringLiteral("pedestrian_flow"),
               QStringLiteral("SELECT id, name, path_id, composition_id, pedestrians_per_hour, start_time, end_time"
                              " FROM pedestrian_flow ORDER BY id"),
               [&](SqlRowReader &row, QString *reason) {
                   RoadPedestrianFlow flow;
                   flow.id = row.id("id");
                   flow.name = row.text("name");
                   flow.pathId = row.id("path_id");
                   flow.compositionId = row.id("composition_id");
                   flow.pedestriansPerHour = row.number("pedestrians_per_hour");
                   flow.startTime = row.number("start_time");
                   flow.endTime = row.number("end_time");
                   return row.ok() && pedestrians.addFlow(flow, reason);
               },
               error);
}

// What differs between kinds of nodes sits in one settings text that RoadPedestrianNodeJson reads,
// so the query has columns just for what the nodes have in common.
bool RoadNetFileReader::readPedestrianNodes(QSqlDatabase database, RoadPedestrianNet &pedestrians, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("pedestrian_node"),
        QStringLiteral("SELECT id, kind, x, y, radius, settings FROM pedestrian_node ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            RoadPedestrianNode node;
            node.id = row.id("id");
            const QString kind = row.text("kind");
            node.position = readPoint(row);
            node.radius = row.number("radius");
            const QString settings = row.text("settings");
            if (!row.ok())
                return false;
            // kindFromName has to stay first: it fills in node.kind, and readSettings then
            // receives a node whose kind is set. An unknown kind skips readSettings, and both
            // failures share one message.
            if (!RoadPedestrianNodeJson::kindFromName(kind, &node.kind)
                || !RoadPedestrianNodeJson::readSettings(settings, &node))
                return fail(reason, tr("Pedestrian point %1 is of an unknown kind or has unreadable settings.")
                                        .arg(node.id));
            return pedestrians.addNode(node, reason) != nullptr;
        },
        error);
}

// Without a row, the settings keep their defaults.
bool RoadNetFileReader::readPedestrianSettings(QSqlDatabase database, RoadPedestrianNet &pedestrians,
                                               QString *error) const
{
    // Two tables fill this object: the row below sets times and switches, and the colour rows add
    // to its three colour maps, even when pedestrian_heatmap itself is empty.
    RoadPedestrianHeatmapSettings heatmap;
    int heatmapRows = 0;
    const bool heatmapRead = forEachRow(
        database, QStringLiteral("pedestrian_heatmap"),
        QStringLiteral("SELECT start_record_time, end_record_time, data_interval_time, enable_heatmap,"
                       " enable_global_heatmap, use_latest_aggregation, visualization_type, auto_colors"
                       " FROM pedestrian_heatmap"),
        [&](SqlRowReader &row, QString *) {
            // A second row would overwrite the values of the first. It is not refused here but
            // counted, and the check after the last read turns a count above 1 into an error.
            ++heatmapRows;
            heatmap.startRecordTime = row.wholeNumber("start_record_time");
            heatmap.endRecordTime = row.wholeNumber("end_record_time");
            heatmap.dataIntervalTime = row.wholeNumber("data_interval_time");
            heatmap.enableHeatmap = row.wholeNumber("enable_heatmap") != 0;
            heatmap.enableGlobalHeatmap = row.wholeNumber("enable_global_heatmap") != 0;
            heatmap.useLatestAggregation = row.wholeNumber("use_latest_aggregation") != 0;
            heatmap.visualizationType = row.integer("visualization_type");
            heatmap.autoColors = row.wholeNumber("auto_colors") != 0;
            return row.ok();
        },
        error);
    const QStringList scales{QStringLiteral("traffic"), QStringLiteral("density"), QStringLiteral("speed")};
    // Must keep the order of scales, because the position found there picks the map: "density" is
    // 1 and leads to densityColors. A new scale needs an entry in both lists. The pointers aim
    // into heatmap, so the colours land in it directly.
    QMap<qreal, QColor> *maps[] = {&heatmap.trafficColors, &heatmap.densityColors, &heatmap.speedColors};
    const bool colorsRead =
        heatmapRead
        && forEachRow(
            database, QStringLiteral("pedestrian_heatmap_color"),
            QStringLiteral("SELECT scale, value, color FROM pedestrian_heatmap_color ORDER BY scale, value"),
            [&](SqlRowReader &row, QString *reason) {
                const int scale = row.oneOf("scale", scales);
                const qreal value = row.number("value");
                QColor color;
                if (!readColor(row, "color", &color))
                    return fail(reason, tr("the pedestrian_heatmap_color table has a row without a colour."));
                maps[scale]->insert(value, color);
                return row.ok();
            },
            error);
    RoadPedestrianEvaluationSettings evaluation;
    int evaluationRows = 0;
    const bool evaluationRead =
        colorsRead
        && forEachRow(
            database, QStringLiteral("pedestrian_evaluation"),
            QStringLiteral("SELECT start_record_time, end_record_time, data_interval_time, global_evaluation,"
                           " record_flow, record_density, record_speed FROM pedestrian_evaluation"),
            [&](SqlRowReader &row, QString *) {
                ++evaluationRows;
                evaluation.startRecordTime = row.wholeNumber("start_record_time");
                evaluation.endRecordTime = row.wholeNumber("end_record_time");
                evaluation.dataIntervalTime = row.wholeNumber("data_interval_time");
                evaluation.globalEvaluation = row.wholeNumber("global_evaluation") != 0;
                evaluation.recordFlow = row.wholeNumber("record_flow") != 0;
                evaluation.recordDensity = row.wholeNumber("record_density") != 0;
                evaluation.recordSpeed = row.wholeNumber("record_speed") != 0;
                return row.ok();
            },
            error);
    // One check serves both tables: no row is allowed, one is the normal case, and two are refused
    // with the table's name and the count. It depends on evaluationRead because after a failed
    // read error already holds the cause, which must not be replaced.
    for (const auto &[table, rows] :
         {std::pair{"pedestrian_heatmap", heatmapRows}, std::pair{"pedestrian_evaluation", evaluationRows}}) {
        if (evaluationRead && rows > 1)
            return fail(error,
                        damaged(tr("the %1 table has %2 rows instead of one.").arg(QLatin1String(table)).arg(rows)));
    }
    // Has to come after the colour rows, since before them the three maps in heatmap are still
    // without the colours of the file.
    pedestrians.setHeatmapSettings(heatmap);
    pedestrians.setEvaluationSettings(evaluation);
    return evaluationRead;
}

} // namespace TROVA_NET
