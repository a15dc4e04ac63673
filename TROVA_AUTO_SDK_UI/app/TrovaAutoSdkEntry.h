#pragma once

#include <QtGlobal>

class QObject;
class QString;

// The workbench library's only export. An application with a running Qt GUI
// calls it on its GUI thread with its host window (or null, to let the
// workbench make a hidden one) and an optional project to open. It shows the
// workbench shell and returns true, or returns false, with nothing left
// behind, when the user interface cannot be loaded.
extern "C" Q_DECL_EXPORT bool trovaAutoShowSdkWindow(QObject *host, const QString &startupArgument);
