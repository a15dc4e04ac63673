/*
 * Stores the pedestrian part of the network: layers, types, compositions, regions, paths, flows
 * and the heatmap and evaluation settings. writePedestrians inserts layers, types and compositions
 * first, because regions carry layer ids and flows carry composition ids, and then runs the
 * region, path and settings writers in turn. Optional data is mostly left out by skipping a child
 * row or by passing an id through idOrNull. Any failed insert stops the chain and returns false.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "RoadPedestrianNodeJson.h"
#include "SqlInsert.h"

namespace TROVA_NET {
namespace {

QString colorText(const QColor &color)
{
    // HexArgb puts the alpha before the colour, which the default form of name() would drop. Red
    // with alpha 128 becomes "#80ff0000", and opaque red "#ffff0000".
    return color.name(QColor::HexArgb);
}

} // namespace

bool RoadNetFileWriter::writePedestrians(QSqlDatabase database, QString *reason) const
{
    const RoadPedestrianNet &pedestrians = mNet.pedestrians();
    SqlInsert layer(database,
                    "INSERT INTO pedestrian_layer (id, name, height, visible, locked) VALUES (?, ?, ?, ?, ?)");
    for (const RoadPedestrianLayer &l : pedestrians.layers()) {
        // Flags are cast to int here and in the other writers, so they are stored as 0 or 1.
        if (!layer.run({l.id, l.name, l.height, int(l.visible), int(l.locked)}, reason))
            return false;
    }
    SqlInsert type(database, "INSERT INTO pedestrian_type (id, template_code, name, radius, radius_deviation,"
                             " desired_speed, desired_speed_deviation, weight, weight_deviation)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const RoadPedestrianType &t : pedestrians.types()) {
        if (!type.run({t.id, t.templateCode, t.name, t.radius, t.radiusDeviation, t.desiredSpeed,
                       t.desiredSpeedDeviation, t.weight, t.weightDeviation},
                      reason))
            return false;
    }
    // Compositions come after the types because a share row names a type id. A share has no id of
    // its own; it is described by its composition and its type.
    SqlInsert composition(database, "INSERT INTO pedestrian_composition (id, name) VALUES (?, ?)");
    SqlInsert share(database,
                    "INSERT INTO pedestrian_composition_share (composition_id, type_id, share) VALUES (?, ?, ?)");
    for (const RoadPedestrianComposition &c : pedestrians.compositions()) {
        if (!composition.run({c.id, c.name}, reason))
            return false;
        for (const RoadPedestrianComposition::Share &s : c.shares) {
            if (!share.run({c.id, s.typeId, s.share}, reason))
                return false;
        }
    }
    // Regions, paths and settings run in this order, and a failure in one keeps the later ones
    // from running.
    return writePedestrianRegions(database, reason) && writePedestrianPaths(database, reason)
           && writePedestrianSettings(database, reason);
}

// All region kinds share one wide table. Fields that belong to a certain shape, such as the fan
// and stair values, are written for every region, so kind is needed to tell which of them matter.
// Outline points and crosswalk lamps go to child tables after the region's own row.
bool RoadNetFileWriter::writePedestrianRegions(QSqlDatabase database, QString *reason) const
{
    SqlInsert region(database, "INSERT INTO pedestrian_region (id, name, kind, layer_id, color, elevation,"
                               " speed_factor, evaluation, obstacle, boarding, alighting, width,"
                               " red_light_speed_factor, inner_radius, outer_radius, start_angle, sweep_angle,"
                               " stair_type, end_layer_id, transmission_speed, headroom, start_connection_length,"
                               " end_connection_length) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                               " ?, ?, ?, ?, ?, ?)");
    SqlInsert point(database, "INSERT INTO pedestrian_region_point (region_id, seq, x, y) VALUES (?, ?, ?, ?)");
    SqlInsert lamp(database, "INSERT INTO pedestrian_crosswalk_lamp (id, region_id, name, direction, phase_id)"
                             " VALUES (?, ?, ?, ?, ?)");
    SqlInsert controller(database, "INSERT INTO pedestrian_crosswalk_lamp_controller (lamp_id, controller_id)"
                                   " VALUES (?, ?)");
    for (const RoadPedestrianRegion &r : mNet.pedestrians().regions()) {
        // Only a stair leads to a second layer. For any other kind 0 is passed to idOrNull below,
        // so a leftover endLayerId in the region is not written as a layer reference.
        const bool stair = r.kind == RoadPedestrianRegionKind::Stair;
        // The 23 values must stay in the order of the column list above. Many neighbours are plain
        // numbers, so swapping two of them would go into the wrong columns without a compile
        // error.
        if (!region.run({r.id,
                         r.name,
                         RoadPedestrianNet::kindName(r.kind),
                         r.layerId,
                         colorText(r.color),
                         r.elevation,
                         r.speedFactor,
                         int(r.evaluation),
                         int(r.obstacle),
                         int(r.boarding),
                         int(r.alighting),
                         r.width,
                         r.redLightSpeedFactor,
                         r.fan.innerRadius,
                         r.fan.outerRadius,
                         r.fan.startAngle,
                         r.fan.sweepAngle,
                         r.stair.type,
                         idOrNull(stair ? r.stair.endLayerId : 0),
                         r.stair.transmissionSpeed,
                         r.stair.headroom,
                         r.stair.startConnectionLength,
                         r.stair.endConnectionLength},
                        reason))
            return false;
        // seq keeps the outline's order: points (0,0), (4,0), (4,3) get seq 0, 1 and 2. A region
        // without points just gets no rows here.
        for (int seq = 0; seq < r.points.size(); ++seq) {
            if (!point.run({r.id, seq, r.points[seq].x(), r.points[seq].y()}, reason))
                return false;
        }
        for (const RoadCrosswalkLamp &l : r.lamps) {
            // The direction is stored as a word rather than a flag, so a reader of the table has
            // to match these exact two spellings.
            const QString direction = QLatin1String(l.positive ? "positive" : "negative");
            // The lamp row goes in first, then its link to a controller. The link is written only
            // when the network really has a controller with that id; otherwise the lamp is kept
            // without a link row and this is not an error.
            if (!lamp.run({l.id, r.id, l.name, direction, idOrNull(l.phaseId)}, reason)
                || (mNet.signalController(l.controllerId) && !controller.run({l.id, l.controllerId}, reason)))
                return false;
        }
    }
    return true;
}

// Nodes come before paths because path ends carry node ids, and paths come before flows because a
// flow carries a path id.
bool RoadNetFileWriter::writePedestrianPaths(QSqlDatabase database, QString *reason) const
{
    SqlInsert node(database, "INSERT INTO pedestrian_node (id, kind, x, y, radius, settings) VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadPedestrianNode &n : mNet.pedestrians().nodes()) {
        // The common fields get columns of their own, while the remaining settings of a node are
        // packed into one value by RoadPedestrianNodeJson.
        if (!node.run({n.id, RoadPedestrianNodeJson::kindName(n.kind), n.position.x(), n.position.y(), n.radius,
                       RoadPedestrianNodeJson::settings(n)},
                      reason))
            return false;
    }
    SqlInsert path(database, "INSERT INTO pedestrian_path (id, name, local) VALUES (?, ?, ?)");
    SqlInsert ends(database, "INSERT INTO pedestrian_path_end (path_id, start_node_id, end_node_id) VALUES (?, ?, ?)");
    SqlInsert point(database, "INSERT INTO pedestrian_path_point (id, path_id, seq, x, y, radius)"
                              " VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadPedestrianPath &p : mNet.pedestrians().paths()) {
        // An end row exists only if at least one end is a node. With start 5 and end 0 a row is
        // written and the 0 goes through idOrNull; with both 0 there is no row at all, and the
        // path is still stored.
        if (!path.run({p.id, p.name, int(p.local)}, reason)
            || ((p.startNodeId || p.endNodeId) && !ends.run({p.id, idOrNull(p.startNodeId), idOrNull(p.endNodeId)}, reason)))
            return false;
        // Points have their own ids, but seq is what records their order along the path.
        for (int seq = 0; seq < p.points.size(); ++seq) {
            const RoadPedestrianPath::Point &o = p.points[seq];
            if (!point.run({o.id, p.id, seq, o.position.x(), o.position.y(), o.radius}, reason))
                return false;
        }
    }
    SqlInsert flow(database, "INSERT INTO pedestrian_flow (id, name, path_id, composition_id, pedestrians_per_hour,"
                             " start_time, end_time) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const RoadPedestrianFlow &f : mNet.pedestrians().flows()) {
        if (!flow.run({f.id, f.name, f.pathId, f.compositionId, f.pedestriansPerHour, f.startTime, f.endTime}, reason))
            return false;
    }
    return true;
}

// The heatmap and evaluation settings are single records, so their statements fix the id at 1
// instead of binding it. The colour scales can hold several entries and get a row for each.
bool RoadNetFileWriter::writePedestrianSettings(QSqlDatabase database, QString *reason) const
{
    const RoadPedestrianHeatmapSettings h = mNet.pedestrians().heatmapSettings();
    SqlInsert heatmap(database, "INSERT INTO pedestrian_heatmap (id, start_record_time, end_record_time,"
                                " data_interval_time, enable_heatmap, enable_global_heatmap, use_latest_aggregation,"
                                " visualization_type, auto_colors) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!heatmap.run({h.startRecordTime, h.endRecordTime, h.dataIntervalTime, int(h.enableHeatmap),
                      int(h.enableGlobalHeatmap), int(h.useLatestAggregation), h.visualizationType, int(h.autoColors)},
                     reason))
        return false;
    SqlInsert color(database, "INSERT INTO pedestrian_heatmap_color (scale, value, color) VALUES (?, ?, ?)");
    // The table holds pointers into h, which avoids copying the maps; h must therefore stay alive
    // until the loop below is done. The words are what the scale column stores to tell the three
    // maps apart.
    const std::pair<const char *, const QMap<qreal, QColor> *> scales[] = {
        {"traffic", &h.trafficColors}, {"density", &h.densityColors}, {"speed", &h.speedColors}};
    for (const auto &[scale, colors] : scales) {
        // QMap iterates in ascending key order and holds a key once, so one scale gives at most
        // one row per value. An empty map adds no rows.
        for (auto it = colors->cbegin(); it != colors->cend(); ++it) {
            if (!color.run({QLatin1String(scale), it.key(), colorText(it.value())}, reason))
                return false;
        }
    }
    const RoadPedestrianEvaluationSettings e = mNet.pedestrians().evaluationSettings();
    SqlInsert evaluation(database, "INSERT INTO pedestrian_evaluation (id, start_record_time, end_record_time,"
                                   " data_interval_time, global_evaluation, record_flow, record_density,"
                                   " record_speed) VALUES (1, ?, ?, ?, ?, ?, ?, ?)");
    // As the last insert of the pedestrian chain, its result is also the result of
    // writePedestrians when everything before it succeeded.
    return evaluation.run({e.startRecordTime, e.endRecordTime, e.dataIntervalTime, int(e.globalEvaluation),
                           int(e.recordFlow), int(e.recordDensity), int(e.recordSpeed)},
                          reason);
}

} // namespace TROVA_NET
