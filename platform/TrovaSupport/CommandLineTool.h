#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTextStream>

// What the platform's command-line tools share: their exit codes and the
// way they complain.
namespace CommandLineTool {

enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

// Writes "<program>: <message>" to standard error, after a usage error
// with a pointer to --help, and returns `code`.
inline int complain(const QString &message, int code)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << message << '\n';
    if (code == UsageError)
        QTextStream(stderr) << "Try '" << QCoreApplication::applicationName() << " --help'.\n";
    return code;
}

} // namespace CommandLineTool
