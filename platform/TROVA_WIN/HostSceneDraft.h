#pragma once

#include "RoadSceneLibrary.h"

#include <QVector>

// The scene draft the workbench edits: a working copy of one fragment
// scene's routes. New and changed routes go to the copy; a checkpoint or a
// commit takes the copy into the network's scene library (a step of the
// history), a cancel drops what the copy holds beyond the library. So the
// draft has changes while its copy differs from its scene in the library.
class HostSceneDraft
{
public:
    bool isOpen() const { return mSceneId > 0; }
    qint64 sceneId() const { return mSceneId; }
    // Opened on a scene made for it, which has nothing in it yet.
    bool newlyCreated() const { return mNewlyCreated; }

    void open(const TROVA_NET::RoadFragmentScene &scene, bool newlyCreated);
    void close();
    // Takes the scene's routes as they are in the library again.
    void reload(const TROVA_NET::RoadFragmentScene &scene);

    const QVector<TROVA_NET::RoadSceneRoute> &routes() const { return mRoutes; }
    void addRoute(const TROVA_NET::RoadSceneRoute &route) { mRoutes.append(route); }
    // Null when the draft has no route of that id.
    TROVA_NET::RoadSceneRoute *route(qint64 id);

    // Whether the copy differs from the draft's scene in the library.
    bool differsFrom(const TROVA_NET::RoadSceneLibrary &library) const;
    // The id of a new route: above every route of the library and the draft;
    // 0 when none is left.
    qint64 nextRouteId(const TROVA_NET::RoadSceneLibrary &library) const;

private:
    qint64 mSceneId = 0;
    bool mNewlyCreated = false;
    QVector<TROVA_NET::RoadSceneRoute> mRoutes;
};
