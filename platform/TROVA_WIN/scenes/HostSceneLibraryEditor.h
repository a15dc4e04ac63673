#pragma once

#include "RoadSceneLibrary.h"

#include <QString>
#include <QVector>

#include <functional>

// The workbench's changes of a scene library, under the host's rules:
// - a name is trimmed and holds 1 to 64 characters, none of them a line
//   break or another control character; a folder's name is unique among the
//   folders beside it, a scene's among the scenes of its type;
// - a position counts among a folder's folders or among its scenes and is
//   clamped to the list (a large one puts the item at the end); the items
//   of the list are numbered 0, 1, … afterwards;
// - no folder goes into itself or a folder inside it, nothing into a folder
//   of the other scene type;
// - a removed folder's folders and scenes move up into its parent, after
//   what is there; a fragment scene that a continuous scene runs stays;
// - a copied folder, with everything inside it, goes beside the original; a
//   copied scene, with its routes under new route ids, into the folder
//   given; a copy's name is the original's with " 副本" (then " 副本 2",
//   " 副本 3" …) when the name is taken.
//
// Each operation returns an empty text when it was done, else the reason in
// the user's words. A refused operation may have changed the library part
// way, so callers edit a copy and keep it only on success.
class HostSceneLibraryEditor
{
public:
    using SceneType = TROVA_NET::RoadSceneType;

    static constexpr int MaximumNameLength = 64;

    explicit HostSceneLibraryEditor(TROVA_NET::RoadSceneLibrary &library);

    QString createFolder(SceneType type, const QString &name, qint64 parentId, qint64 *id);
    QString renameFolder(qint64 id, const QString &name);
    QString moveFolder(qint64 id, qint64 parentId, int targetIndex);
    QString removeFolder(qint64 id);
    // An empty fragment scene at the end of the folder (0: the root).
    QString createFragmentScene(const QString &name, qint64 folderId, qint64 *id);
    // A continuous scene at the end of the folder (0: the root), running
    // what `content` runs.
    QString createContinuousScene(const QString &name, qint64 folderId, const TROVA_NET::RoadContinuousScene &content,
                                  qint64 *id);
    QString moveScene(SceneType type, qint64 id, qint64 folderId, int targetIndex);
    QString renameScene(SceneType type, qint64 id, const QString &name);
    QString removeScene(SceneType type, qint64 id);
    QString duplicateFolder(qint64 id);
    // Into the folder (0: the root) at the position.
    QString duplicateScene(SceneType type, qint64 id, qint64 folderId, int targetIndex);

    // The scene's folder and its position among the folder's scenes.
    bool scenePlace(SceneType type, qint64 id, qint64 *folderId, int *index) const;
    // "片段式场景" or "连续场景".
    static QString typeWord(SceneType type);

private:
    // A folder's folders and a folder's scenes in their order (0: the root).
    QVector<qint64> folderChildren(SceneType type, qint64 parentId) const;
    QVector<qint64> folderScenes(SceneType type, qint64 folderId) const;
    // Why a new scene of the type cannot take the name in the folder;
    // empty when it can, with the name trimmed.
    QString checkNewScene(SceneType type, const QString &name, qint64 folderId, QString *trimmed) const;
    // Numbers the items 0, 1, … in the order given.
    QString renumberFolders(const QVector<qint64> &order);
    QString renumberScenes(SceneType type, const QVector<qint64> &order);
    // Changes the name, folder or position of an existing scene of either
    // type (`change` gets the scene's record) and stores it.
    template<typename Change>
    QString changeScene(SceneType type, qint64 id, Change change);

    // The trimmed name, or the reason it cannot be one.
    static QString checkName(const QString &name, QString *trimmed);
    QString checkTarget(SceneType type, qint64 folderId) const;
    bool folderNameTaken(SceneType type, qint64 parentId, const QString &name, qint64 except) const;
    bool sceneNameTaken(SceneType type, const QString &name, qint64 except) const;
    QString sceneName(SceneType type, qint64 id) const;
    QString copyName(const QString &name, const std::function<bool(const QString &)> &taken) const;
    // Copies the folder and all it holds under `parentId`; the copy's id.
    QString copyFolder(qint64 id, qint64 parentId, const QString &name, int index, qint64 *copyId);
    QString copyScene(SceneType type, qint64 id, qint64 folderId, int index, qint64 *copyId);

    TROVA_NET::RoadSceneLibrary &mLibrary;
};
