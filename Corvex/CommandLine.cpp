/*
 * Turns the launcher's options into flags that consoleRequested() and attachRequested() read back.
 * The flags start false and parsing only sets them, so parseCommandLine() has to run before they
 * are read, and a repeated option changes nothing.
 */
#include "CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool gConsole = false;
bool gAttach = false;
bool gSingle = false;
} // namespace

void printUsage(const char *programName)
{
    std::printf("Usage: %s [OPTIONS]\n\nOptions:\n"
                "  -c, --console    Run with a console window for log output\n"
                "      --attach     Attach to the parent terminal (Windows only)\n"
                "      --single     Run a single simulation pass and exit\n"
                "  -h, --help       Show this help message and exit\n",
                programName);
}

void parseCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        // Help ends the process from inside the loop, so the arguments after it are not looked at.
        if (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) {
            printUsage(argv[0]);
            std::fflush(stdout);
            std::exit(0);
        }
        // Options must match exactly and in full; an argument that matches none is passed over
        // without a message.
        if (std::strcmp(argument, "-c") == 0 || std::strcmp(argument, "--console") == 0)
            gConsole = true;
        else if (std::strcmp(argument, "--attach") == 0)
            gAttach = true;
        else if (std::strcmp(argument, "--single") == 0)
            gSingle = true;
    }
}

bool consoleRequested()
{
    return gConsole;
}

bool attachRequested()
{
    return gAttach;
}
