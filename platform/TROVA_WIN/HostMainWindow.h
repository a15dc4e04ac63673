#pragma once

#include "HostAutoHistory.h"
#include "HostAutomationTools.h"
#include "HostCommandTable.h"
#include "HostEgos.h"
#include "HostManualDrive.h"
#include "HostSceneDraft.h"
#include "HostSimulation.h"
#include "HostWindowParts.h"
#include "NetCallbacks.h"
#include "RoadNet.h"
#include "RoadNetworkView.h"
#include "TROVA_WIN.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CustomerNet;
class CustomerSimulator;
class HostAgentGateway;
class HostPedestrianWalks;
class HostSceneLibraryEditor;
class HostSceneSignals;
class QLabel;
class QVBoxLayout;
class RoadNetworkScene;
namespace TROVA_NET {
class RoadNetInterfaces;
struct RoadNetSampleRecipe;
} // namespace TROVA_NET

struct HostWindowConfig
{
    // Made as the workbench's hidden host: do not open the workbench.
    bool compatHost = false;
    // Opens the workbench once shown (unless it is the workbench's host).
    bool opensWorkbench = true;
};

// The simulator's main window: the road-network view in the centre and a
// File menu. Once the launcher has shown it, it opens the workbench (the
// library libTROVA_AUTO_SDK_UI.so beside the program) as its host window and
// steps back behind it; TROVA_WIN_WORKBENCH=off keeps the simulator's window
// alone. A window made for the workbench (HostWindowConfig::compatHost)
// never opens the workbench itself.
//
// The workbench drives it through the invokable members, the signal and the
// dynamic properties below: commands by dotted key, full and runtime
// snapshots, the hand-over of the road-network view, and opening a file. Its
// Simulation menu and the run commands run the network's traffic; the view
// shows the vehicles and the lamps' colours as the run goes. The workbench's
// changes of the network's scene library and run settings are steps of an
// undo history, and the scene list is written into the network's file. A
// scene's participants are edited in a scene draft, their routes made on
// the network's lanes and links.
// Implemented by topic: the window and the view here, the commands in
// HostMainWindowCommands.cpp, the runs in HostMainWindowRuns.cpp, the
// snapshots in HostMainWindowSnapshots.cpp, the scene library in
// HostMainWindowLibrary.cpp, the history in HostMainWindowHistory.cpp, the
// display options and run settings in HostMainWindowSettings.cpp, the
// vehicles under test in HostMainWindowEgos.cpp, the scene
// drafts in HostMainWindowDrafts.cpp and their routes in
// HostMainWindowRoutes.cpp, and what a plug-in does to the window (its
// network callbacks, the link editor, dragged corners, scripted runs) in
// HostMainWindowPlugin.cpp.
class TROVA_WIN_EXPORT HostMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HostMainWindow(const HostWindowConfig &config = HostWindowConfig(), QWidget *parent = nullptr);
    ~HostMainWindow() override;

    Q_INVOKABLE QVariantMap trovaAutoWorkspaceCommand(QString key, QVariantMap payload);
    Q_INVOKABLE QVariantMap trovaAutoWorkspaceSnapshot();
    Q_INVOKABLE QVariantMap trovaAutoRuntimeSnapshotForUi();
    Q_INVOKABLE QVariantMap trovaAutoRuntimeSnapshot();
    Q_INVOKABLE QObject *trovaAutoTakeGraphicsView();
    Q_INVOKABLE bool trovaAutoRestoreGraphicsView();
    Q_INVOKABLE bool trovaAutoEvaluationPendingForClose();
    // Opens the network; the outcome is in trovaAutoLastOpenSucceeded,
    // trovaAutoLastLoadedNetFile and trovaAutoLastOpenError.
    Q_INVOKABLE void openFileByPath(QString absolutePath);

    // The plug-in's network callbacks (null for none), which the window
    // calls from then on: set before a network is shown.
    void setCustomerNet(CustomerNet *net);
    // The plug-in's simulation callbacks, for the runs to come and the
    // view's vehicles (null: none).
    void setCustomerSimulator(CustomerSimulator *simulator);
    // Opens the network file; empty on success, else why not.
    QString openNetwork(const QString &path);
    // What scripts reach the host by (HostRootInterface and its parts):
    // the window's frame, the view, the run and the network; runs started,
    // paused, stopped and paced as the run commands do, a start taking the
    // script's settings over the network's own.
    HostWindowParts &windowParts() { return *mParts; }
    RoadNetworkView *networkView() const { return mView; }
    HostSimulation &simulation() { return mSimulation; }
    const TROVA_NET::RoadNet &network() const { return mNet; }
    bool networkOpen() const { return mNetOpen; }
    QVariantMap startScriptRun(const HostRunOptions &overrides);
    QVariantMap pauseRun(bool pause) { return pauseCommand(pause); }
    QVariantMap stopRun() { return stopCommand(); }
    QVariantMap setRunSpeed(int multiplier);
    // Opens a new empty network, as the File menu does.
    void newNetworkForScript() { newNetwork(); }
    // What the scripts' network interface works on (HostNetInterface): the
    // open network, its interface objects and the scene it is drawn in.
    TROVA_NET::RoadNet &scriptNetwork() { return mNet; }
    TROVA_NET::RoadNetInterfaces *netInterfaces() const { return mNetInterfaces.get(); }
    RoadNetworkScene *networkScene() const { return mScene.get(); }
    // Draws the network again after a script changed it.
    void networkChangedByScript();
    // Shows a change of the pedestrian network alone: its items, the scene's
    // extent and the status, leaving the roads as they are drawn.
    void pedestriansChangedByScript();
    // Saves the network to its file; empty on success, else why not.
    QString saveNetworkForScript() { return saveNetwork(mNet.filePath()); }
    // Changes the scene library as a script asks, in one history step named
    // `label`: `edit` changes a copy and answers empty when done, else why
    // not (and the library stays as it was).
    QString changeLibraryForScript(const QString &label,
                                   const std::function<QString(TROVA_NET::RoadSceneLibrary &)> &edit);
    // The automation tools: the scripting API's and the agent gateway's.
    HostAutomationTools &automationTools() { return *mAutomationTools; }

    // Runs the open network's traffic for that many simulated seconds, as
    // fast as it goes, with the seed given or the network's own; empty on
    // success, else why not.
    QString startScriptedRun(int seconds, std::optional<qint64> seed);

signals:
    // The user chose a network file to open in this window.
    void signalAutoOpenNetFileSelected();
    // A run ended: stopped, or ended on its own.
    void runEnded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void buildRunMenu();
    // The named actions the host does something for (HostMainWindowActions.cpp).
    void wireActions();
    void wireViewTools();
    // The automation tools (HostMainWindowAutomation.cpp).
    void registerAutomationTools();
    void registerCommands();
    void registerRunCommands();
    void openWorkbench();
    // A plug-in's part (HostMainWindowPlugin.cpp).
    QString netFileFilter() const;
    void moveLinkVertex(qint64 linkId, int vertexIndex, QPointF pressPoint, QPointF releasePoint);
    void editLink(qint64 linkId);
    // Shows the network again where the view is, after it changed.
    void redrawNetwork();

    // A failed command's answer: the reason alone.
    static QVariantMap fail(const QString &message) { return HostCommandTable::answer(false, message); }

    // File work shared by the menu and the commands; each returns an empty
    // text on success, else the reason.
    QString loadNetwork(const QString &path);
    QString saveNetwork(const QString &path);
    void newNetwork();
    // The File menu's "new": a blank network or a sample one, made with the
    // user's choices and saved where the user says.
    void newNetworkFromMenu();
    // Makes the sample network of `recipe` the open one and saves it to
    // `path`; empty on success, else why not. A network that could not be
    // saved stays open under a temporary name.
    QString createNetwork(const TROVA_NET::RoadNetSampleRecipe &recipe, const QString &path);
    // Makes the network the open one: a new session, no simulation.
    void adoptNetwork(TROVA_NET::RoadNet &&net);
    void showNetwork();
    void showNetworkStatus();
    // Saves from the menu, telling the user what failed; an empty path is a
    // cancelled dialog.
    void saveFromMenu(const QString &path);
    bool hasTemporaryPath() const;
    QString askOpenPath();
    QString askSavePath();

    QVariantMap openNetCommand(const QVariantMap &payload);
    QVariantMap newNetCommand(const QVariantMap &payload);
    QVariantMap saveNetCommand(const QVariantMap &payload);
    QVariantMap saveNetAsCommand(const QVariantMap &payload);
    QVariantMap saveTo(const QString &path);
    QVariantMap signalProjectionCommand(bool networkPlans);

    // The scene library (HostMainWindowLibrary.cpp).
    void registerLibraryCommands();
    // Makes the edit on a copy of the library and keeps the copy when it
    // succeeds, as one step of the history labelled `label`; `done` says
    // what was done.
    QVariantMap changeLibrary(const QString &label, const std::function<QString(HostSceneLibraryEditor &)> &edit,
                              const QString &done);
    QVariantMap duplicateCommand(const QVariantMap &payload);
    QVariantMap saveSceneListCommand(const QVariantMap &payload);
    // The library with every scene's content as the file holds it: the
    // fragment scenes' routes, what the continuous scenes run.
    TROVA_NET::RoadSceneLibrary libraryWithSavedContent() const;

    // The scene drafts (HostMainWindowDrafts.cpp): the draft a command is
    // meant for, by its key ("scene." or "continuous."), or either.
    enum class DraftKind { Any, Fragment, Continuous };
    void registerDraftCommands();
    // Why the draft cannot be read (`changes` false) or changed; empty when
    // it can.
    QString draftRefusal(bool changes, DraftKind kind) const;
    // Why no draft can begin now; empty when one can.
    QString beginRefusal() const;
    bool readFolderId(const QVariantMap &payload, qint64 *folderId, QString *reason) const;
    // A success with the draft's record and the history.
    QVariantMap draftAnswer(const QString &message) const;
    QVariantMap beginDraftCommand(const QVariantMap &payload);
    QVariantMap beginContinuousDraftCommand(const QVariantMap &payload);
    QVariantMap updateDraftCommand(const QVariantMap &payload, DraftKind kind);
    QVariantMap updateRouteCommand(const QVariantMap &payload);
    QVariantMap checkpointDraftCommand(const QVariantMap &payload, DraftKind kind);
    QVariantMap commitDraftCommand(DraftKind kind);
    QVariantMap cancelDraftCommand(DraftKind kind);
    QVariantMap discardUnsavedCommand();
    // Takes the draft's content into the library as a step of the history;
    // empty on success, else why not.
    QString takeDraftIntoLibrary(const QString &label);
    // After the library changed under the draft: a draft whose scene is gone
    // closes; with `reload`, the draft takes the scene's routes again.
    void followLibrary(bool reload);

    // The routes of the scene drafts (HostMainWindowRoutes.cpp).
    void registerRouteCommands();
    QVariantMap previewRouteCommand(const QVariantMap &payload);
    QVariantMap createRouteCommand(const QVariantMap &payload);
    // The pedestrian area routes of the scene drafts
    // (HostMainWindowPedestrianRoutes.cpp).
    void registerPedestrianRouteCommands();
    QString planPedestrianRoute(const QVariantMap &payload, QVector<QPointF> *waypoints, QVector<QPointF> *way) const;
    const HostPedestrianWalks &pedestrianWalks() const;
    QVariantMap previewPedestrianRouteCommand(const QVariantMap &payload);
    QVariantMap createPedestrianRouteCommand(const QVariantMap &payload);
    QVariantMap updatePedestrianRouteCommand(const QVariantMap &payload);
    QVariantMap removePedestrianRouteCommand(const QVariantMap &payload);

    // The history (HostMainWindowHistory.cpp).
    // The scenes' obstacles, lamps and triggers, and the removal and binding
    // of participants (HostMainWindowSceneElements.cpp).
    void registerSceneElementCommands();
    qint64 sceneOfObstacle(qint64 obstacleId) const;
    QString changeSceneContent(qint64 sceneId, const QString &label,
                               const std::function<QString(TROVA_NET::RoadFragmentScene &)> &edit);
    QVariantMap saveObstacleCommand(const QVariantMap &payload, bool create);
    QVariantMap removeObstacleCommand(const QVariantMap &payload);
    QVariantMap createLampCommand(const QVariantMap &payload);
    QVariantMap updateTriggerCommand(const QVariantMap &payload);
    QVariantMap removeTriggerCommand(const QVariantMap &payload);
    QVariantMap removeParticipantCommand(const QVariantMap &payload);
    QVariantMap bindRoutingCommand(const QVariantMap &payload);
    // Trajectories imported from CSV files (HostMainWindowTrajectories.cpp).
    void registerTrajectoryCommands();
    QVariantMap importTrajectoryCommand(const QVariantMap &payload, bool preview);
    QVariantMap removeTrajectoryCommand(const QVariantMap &payload);
    void registerHistoryCommands();
    HostDocumentState documentState() const;
    // The answer's data with the history after the command.
    QVariantMap historyData(QVariantMap data = {}) const;
    QVariantMap stepCommand(bool undo, const QVariantMap &payload);
    QVariantMap recordUiConfigCommand(const QVariantMap &payload);

    // Display options and run settings (HostMainWindowSettings.cpp).
    void registerSettingsCommands();
    QVariantMap configureVisualizationCommand(const QVariantMap &payload);
    QVariantMap readEditorCommand(const QVariantMap &payload);
    QVariantMap saveBasicCommand(const QVariantMap &payload);
    // The basic properties of the scene of the key, with the network's run
    // settings and the types a route may take; for an empty key, the run
    // settings alone. False with the reason for a key of no scene.
    bool editorData(const QString &sceneKey, QVariantMap *data, QString *reason) const;

    // Checking the scenes against the network, and the scenes' signal
    // control (HostMainWindowValidation.cpp).
    void registerValidationCommands();
    QVariantMap validateCommand(const QVariantMap &payload);
    // The scenes' signal control, the vehicle compositions and the model
    // parameters (HostMainWindowSceneControl.cpp).
    void registerSceneControlCommands();
    // The selected scene's signal control, the open draft's when it edits
    // that scene; false when the payload selects no fragment scene.
    bool sceneSignalControl(const QVariantMap &payload, TROVA_NET::RoadSceneSignalControl *control,
                            QString *sceneName) const;
    QVariantMap openSignalPlanCommand(const QVariantMap &payload);
    QVariantMap exportSignalPlanCommand(const QVariantMap &payload);
    QVariantMap signalEditCommand(const QVariantMap &payload, const QString &done,
                                  const std::function<QString(HostSceneSignals &, QVariantMap *)> &change);
    // Whether the draft's scene runs the phase: of its own plans when it has
    // them, else of the network's.
    bool draftRunsPhase(qint64 phaseId) const;
    // signal.update and signal.remove: a lamp of the draft's scene renamed or
    // set to another phase, or taken out.
    QVariantMap updateSceneLampCommand(const QVariantMap &payload, bool remove);
    QVariantMap saveCompositionCommand(const QVariantMap &payload);
    QVariantMap removeCompositionCommand(const QVariantMap &payload);
    QVariantMap readModelCommand(const QVariantMap &payload);
    QVariantMap saveModelCommand(const QVariantMap &payload);
    // The preview speed of the network's run settings, while no run goes.
    void applyRunSettingsSpeed();

    // The vehicles under test (HostMainWindowEgos.cpp).
    void registerEgoCommands();
    HostManualDrive::Run manualDriveRun() const;
    QVariantMap changeEgos(const QString &label, const QList<TROVA_NET::RoadExternalEgo> &egos, const QString &done);
    QVariantMap saveEgoCommand(const QVariantMap &payload, bool create);
    QVariantMap removeEgoCommand(const QVariantMap &payload);
    void putEgoKeys(QVariantMap &map, bool full) const;

    // The runs (HostMainWindowRuns.cpp).
    void startRunForTests();
    QVariantMap startCommand(const QVariantMap &payload, bool live, const HostRunOptions &overrides = {});
    QVariantMap pauseCommand(bool pause);
    QVariantMap speedCommand(const QVariantMap &payload);
    QVariantMap stopCommand();
    QVariantMap outputCommand();
    QVariantMap finalizeCommand(const QVariantMap &payload);
    // Has the stopped run's result written soon, when it waits for that.
    void scheduleResult();
    QVariantMap sceneSignalsCommand(const QVariantMap &payload, bool apply);
    // Runs a run command from the Simulation menu; a failure is shown.
    void runFromMenu(const QVariantMap &answer, const QString &title);
    // Draws the latest frame of the run, when there is a new one.
    void showTraffic();
    void endTraffic();

    // A snapshot: the full one or the runtime one for the user interface.
    QVariantMap snapshot(bool full);
    QVariantMap runtimeState() const;
    QVariantList signalItems();

    HostWindowConfig mConfig;
    // Shared with the scene and the view, which may outlive the window's
    // members while it is destroyed (and the view the window itself, when
    // the workbench took it).
    std::shared_ptr<NetCallbacks> mNetCallbacks;
    // No QObject parent: scripts that reach the scene through one of its
    // items would otherwise get a wrapper tied to a passing wrapper of the
    // window, dead as soon as the call returns. It goes after the window's
    // other members, and its views let go of it as it does.
    std::unique_ptr<RoadNetworkScene> mScene;
    QPointer<RoadNetworkView> mView;
    QWidget *mViewHolder = nullptr;
    QVBoxLayout *mViewLayout = nullptr;
    QLabel *mStatusLabel = nullptr;
    HostCommandTable mCommands;
    std::unique_ptr<HostWindowParts> mParts;
    std::unique_ptr<HostAutomationTools> mAutomationTools;
    QList<QAction *> mSpeedActions;
    TROVA_NET::RoadNet mNet;
    // The walkable grid of the last areas planned over: a route drawn point
    // by point asks for a preview at each point.
    mutable std::shared_ptr<const HostPedestrianWalks> mPedestrianWalks;
    // The open network's interface objects, for the plug-in's callbacks.
    std::unique_ptr<TROVA_NET::RoadNetInterfaces> mNetInterfaces;
    bool mNetOpen = false;
    quint64 mSessionToken = 0;
    int mNewNetCount = 0;
    HostSimulation mSimulation;
    // Redraws the run in the view while one runs.
    QTimer mTrafficTimer;
    qint64 mShownSteps = -1;
    // The scene whose signal plans a run is to use (none of this host's
    // scenes has plans of its own yet).
    QString mSceneSignals;
    // Which signal plans the network shows: its own ("network") or the
    // workbench's scene plans ("auto").
    QString mSignalProjection = QStringLiteral("auto");
    bool mWorkbenchRequested = false;
    HostAutoHistory mHistory;
    HostSceneDraft mDraft;
    HostEgos *mEgos = nullptr;
    HostAgentGateway *mGateway = nullptr;
    // The run's display options, by the names of VisualizationOption.
    QVariantMap mVisualizationOptions;
};
