#pragma once

#include <QString>

// The folder `relativePath` under the workspace directory (the application
// property trovaAutoWorkspaceDirectory, else trovaAutoRuntimeDirectory, else
// the program folder), created with its parents; empty when it cannot be made.
QString workspaceFilePath(const QString &relativePath);

// `fileName` inside `directory`; empty when either is empty.
QString joinPath(const QString &directory, const QString &fileName);

// The application property `name` as text; empty without an application.
QString applicationTextProperty(const char *name);
