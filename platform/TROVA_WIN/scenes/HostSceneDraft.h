#pragma once

#include "RoadSceneLibrary.h"

#include <QVector>

// The one scene draft the workbench edits at a time: a working copy of a
// fragment scene's routes and signal control, or of a continuous scene's run (its segments and
// how often it runs). Changes go to the copy; a checkpoint or a commit
// takes the copy into the network's scene library (a step of the history),
// a cancel drops what the copy holds beyond the library. So the draft has
// changes while its copy differs from its scene in the library. A new
// continuous scene is in the library only from its first checkpoint or its
// commit on; until then its id is 0 and its copy keeps its name and folder.
class HostSceneDraft
{
public:
    bool isOpen() const { return mOpen; }
    bool continuous() const { return mContinuous; }
    // The scene the draft edits; 0 for a continuous scene not stored yet.
    qint64 sceneId() const { return mContinuous ? mContinuousScene.id : mSceneId; }
    // Opened on a fragment scene made for it, which had nothing in it yet.
    bool newlyCreated() const { return mNewlyCreated; }

    void open(const TROVA_NET::RoadFragmentScene &scene, bool newlyCreated);
    void openContinuous(const TROVA_NET::RoadContinuousScene &scene);
    void close();
    // Takes the scene's content as it is in the library again.
    void reload(const TROVA_NET::RoadSceneLibrary &library);

    const QVector<TROVA_NET::RoadSceneRoute> &routes() const { return mRoutes; }
    QVector<TROVA_NET::RoadSceneRoute> &routes() { return mRoutes; }
    void addRoute(const TROVA_NET::RoadSceneRoute &route) { mRoutes.append(route); }
    // Null when the draft has no route of that id.
    TROVA_NET::RoadSceneRoute *route(qint64 id);
    // The routes of its pedestrians who walk the pedestrian areas, and the
    // one of an id (null when there is none).
    const QVector<TROVA_NET::RoadScenePedestrianRoute> &pedestrianRoutes() const { return mPedestrianRoutes; }
    QVector<TROVA_NET::RoadScenePedestrianRoute> &pedestrianRoutes() { return mPedestrianRoutes; }
    TROVA_NET::RoadScenePedestrianRoute *pedestrianRoute(qint64 id);
    // The scene's own obstacles and signal lamps.
    const QVector<TROVA_NET::RoadSceneObstacle> &obstacles() const { return mObstacles; }
    QVector<TROVA_NET::RoadSceneObstacle> &obstacles() { return mObstacles; }
    const QVector<TROVA_NET::RoadSceneLamp> &lamps() const { return mLamps; }
    QVector<TROVA_NET::RoadSceneLamp> &lamps() { return mLamps; }
    // The scene with the draft's content.
    TROVA_NET::RoadFragmentScene withContent(TROVA_NET::RoadFragmentScene scene) const;

    // The fragment scene's own signal control, as edited.
    const TROVA_NET::RoadSceneSignalControl &signalControl() const { return mSignalControl; }
    TROVA_NET::RoadSceneSignalControl &signalControl() { return mSignalControl; }

    const TROVA_NET::RoadContinuousScene &continuousScene() const { return mContinuousScene; }
    TROVA_NET::RoadContinuousScene &continuousScene() { return mContinuousScene; }

    // Whether the copy differs from the draft's scene in the library; a
    // new continuous scene's from an empty one.
    bool differsFrom(const TROVA_NET::RoadSceneLibrary &library) const;
    // The id of a new route, pedestrian area route, obstacle or lamp: above
    // every id of the library and the draft; 0 when none is left.
    qint64 nextRouteId(const TROVA_NET::RoadSceneLibrary &library) const;

private:
    bool mOpen = false;
    bool mContinuous = false;
    qint64 mSceneId = 0;
    bool mNewlyCreated = false;
    QVector<TROVA_NET::RoadSceneRoute> mRoutes;
    QVector<TROVA_NET::RoadScenePedestrianRoute> mPedestrianRoutes;
    TROVA_NET::RoadSceneSignalControl mSignalControl;
    QVector<TROVA_NET::RoadSceneObstacle> mObstacles;
    QVector<TROVA_NET::RoadSceneLamp> mLamps;
    TROVA_NET::RoadContinuousScene mContinuousScene;
};
