/*
 * Saves and restores three behaviour flags of the scene routes, in a table of their own keyed by
 * route id. Reading first gathers the whole table, then hands the flags out to the routes already
 * in the scene library, so the scenes and their routes must have been read before.
 */
#include "RoadNet.h"
#include "RoadNetFileReader.h"
#include "RoadNetFileWriter.h"
#include "SqlInsert.h"
#include "SqlRowReader.h"

#include <QHash>

namespace TROVA_NET {

namespace {

struct Behaviour
{
    bool forcePass;
    bool obeyRoadSpeedLimits;
    bool egoAssertive;
};

} // namespace

bool RoadNetFileWriter::writeSceneRouteBehaviour(QSqlDatabase database, QString *reason) const
{
    // Every route gets a row, even one with default flags, each flag stored as 0 or 1.
    SqlInsert insert(database, "INSERT INTO scene_route_behaviour (route_id, force_pass, obey_road_speed_limits,"
                               " ego_assertive) VALUES (?, ?, ?, ?)");
    for (const RoadFragmentScene &scene : mNet.sceneLibrary().fragmentScenes()) {
        for (const RoadSceneRoute &route : scene.routes) {
            if (!insert.run({route.id, int(route.forcePass), int(route.obeyRoadSpeedLimits),
                             int(route.egoAssertiveToBackground)},
                            reason))
                return false;
        }
    }
    return true;
}

// A route without a row (from a file of an older schema) keeps the
// defaults of a new route.
bool RoadNetFileReader::readSceneRouteBehaviour(QSqlDatabase database, RoadNet &net, QString *error) const
{
    QHash<qint64, Behaviour> behaviours;
    const bool read = forEachRow(
        database, QStringLiteral("scene_route_behaviour"),
        QStringLiteral("SELECT route_id, force_pass, obey_road_speed_limits, ego_assertive FROM scene_route_behaviour"),
        [&](SqlRowReader &row, QString *) {
            const qint64 routeId = row.id("route_id");
            const Behaviour behaviour{row.integer("force_pass") != 0, row.integer("obey_road_speed_limits") != 0,
                                      row.integer("ego_assertive") != 0};
            // Asked once after the four reads, so that a bad value in any column stops the reading
            // before it is kept.
            if (!row.ok())
                return false;
            // A second row for the same route would replace the first.
            behaviours.insert(routeId, behaviour);
            return true;
        },
        error);
    if (!read)
        return false;
    RoadSceneLibrary &library = net.sceneLibrary();
    // The scene is a copy: its new flags reach the library only through updateFragmentScene(),
    // which can refuse them.
    for (RoadFragmentScene scene : library.fragmentScenes()) {
        bool changed = false;
        for (RoadSceneRoute &route : scene.routes) {
            if (!behaviours.contains(route.id))
                continue;
            // Taking the entry out leaves behind only rows that no route claims. With rows for
            // routes 4 and 9 and a library holding only 4, route 9 remains and fails the file
            // below.
            const Behaviour behaviour = behaviours.take(route.id);
            route.forcePass = behaviour.forcePass;
            route.obeyRoadSpeedLimits = behaviour.obeyRoadSpeedLimits;
            route.egoAssertiveToBackground = behaviour.egoAssertive;
            changed = true;
        }
        if (changed && !library.updateFragmentScene(scene, error))
            return false;
    }
    // With several unknown routes the one named is arbitrary, as a hash has no fixed order.
    if (!behaviours.isEmpty())
        return fail(error, damaged(tr("the scene_route_behaviour table names the unknown route %1.")
                                       .arg(behaviours.cbegin().key())));
    return true;
}

} // namespace TROVA_NET
