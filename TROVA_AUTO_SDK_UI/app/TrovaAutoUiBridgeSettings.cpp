/*
 * Reads and changes three logging settings: on or off, lowest level and directory size. Each
 * setter takes the two values it leaves alone from the logger and hands all three to
 * applyLoggingSettings, which stops when nothing differs and otherwise configures, saves and
 * signals, in that order.
 */
#include "TrovaAutoUiBridge.h"

#include "TrovaAutoLoggingSettings.h"

// The logging settings live in the logger itself; the bridge only turns
// property writes into a new configuration and saves it.

bool TrovaAutoUiBridge::loggingEnabled() const
{
    return TrovaAutoLogger::isEnabled();
}

void TrovaAutoUiBridge::setLoggingEnabled(bool enabled)
{
    applyLoggingSettings(enabled, TrovaAutoLogger::minimumLevel(), TrovaAutoLogger::maximumLogDirectorySizeMb());
}

QString TrovaAutoUiBridge::loggingMinimumLevel() const
{
    return TrovaAutoLogger::levelName(TrovaAutoLogger::minimumLevel()).toLower();
}

void TrovaAutoUiBridge::setLoggingMinimumLevel(const QString &level)
{
    applyLoggingSettings(TrovaAutoLogger::isEnabled(), TrovaAutoLogger::levelFromName(level),
                         TrovaAutoLogger::maximumLogDirectorySizeMb());
}

int TrovaAutoUiBridge::loggingMaximumSizeMb() const
{
    return TrovaAutoLogger::maximumLogDirectorySizeMb();
}

void TrovaAutoUiBridge::setLoggingMaximumSizeMb(int sizeMb)
{
    // Normalized before the comparison in applyLoggingSettings, so a size that normalizes to the
    // current one counts as unchanged.
    applyLoggingSettings(TrovaAutoLogger::isEnabled(), TrovaAutoLogger::minimumLevel(),
                         TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(sizeMb));
}

void TrovaAutoUiBridge::applyLoggingSettings(bool enabled, TrovaAutoLogLevel level, int sizeMb)
{
    if (enabled == TrovaAutoLogger::isEnabled() && level == TrovaAutoLogger::minimumLevel()
        && sizeMb == TrovaAutoLogger::maximumLogDirectorySizeMb())
        return;
    TrovaAutoLogger::configure(enabled, level, sizeMb);
    // A failed save is only logged: the logger already has the new values, so the signal still
    // goes out.
    if (!saveLoggingConfig())
        TrovaAutoLogger::log(TrovaAutoLogLevel::Warning, QStringLiteral("logging.settings"),
                             QStringLiteral("save failed"));
    emit loggingSettingsChanged();
}
