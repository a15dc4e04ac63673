#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class TrovaAutoSceneDrafts;
class TrovaAutoSceneLibrary;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspacePanels;

// The selected scene: the one a run starts, the editing panels show and the
// canvas filters its routes to. It follows its row in the library (a scene
// that is gone, or of the type not shown, is no longer selected) and the
// drafts (a committed draft's scene is selected), and makes new scenes.
class TrovaAutoSceneSelection : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneSelection(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                            TrovaAutoSceneLibrary &library, TrovaAutoSceneDrafts &drafts,
                            TrovaAutoWorkspacePanels &panels);

    void selectScene(const QString &sceneId);
    void clearSceneSelection();
    // The record of the selected continuous scene, or of the open
    // continuous draft; empty when there is none.
    QVariantMap currentContinuousScene() const;
    // A draft of a new scene in the folder, selected and ready for its ego
    // vehicle's route.
    bool beginNewScene(const QString &sceneName, const QString &folderKey);

signals:
    // The selected scene's editor data is to be read again.
    void editorDataWanted();
    // The run bar's switches follow the selection.
    void selectionControlsChanged();
    // A new scene's signal plans are to be read.
    void signalPlanWanted();
    // A fragment scene was selected or made: the route tool of the kind and
    // level (its ego vehicle's lane-level route) is to be armed, quietly.
    void routeToolWanted(const QString &participantKind, const QString &routeLevel);

private:
    void refreshSelectedSceneRow();
    void followCommittedDraft(const QString &sceneKey);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneLibrary &mLibrary;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoWorkspacePanels &mPanels;
};
