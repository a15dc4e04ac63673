/*
 * Attaches imported routes and their recorded timelines to scene routes that the library already
 * holds. Import rows and timeline points are gathered by route id, matched against the routes of
 * the fragment scenes, and written back scene by scene. Rows of either table that find no route
 * fail the load, so the scene library must be filled first.
 */
#include "RoadNetFileReader.h"

#include "RoadNet.h"
#include "SqlRowReader.h"

#include <QHash>

#include <cmath>

namespace TROVA_NET {

// A file brought up from an older schema has no imported routes.
bool RoadNetFileReader::readSceneTrajectories(QSqlDatabase database, RoadNet &net, QString *error) const
{
    QHash<qint64, RoadRouteImport> imports;
    const bool importsRead = forEachRow(
        database, QStringLiteral("scene_route_import"),
        QStringLiteral("SELECT route_id, batch_id, batch_name, source_file_name, object_id, coordinate_system,"
                       " execution_mode, length, width FROM scene_route_import"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 routeId = row.id("route_id");
            RoadRouteImport import;
            import.batchId = row.id("batch_id");
            import.batchName = row.text("batch_name");
            import.sourceFileName = row.text("source_file_name");
            import.objectId = row.text("object_id");
            import.coordinateSystem = row.text("coordinate_system");
            import.executionMode = row.integer("execution_mode");
            import.length = row.number("length");
            import.width = row.number("width");
            if (!row.ok())
                return false;
            // Batch ids start at 1 and the execution mode is 0 or 1. A length or width of exactly
            // 0 is accepted.
            if (import.batchId < 1 || (import.executionMode != 0 && import.executionMode != 1) || import.length < 0
                || import.width < 0)
                return fail(reason, tr("the imported route %1 has an unknown batch or execution mode, or a size below 0.")
                                        .arg(routeId));
            imports.insert(routeId, import);
            return true;
        },
        error);
    QHash<qint64, QVector<RoadTimedPoint>> timelines;
    // Sorted by seq and not by time_sec, so that times running backwards stay visible to the check
    // further down.
    const bool timelinesRead =
        importsRead
        && readInner<RoadTimedPoint>(
            database, QStringLiteral("scene_route_timeline"),
            QStringLiteral("SELECT route_id, time_sec, x, y, heading_deg, speed_kmh FROM scene_route_timeline"
                           " ORDER BY route_id, seq"),
            "route_id",
            [](SqlRowReader &row) {
                RoadTimedPoint point;
                point.timeSec = row.number("time_sec");
                point.position = QPointF(row.number("x"), row.number("y"));
                point.headingDeg = row.number("heading_deg");
                point.speedKmh = row.number("speed_kmh");
                return point;
            },
            &timelines, error);
    if (!timelinesRead)
        return false;

    RoadSceneLibrary &library = net.sceneLibrary();
    for (RoadFragmentScene scene : library.fragmentScenes()) {
        bool changed = false;
        for (RoadSceneRoute &route : scene.routes) {
            // A route without an import row leaves its timeline points, if it has some, in the
            // hash, where noneLeft finds them at the end.
            if (!imports.contains(route.id))
                continue;
            route.import = imports.take(route.id);
            route.import.timeline = timelines.take(route.id);
            for (int i = 1; i < route.import.timeline.size(); ++i) {
                // Times must strictly increase: 0, 0.5, 0.5 fails at i = 2. Written as a negated
                // >, the test also refuses a NaN, which a plain <= would let through. A timeline
                // of one point or none has nothing to compare and passes.
                if (!(route.import.timeline[i].timeSec > route.import.timeline[i - 1].timeSec))
                    return fail(error, damaged(tr("the recorded times of the imported route %1 do not increase.")
                                                   .arg(route.id)));
            }
            changed = true;
        }
        // scene is a copy, so it has to be written back; scenes without an imported route are left
        // alone.
        if (changed && !library.updateFragmentScene(scene, error))
            return false;
    }
    if (!imports.isEmpty())
        return fail(error, damaged(tr("the scene_route_import table names the unknown route %1.")
                                       .arg(imports.cbegin().key())));
    return noneLeft(timelines, QStringLiteral("scene_route_timeline"), tr("points"), tr("imported route"), error);
}

} // namespace TROVA_NET
