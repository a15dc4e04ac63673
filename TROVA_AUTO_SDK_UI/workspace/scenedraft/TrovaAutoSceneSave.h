#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class TrovaAutoFileCommands;
class TrovaAutoSceneDrafts;
class TrovaAutoSceneEditing;
class TrovaAutoSceneHistory;
class TrovaAutoSceneLibraryCommands;
class TrovaAutoWorkspaceConfiguration;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The two actions of the draft bar and the basic properties of the scene:
// saving the scene (its draft committed, or dropped when it holds no
// change, and the project written; every step a line of the "scene.save"
// log category), dropping its unsaved changes, and saving its name and run
// parameters.
class TrovaAutoSceneSave : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneSave(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                       TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts, TrovaAutoSceneEditing &editing,
                       TrovaAutoFileCommands &fileCommands, TrovaAutoWorkspaceConfiguration &configuration,
                       TrovaAutoSceneLibraryCommands &libraryCommands);

    bool saveCurrentScene();
    bool discardCurrentSceneChanges();
    bool saveBasicProperties(const QVariantMap &payload);

signals:
    // The scene of the key has a new name.
    void sceneRenamed(const QString &sceneKey, const QString &name);

private:
    // The save's log line of a phase, and its failure path (false).
    void logSceneSave(const QString &phase, const QString &detail) const;
    bool failSceneSave(const QString &phase, const QString &message, const QString &level);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoSceneEditing &mEditing;
    TrovaAutoFileCommands &mFileCommands;
    TrovaAutoWorkspaceConfiguration &mConfiguration;
    TrovaAutoSceneLibraryCommands &mLibraryCommands;
};
