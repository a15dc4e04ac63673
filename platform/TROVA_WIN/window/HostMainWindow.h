#pragma once

#include "HostAutomationTools.h"
#include "HostNetPrefetch.h"
#include "HostServerWindow.h"
#include "HostSession.h"
#include "HostWindowParts.h"
#include "NetCallbacks.h"
#include "RoadNet.h"
#include "RoadNetworkView.h"
#include "TROVA_WIN.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CustomerNet;
class CustomerSimulator;
class HostCommandServer;
class QLabel;
class QVBoxLayout;
class RoadNetworkScene;
namespace RoadNetworkTiles { struct Layout; }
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
// snapshots, the hand-over of the road-network view, and opening a file.
// The commands and snapshots are served by its command server (server/),
// over the open project's session (the network, its runs, the scene draft
// and the undo history); the window keeps the frame, the view, the menus,
// the file work its File menu shares with the commands, and the hand-over.
// Its Simulation menu runs the network's traffic; the view shows the
// vehicles and the lamps' colours as the run goes.
// Implemented by topic: the window and the view here, the menus' actions in
// HostMainWindowActions.cpp, and what a plug-in does to the window (its
// network callbacks, the link editor, dragged corners, scripted runs) in
// HostMainWindowPlugin.cpp.
class TROVA_WIN_EXPORT HostMainWindow
    : public QMainWindow
    , private HostServerWindow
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
    HostSimulation &simulation() { return mSession.simulation(); }
    const TROVA_NET::RoadNet &network() const { return mSession.net(); }
    bool networkOpen() const { return mSession.isOpen(); }
    QVariantMap startScriptRun(const HostRunOptions &overrides);
    QVariantMap pauseRun(bool pause);
    QVariantMap stopRun();
    QVariantMap setRunSpeed(int multiplier);
    // Opens a new empty network, as the File menu does.
    void newNetworkForScript() { newNetwork(); }
    // What the scripts' network interface works on (HostNetInterface): the
    // open network, its interface objects and the scene it is drawn in.
    TROVA_NET::RoadNet &scriptNetwork() { return mSession.net(); }
    TROVA_NET::RoadNetInterfaces *netInterfaces() const { return mSession.interfaces(); }
    RoadNetworkScene *networkScene() const { return mScene.get(); }
    // Draws the network again after a script changed it.
    void networkChangedByScript();
    // Shows a change of the pedestrian network alone: its items, the scene's
    // extent and the status, leaving the roads as they are drawn.
    void pedestriansChangedByScript();
    // Saves the network to its file; empty on success, else why not.
    QString saveNetworkForScript() { return saveNetwork(mSession.net().filePath()); }
    // Changes the scene library as a script asks, in one history step named
    // `label`: `edit` changes a copy and answers empty when done, else why
    // not (and the library stays as it was).
    QString changeLibraryForScript(const QString &label,
                                   const std::function<QString(TROVA_NET::RoadSceneLibrary &)> &edit);
    // The automation tools: the scripting API's and the agent gateway's.
    HostAutomationTools &automationTools();

    // Runs the open network's traffic for that many simulated seconds, as
    // fast as it goes, with the seed given or the network's own; empty on
    // success, else why not.
    QString startScriptedRun(qint64 seconds, std::optional<qint64> seed);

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
    // Runs a run command from the Simulation menu; a failure is shown.
    void runFromMenu(const QVariantMap &answer, const QString &title);
    // The Simulation menu's speeds follow the run's.
    void checkSpeed(int multiplier);
    void openWorkbench();
    // A plug-in's part (HostMainWindowPlugin.cpp).
    QString netFileFilter() const;
    void moveLinkVertex(qint64 linkId, int vertexIndex, QPointF pressPoint, QPointF releasePoint);
    void editLink(qint64 linkId);
    // Shows the network again where the view is, after it changed.
    void redrawNetwork();

    // File work shared by the menu and the commands; each returns an empty
    // text on success, else the reason.
    QString loadNetwork(const QString &path) override;
    QString saveNetwork(const QString &path) override;
    void newNetwork() override;
    QString chooseNetworkToOpen() override;
    // loadNetwork's work: the file read off the window's thread when
    // `aside`, else on it.
    QString readNetwork(const QString &path, bool aside);
    QString chooseSavePath() override;
    QRectF networkBounds() const override;
    // The File menu's "new": a blank network or a sample one, made with the
    // user's choices and saved where the user says.
    void newNetworkFromMenu();
    // Makes the sample network of `recipe` the open one and saves it to
    // `path`; empty on success, else why not. A network that could not be
    // saved stays open under a temporary name.
    QString createNetwork(const TROVA_NET::RoadNetSampleRecipe &recipe, const QString &path);
    // Makes the network the open one: a new session, no simulation. With
    // its plain layout made as it was read (RoadNetworkTiles::plainLayout),
    // the view takes that instead of measuring the network here.
    void adoptNetwork(TROVA_NET::RoadNet &&net, RoadNetworkTiles::Layout *plain = nullptr);
    void showNetwork(RoadNetworkTiles::Layout *plain = nullptr);
    void showNetworkStatus();
    // Saves from the menu, telling the user what failed; an empty path is a
    // cancelled dialog.
    void saveFromMenu(const QString &path);

    // Draws a frame of the run, and no more vehicles once its frames stop.
    void showTraffic(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame);
    void endTraffic();

    HostWindowConfig mConfig;
    // Shared with the scene and the view, which may outlive the window's
    // members while it is destroyed (and the view the window itself, when
    // the workbench took it).
    std::shared_ptr<NetCallbacks> mNetCallbacks;
    HostNetPrefetch mPrefetch;
    // No QObject parent: scripts that reach the scene through one of its
    // items would otherwise get a wrapper tied to a passing wrapper of the
    // window, dead as soon as the call returns. It goes after the window's
    // other members, and its views let go of it as it does.
    std::unique_ptr<RoadNetworkScene> mScene;
    QPointer<RoadNetworkView> mView;
    QWidget *mViewHolder = nullptr;
    QVBoxLayout *mViewLayout = nullptr;
    QLabel *mStatusLabel = nullptr;
    std::unique_ptr<HostWindowParts> mParts;
    QList<QAction *> mSpeedActions;
    int mNewNetCount = 0;
    bool mWorkbenchRequested = false;
    // A network file is being read (loadNetwork).
    bool mLoading = false;
    // The open project, which the view draws and the server serves.
    HostSession mSession;
    std::unique_ptr<HostCommandServer> mServer;
};
