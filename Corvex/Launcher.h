#pragma once

#include <QObject>

class QApplication;

// Owns the start of the process: the Qt application object, paths, the log,
// translations and the event loop. Subclasses put a window on screen.
class Launcher : public QObject
{
public:
    Launcher(int argc, char **argv);
    ~Launcher() override;

    int run();

protected:
    virtual void initScreen() = 0;
    virtual void launchMainWindow() = 0;
    virtual void afterExec() = 0;

    void initPaths();
    void initLogger();
    void initTranslators();

    // Ends the event loop with `code` at its first turn.
    void scheduleExit(int code);

    int mArgc;
    char **mArgv;
    QApplication *mApplication = nullptr;
};
