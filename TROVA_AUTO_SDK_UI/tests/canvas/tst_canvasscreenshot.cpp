#include "TrovaAutoNativeCanvasHost.h"
#include "WorkbenchOnScreen.h"

#include <QGraphicsView>
#include <QScreen>
#include <QWheelEvent>
#include <QtTest>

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
    CrossroadsWorkbench workbench;
    QVERIFY(workbench.open());
    TrovaAutoShellWindow *shell = findShell();
    QVERIFY(shell);
    TrovaAutoNativeCanvasHost *canvas = shell->nativeCanvasHost();
    QTRY_VERIFY_WITH_TIMEOUT(canvas->hasGraphicsView() && canvas->isVisible() && canvas->width() > 200, 20000);
    auto *view = canvas->findChild<QGraphicsView *>(QStringLiteral("roadNetworkView"));
    QVERIFY(view);

    // A motor route along the west-east road, in workbench coordinates.
    const QRectF bounds = workbench.net.roadBounds();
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
