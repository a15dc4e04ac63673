#include "TrovaAutoPathInUse.h"

#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TrovaAutoPathInUse {

// Deleting an open file does not fail on Linux, so a lock stands for "in
// use": the host locks what it writes. Any other failure is not in use.
bool isPathInUse(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return false;
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (S_ISDIR(info.st_mode) ? O_DIRECTORY : 0);
    const int fd = open(native.constData(), flags);
    if (fd < 0)
        return false;
    bool inUse = false;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        inUse = true;
    if (!inUse) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            flock(fd, LOCK_UN);
        else if (errno == EWOULDBLOCK)
            inUse = true;
    }
    close(fd);
    return inUse;
}

bool isPathTreeInUse(const QString &directory)
{
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (isPathInUse(it.next()))
            return true;
    }
    return isPathInUse(directory);
}

} // namespace TrovaAutoPathInUse
