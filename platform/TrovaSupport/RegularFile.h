#pragma once

#include "FileHelper.h"

#include <QByteArray>
#include <QString>

// Files that the simulator reads or replaces must be plain files: opening a
// named pipe blocks for ever, a device may never end, and replacing one
// destroys what it stands for.
namespace RegularFile {

// What `path` names (symbolic links followed) when that is neither a regular
// file nor nothing at all, such as "a named pipe (FIFO)" or "a folder"; an
// empty text for a regular file and for a path where nothing is.
TROVASUPPORT_EXPORT QString otherKind(const QString &path);

// The whole content of the regular file `path` when it holds at most
// `maxBytes`; false, with the reason, for anything else.
TROVASUPPORT_EXPORT bool read(const QString &path, qint64 maxBytes, QByteArray *content, QString *error);

// The system's reason for the error number, in the user's words where a
// translation is installed.
TROVASUPPORT_EXPORT QString systemError(int number);

} // namespace RegularFile
