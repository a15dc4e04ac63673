#include "TrovaAutoWorkspacePaths.h"

#include "TrovaAutoRuntimeFilePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>

QString applicationTextProperty(const char *name)
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application ? application->property(name).toString() : QString();
}

QString workspaceFilePath(const QString &relativePath)
{
    QString base = applicationTextProperty("trovaAutoWorkspaceDirectory");
    if (base.isEmpty())
        base = runtimeDirectory();
    const QString path = QDir(base).filePath(relativePath);
    return QDir().mkpath(path) ? path : QString();
}

QString joinPath(const QString &directory, const QString &fileName)
{
    if (directory.isEmpty() || fileName.isEmpty())
        return {};
    return QDir(directory).filePath(fileName);
}
