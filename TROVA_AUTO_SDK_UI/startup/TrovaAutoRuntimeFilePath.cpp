/*
 * Resolves the runtime directory and creates folders beneath it on request.
 */
#include "TrovaAutoRuntimeFilePath.h"

#include "TrovaAutoWorkspacePaths.h"

#include <QCoreApplication>
#include <QDir>

QString runtimeDirectory()
{
    const QString directory = applicationTextProperty("trovaAutoRuntimeDirectory");
    return directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory;
}

QString runtimeFilePath(const QString &name)
{
    const QString directory = runtimeDirectory();
    // An empty QDir path means the current directory, so without this the folder would be created
    // there.
    if (directory.isEmpty())
        return {};
    const QString path = QDir(directory).filePath(name);
    return QDir().mkpath(path) ? path : QString();
}
