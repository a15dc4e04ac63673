/*
 * Holds a working copy of one scene, with mContinuous choosing which half of the fields counts:
 * the fragment scene's lists and signal control, or one whole continuous scene. Opening fills the
 * copy, callers then edit it through the accessors, and withContent lays it over a fragment scene.
 * The library is only read here: to take the content again, to compare, and to find a free id.
 */
#include "HostSceneDraft.h"

#include <algorithm>
#include <limits>

using TROVA_NET::RoadContinuousScene;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadSceneRoute;

void HostSceneDraft::open(const RoadFragmentScene &scene, bool newlyCreated)
{
    *this = HostSceneDraft();
    mOpen = true;
    mSceneId = scene.id;
    mNewlyCreated = newlyCreated;
    mRoutes = scene.routes;
    mPedestrianRoutes = scene.pedestrianRoutes;
    mSignalControl = scene.signalControl;
    mObstacles = scene.obstacles;
    mLamps = scene.lamps;
}

void HostSceneDraft::openContinuous(const RoadContinuousScene &scene)
{
    *this = HostSceneDraft();
    mOpen = true;
    mContinuous = true;
    mContinuousScene = scene;
}

void HostSceneDraft::close()
{
    *this = HostSceneDraft();
}

// A scene the library does not find leaves the copy as it stands. The mode, mSceneId and
// mNewlyCreated are kept either way.
void HostSceneDraft::reload(const TROVA_NET::RoadSceneLibrary &library)
{
    if (mContinuous) {
        if (const RoadContinuousScene *scene = library.continuousScene(mContinuousScene.id))
            mContinuousScene = *scene;
    } else if (const RoadFragmentScene *scene = library.fragmentScene(mSceneId)) {
        mRoutes = scene->routes;
        mPedestrianRoutes = scene->pedestrianRoutes;
        mSignalControl = scene->signalControl;
        mObstacles = scene->obstacles;
        mLamps = scene->lamps;
    }
}

RoadFragmentScene HostSceneDraft::withContent(RoadFragmentScene scene) const
{
    scene.routes = mRoutes;
    scene.pedestrianRoutes = mPedestrianRoutes;
    scene.obstacles = mObstacles;
    scene.lamps = mLamps;
    scene.signalControl = mSignalControl;
    return scene;
}

RoadSceneRoute *HostSceneDraft::route(qint64 id)
{
    // The non-const begin() parts mRoutes from storage shared with the library's scene, so writes
    // through the result stay in the draft. The pointer holds only until the list is next changed
    // or copied.
    const auto it = std::find_if(mRoutes.begin(), mRoutes.end(), [id](const RoadSceneRoute &r) { return r.id == id; });
    return it == mRoutes.end() ? nullptr : &*it;
}

TROVA_NET::RoadScenePedestrianRoute *HostSceneDraft::pedestrianRoute(qint64 id)
{
    const auto it = std::find_if(mPedestrianRoutes.begin(), mPedestrianRoutes.end(),
                                 [id](const TROVA_NET::RoadScenePedestrianRoute &r) { return r.id == id; });
    return it == mPedestrianRoutes.end() ? nullptr : &*it;
}

bool HostSceneDraft::differsFrom(const TROVA_NET::RoadSceneLibrary &library) const
{
    if (mContinuous) {
        if (mContinuousScene.id == 0)
            return !mContinuousScene.runsAs(RoadContinuousScene());
        const RoadContinuousScene *scene = library.continuousScene(mContinuousScene.id);
        return !scene || !scene->runsAs(mContinuousScene);
    }
    const RoadFragmentScene *scene = library.fragmentScene(mSceneId);
    // Laying the copy over the library's own scene leaves just the five drafted fields able to
    // differ. A scene gone from the library counts as a difference.
    return !scene || !scene->sameContent(withContent(*scene));
}

qint64 HostSceneDraft::nextRouteId(const TROVA_NET::RoadSceneLibrary &library) const
{
    const qint64 next = library.nextRouteId();
    // A library answer of 0 means its ids are used up; the maximum carries that through to the
    // last line, which returns 0. With 8 from the library and a draft obstacle 9, highest goes
    // from 7 to 9 and the new id is 10.
    qint64 highest = next == 0 ? std::numeric_limits<qint64>::max() : next - 1;
    for (const RoadSceneRoute &route : mRoutes)
        highest = std::max(highest, route.id);
    for (const TROVA_NET::RoadScenePedestrianRoute &route : mPedestrianRoutes)
        highest = std::max(highest, route.id);
    for (const TROVA_NET::RoadSceneObstacle &obstacle : mObstacles)
        highest = std::max(highest, obstacle.id);
    for (const TROVA_NET::RoadSceneLamp &lamp : mLamps)
        highest = std::max(highest, lamp.id);
    return highest == std::numeric_limits<qint64>::max() ? 0 : highest + 1;
}
