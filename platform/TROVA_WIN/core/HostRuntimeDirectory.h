#pragma once

#include <QString>

// Where the host finds the workbench's runtime files (its project index,
// demos, configuration) when the application names no folder of its own.
namespace HostRuntimeDirectory {

// Takes TROVA_WIN_RUNTIME_DIR, when set, as the application's runtime
// directory, as an embedding host may.
void adoptFromEnvironment();

// The folder this library lies in: the program folder under the launcher,
// and the same folder for a Python script, whose program is the interpreter.
QString libraryFolder();

} // namespace HostRuntimeDirectory
