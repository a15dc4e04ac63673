/*
 * Tells regular files from the other things a path can name, reads them under a size limit and
 * puts system errors into words. read() opens first and then examines the open descriptor, so that
 * its checks and its reading concern the same file; otherKind() looks only at the path and opens
 * nothing. Both classify through kindOf(), where an empty answer means a regular file.
 */
#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

// read() answers in English, for the logs that report it; otherKind() and
// systemError() reach users through the network's messages and are
// translated where a translation is installed.
QString translated(const char *text, bool translate)
{
    return translate ? QCoreApplication::translate("RegularFile", text) : QString::fromLatin1(text);
}

QString kindOf(mode_t mode, bool translate)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a folder"), translate);
    if (S_ISFIFO(mode))
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a named pipe (FIFO)"), translate);
    if (S_ISSOCK(mode))
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a socket"), translate);
    if (S_ISCHR(mode))
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a character device"), translate);
    if (S_ISBLK(mode))
        return translated(QT_TRANSLATE_NOOP("RegularFile", "a block device"), translate);
    // Catches the types that no test above knows, so that the answer is never empty for something
    // that is not a regular file.
    return translated(QT_TRANSLATE_NOOP("RegularFile", "not a regular file"), translate);
}

// The system's texts for the causes a user meets when opening or saving.
struct ErrnoReason
{
    int number;
    const char *text;
};
// QT_TRANSLATE_NOOP only marks a text for extraction; systemError() looks the translation up at
// each call, so a translator installed later still takes effect.
const ErrnoReason ErrnoReasons[] = {
    {EPERM, QT_TRANSLATE_NOOP("RegularFile", "Operation not permitted")},
    {ENOENT, QT_TRANSLATE_NOOP("RegularFile", "No such file or directory")},
    {EIO, QT_TRANSLATE_NOOP("RegularFile", "Input/output error")},
    {EACCES, QT_TRANSLATE_NOOP("RegularFile", "Permission denied")},
    {EBUSY, QT_TRANSLATE_NOOP("RegularFile", "Device or resource busy")},
    {EEXIST, QT_TRANSLATE_NOOP("RegularFile", "File exists")},
    {EXDEV, QT_TRANSLATE_NOOP("RegularFile", "Invalid cross-device link")},
    {ENOTDIR, QT_TRANSLATE_NOOP("RegularFile", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("RegularFile", "Is a directory")},
    {EMFILE, QT_TRANSLATE_NOOP("RegularFile", "Too many open files")},
    {ENOSPC, QT_TRANSLATE_NOOP("RegularFile", "No space left on device")},
    {EROFS, QT_TRANSLATE_NOOP("RegularFile", "Read-only file system")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("RegularFile", "File name too long")},
    {ELOOP, QT_TRANSLATE_NOOP("RegularFile", "Too many levels of symbolic links")},
    {EDQUOT, QT_TRANSLATE_NOOP("RegularFile", "Disk quota exceeded")},
};

} // namespace

QString systemError(int number)
{
    for (const ErrnoReason &known : ErrnoReasons) {
        if (known.number == number)
            return translated(known.text, true);
    }
    // Numbers outside the table keep the C library's wording, which comes in the locale's
    // encoding.
    return QString::fromLocal8Bit(std::strerror(number));
}

QString otherKind(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return kindOf(status.st_mode, true);
    // A missing name, or a parent that is no folder, means that nothing is there. Other failures,
    // such as EACCES, leave the kind unknown and must not pass for an empty answer.
    if (errno == ENOENT || errno == ENOTDIR)
        return {};
    return translated(QT_TRANSLATE_NOOP("RegularFile", "a path that cannot be examined (%1)"), true)
        .arg(systemError(errno));
}

bool read(const QString &path, qint64 maxBytes, QByteArray *content, QString *error)
{
    // Not blocking: a named pipe must not hold the caller up before it is
    // seen to be one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QFile file;
    // AutoCloseHandle gives the descriptor to `file`, whose destructor closes it on each return
    // below.
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    struct stat status = {};
    // Asks about the descriptor, not the path, since the name may lead to something else by now.
    if (::fstat(fd, &status) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const QString kind = kindOf(status.st_mode, false);
    if (!kind.isEmpty()) {
        *error = QStringLiteral("it is %1, not a regular file").arg(kind);
        return false;
    }
    const QString tooLarge = QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
    // Refuses by the reported size before a byte is read; a file of exactly maxBytes passes.
    if (status.st_size > maxBytes) {
        *error = tooLarge;
        return false;
    }
    // The file may grow while it is read.
    *content = file.read(maxBytes + 1);
    // The read asked for one byte more than allowed. With maxBytes 100, getting 101 bytes shows
    // that the file exceeds the limit whatever fstat() said, while 100 or fewer are acceptable.
    if (content->size() > maxBytes) {
        *error = tooLarge;
        return false;
    }
    // A read that fails midway can look like a short file, so the size alone proves nothing. On
    // this return, as on the one above, *content may already hold data.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace RegularFile
