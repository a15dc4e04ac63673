#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

enum class TrovaAutoLogLevel : int {
    Debug = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
    Off = 4
};

// The workbench's diagnostic log: records of (level, dotted category,
// message), one per line, in trovaauto/trovaauto.log under the application's
// log directory, and also on standard error when TROVA_AUTO_LOG_STDERR is set
// to 1. The file is rotated so that the folder stays below the configured size.
class TROVAINTERFACES_EXPORT TrovaAutoLogger
{
public:
    // Drops what is disabled or below the minimum level; never throws.
    static void log(TrovaAutoLogLevel level, const QString &category, const QString &message);

    static void configure(bool enabled, TrovaAutoLogLevel minimumLevel, int maximumLogDirectorySizeMb);
    static bool isEnabled();
    static TrovaAutoLogLevel minimumLevel();
    static int maximumLogDirectorySizeMb();

    // Bounds the size to what the logger accepts; idempotent.
    static int normalizeMaximumLogDirectorySizeMb(int sizeMb);

    // "debug", "info", "warning" (or "warn"), "error", "off", in any case;
    // anything else is info.
    static TrovaAutoLogLevel levelFromName(const QString &name);
    static QString levelName(TrovaAutoLogLevel level);

    // The file the records go to.
    static QString logFilePath();
};
