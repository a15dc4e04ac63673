#pragma once

class QObject;

// Makes the process fail in a chosen way once the event loop runs, so that
// crash reporting can be exercised end to end. The kind comes from the
// environment variable TROVA_WIN_CRASH: "write", "read", "abort", "fpe",
// "ill", "bus", "overflow" or "exception".
namespace CrashTrigger {

void scheduleFromEnvironment(QObject *context);

} // namespace CrashTrigger
