#pragma once

#include "TrovaAutoWorkspaceController.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QVariantMap>

// Snapshots and a scene library as a host reports them, for the workspace
// controller's tests.
namespace WorkspaceFixture {

// A host's refusal of a command, and its success with the answer's data.
inline const QVariantMap HostRefusal{{"success", false}, {"message", "宿主拒绝"}, {"level", "error"}};
inline QVariantMap hostSuccess(const QVariantMap &data = {})
{
    return {{"success", true}, {"message", "宿主完成"}, {"data", data}};
}

// An open draft's record as a library command sees it.
inline QVariantMap activeDraft(qint64 sourceSceneId, bool dirty = false,
                               const QString &type = QStringLiteral("fragment"))
{
    return {{"active", true}, {"sourceSceneId", sourceSceneId}, {"dirty", dirty}, {"draftType", type}};
}

// A snapshot read from a host map, valid unless the map says otherwise.
inline TrovaAutoWorkspaceSnapshot snapshot(const QVariantMap &map, bool runtimeRefresh = false)
{
    TrovaAutoWorkspaceSnapshot result;
    result.readHostMap(map, false);
    result.valid = map.value(QStringLiteral("valid"), true).toBool();
    result.errorText = map.value(QStringLiteral("errorText")).toString();
    result.runtimeRefresh = runtimeRefresh;
    return result;
}

inline QVariantMap folder(qint64 id, const QString &name, qint64 parentId, int orderIndex,
                          const QString &type = QStringLiteral("fragment"))
{
    return {{"id", QStringLiteral("folder:%1").arg(id)},
            {"rawId", id},
            {"name", name},
            {"parentFolderId", parentId},
            {"orderIndex", orderIndex},
            {"sceneType", type}};
}

inline QVariantMap placement(const QString &type, qint64 sceneId, qint64 folderId, int orderIndex)
{
    return {{"sceneType", type}, {"sceneId", sceneId}, {"folderId", folderId}, {"orderIndex", orderIndex}};
}

inline QVariantMap continuousScene(qint64 id, const QString &name, bool valid, const QVariantList &fragmentIds)
{
    QVariantList segments;
    for (const QVariant &fragmentId : fragmentIds)
        segments << QVariantMap{{"fragmentSceneId", fragmentId}};
    return {{"id", QStringLiteral("continuous:%1").arg(id)},
            {"name", name},
            {"valid", valid},
            {"segmentCount", segments.size()},
            {"infiniteLoop", false},
            {"loopCount", 2},
            {"segments", segments}};
}

// A full snapshot's map: fragment folder "Junctions" (1) holding folder
// "Left turns" (2); fragment scenes 1 "Cut-in" (root), 2 "Crossing" (in 1),
// 3 "Left turn" (in 2), 4 without id; continuous folder "Commutes" (3)
// holding continuous scene 1 "Morning" (fragments 1 and 3), and continuous
// scene 2 "Evening" (fragment 3 twice) in the root.
inline QVariantMap library()
{
    const QString fragment = QStringLiteral("fragment");
    const QString continuous = QStringLiteral("continuous");
    return {
        {"projectSessionToken", 7},
        {"linkCount", 8},
        {"laneCount", 16},
        {"fragmentSceneCount", 3},
        {"continuousSceneCount", 2},
        {"sceneFolderItems",
         QVariantList{folder(1, "Junctions", 0, 0, fragment), folder(2, "Left turns", 1, 0, fragment),
                      folder(3, "Commutes", 0, 0, continuous)}},
        {"scenePlacementItems",
         QVariantList{placement(fragment, 1, 0, 0), placement(fragment, 2, 1, 0), placement(fragment, 3, 2, 0),
                      placement(continuous, 1, 3, 0), placement(continuous, 2, 0, 0)}},
        {"fragmentSceneItems",
         QVariantList{QVariantMap{{"id", "scene:1"}, {"name", "Cut-in"}, {"participantCount", 2}},
                      QVariantMap{{"id", "scene:2"}, {"name", "Crossing"}},
                      QVariantMap{{"id", "scene:3"}, {"name", "Left turn"}, {"participantCount", 1}},
                      QVariantMap{{"name", "No id"}}}},
        {"continuousSceneItems",
         QVariantList{continuousScene(1, "Morning", true, {1, 3}), continuousScene(2, "Evening", false, {3, 3})}},
    };
}

// The titles of the event log's rows, newest first, and of the operation
// log's rows, oldest first; the detail of the last operation.
inline QStringList eventTitles(TrovaAutoWorkspaceController &controller)
{
    QAbstractItemModel *events = controller.eventLogModel();
    QStringList titles;
    for (int row = 0; row < events->rowCount(); ++row)
        titles << events->data(events->index(row, 0), Qt::UserRole + 2).toString();
    return titles;
}

inline QStringList operationTitles(TrovaAutoWorkspaceController &controller)
{
    QAbstractItemModel *log = controller.operationLogModel();
    QStringList titles;
    for (int row = 0; row < log->rowCount(); ++row)
        titles << log->data(log->index(row, 0), Qt::UserRole + 2).toString();
    return titles;
}

inline QString lastOperationDetail(TrovaAutoWorkspaceController &controller)
{
    QAbstractItemModel *log = controller.operationLogModel();
    return log->data(log->index(log->rowCount() - 1, 0), Qt::UserRole + 5).toString();
}

// A controller with a project open and the sample library refreshed in.
struct OpenProject
{
    // Without a command service the first snapshot's read of the signal
    // plans fails with an error, which the event log forgets here.
    OpenProject()
    {
        controller.handleProjectSwitched(QStringLiteral("/projects/net.trova"));
        controller.refreshFromWorkspaceSnapshot(snapshot(library()));
        controller.messages().resetEventLog();
    }
    TrovaAutoWorkspaceController controller;
};

// The names of a model's rows, indented by depth.
inline QStringList rowNames(QAbstractItemModel *model)
{
    QStringList names;
    const int nameRole = Qt::UserRole + 2;
    const int depthRole = Qt::UserRole + 10;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        names << QString(model->data(index, depthRole).toInt() * 2, QLatin1Char(' '))
                     + model->data(index, nameRole).toString();
    }
    return names;
}

} // namespace WorkspaceFixture
