#pragma once

// The launcher's own options. Every argument stays in the vector for Qt and
// the main-window factory; these only set flags.
void parseCommandLine(int argc, char **argv);
void printUsage(const char *programName);
bool consoleRequested();
bool attachRequested();
