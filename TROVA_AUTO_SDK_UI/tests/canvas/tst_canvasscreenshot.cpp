#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TROVA_WIN.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoSdkEntry.h"
#include "TrovaAutoShellWindow.h"

#include <QGraphicsView>
#include <QScreen>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {

TrovaAutoShellWindow *findShell()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *shell = qobject_cast<TrovaAutoShellWindow *>(widget))
            return shell;
    }
    return nullptr;
}

// Pixels of the image within the rectangle that are near the colour.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &colour)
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

} // namespace

// The whole workbench on a real X display: the reference host's network in
// the canvas, a route drawn over it, zoom and fit, as the user sees them.
class TestCanvasScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void networkAndRouteOnScreen();
};

void TestCanvasScreenshot::networkAndRouteOnScreen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("TROVA_LOG_DIR", dir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", dir.path());
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    const QString path = dir.filePath(QStringLiteral("cross.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));

    QWidget *host = classFactoryWithConfig(R"({"__trovaauto_compat_host":true})");
    QVERIFY(host);
    QVERIFY(trovaAutoShowSdkWindow(host, path));
    TrovaAutoShellWindow *shell = findShell();
    QVERIFY(shell);
    TrovaAutoNativeCanvasHost *canvas = shell->nativeCanvasHost();
    QTRY_VERIFY_WITH_TIMEOUT(canvas->hasGraphicsView() && canvas->isVisible() && canvas->width() > 200, 20000);
    auto *view = canvas->findChild<QGraphicsView *>(QStringLiteral("roadNetworkView"));
    QVERIFY(view);

    // A motor route along the west-east road, in workbench coordinates.
    const QRectF bounds = net.roadBounds();
    const qreal y = -bounds.center().y();
    QVariantList points;
    for (qreal x : {bounds.left() + 5, bounds.right() - 5})
        points << QVariantMap{{"x", x}, {"y", y}};
    canvas->setRouteOverlayItems({QVariantMap{{"routingId", 1},
                                              {"participantKind", "motor"},
                                              {"routeLevel", "lane"},
                                              {"points", points},
                                              {"routingName", "东西向"}}},
                                 {});
    QVERIFY(canvas->fitNetwork());
    QTest::qWait(1000);

    const QRect canvasRect(canvas->mapToGlobal(QPoint()), canvas->size());
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(!screen.isNull());
    screen.save(QStringLiteral(TROVA_SCREENSHOT_PATH));
    // The route's line, the roads, the canvas colour, and no QML placeholder
    // showing through the canvas.
    QVERIFY(pixelsNear(screen, canvasRect, QColor("#65c466")) > 200);
    QVERIFY(pixelsNear(screen, canvasRect, QColor("#3a4755")) > 2000);
    QVERIFY(pixelsNear(screen, canvasRect, QColor("#06111d")) > canvasRect.width() * canvasRect.height() / 4);
    // The workbench around the canvas is drawn too: the title bar's text.
    const QPoint shellTop = shell->mapToGlobal(QPoint());
    const QRect titleBar(shellTop, QSize(shell->width(), canvasRect.top() - shellTop.y()));
    QVERIFY(pixelsNear(screen, titleBar, Qt::white) > 20);

    // The wheel zooms in about the pointer, a fit brings the network back.
    const qreal fitted = view->transform().m11();
    const QPoint centre = view->viewport()->rect().center();
    QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    QCOMPARE(view->transform().m11(), fitted * 1.15);
    QVERIFY(canvas->fitNetwork());
    QCOMPARE(view->transform().m11(), fitted);

    // Closing the workbench ends the application, which takes it down.
    QTimer::singleShot(0, shell, &QWidget::close);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!findShell());
}

QTEST_MAIN(TestCanvasScreenshot)
#include "tst_canvasscreenshot.moc"
