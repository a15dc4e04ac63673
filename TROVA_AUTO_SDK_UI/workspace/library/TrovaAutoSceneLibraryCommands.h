#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TrovaAutoSceneDrafts;
class TrovaAutoSceneHistory;
class TrovaAutoSceneLibrary;
class TrovaAutoSceneSelection;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// Changes of the scene library: folders and scenes created, renamed, moved,
// duplicated and removed. Each goes to the host as a command; after every
// change the scene list is written into the network (file.saveSceneList),
// and when that fails the change is taken back (history.undo), so that the
// library shown is the one the file will hold.
class TrovaAutoSceneLibraryCommands : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneLibraryCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                  TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                                  TrovaAutoSceneLibrary &library, TrovaAutoSceneSelection &selection);

    bool removeSelectedScene();
    bool removeScenes(const QVariantList &sceneKeys);
    bool removeSceneLibraryItems(const QVariantList &sceneKeys, const QVariantList &folderSelections);
    bool renameScene(const QString &sceneKey, const QString &name);
    bool createSceneFolder(const QString &name, const QString &parentFolderKey);
    bool renameSceneFolder(const QString &folderKey, const QString &name);
    bool removeSceneFolder(const QString &folderKey);
    bool moveSceneFolder(const QString &folderKey, const QString &parentFolderKey, int targetIndex);
    bool moveSceneToFolder(const QString &sceneKey, const QString &folderKey, int targetIndex);
    bool duplicateSceneLibraryItems(const QVariantList &sceneKeys, const QVariantList &folderKeys,
                                    const QString &targetFolderKey);
    bool duplicateSceneLibrarySelection(const QString &sceneKey, const QString &folderKey);

private:
    // The common path of a command: the library lock (a draft lets only
    // folder renames and scene moves through), the busy file command, the
    // host's answer, and the scene list's write; `name` is the detail of the
    // log row.
    bool executeProjectCommand(const std::function<TrovaAutoHostAnswer()> &call, bool allowedWithDraft,
                               const QString &title, const QString &name);
    bool persistSceneList(const QString &title);
    // Whether nothing unsaved stands in the way of a copy.
    bool duplicationAllowed();
    // Removes the checked scenes, then the folders in their order, as one
    // step of the host's history, and reports.
    bool runRemovalBatch(const QStringList &sceneKeys, const QStringList &folderKeys);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoSceneLibrary &mLibrary;
    TrovaAutoSceneSelection &mSelection;
};
