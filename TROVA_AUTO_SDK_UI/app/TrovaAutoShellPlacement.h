#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// The shell's window state: normal, maximised, minimised or full screen.
// A window manager keeps it where one runs that offers those states; where
// none does, Qt sets the window back to normal at once, so the shell keeps
// the state itself: maximised covers the screen's work area, full screen
// the whole screen, and normal goes back to where the window was. A window
// manager that ends while the window is maximised or full screen leaves that
// state to the shell.
class TrovaAutoShellPlacement : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoShellPlacement(QWidget *window);

    // One of Qt::WindowNoState, WindowMinimized, WindowMaximized and
    // WindowFullScreen.
    Qt::WindowState state() const;
    // Shows the window in the state: normal, maximised or full screen.
    void show(Qt::WindowState state);

signals:
    void stateChanged();

private:
    // Takes over the state a window manager that has ended left behind.
    void takeOverFromWindowManager();
    void place(Qt::WindowState state);

    QWidget *mWindow;
    // The state the shell keeps itself; no state while it keeps none.
    Qt::WindowState mPlacedState = Qt::WindowNoState;
    // Where the normal window was before the shell placed it.
    QRect mNormalGeometry;
};
