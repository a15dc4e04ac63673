#pragma once

#include <QString>

// Whether another process holds a file or directory in a way that makes
// deleting it unsafe: a conflicting open-file-description (fcntl) or flock
// lock. Links are never followed; a missing path is not in use.
namespace TrovaAutoPathInUse {

bool isPathInUse(const QString &path);
// Every entry below `directory` at any depth, then the directory itself.
bool isPathTreeInUse(const QString &directory);

} // namespace TrovaAutoPathInUse
