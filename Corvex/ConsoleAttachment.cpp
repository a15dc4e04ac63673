/*
 * Turns SIGINT, SIGHUP and SIGTERM into a normal end of the Qt event loop by way of a pipe. The
 * handler writes the signal's number as one byte; a ConsoleInterruptWatcher reads it in the event
 * loop, logs the name and asks for exit code 0. attachParentConsole() and
 * endEventLoopOnTermination() share the pipe and open it on demand, and one of them has to do so
 * before a watcher is built, or the watcher stays idle.
 */
#include "ConsoleAttachment.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool gAttached = false;
int gInterruptPipe[2] = {-1, -1};

bool openInterruptPipe()
{
    // Non-blocking, so that a full pipe cannot hold up the signal handler and drain() leaves its
    // read loop once the pipe is empty.
    return gInterruptPipe[0] >= 0 || ::pipe2(gInterruptPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

void handleBySelfPipe(int signalNumber)
{
    struct sigaction action = {};
    action.sa_handler = consoleCtrlHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    case SIGTERM:
        return "SIGTERM";
    }
    return "a signal";
}

} // namespace

void consoleCtrlHandler(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    // The handler can interrupt code that is about to read errno, and write() may change it.
    const int savedErrno = errno;
    [[maybe_unused]] const ssize_t written = ::write(gInterruptPipe[1], &byte, 1);
    errno = savedErrno;
}

bool attachParentConsole()
{
    if (gAttached)
        return true;
    if (!::isatty(STDERR_FILENO))
        return false;
    // The pipe has to exist before a handler is set, or an early signal's byte would go to
    // descriptor -1 and be lost.
    if (!openInterruptPipe())
        return false;

    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    std::cin.clear();

    handleBySelfPipe(SIGINT);
    handleBySelfPipe(SIGHUP);
    gAttached = true;
    return true;
}

bool consoleAttached()
{
    return gAttached;
}

bool endEventLoopOnTermination()
{
    if (!openInterruptPipe())
        return false;
    handleBySelfPipe(SIGTERM);
    return true;
}

ConsoleInterruptWatcher::ConsoleInterruptWatcher(QObject *parent)
    : QObject(parent)
{
    if (gInterruptPipe[0] < 0)
        return;
    mNotifier = new QSocketNotifier(gInterruptPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &ConsoleInterruptWatcher::drain);
}

void ConsoleInterruptWatcher::drain()
{
    char buffer[16];
    ssize_t count = 0;
    while ((count = ::read(gInterruptPipe[0], buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            qInfo("Corvex: %s received; ending the application", signalName(buffer[i]));
    }
    QCoreApplication::exit(0);
}
