#pragma once

#include <QString>

class QLibrary;

// Maps one library file and says in the log how that went. The caller owns
// the result; null when the file is missing or does not load.
QLibrary *loadLibrary(const QString &path);
