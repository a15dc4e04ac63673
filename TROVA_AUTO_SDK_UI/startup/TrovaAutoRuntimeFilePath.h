#pragma once

#include <QString>

// The runtime (installation) directory: the application property
// trovaAutoRuntimeDirectory when it is a non-empty text, else the program folder.
QString runtimeDirectory();

// The folder `name` under the runtime directory, created with its parents;
// empty when the runtime directory is empty or the folder cannot be made.
QString runtimeFilePath(const QString &name);
