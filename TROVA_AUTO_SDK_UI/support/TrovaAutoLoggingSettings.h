#pragma once

#include <QJsonObject>
#include <QString>

// The logging settings of the workbench live in the member "logging" of a
// config.json that may hold other settings as well: only that member is read
// and rewritten.

// <workspace>/Config/config.json for the application "TROVA DUDA", else
// config.json in the runtime directory; empty when the folder cannot be made.
QString loggingConfigPath();

// The root object of the file, or an empty object when it is missing,
// unreadable or not a JSON object.
QJsonObject readLoggingConfig();

// Configures the application logger from the file (defaults: on, "info", 500 MB).
void applyLoggingConfig();

// Writes the logger's current settings into the file, keeping every other
// member. Refuses (false) when the file exists but cannot be read or parsed,
// so that the settings it holds are not lost.
bool saveLoggingConfig();
