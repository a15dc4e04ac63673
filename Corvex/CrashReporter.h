#pragma once

// Writes one report with a symbolised stack trace to standard error when the
// process crashes: on SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT, and for a
// C++ exception that nobody catches. One report per process; afterwards the
// signal's default action ends the process.
namespace CrashReporter {

void install();

} // namespace CrashReporter
