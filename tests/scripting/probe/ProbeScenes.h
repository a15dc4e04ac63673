#pragma once

#include <Online/CrossPoint.h>

#include <QList>
#include <QString>

class IAutoFragmentScene;
class IAutoScript;
class IObstacle;
class ISingleRouting;
class IWaypoint;

// The open reference network's scene objects as the host hands them out,
// and what the host does with such objects, which may be Python's.
class ProbeScenes
{
public:
    static QList<IAutoFragmentScene *> fragmentScenes();
    static QList<ISingleRouting *> singleRoutings();
    static QList<IAutoScript *> autoScripts();
    static QList<IObstacle *> obstacles();
    static ISingleRouting *singleRouting(long id);
    static IWaypoint *waypoint(long id);

    // Adds the sample scene library of that network kind to the open
    // network (as trova-sample-net does).
    static void addSceneLibrary(const QString &kind);
    // Draws on the fragment scene of that name what a user draws in the
    // workbench: a trigger on its first background route that crosses its
    // ego route, released by the ego route, and a square obstacle around
    // the ego route's second waypoint. False when there is no such route.
    static bool drawTriggerAndObstacle(const QString &sceneName, const QString &triggerName, double ttcSec);

    // The host's calls.
    static bool roadIsOnSingleRouting(ISingleRouting *routing, long roadId, bool isLink);
    // The four-argument form, with the two numbers it starts from; what
    // the routing left in them, as "waypoint road", after the answer.
    static QString roadIsOnSingleRoutingNumbers(ISingleRouting *routing, long roadId, bool isLink);
    static Online::CrossPoint crossPoint(ISingleRouting *routing, ISingleRouting *other);
    static int detailTriggerType(IAutoScript *script);
    static qreal ttc(IAutoScript *script);
    static bool isStatic(IObstacle *obstacle);
    static QString waypointName(IWaypoint *waypoint);
    static int executiveRoutingCount(IAutoFragmentScene *scene);
};
