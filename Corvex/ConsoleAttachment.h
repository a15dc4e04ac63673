#pragma once

#include <QObject>

class QSocketNotifier;

// A Linux process already shares its parent's terminal, so attaching means
// checking that standard error reaches one and then taking over Ctrl+C and a
// closed terminal (SIGINT, SIGHUP): both end the event loop with code 0.
bool attachParentConsole();
bool consoleAttached();

// The signal handler: it only writes one byte to a pipe.
void consoleCtrlHandler(int signalNumber);

// Turns the bytes written by consoleCtrlHandler into QCoreApplication::exit(0)
// on the GUI thread.
class ConsoleInterruptWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ConsoleInterruptWatcher(QObject *parent = nullptr);

private:
    void drain();

    QSocketNotifier *mNotifier = nullptr;
};
