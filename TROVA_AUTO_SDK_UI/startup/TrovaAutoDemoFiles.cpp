/*
 * Changes permissions, reads whole files and restores a single demo from the program's resources.
 * The restore checks directory and target first, then makes the old file writable, and only then
 * replaces it, testing for a link again around the write.
 */
#include "TrovaAutoDemoFiles.h"

#include "TrovaAutoAtomicFile.h"
#include "TrovaAutoDemoCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool setPermissionsUnlessLink(const QString &path, QFileDevice::Permissions permissions)
{
    if (QFileInfo(path).isSymLink())
        return false;
    QFile::setPermissions(path, permissions);
    return true;
}

bool readWholeFile(const QString &path, QByteArray *bytes)
{
    QFile file(path);
    // A pipe or a device would block or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    // A read that broke off shows only as fewer bytes than the file holds.
    return bytes->size() == file.size();
}

QString restoreDemoFromResources(const QString &demoDirectory, const TrovaAutoDemoCatalogEntry &entry)
{
    const QString source = demoResourcePath(entry);
    if (!QFileInfo::exists(source))
        return QStringLiteral("范例路网资源缺失，无法恢复：%1").arg(entry.fileName);
    // The directory must exist before the check below, which refuses a path that is not there.
    if (!QDir().mkpath(demoDirectory))
        return QStringLiteral("无法创建范例项目目录：%1").arg(demoDirectory);
    const QString target = QDir(demoDirectory).filePath(entry.fileName);
    const QString outside = QStringLiteral("范例路径指向安装目录外，已拒绝写入：%1").arg(target);
    if (!isManagedDemoDirectory(demoDirectory) || QFileInfo(target).isSymLink())
        return outside;
    const QString busy = QStringLiteral("无法覆盖范例路网 %1；请先关闭正在使用该路网的程序。").arg(entry.fileName);
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isFile())
        return busy;
    // A read-only demo is made writable first so that it can be replaced; a missing one passes.
    if (!setPermissionsUnlessLink(target, demoFilePermissions))
        return outside;
    QByteArray bytes;
    if (!readWholeFile(source, &bytes))
        return QStringLiteral("无法从程序资源恢复范例路网：%1").arg(entry.fileName);
    // `existing` was taken before the write, so it picks the message: a file that was there is
    // probably in use.
    if (!writeFileAtomically(target, bytes))
        return existing.exists() ? busy : QStringLiteral("无法从程序资源恢复范例路网：%1").arg(entry.fileName);
    return setPermissionsUnlessLink(target, demoFilePermissions) ? QString() : outside;
}
