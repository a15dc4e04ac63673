#include "TrovaAutoCanvasController.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoWorkspaceController.h"
#include "WorkbenchOnScreen.h"

#include <QGraphicsView>
#include <QScreen>
#include <QtTest>

// The whole workbench on a real X display with the reference host: a route
// drafted with the mouse on the opened network is drawn on the canvas, and
// the operation guide names the drawing tool. The screenshot is left in the
// build tree to be looked at.
class TestCanvasDrafting : public QObject
{
    Q_OBJECT

private slots:
    void draftDrawnWhereTheUserClicks();
};

void TestCanvasDrafting::draftDrawnWhereTheUserClicks()
{
    SKIP_WITHOUT_XDOTOOL();
    CrossroadsWorkbench workbench;
    QVERIFY(workbench.open(true));
    TrovaAutoShellWindow *shell = findShell();
    TrovaAutoUiBridge *bridge = findBridge();
    QVERIFY(shell && bridge);
    TrovaAutoNativeCanvasHost *canvas = shell->nativeCanvasHost();
    QTRY_VERIFY_WITH_TIMEOUT(canvas->hasGraphicsView() && canvas->isVisible() && canvas->width() > 200, 20000);
    auto *view = canvas->findChild<QGraphicsView *>(QStringLiteral("roadNetworkView"));
    QVERIFY(view);
    // No window manager activates the window here.
    shell->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shell));
    TrovaAutoCanvasController *controller = bridge->canvasController();
    QTRY_COMPARE_WITH_TIMEOUT(controller->snapshotState(), QStringLiteral("WorkspaceReady"), 10000);
    QVERIFY(controller->fitNetworkInView());
    bridge->workspaceController()->selectScene(QStringLiteral("scene:1"));
    QVERIFY(bridge->workspaceController()->sceneDraftActive());

    // A trajectory route of a background motor vehicle in the scene's
    // draft, whose points the workspace adds as clicked.
    controller->beginRouteCreation(QStringLiteral("motor"), QStringLiteral("背景机动车轨迹级路径创建"),
                                   QStringLiteral("已进入背景机动车路径创建状态（轨迹级）。"),
                                   QStringLiteral("背景机动车路径1"), 0, QStringLiteral("trajectory"));
    QCOMPARE(controller->canvasState(), QStringLiteral("CanvasRouteDraft"));
    QQuickWindow *guide = findToolWindow(QStringLiteral("operationGuideWindow"));
    QVERIFY(guide);
    QTRY_VERIFY_WITH_TIMEOUT(guide->isVisible(), OnScreenSettleMs);

    const QWidget *viewport = view->viewport();
    const QSize size = viewport->size();
    const QVector<QPoint> clicks{{size.width() * 25 / 100, size.height() / 2},
                                 {size.width() / 2, size.height() / 2},
                                 {size.width() * 70 / 100, size.height() * 30 / 100}};
    for (const QPoint &click : clicks) {
        const QPoint global = viewport->mapToGlobal(click);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                         QStringLiteral("click"), QStringLiteral("3")}));
        QTest::qWait(150);
    }
    QTRY_COMPARE_WITH_TIMEOUT(controller->routeDraftPointCount(), 3, OnScreenSettleMs);
    for (int i = 0; i < clicks.size(); ++i) {
        const QPointF scene = view->mapToScene(clicks.at(i));
        const QVariantMap point = controller->routeDraftPoints().at(i).toMap();
        QCOMPARE(QPointF(point.value("x").toDouble(), -point.value("y").toDouble()), scene);
    }
    QVERIFY(controller->routeDraftPoints().at(1).toMap().value("hasOutgoingControl").toBool());

    QTest::qWait(500);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(!screen.isNull());
    screen.save(QStringLiteral(TROVA_SCREENSHOT_PATH));
    // The draft's dashed curve in the motor colour between the first two
    // clicks, and the operation guide over the canvas.
    const QPoint first = viewport->mapToGlobal(clicks.at(0));
    const QPoint second = viewport->mapToGlobal(clicks.at(1));
    const QRect between(QPoint(first.x() + 20, first.y() - 20), QPoint(second.x() - 20, second.y() + 20));
    QVERIFY(pixelsNear(screen, between, QColor("#65c466")) > between.width() / 2);
    QVERIFY(QRect(viewport->mapToGlobal(QPoint()), size).contains(guide->geometry().topLeft()));

    // Backspace takes the last point back, Ctrl+Y brings it again.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("BackSpace")}));
    QTRY_COMPARE_WITH_TIMEOUT(controller->routeDraftPointCount(), 2, OnScreenSettleMs);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+y")}));
    QTRY_COMPARE_WITH_TIMEOUT(controller->routeDraftPointCount(), 3, OnScreenSettleMs);

    // A drawn route counts as an unsaved scene, which the close would ask
    // about first.
    controller->cancelRouteCreation();
    QTimer::singleShot(0, shell, &QWidget::close);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!findShell());
}

QTEST_MAIN(TestCanvasDrafting)
#include "tst_canvasdrafting.moc"
