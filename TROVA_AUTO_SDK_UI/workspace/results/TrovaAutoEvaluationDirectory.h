#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// A run's evaluation result directory as the host leaves it: the strict
// reader of its nine files, the fingerprint of the open project file, and
// whether a result belongs to that project. Reads only; writes nothing.
namespace TrovaAutoEvaluationDirectory {

// The nine file names, in listing order.
QStringList fileNames();

// Reads `directory`. On success assigns the run-result object and the
// display data (the evaluation file's object) that are asked for and
// clears `error`; on failure assigns only `error`.
bool read(const QString &directory, QJsonObject *runResult = nullptr, QJsonObject *displayData = nullptr,
          QString *error = nullptr);

// Empty, or 64 hexadecimal digits of either case.
bool isSha256HexOrEmpty(const QString &text);

// The SHA-256 of the project file (`projectPath` absolute and cleaned) in
// lower-case hex; empty with `error` set when it cannot be read.
QString projectSha256(const QString &projectPath, QString *error = nullptr);

// Whether a result (its run-result `metadata`) belongs to the project at
// `projectPath`: the same file name (ignoring case) whatever fingerprint it
// records, or else the same fingerprint. `projectSha256` gives the
// project's and is asked only when the name does not decide.
bool matchesProject(const QJsonObject &metadata, const std::function<QString()> &projectSha256,
                    const QString &projectPath);

// A directory the host is still writing.
bool isStagingName(const QString &name);

} // namespace TrovaAutoEvaluationDirectory
