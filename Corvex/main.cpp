#include "ApplicationLog.h"
#include "CommandLine.h"
#include "ConsoleAttachment.h"
#include "CrashReporter.h"
#include "WindowLauncher.h"

#include <QtGlobal>

#include <malloc.h>
#include <memory>

int main(int argc, char **argv)
{
    // Every thread allocates from the main thread's heap. A network read on
    // a thread of its own otherwise grows a heap of its own a page at a
    // time, which took most of the processor time of an open. Set before
    // any thread starts.
    mallopt(M_ARENA_MAX, 1);
    parseCommandLine(argc, argv);
    if (consoleRequested() || attachRequested())
        attachParentConsole();
    CrashReporter::install();

    if (consoleRequested()) {
        qCritical("TROVA DUDA does not support the legacy Corvex console kernel.");
        return 1;
    }
    endEventLoopOnTermination();
    auto launcher = std::make_unique<WindowLauncher>(argc, argv);
    const int result = launcher->run();
    // The main window and the application are gone; what their shutdown
    // logged is written out before the process ends.
    launcher.reset();
    ApplicationLog::flush();
    return result;
}
