/*
 * Stores the pedestrian routes of the fragment scenes in two tables and reads them back. Writing
 * puts down a route row, then its waypoints and path points, which share one table and are told
 * apart by the kind column. Reading loads routes and points separately, joins them by route id and
 * groups them by scene. The fragment scenes must already be in the library when the read starts.
 */
#include "RoadNet.h"
#include "RoadNetFileReader.h"
#include "RoadNetFileWriter.h"
#include "SqlInsert.h"
#include "SqlRowReader.h"

#include <QHash>

#include <utility>

namespace TROVA_NET {

namespace {

const QLatin1String WaypointKind("waypoint");
const QLatin1String PathKind("path");

// A route as its row gives it, before its points and scene are joined.
struct RouteRow
{
    // Kept beside the route because the scene is looked up after the query has finished.
    qint64 sceneId;
    RoadScenePedestrianRoute route;
};

} // namespace

bool RoadNetFileWriter::writeScenePedestrianRoutes(QSqlDatabase database, QString *reason) const
{
    SqlInsert route(database, "INSERT INTO scene_pedestrian_route (id, scene_id, seq, name, composition_id,"
                              " duration_sec, pedestrian_count) VALUES (?, ?, ?, ?, ?, ?, ?)");
    SqlInsert point(database, "INSERT INTO scene_pedestrian_route_point (route_id, kind, seq, x, y)"
                              " VALUES (?, ?, ?, ?, ?)");
    for (const RoadFragmentScene &scene : mNet.sceneLibrary().fragmentScenes()) {
        // The index is stored as seq, and the reader sorts by it to restore the order within the
        // scene.
        for (int seq = 0; seq < scene.pedestrianRoutes.size(); ++seq) {
            const RoadScenePedestrianRoute &r = scene.pedestrianRoutes.at(seq);
            if (!route.run({r.id, scene.id, seq, r.name, r.compositionId, r.durationSec, r.pedestrianCount}, reason))
                return false;
            // The pairs carry pointers, so the point lists are not copied. Numbering restarts for
            // each kind: 2 waypoints and 3 path points get seq 0 to 1 and 0 to 2.
            for (const auto &[kind, points] :
                 {std::make_pair(WaypointKind, &r.waypoints), std::make_pair(PathKind, &r.path)}) {
                for (int i = 0; i < points->size(); ++i) {
                    if (!point.run({r.id, kind, i, points->at(i).x(), points->at(i).y()}, reason))
                        return false;
                }
            }
        }
    }
    return true;
}

// A file brought up from an older schema has no pedestrian area routes.
bool RoadNetFileReader::readScenePedestrianRoutes(QSqlDatabase database, RoadNet &net, QString *error) const
{
    QVector<RouteRow> rows;
    const bool routesRead = forEachRow(
        database, QStringLiteral("scene_pedestrian_route"),
        QStringLiteral("SELECT id, scene_id, name, composition_id, duration_sec, pedestrian_count"
                       " FROM scene_pedestrian_route ORDER BY scene_id, seq"),
        [&](SqlRowReader &row, QString *) {
            RouteRow read;
            read.route.id = row.id("id");
            read.sceneId = row.id("scene_id");
            read.route.name = row.text("name");
            read.route.compositionId = row.id("composition_id");
            read.route.durationSec = row.integer("duration_sec");
            read.route.pedestrianCount = row.integer("pedestrian_count");
            // A row that is not ok is left out, and the false returned below passes the failure on
            // to forEachRow.
            if (row.ok())
                rows.append(read);
            return row.ok();
        },
        error);
    QHash<qint64, QVector<QPointF>> waypoints;
    QHash<qint64, QVector<QPointF>> paths;
    const auto readPoints = [&](const QLatin1String &kind, QHash<qint64, QVector<QPointF>> *points) {
        return readInner<QPointF>(
            database, QStringLiteral("scene_pedestrian_route_point"),
            QStringLiteral("SELECT route_id, x, y FROM scene_pedestrian_route_point WHERE kind = '%1'"
                           " ORDER BY route_id, seq")
                .arg(kind),
            "route_id", [](SqlRowReader &row) { return QPointF(row.number("x"), row.number("y")); }, points, error);
    };
    if (!routesRead || !readPoints(WaypointKind, &waypoints) || !readPoints(PathKind, &paths))
        return false;

    RoadSceneLibrary &library = net.sceneLibrary();
    QHash<qint64, QVector<RoadScenePedestrianRoute>> byScene;
    for (RouteRow &row : rows) {
        if (!library.fragmentScene(row.sceneId))
            return fail(error, damaged(tr("the pedestrian area route %1 belongs to the unknown fragment scene %2.")
                                           .arg(row.route.id)
                                           .arg(row.sceneId)));
        // take() removes the points from the hash, so what remains after the loop belongs to no
        // route that was read. A route without points gets empty lists.
        row.route.waypoints = waypoints.take(row.route.id);
        row.route.path = paths.take(row.route.id);
        byScene[row.sceneId].append(row.route);
    }
    // Scenes without routes are not in byScene and stay as they are. The others are copied,
    // changed and handed back, since updateFragmentScene can refuse them.
    for (auto it = byScene.cbegin(); it != byScene.cend(); ++it) {
        RoadFragmentScene scene = *library.fragmentScene(it.key());
        scene.pedestrianRoutes = it.value();
        if (!library.updateFragmentScene(scene, error))
            return false;
    }
    // Merges the leftovers so that one check covers both kinds. A route id left in both hashes
    // keeps one entry, which is enough to report it.
    waypoints.insert(paths);
    return noneLeft(waypoints, QStringLiteral("scene_pedestrian_route_point"), QStringLiteral("points"),
                    QStringLiteral("pedestrian area route"), error);
}

} // namespace TROVA_NET
