#pragma once

#include "TrovaAutoShellSurface.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

class QEvent;
class TrovaAutoCanvasMount;
class TrovaAutoHostCommands;
class TrovaAutoHostLink;
class TrovaAutoProjectSession;
class TrovaAutoReturnBar;

// Switches between the workbench and the simulator's own window, the
// "compatibility window": going there hands the road-network view and the
// network's own signal plans to the host window and puts the return bar on
// it; coming back saves the network, follows a network opened or saved
// under another name meanwhile and takes the view back.
class TrovaAutoPlatformSwitch : public QObject
{
    Q_OBJECT

public:
    TrovaAutoPlatformSwitch(TrovaAutoHostLink &link, TrovaAutoProjectSession &session, TrovaAutoCanvasMount &canvas,
                            TrovaAutoHostCommands &commands);

    void setShellWindow(TrovaAutoShellSurface *shell);

    // True when the switch happened; coming back it is true even with
    // warnings, which are then in errorText.
    bool switchPlatform(bool toCompat, QString *errorText);
    // Whether the last return to the workbench saved the network: the
    // workbench's save succeeded, or the user saved it in the host window.
    bool networkSavedOnReturn() const { return mNetworkSavedOnReturn; }
    // An event of the host window while it is in front.
    void handleHostEvent(QEvent *event);
    void closeReturnBar();

signals:
    void projectIdentityChanged(QString projectPath, bool sessionChanged);
    void returnToAutoRequested();

private:
    // The host window's placement, saved when the workbench comes back.
    struct HostPlacement
    {
        QRect geometry;
        Qt::WindowStates state;
    };

    bool switchToCompat(bool simulationIsActive, QString *errorText);
    void showHostWindow();
    bool returnFromCompat(bool simulationIsActive, QString *errorText);
    // The network the workbench comes back to: the project, or the .trova
    // file the user saved a temporary network to in the host window.
    QString networkToReturnTo(bool *savedInHost);
    void followHostProject(const QString &path, QStringList *warnings);
    void warn(QStringList *warnings, const QString &text, const QString &detail) const;
    void hideHostWindow();

    bool simulationActive() const;
    bool runSignalProjectionCommand(const char *command, QString *errorText);
    void neutralizeManualDrive();
    void showReturnBar();
    void handleApplicationStateChanged(Qt::ApplicationState state);
    void logDiagnostics(bool toCompat, const QString &stage, const QString &detail) const;

    TrovaAutoHostLink &mLink;
    TrovaAutoProjectSession &mSession;
    TrovaAutoCanvasMount &mCanvas;
    TrovaAutoHostCommands &mCommands;
    TrovaAutoShellRef mShell;
    QPointer<TrovaAutoReturnBar> mReturnBar;
    std::optional<HostPlacement> mHostPlacement;
    bool mNetworkSavedOnReturn = false;
};
