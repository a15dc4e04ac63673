#include "TrovaAutoSdkEntry.h"

#include "TrovaAutoFrameMarks.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"
#include "TrovaInterfaceFont.h"

#include <QApplication>
#include <QIcon>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQmlContext>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

namespace {

// Without OpenGL (a display without GLX, the offscreen platform) Qt Quick
// cannot create its context and aborts; it draws in software then. It also
// does where OpenGL itself is drawn by the processor (Mesa's llvmpipe and
// its kin, a machine without a graphics card): OpenGL draws the whole
// window for every frame, Qt Quick's own software renderer only what
// changed. A backend the application or the environment chose stands.
void chooseSceneGraphBackend()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || !QQuickWindow::sceneGraphBackend().isEmpty())
        return;
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    bool software = !context.create() || !context.makeCurrent(&surface);
    if (!software) {
        const auto renderer = QByteArray(reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER)));
        for (const char *processorDrawn : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
            software = software || renderer.contains(processorDrawn);
        context.doneCurrent();
    }
    if (software)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

// Where Qt Quick draws in software (llvmpipe on a display without a GPU),
// every texture lives in the process's own memory. Text is drawn as the
// platform draws it: distance-field glyphs of a CJK font take megabytes of
// texture and a long first frame to make. The atlas of small images is sized
// for icons, not for the window (a maximised window would get 2048x2048
// pixels); larger images get textures of their own. An atlas size set in
// the environment stands.
void limitSceneGraphMemory()
{
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_WIDTH") && qEnvironmentVariableIsEmpty("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
}

void centreOnPrimaryScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void teardownWorkbench(QPointer<QQuickView> view, TrovaAutoUiBridge *bridge, QPointer<TrovaAutoShellWindow> shell)
{
    if (view)
        view->setSource(QUrl());
    bridge->clearShutdownCaches();
    if (!bridge->shutdown()) {
        // Nothing is deleted under a host that may still use it.
        TrovaAutoLogger::log(TrovaAutoLogLevel::Error, QStringLiteral("sdk.shutdown"),
                             QStringLiteral("teardown aborted because host did not stop safely"));
        return;
    }
    if (shell)
        shell->detachQuickView();
    bridge->setShellWindow(nullptr);
    delete shell.data();
    delete bridge;
}

// The work the start page does not need waits for its first frame, or for
// a second where no frame comes (a window never exposed).
void settleAfterFirstFrame(QQuickView *view, TrovaAutoUiBridge *bridge)
{
    constexpr int kLatestSettleMs = 1000;
    QObject::connect(view, &QQuickWindow::frameSwapped, bridge, &TrovaAutoUiBridge::settleStartup,
                     Qt::QueuedConnection);
    QTimer::singleShot(kLatestSettleMs, bridge, &TrovaAutoUiBridge::settleStartup);
    QObject::connect(bridge, &TrovaAutoUiBridge::startupSettledChanged, view,
                     [view, bridge] { QObject::disconnect(view, nullptr, bridge, nullptr); });
}

} // namespace

bool trovaAutoShowSdkWindow(QObject *host, const QString &startupArgument)
{
    chooseSceneGraphBackend();
    limitSceneGraphMemory();
    TrovaInterfaceFont::substituteWhereMissing();

    auto *shell = new TrovaAutoShellWindow;
    auto *bridge = new TrovaAutoUiBridge(nullptr, host, TrovaAutoUiBridge::StartupWork::AfterFirstFrame);
    bridge->setShellWindow(shell);

    QApplication::setWindowIcon(QIcon(QStringLiteral(":/TrovaAutoUi/qml/assets/icons/trova_auto.png")));
    shell->setWindowIcon(QApplication::windowIcon());

    auto *view = new QQuickView;
    TrovaAutoFrameMarks::watch(view, bridge->startupController());
    view->setColor(QColor(QStringLiteral("#06111d")));
    view->rootContext()->setContextProperty(QStringLiteral("trovaAutoUiBridge"), bridge);
    view->rootContext()->setContextProperty(QStringLiteral("autoShellWindow"), shell);
    view->setSource(QUrl(QStringLiteral("qrc:/TrovaAutoUi/qml/AutoApp.qml")));

    if (view->status() == QQuickView::Error || !view->rootObject()) {
        TrovaAutoLogger::log(TrovaAutoLogLevel::Error, QStringLiteral("sdk.ui"),
                             QStringLiteral("failed to load AutoApp.qml"));
        delete view;
        // The caller keeps its window: the service would delete it with itself.
        bridge->projectOpenService()->releaseHost();
        delete bridge;
        delete shell;
        return false;
    }

    shell->attachQuickView(view);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, bridge,
                     [view = QPointer<QQuickView>(view), bridge, shell = QPointer<TrovaAutoShellWindow>(shell)] {
                         teardownWorkbench(view, bridge, shell);
                     });
    centreOnPrimaryScreen(shell);
    // A frameless X11 window has no system frame whose appearance would need
    // flushing after the first show.
    shell->show();

    QStringList arguments{QStringLiteral("TROVA DUDA")};
    if (!startupArgument.isEmpty())
        arguments << startupArgument;
    bridge->setStartupArguments(arguments);
    settleAfterFirstFrame(view, bridge);
    return true;
}
