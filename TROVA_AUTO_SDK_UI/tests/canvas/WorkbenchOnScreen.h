#pragma once

#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TROVA_WIN.h"
#include "TrovaAutoCanvasController.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoSdkEntry.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"

#include <QApplication>
#include <QColor>
#include <QDeadlineTimer>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// How long a state may take to show after a click or key on a machine
// loaded many times over its cores; a test waits for the state, not a time.
constexpr int OnScreenSettleMs = 30000;
// How long a click may take to be taken before it is made again, as a user
// clicks again on a page that was still busy.
constexpr int OnScreenClickTakenMs = 15000;

// For the tests that run the whole workbench on a real X display.

inline TrovaAutoShellWindow *findShell()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *shell = qobject_cast<TrovaAutoShellWindow *>(widget))
            return shell;
    }
    return nullptr;
}

// The view of the workbench's QML pages.
inline QQuickView *findQuickView()
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *view = qobject_cast<QQuickView *>(window))
            return view;
    }
    return nullptr;
}

inline TrovaAutoUiBridge *findBridge()
{
    QQuickView *view = findQuickView();
    return view ? qobject_cast<TrovaAutoUiBridge *>(
                      view->rootContext()->contextProperty(QStringLiteral("trovaAutoUiBridge")).value<QObject *>())
                : nullptr;
}

inline QQuickWindow *findToolWindow(const QString &objectName)
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->objectName() == objectName)
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// The first item below `item` whose property `name` has the value.
inline QQuickItem *findItem(QQuickItem *item, const char *name, const QVariant &value)
{
    if (item->property(name) == value)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name, value))
            return found;
    }
    return nullptr;
}

// A user goes on after a scene load once the network shows again and the
// page's loading overlay has gone.
inline bool sceneLoadSettled(QQuickItem *root)
{
    const QQuickItem *overlay = findItem(root, "objectName", QStringLiteral("sceneLoadingOverlay"));
    return findShell()->nativeCanvasHost()->isVisible() && overlay && !overlay->isVisible();
}

inline QPoint centreOf(const QQuickItem *item)
{
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Skips the calling test where xdotool, its mouse and keyboard, is missing.
#define SKIP_WITHOUT_XDOTOOL() \
    do { \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) \
            QSKIP("xdotool is not installed (scripts/install-deps.sh installs it)"); \
    } while (false)

// Runs one of the X tools and waits until it ends, at most `timeoutMs`
// (then it is killed); true where it ended with 0. Its output goes to
// `output`, its errors nowhere. Started by posix_spawn, which does not copy
// this process: after QProcess's fork, the page tables copied and the
// faults on every page the workbench writes next cost far more than the
// tool, a hundred times in a test.
inline bool runTool(const QString &name, const QStringList &arguments, int timeoutMs, QByteArray *output = nullptr)
{
    QByteArray path = QFile::encodeName(QStandardPaths::findExecutable(name));
    if (path.isEmpty())
        return false;
    QList<QByteArray> words{path};
    for (const QString &argument : arguments)
        words << argument.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // Its output until it closes it by ending.
    QDeadlineTimer deadline(timeoutMs);
    bool ended = spawned == 0;
    for (pollfd readable{out[0], POLLIN, 0}; ended;) {
        const int ready = ::poll(&readable, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ended = false;
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ended = got == 0;
            break;
        }
        if (output)
            output->append(buffer, int(got));
    }
    ::close(out[0]);
    if (spawned != 0)
        return false;
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the user does, through the X server as a mouse and keyboard would.
inline bool xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments, 10000);
}

// Moves the pointer to the global point, then does the action there.
inline bool xdotoolAt(QPoint global, const QStringList &action)
{
    return xdotool(QStringList{QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())}
                   + action);
}

inline bool typeText(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

inline bool key(const QString &name)
{
    return xdotool({QStringLiteral("key"), name});
}

// Whether a window manager runs on the display.
inline bool windowManagerRuns()
{
    QByteArray out;
    return runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, 5000,
                   &out)
           && out.contains("window id");
}

// Where the window really is on the screen, as the X server has it.
inline QRect onScreen(WId window)
{
    QByteArray shown;
    if (!runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)}, 5000, &shown))
        return {};
    const QString out = QString::fromUtf8(shown);
    const auto field = [&out](const char *name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
        return pattern.match(out).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

// Once the window manager has placed the window: the X server has it at one
// place over three reads 300 ms apart and Qt has heard of that place. On a loaded
// machine a window manager may still move or maximise a window after it
// showed, and a click aimed before then meets another item.
inline bool windowPlaced(QWidget *window)
{
    QRect last;
    int same = 0;
    return QTest::qWaitFor(
        [&] {
            QTest::qWait(300);
            const QRect now = onScreen(window->winId());
            same = now.isValid() && now == last ? same + 1 : 0;
            last = now;
            return same >= 2 && now == QRect(window->mapToGlobal(QPoint()), window->size());
        },
        OnScreenSettleMs);
}

// Pixels of the image within the rectangle that are near the colour.
inline int pixelsNear(const QImage &image, const QRect &rect, const QColor &colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = qAbs(pixel.red() - colour.red()) + qAbs(pixel.green() - colour.green())
                                 + qAbs(pixel.blue() - colour.blue());
            count += distance < 30 ? 1 : 0;
        }
    }
    return count;
}

// The whole workbench with the reference host as its host window, opening a
// crossroads network saved in a folder of its own.
struct CrossroadsWorkbench
{
    // False when anything on the way fails. With `library` the network
    // carries the sample scene library, with `traffic` the sample flows and
    // their vehicle types, with `participants` an ego route and background
    // vehicles in every fragment scene of the library.
    bool open(bool library = false, bool traffic = false, bool participants = false)
    {
        if (!dir.isValid() || !TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net))
            return false;
        if (traffic)
            TROVA_NET::RoadNetSamples::addFlows(net, 600);
        if (library && participants)
            TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
        else if (library)
            TROVA_NET::RoadNetSamples::addSceneLibrary(net);
        qputenv("TROVA_LOG_DIR", dir.filePath(QStringLiteral("logs")).toLocal8Bit());
        qApp->setProperty("trovaAutoRuntimeDirectory", dir.path());
        const QString path = dir.filePath(QStringLiteral("cross.trova"));
        if (!TROVA_NET::RoadNetFile::save(net, path))
            return false;
        QWidget *host = classFactoryWithConfig(R"({"__trovaauto_compat_host":true})");
        return host && trovaAutoShowSdkWindow(host, path);
    }

    // Once the network's view shows on the canvas, the shell is made active
    // (no window manager does it here) and the canvas has its snapshot: the
    // view, or null when any of it does not come.
    QGraphicsView *readyView()
    {
        TrovaAutoShellWindow *shell = findShell();
        TrovaAutoUiBridge *bridge = findBridge();
        if (!shell || !findQuickView() || !bridge)
            return nullptr;
        TrovaAutoNativeCanvasHost *host = shell->nativeCanvasHost();
        if (!QTest::qWaitFor([host] { return host->hasGraphicsView() && host->isVisible() && host->width() > 200; },
                             20000))
            return nullptr;
        auto *view = host->findChild<QGraphicsView *>(QStringLiteral("roadNetworkView"));
        shell->activateWindow();
        if (!view || !QTest::qWaitForWindowActive(shell) || !windowPlaced(shell))
            return nullptr;
        TrovaAutoCanvasController *canvas = bridge->canvasController();
        return QTest::qWaitFor([canvas] { return canvas->snapshotState() == QLatin1String("WorkspaceReady"); }, 10000)
                   ? view
                   : nullptr;
    }

    QTemporaryDir dir;
    TROVA_NET::RoadNet net;
};

// Closes the workbench as its window's close button would; false when it
// stays.
inline bool closeWorkbench(TrovaAutoShellWindow *shell)
{
    QTimer::singleShot(0, shell, &QWidget::close);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    return !findShell();
}
