#pragma once

#include "TrovaAutoDraftCards.h"
#include "TrovaAutoStateWords.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class TrovaAutoCanvasController;
class TrovaAutoProjectOpenService;

// The selected scene of the library: its key and row, and its state.
struct TrovaAutoSelectedScene
{
    QString id;
    QString name;
    QString type;
    QString status;
    QString summary;
    QString warningLevel;
    TrovaAutoStateWords::Scene state = TrovaAutoStateWords::Scene::NoScene;

    bool operator==(const TrovaAutoSelectedScene &other) const;
    bool operator!=(const TrovaAutoSelectedScene &other) const { return !(*this == other); }
};

// The few values that several areas of the workspace read: the project, the
// selected scene, the open scene draft and the run's state word; and the two
// collaborators every area talks through, the project-open service and the
// canvas controller. Each value has one area that writes it (named below);
// the others follow its change signals, never each other's members.
class TrovaAutoWorkspaceContext : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoWorkspaceContext(QObject *parent = nullptr);

    // The collaborators, wired by the controller's front.
    TrovaAutoProjectOpenService *service() const { return mService; }
    void setService(TrovaAutoProjectOpenService *service) { mService = service; }
    TrovaAutoCanvasController *canvas() const { return mCanvas; }
    void setCanvas(TrovaAutoCanvasController *canvas) { mCanvas = canvas; }

    // The project (written by the project part, the history and the file
    // commands): its state, the dirty mark of a change without history, the
    // absolute path and file name, and whether a file command runs.
    TrovaAutoStateWords::Project projectState() const { return mProjectState; }
    bool projectOpen() const { return mProjectState != TrovaAutoStateWords::Project::NoProject; }
    void setProjectState(TrovaAutoStateWords::Project state);
    bool projectDirty() const { return mProjectDirty; }
    void setProjectDirty(bool dirty) { mProjectDirty = dirty; }
    void markProjectDirty();
    QString projectPath() const { return mProjectPath; }
    // True when the path changed.
    bool setProjectPath(const QString &path);
    QString projectName() const { return mProjectName; }
    void setProjectName(const QString &name);
    // The cleaned absolute path of the project file; empty without one.
    QString normalizedProjectPath() const;
    bool fileCommandBusy() const { return mFileCommandBusy; }
    // Announced also when unchanged: the busy text may have changed with it.
    void setFileCommandBusy(bool busy);

    // The selected scene (written by the library's selection).
    const TrovaAutoSelectedScene &selectedScene() const { return mScene; }
    QString selectedSceneId() const { return mScene.id; }
    void setSelectedScene(const TrovaAutoSelectedScene &scene);

    // The open scene draft: the host's record as the last draft command
    // returned it (written by the scene drafts). A silent change is not
    // announced.
    QVariantMap sceneDraft() const { return mSceneDraft; }
    // The draft as the page reads it (TrovaAutoDraftRecord::forPage), made
    // when first read after a change: an import's draft holds a route per
    // imported object, which the page seldom reads whole.
    QVariantMap sceneDraftForPage() const;
    // Its participant cards, one at a time, and the rest of it.
    const TrovaAutoDraftCards &sceneDraftCards() const { return mSceneDraftCards; }
    void setSceneDraft(const QVariantMap &record, bool silent = false);
    // Announces the draft as it is: silent changes are to be seen now.
    void announceSceneDraft() { emit sceneDraftChanged(); }
    bool sceneDraftActive() const;
    bool sceneDraftDirty() const;
    bool continuousDraftActive() const;
    // The library id of the scene the open draft edits; 0 for a new scene.
    qint64 draftSourceSceneId() const;
    // The library key of that scene; empty for a new one.
    QString draftSceneKey() const;

    // The run (written by the run control): its state and whether a run
    // command is being carried out.
    TrovaAutoStateWords::Run simulationState() const { return mSimulationState; }
    void setSimulationState(TrovaAutoStateWords::Run state);
    bool simulationBusy() const { return mSimulationBusy; }
    void setSimulationBusy(bool busy);
    // A run going or a run command under way: the scene may not change.
    bool sceneEditLocked() const;
    // The selected scene may be started: a project open, no run command,
    // draft or route drawing under way, and the run idle.
    bool runStartAllowed() const;

    // A route is being drawn: the canvas's route draft holds a point.
    bool routeDrawingInProgress() const;

    // The run identifiers the host last reported (0: none yet): the project
    // opening's token and the run generation, written from each snapshot by
    // the front and from a run command's answer by the run control.
    // Commands meant for the current run carry both.
    quint64 projectSessionToken() const { return mProjectSessionToken; }
    void setProjectSessionToken(quint64 token) { mProjectSessionToken = token; }
    quint64 runGeneration() const { return mRunGeneration; }
    void setRunGeneration(quint64 generation) { mRunGeneration = generation; }

signals:
    void projectStateChanged();
    void currentProjectPathChanged();
    void currentProjectNameChanged();
    void fileCommandBusyChanged();
    void sceneStateChanged();
    void currentSceneNameChanged();
    // Any member of the selected scene changed.
    void selectedSceneChanged();
    void selectedSceneKeyChanged();
    void sceneDraftChanged();
    // The draft's cards were indexed over turns after it changed.
    void sceneDraftCardsChanged();
    // The run's state moved from `previous` to `current`.
    void runStateChanged(TrovaAutoStateWords::Run previous, TrovaAutoStateWords::Run current);
    void simulationBusyChanged();

private:
    TrovaAutoProjectOpenService *mService = nullptr;
    TrovaAutoCanvasController *mCanvas = nullptr;

    TrovaAutoStateWords::Project mProjectState = TrovaAutoStateWords::Project::NoProject;
    bool mProjectDirty = false;
    QString mProjectPath;
    QString mProjectName;
    bool mFileCommandBusy = false;

    TrovaAutoSelectedScene mScene;
    QVariantMap mSceneDraft;
    mutable QVariantMap mSceneDraftForPage;
    mutable bool mSceneDraftForPageMade = false;
    TrovaAutoDraftCards mSceneDraftCards{[this] { emit sceneDraftCardsChanged(); }};

    TrovaAutoStateWords::Run mSimulationState = TrovaAutoStateWords::Run::SimIdle;
    bool mSimulationBusy = false;
    quint64 mProjectSessionToken = 0;
    quint64 mRunGeneration = 0;
};
