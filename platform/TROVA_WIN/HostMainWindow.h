#pragma once

#include "HostCommandTable.h"
#include "RoadNet.h"
#include "RoadNetworkView.h"
#include "TROVA_WIN.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QVBoxLayout;
class RoadNetworkScene;

struct HostWindowConfig
{
    // Made as the workbench's hidden host: do not open the workbench.
    bool compatHost = false;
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
// Implemented by topic: the window and the view here, the commands in
// HostMainWindowCommands.cpp, the snapshots in HostMainWindowSnapshots.cpp.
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
    // Opens the network; the outcome is in trovaAutoLastOpenSucceeded and
    // trovaAutoLastLoadedNetFile.
    Q_INVOKABLE void openFileByPath(QString absolutePath);

signals:
    // The user chose a network file to open in this window.
    void signalAutoOpenNetFileSelected();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenus();
    void registerCommands();
    void openWorkbench();

    // File work shared by the menu and the commands; each returns an empty
    // text on success, else the reason.
    QString loadNetwork(const QString &path);
    QString saveNetwork(const QString &path);
    void newNetwork();
    // Makes the network the open one: a new session, no simulation.
    void adoptNetwork(TROVA_NET::RoadNet &&net);
    void showNetwork();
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
    QVariantMap simStopCommand(const QVariantMap &payload);
    QVariantMap signalProjectionCommand(bool networkPlans);
    QVariantMap neutralizeManualDriveCommand(const QVariantMap &payload);

    QVariantMap identitySnapshot() const;
    QVariantMap runtimeState() const;

    HostWindowConfig mConfig;
    RoadNetworkScene *mScene = nullptr;
    QPointer<RoadNetworkView> mView;
    QWidget *mViewHolder = nullptr;
    QVBoxLayout *mViewLayout = nullptr;
    QLabel *mStatusLabel = nullptr;
    HostCommandTable mCommands;
    TROVA_NET::RoadNet mNet;
    bool mNetOpen = false;
    quint64 mSessionToken = 0;
    int mNewNetCount = 0;
    bool mSimulationRunning = false;
    bool mSimulationPaused = false;
    // Which signal plans the network shows: its own ("network") or the
    // workbench's scene plans ("auto").
    QString mSignalProjection = QStringLiteral("auto");
    bool mWorkbenchRequested = false;
};
