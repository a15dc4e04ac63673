#pragma once

#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QVariantMap>

// The sample library with ego routes, and the host's vehicles under test,
// for the run commands' tests: fragment scene 1 "Cut-in" with the ego
// routes 11 "Ego A" and 12 "Ego B", scene 2 without ego routes, scene 3
// "Left turn" with route 31; continuous scene 1 runs 1 (route 11) then 3
// (route 31), continuous scene 2 runs 3 twice, the first time without a
// route. Vehicles: the built-ins -1 and -2 (may drive several routes), -3
// and -4 (keyboard), user vehicle 5 connected, 6 not.
namespace RunsFixture {

inline QVariantMap ego(qint64 routingId, const QString &name)
{
    return {{"routingId", routingId}, {"name", name}};
}

inline QVariantMap segment(qint64 fragmentSceneId, qint64 routingId, const QString &name)
{
    return {{"fragmentSceneId", fragmentSceneId}, {"executiveRoutingId", routingId}, {"fragmentName", name}};
}

inline QVariantMap vehicle(qint64 id, bool multiple, bool connected = false)
{
    return {{"id", id},
            {"name", QStringLiteral("Vehicle %1").arg(id)},
            {"builtin", id < 0},
            {"selectableMultiple", multiple},
            {"communicationConnected", connected},
            {"algorithmOnline", connected}};
}

inline QVariantList vehicles()
{
    return {vehicle(-1, true), vehicle(-2, true), vehicle(-3, false), vehicle(-4, false), vehicle(5, false, true),
            vehicle(6, false)};
}

inline QVariantMap library()
{
    QVariantMap map = WorkspaceFixture::library();
    map.insert("fragmentSceneItems",
               QVariantList{QVariantMap{{"id", "scene:1"},
                                        {"rawId", 1},
                                        {"name", "Cut-in"},
                                        {"egos", QVariantList{ego(11, "Ego A"), ego(12, " Ego B ")}}},
                            QVariantMap{{"id", "scene:2"}, {"rawId", 2}, {"name", "Crossing"}},
                            QVariantMap{{"id", "scene:3"},
                                        {"rawId", 3},
                                        {"name", "Left turn"},
                                        {"egos", QVariantList{ego(31, "Left ego"), ego(0, "No route")}}}});
    QVariantMap morning = WorkspaceFixture::continuousScene(1, "Morning", true, {1, 3});
    morning.insert("segments", QVariantList{segment(1, 11, "Cut-in"), segment(3, 31, "Left turn")});
    QVariantMap evening = WorkspaceFixture::continuousScene(2, "Evening", true, {3, 3});
    evening.insert("segments", QVariantList{segment(3, 0, "Left turn"), segment(3, 31, "Left turn")});
    map.insert("continuousSceneItems", QVariantList{morning, evening});
    // Both continuous scenes in the root, where a selection finds them.
    using WorkspaceFixture::placement;
    map.insert("scenePlacementItems",
               QVariantList{placement("fragment", 1, 0, 0), placement("fragment", 2, 1, 0),
                            placement("fragment", 3, 2, 0), placement("continuous", 1, 0, 0),
                            placement("continuous", 2, 0, 1)});
    map.insert("fragmentRevisionItems",
               QVariantList{QVariantMap{{"sceneId", 1},
                                        {"name", "Cut-in (saved)"},
                                        {"executiveRoutingItems",
                                         QVariantList{QVariantMap{{"value", 11}, {"name", "Ego A"}}}}},
                            QVariantMap{{"sceneId", 3},
                                        {"name", "Left turn (saved)"},
                                        {"executiveRoutingItems",
                                         QVariantList{QVariantMap{{"value", 31}, {"name", "Left ego"}}}}}});
    map.insert("externalEgoItems", vehicles());
    return map;
}

inline QVariantMap assignment(qint64 fragmentSceneId, qint64 routingId, qint64 externalEgoId)
{
    return {{"fragmentSceneId", fragmentSceneId}, {"routingId", routingId}, {"externalEgoId", externalEgoId}};
}

// A run state as a snapshot or answer reports it.
inline QVariantMap run(bool running, bool paused, quint64 generation, qint64 timeMs,
                       const QString &mode = QStringLiteral("preview"))
{
    return {{"simulationRunning", running},
            {"simulationPaused", paused},
            {"simulationMode", mode},
            {"runGeneration", generation},
            {"simulationTimeMs", timeMs}};
}

// A workspace on the scriptable host with the library above, the scene
// selected and the host's snapshots reaching the controller.
struct Runs : WorkspaceOnHost
{
    explicit Runs(const QString &sceneKey = QStringLiteral("scene:1"))
    {
        QObject::connect(link.service.data(), &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed, &controller,
                         &TrovaAutoWorkspaceController::refreshFromWorkspaceSnapshot);
        // The link status lists the same vehicles as the snapshot.
        answer(QStringLiteral("externalCommunication.status"),
               {{"success", true}, {"data", QVariantMap{{"items", vehicles()}}}});
        controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(library()));
        if (sceneKey.startsWith(QLatin1String("continuous:")))
            showContinuousScenes();
        if (!sceneKey.isEmpty())
            controller.selectScene(sceneKey);
        link.host->commands.clear();
        link.host->journal.clear();
        baseline = rowCount();
    }

    void showContinuousScenes()
    {
        controller.setContinuousSceneFeatureEnabled(true);
        controller.setSceneTypeFilter(QStringLiteral("continuous"));
    }

    // The snapshot the host publishes, with the run state given.
    void publish(const QVariantMap &runState)
    {
        QVariantMap map = library();
        map.insert(runState);
        controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(map, true));
    }
    // The operation log's rows since the fixture was made.
    QStringList newRows() { return rows().mid(baseline); }
    QString message() const { return controller.lastUserMessage(); }

    int baseline = 0;
};

} // namespace RunsFixture
