#pragma once

#include <QObject>

class QSocketNotifier;

// A Linux process already shares its parent's terminal, so attaching means
// checking that standard error reaches one and then taking over Ctrl+C and a
// closed terminal (SIGINT, SIGHUP): both end the event loop with code 0.
bool attachParentConsole();
bool consoleAttached();

// SIGTERM, what a desktop session sends at logout, ends the event loop with
// code 0 as well, attached or not, so that the shutdown runs and the log is
// complete.
bool endEventLoopOnTermination();

// The signal handler: it only writes one byte to a pipe.
void consoleCtrlHandler(int signalNumber);

// Turns the bytes written by consoleCtrlHandler into QCoreApplication::exit(0)
// on the GUI thread, with a log record naming the signal.
class ConsoleInterruptWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ConsoleInterruptWatcher(QObject *parent = nullptr);

private:
    void drain();

    QSocketNotifier *mNotifier = nullptr;
};
