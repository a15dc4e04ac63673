/*
 * Builds the simulator's window around a graphics view and, on its first show, hands over to the
 * workbench loaded from a shared library. showEvent queues openWorkbench through the event loop;
 * openWorkbench resolves the entry point, passes it this window and the startup argument, and
 * hides the window only on success. After a failure the window stays visible and no later show
 * tries again.
 */
#include "HostMainWindow.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLibrary>
#include <QShowEvent>
#include <QTimer>

namespace {

using ShowSdkWindow = bool (*)(QObject *host, const QString &startupArgument);

// The project named on the command line: the first argument that is no option.
QString startupArgument()
{
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (!arguments.at(i).startsWith(QLatin1Char('-')))
            return arguments.at(i);
    }
    return {};
}

} // namespace

HostMainWindow::HostMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , mScene(new QGraphicsScene(this))
    , mRoadNetworkView(new QGraphicsView(mScene, this))
{
    setObjectName(QStringLiteral("TrovaHostMainWindow"));
    setWindowTitle(QStringLiteral("Corvex"));
    mRoadNetworkView->setObjectName(QStringLiteral("roadNetworkView"));
    mRoadNetworkView->setRenderHint(QPainter::Antialiasing);
    mRoadNetworkView->setDragMode(QGraphicsView::ScrollHandDrag);
    setCentralWidget(mRoadNetworkView);
    resize(1280, 800);
}

HostMainWindow::~HostMainWindow()
{
    qInfo("TROVA_WIN: main window closed");
}

void HostMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing, and must
    // not start the workbench.
    if (event->spontaneous())
        return;
    qInfo("TROVA_WIN: main window shown%s", isMaximized() ? " maximized" : "");
    if (!mWorkbenchRequested) {
        // Set before the timer fires, so a second show in between queues no second opening; the
        // zero delay lets this event finish first.
        mWorkbenchRequested = true;
        QTimer::singleShot(0, this, &HostMainWindow::openWorkbench);
    }
}

void HostMainWindow::openWorkbench()
{
    if (qEnvironmentVariable("TROVA_WIN_WORKBENCH") == QLatin1String("off")) {
        qInfo("TROVA_WIN: workbench not opened (TROVA_WIN_WORKBENCH=off)");
        return;
    }
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libTROVA_AUTO_SDK_UI.so"));
    const auto showSdkWindow = reinterpret_cast<ShowSdkWindow>(library.resolve("trovaAutoShowSdkWindow"));
    // resolve loads the library on demand and answers null both when it will not load and when it
    // lacks the symbol.
    if (!showSdkWindow) {
        qWarning("TROVA_WIN: workbench unavailable: %s", qUtf8Printable(library.errorString()));
        return;
    }
    // The workbench adopts this window as its host and deletes it when the
    // application quits; the library stays loaded for the process's life.
    if (!showSdkWindow(this, startupArgument())) {
        qWarning("TROVA_WIN: the workbench did not open; the simulator's window stays");
        return;
    }
    qInfo("TROVA_WIN: workbench opened");
    hide();
}
