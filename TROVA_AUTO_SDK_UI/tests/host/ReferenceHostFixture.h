#pragma once

#include "HostMainWindow.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoShellWindow.h"

#include <QPointer>
#include <QScopedPointer>

// The workbench's host link against a hidden reference host window, made as
// the workbench makes it, with a shell window for the canvas.
struct ReferenceHostFixture
{
    QScopedPointer<TrovaAutoShellWindow> shell;
    QScopedPointer<TrovaAutoProjectOpenService> service;
    QPointer<QWidget> host;

    // For init(); false when the host cannot be made.
    bool setUp()
    {
        shell.reset(new TrovaAutoShellWindow);
        host = classFactoryWithConfig(R"({"__trovaauto_compat_host":true})");
        if (!host || !host->property("trovaAutoHiddenHostInitialized").toBool())
            return false;
        service.reset(new TrovaAutoProjectOpenService(nullptr, host));
        service->setAutoShellWindow(shell.data());
        return true;
    }

    // For cleanup(); false when the host outlives the service, which deletes it.
    bool tearDown()
    {
        service.reset();
        const bool hostGone = host.isNull();
        shell.reset();
        return hostGone;
    }
};
