#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    return QStringLiteral("not a regular file");
}

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

QString otherKind(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return kindOf(status.st_mode);
    if (errno == ENOENT || errno == ENOTDIR)
        return {};
    return QStringLiteral("a path that cannot be examined (%1)").arg(systemError(errno));
}

bool read(const QString &path, qint64 maxBytes, QByteArray *content, QString *error)
{
    // Not blocking: a named pipe must not hold the caller up before it is
    // seen to be one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(errno);
        return false;
    }
    QFile file;
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        *error = systemError(errno);
        return false;
    }
    const QString kind = kindOf(status.st_mode);
    if (!kind.isEmpty()) {
        *error = QStringLiteral("it is %1, not a regular file").arg(kind);
        return false;
    }
    const QString tooLarge = QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
    if (status.st_size > maxBytes) {
        *error = tooLarge;
        return false;
    }
    // The file may grow while it is read.
    *content = file.read(maxBytes + 1);
    if (content->size() > maxBytes) {
        *error = tooLarge;
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace RegularFile
