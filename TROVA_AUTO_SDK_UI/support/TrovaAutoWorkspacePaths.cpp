/*
 * Works out the workbench's two base folders and the paths below them. The workspace falls back to
 * the runtime directory, and that to the program folder, whenever its application property is
 * empty. The properties are read anew on each call, so a changed one counts from the next call on,
 * while folders already made stay where they are.
 */
#include "TrovaAutoWorkspacePaths.h"

#include "TrovaAutoHostProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>

namespace {

// The application property `name` as text; empty without an application.
QString applicationTextProperty(const char *name)
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application ? application->property(name).toString() : QString();
}

// `name` under `base`, made with its parents; empty when it cannot be made.
QString madeFolder(const QString &base, const QString &name)
{
    const QString path = QDir(base).filePath(name);
    return QDir().mkpath(path) ? path : QString();
}

} // namespace

QString runtimeDirectory()
{
    const QString directory = applicationTextProperty(TrovaAutoHostProtocol::ApplicationProperty::RuntimeDirectory);
    return directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory;
}

QString workspaceDirectory()
{
    const QString directory = applicationTextProperty(TrovaAutoHostProtocol::ApplicationProperty::WorkspaceDirectory);
    return directory.isEmpty() ? runtimeDirectory() : directory;
}

QString workspaceFilePath(const QString &relativePath)
{
    return madeFolder(workspaceDirectory(), relativePath);
}

QString runtimeFilePath(const QString &name)
{
    const QString directory = runtimeDirectory();
    // QDir takes an empty base for the current folder, so without this test the folder would be
    // made there.
    return directory.isEmpty() ? QString() : madeFolder(directory, name);
}

QString joinPath(const QString &directory, const QString &fileName)
{
    // An empty directory would mean the current folder to QDir, and an empty file name would give
    // the directory itself.
    if (directory.isEmpty() || fileName.isEmpty())
        return {};
    return QDir(directory).filePath(fileName);
}
