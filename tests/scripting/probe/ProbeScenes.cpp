/*
 * Gives access to the scene objects of the open network and makes the host's calls on such
 * objects. The getters go through the network's interface objects, while the two functions that
 * add content change the road network's own scene library. Drawing a trigger uses both sides:
 * routes come from the library's data, and whether they cross is asked of the matching interface
 * objects.
 */
#include "ProbeScenes.h"

#include "ProbeNetworks.h"

#include <NetSceneObjects.h>
#include <RoadNet.h>
#include <RoadNetSamples.h>

#include <IAutoFragmentScene.h>
#include <IAutoScript.h>
#include <IObstacle.h>
#include <ISingleRouting.h>
#include <IWaypoint.h>

namespace {

// Looked up on each call instead of being kept, so the answer follows whatever network
// openNetwork() returns at that moment.
TROVA_NET::NetSceneObjects &scenes()
{
    return openNetwork().interfaces.scenes();
}

} // namespace

QList<IAutoFragmentScene *> ProbeScenes::fragmentScenes()
{
    return scenes().fragmentScenes();
}

QList<ISingleRouting *> ProbeScenes::singleRoutings()
{
    return scenes().singleRoutings();
}

QList<IAutoScript *> ProbeScenes::autoScripts()
{
    return scenes().autoScripts();
}

QList<IObstacle *> ProbeScenes::obstacles()
{
    return scenes().obstacles();
}

ISingleRouting *ProbeScenes::singleRouting(long id)
{
    return scenes().singleRouting(id);
}

IWaypoint *ProbeScenes::waypoint(long id)
{
    return scenes().waypoint(id);
}

void ProbeScenes::addSceneLibrary(const QString &kind)
{
    TROVA_NET::RoadNetSamples::addSceneLibrary(openNetwork().net, kind);
}

// Edits a copy of the first scene with that name and stores it at the end. Each early false leaves
// the library's scene unchanged: no such name, no ego route with at least two waypoints, or no
// background route that crosses it.
bool ProbeScenes::drawTriggerAndObstacle(const QString &sceneName, const QString &triggerName, double ttcSec)
{
    TROVA_NET::RoadSceneLibrary &library = openNetwork().net.sceneLibrary();
    // Taken by value on purpose of the later update: ego and background point into this copy's
    // routes, so nothing may be added to scene.routes while they are in use.
    for (TROVA_NET::RoadFragmentScene scene : library.fragmentScenes()) {
        if (scene.name != sceneName)
            continue;
        const TROVA_NET::RoadSceneRoute *ego = nullptr;
        // Keeps the first ego route: for routes ego A, background B, ego C, the pointer is set at
        // A and then carried unchanged past B and C.
        for (const TROVA_NET::RoadSceneRoute &route : scene.routes)
            ego = !ego && route.kind == TROVA_NET::RoadParticipantKind::Ego ? &route : ego;
        if (!ego || ego->waypoints.size() < 2)
            return false;
        // A trigger waits for the ego vehicle where the two paths meet.
        TROVA_NET::RoadSceneRoute *background = nullptr;
        for (TROVA_NET::RoadSceneRoute &route : scene.routes) {
            // The crossing is computed only until a background route is found, because the cheaper
            // tests come first. An mrDistance of 0 or below counts as no crossing.
            if (route.kind != TROVA_NET::RoadParticipantKind::Ego && !background
                && crossPoint(scenes().singleRouting(route.id), scenes().singleRouting(ego->id)).mrDistance > 0)
                background = &route;
        }
        if (!background)
            return false;
        background->trigger = {4, triggerName, ego->id, ttcSec, true};
        const QPointF at = ego->waypoints[1].position;
        // The corners lie one unit from the waypoint on each axis: around (10, 5) they are (9, 4),
        // (11, 4), (11, 6) and (9, 6). The id comes from the library's route id source.
        scene.obstacles.append({library.nextRouteId(), triggerName + QStringLiteral(" block"),
                                {at + QPointF(-1, -1), at + QPointF(1, -1), at + QPointF(1, 1), at + QPointF(-1, 1)},
                                2,
                                30});
        // Only this call brings the trigger and the obstacle into the library, and its answer is
        // the function's.
        return library.updateFragmentScene(scene);
    }
    return false;
}

bool ProbeScenes::roadIsOnSingleRouting(ISingleRouting *routing, long roadId, bool isLink)
{
    return routing->roadIsOnSingleRouting(roadId, isLink);
}

QString ProbeScenes::roadIsOnSingleRoutingNumbers(ISingleRouting *routing, long roadId, bool isLink)
{
    // Both numbers start at -1, so a routing that writes neither shows up as "off -1 -1" or "on -1
    // -1".
    int waypointNumber = -1;
    int roadNumber = -1;
    const bool on = routing->roadIsOnSingleRouting(roadId, isLink, waypointNumber, roadNumber);
    return QStringLiteral("%1 %2 %3").arg(on ? QStringLiteral("on") : QStringLiteral("off")).arg(waypointNumber)
        .arg(roadNumber);
}

Online::CrossPoint ProbeScenes::crossPoint(ISingleRouting *routing, ISingleRouting *other)
{
    // The call requires two lists to fill with sections; they are dropped here and only the
    // crossing is passed on.
    QList<ISection *> roads;
    QList<ISection *> otherRoads;
    return routing->crossPointToOtherSingleRouting(other, roads, otherRoads);
}

int ProbeScenes::detailTriggerType(IAutoScript *script)
{
    return int(script->detailTriggerType());
}

qreal ProbeScenes::ttc(IAutoScript *script)
{
    return script->ttc();
}

bool ProbeScenes::isStatic(IObstacle *obstacle)
{
    return obstacle->isStatic();
}

QString ProbeScenes::waypointName(IWaypoint *waypoint)
{
    return waypoint->name();
}

int ProbeScenes::executiveRoutingCount(IAutoFragmentScene *scene)
{
    return scene->executiveSingleRoutings().size();
}
