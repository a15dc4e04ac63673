#pragma once

#include "ScriptedHostWindow.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoShellWindow.h"

#include <QDir>
#include <QFile>
#include <QScopedPointer>
#include <QTemporaryDir>

// A shell window, a scriptable host window handed in to a project-open
// service, and a folder for project files.
struct HostLinkFixture
{
    HostLinkFixture()
        : shell(new TrovaAutoShellWindow)
        , host(new ScriptedHostWindow)
        , service(new TrovaAutoProjectOpenService(nullptr, host))
    {
        service->setAutoShellWindow(shell.data());
    }

    ~HostLinkFixture()
    {
        // The service deletes the host window it holds.
        service.reset();
    }

    TrovaAutoNativeCanvasHost *canvas() const { return shell->nativeCanvasHost(); }

    // An empty file: the scriptable host never reads it.
    QString projectFile(const QString &name) const
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

    // Opens a project through the service; the host's journal starts empty
    // afterwards.
    bool openProject(const QString &name = QStringLiteral("net.trova"))
    {
        const bool ok = service->openProject(projectFile(name)).ok;
        host->journal.clear();
        host->commands.clear();
        return ok;
    }

    QTemporaryDir dir;
    QScopedPointer<TrovaAutoShellWindow> shell;
    ScriptedHostWindow *host;
    QScopedPointer<TrovaAutoProjectOpenService> service;
};
