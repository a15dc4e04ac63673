#pragma once

#include <QJsonObject>
#include <QString>

// The workbench's simulation configuration file, simulation_config.json: one
// JSON object whose "version" is the number 1 and whose "outputDirectory" is
// an absolute path; the other members are read by their users.
namespace TrovaAutoSimulationConfigFile {

inline constexpr int Version = 1;
// Far above any configuration; a bigger file is not read.
inline constexpr qint64 MaximumBytes = 4 * 1024 * 1024;

// True, with the file's object in `target`, when the file at `path` is a
// valid configuration. False otherwise, `target` untouched; `errorText`
// (when given) then says why, unless there is no file at all.
bool read(const QString &path, QJsonObject *target, QString *errorText);

// Copies the regular file at `path` beside it, as
// "<name>.invalid-<date>-<time>.json", never over another file. The copy's
// path, or empty with the reason in `errorText`.
QString keepCopy(const QString &path, QString *errorText);

} // namespace TrovaAutoSimulationConfigFile
