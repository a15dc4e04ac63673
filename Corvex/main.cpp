#include "ApplicationLog.h"
#include "CommandLine.h"
#include "ConsoleAttachment.h"
#include "CrashReporter.h"
#include "WindowLauncher.h"

#include <QtGlobal>

#include <memory>

int main(int argc, char **argv)
{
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
