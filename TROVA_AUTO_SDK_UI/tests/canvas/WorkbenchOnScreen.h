#pragma once

#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TROVA_WIN.h"
#include "TrovaAutoSdkEntry.h"
#include "TrovaAutoShellWindow.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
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
    // carries the sample scene library.
    bool open(bool library = false)
    {
        if (!dir.isValid() || !TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net))
            return false;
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
