#pragma once

#include "RoadContinuousScene.h"
#include "RoadFragmentScene.h"
#include "RoadRunSettings.h"
#include "RoadSceneFolder.h"

#include <QVariantList>
#include <QVariantMap>
#include <QVector>

class HostServerWindow;
class HostSession;

// The snapshots the workbench reads: whether there is a network and which,
// the run (its state, vehicles, counts, events and result), the lamps and
// the vehicles under test; the full one also the network's figures and
// bounds, the scene library, the scenes' routes and the history.
class HostSnapshots
{
public:
    HostSnapshots(HostSession &session, const HostServerWindow &window);

    // The full one, or the runtime one for the user interface.
    QVariantMap snapshot(bool full);
    // The run flags alone.
    QVariantMap runtimeState() const;

private:
    // What the scene library and the scenes' routes are made from. The lists
    // are kept as copies: one left unchanged shares its data with the
    // session's, so telling that nothing changed costs no walk over routes.
    struct SceneSource
    {
        QVector<TROVA_NET::RoadSceneFolder> folders;
        QVector<TROVA_NET::RoadFragmentScene> fragmentScenes;
        QVector<TROVA_NET::RoadContinuousScene> continuousScenes;
        TROVA_NET::RoadRunSettings settings;
        bool draftOpen = false;
        bool draftContinuous = false;
        qint64 draftSceneId = 0;
        QVector<TROVA_NET::RoadSceneRoute> draftRoutes;
        QVector<TROVA_NET::RoadSceneObstacle> draftObstacles;
        QVector<TROVA_NET::RoadScenePedestrianRoute> draftPedestrianRoutes;

        bool operator==(const SceneSource &other) const;
    };

    SceneSource sceneSource() const;
    void putSceneItems(QVariantMap &map);
    QVariantList signalItems();
    void putEgoKeys(QVariantMap &map, bool full) const;

    HostSession &mSession;
    const HostServerWindow &mWindow;
    // The scene keys of the last full snapshot and what they were made from:
    // a refresh with the scenes and the draft unchanged reuses them.
    SceneSource mSceneSource;
    QVariantMap mSceneItems;
    bool mSceneItemsMade = false;
};
