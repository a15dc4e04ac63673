#pragma once

#include <QString>

// Where the workbench's files lie. The two directories are only computed;
// the two *FilePath functions also make the folder they name, with its
// parents, so that a caller can write into it at once.

// The runtime (installation) directory: the application property
// trovaAutoRuntimeDirectory when it is a non-empty text, else the program folder.
QString runtimeDirectory();

// The workspace directory: the application property
// trovaAutoWorkspaceDirectory when it is a non-empty text, else the runtime
// directory.
QString workspaceDirectory();

// The folder `relativePath` under the workspace directory, made when
// missing; empty when it cannot be made.
QString workspaceFilePath(const QString &relativePath);

// The folder `name` under the runtime directory, made when missing; empty
// when the runtime directory is empty or the folder cannot be made.
QString runtimeFilePath(const QString &name);

// `fileName` inside `directory`; empty when either is empty. Makes nothing.
QString joinPath(const QString &directory, const QString &fileName);
