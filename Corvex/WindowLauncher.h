#pragma once

#include "Launcher.h"

#include <QPointer>

class QLibrary;
class QWidget;

// Puts the main window of the outside main-window library on screen.
class WindowLauncher : public Launcher
{
public:
    WindowLauncher(int argc, char **argv);
    ~WindowLauncher() override;

protected:
    void initScreen() override;
    void launchMainWindow() override;
    void afterExec() override;

private:
    void startDistributedRun();

    // An outside library in the process may delete the window first (the
    // workbench deletes its host window at quit), so it is tracked, not owned
    // blindly.
    QPointer<QWidget> mMainWindow;
    QLibrary *mMainWindowLibrary = nullptr;
    QLibrary *mDistributedRunLibrary = nullptr;
};
