/*
 * Classifies a path by the mode bits that stat reports, without opening it, so a pipe cannot block
 * the caller.
 */
#include "TrovaAutoPathKind.h"

#include <QFile>

#include <sys/stat.h>

QString nonRegularPathKind(const QString &path)
{
    struct stat status;
    // Any failure of stat, such as a folder without access, also gives the empty answer.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("文件夹");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("命名管道（FIFO）");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("设备文件");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("套接字");
    return QStringLiteral("特殊文件");
}
