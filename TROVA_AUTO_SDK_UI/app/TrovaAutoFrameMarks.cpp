#include "TrovaAutoFrameMarks.h"

#include "TrovaAutoStartupController.h"

#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

// Prints `mark` at the view's next swapped frame, once. Queued to the view's
// thread: a threaded render loop swaps on a thread of its own.
void markNextFrame(QQuickWindow *view, const char *mark)
{
    auto printed = std::make_shared<bool>(false);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        view, &QQuickWindow::frameSwapped, view,
        [mark, printed, connection] {
            if (*printed)
                return;
            *printed = true;
            std::puts(mark);
            std::fflush(stdout);
            QObject::disconnect(*connection);
        },
        Qt::QueuedConnection);
}

} // namespace

void TrovaAutoFrameMarks::watch(QQuickWindow *view, const TrovaAutoStartupController *startup)
{
    if (!qEnvironmentVariableIsSet("TROVA_AUTO_FRAME_MARKS"))
        return;
    markNextFrame(view, "first-frame");
    QObject::connect(startup, &TrovaAutoStartupController::startupStateChanged, view, [view, startup] {
        if (startup->startupState() != QLatin1String("WorkspaceReady"))
            return;
        markNextFrame(view, "workspace-frame");
        view->update();
    });
}
