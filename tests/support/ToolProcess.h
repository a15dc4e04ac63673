#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A command-line tool run to its end, for the tools' tests.
struct ToolRun
{
    int exitCode = -1; // -1: it did not end normally within a minute
    QString out;
    QString err;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
