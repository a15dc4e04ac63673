/*
 * Stores the recorded trajectories of scene routes that came from an import. For such a route one
 * row describes the source and the object, and the timeline follows with one row per timed point.
 */
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "SqlInsert.h"

namespace TROVA_NET {

bool RoadNetFileWriter::writeSceneTrajectories(QSqlDatabase database, QString *reason) const
{
    SqlInsert import(database, "INSERT INTO scene_route_import (route_id, batch_id, batch_name, source_file_name,"
                               " object_id, coordinate_system, execution_mode, length, width) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlInsert point(database, "INSERT INTO scene_route_timeline (route_id, seq, time_sec, x, y, heading_deg,"
                              " speed_kmh) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const RoadFragmentScene &scene : mNet.sceneLibrary().fragmentScenes()) {
        for (const RoadSceneRoute &route : scene.routes) {
            const RoadRouteImport &i = route.import;
            // Routes that were not imported are skipped without an error, so having no
            // scene_route_import row marks them.
            if (!i.isImported())
                continue;
            if (!import.run({route.id, i.batchId, i.batchName, i.sourceFileName, i.objectId, i.coordinateSystem,
                             i.executionMode, i.length, i.width},
                            reason))
                return false;
            // seq is the position in the timeline and is stored beside time_sec, so two points
            // with the same time still keep their order. An imported route with an empty timeline
            // has only its import row.
            for (int seq = 0; seq < i.timeline.size(); ++seq) {
                const RoadTimedPoint &p = i.timeline[seq];
                if (!point.run({route.id, seq, p.timeSec, p.position.x(), p.position.y(), p.headingDeg, p.speedKmh},
                               reason))
                    return false;
            }
        }
    }
    return true;
}

} // namespace TROVA_NET
