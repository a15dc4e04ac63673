#pragma once

#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TROVA_WIN.h"
#include "TrovaAutoSdkEntry.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QQmlContext>
#include <QQuickView>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// What the user does, through the X server as a mouse and keyboard would.
inline bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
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
    // their vehicle types.
    bool open(bool library = false, bool traffic = false)
    {
        if (!dir.isValid() || !TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net))
            return false;
        if (traffic)
            TROVA_NET::RoadNetSamples::addFlows(net, 600);
        if (library)
            TROVA_NET::RoadNetSamples::addSceneLibrary(net);
        qputenv("TROVA_LOG_DIR", dir.filePath(QStringLiteral("logs")).toLocal8Bit());
        qApp->setProperty("trovaAutoRuntimeDirectory", dir.path());
        const QString path = dir.filePath(QStringLiteral("cross.trova"));
        if (!TROVA_NET::RoadNetFile::save(net, path))
            return false;
        QWidget *host = classFactoryWithConfig(R"({"__trovaauto_compat_host":true})");
        return host && trovaAutoShowSdkWindow(host, path);
    }

    QTemporaryDir dir;
    TROVA_NET::RoadNet net;
};
