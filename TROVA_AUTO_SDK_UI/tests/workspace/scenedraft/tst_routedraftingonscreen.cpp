#include "canvas/WorkbenchOnScreen.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadSceneLibrary.h"
#include "TrovaAutoCanvasController.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoWorkspaceController.h"

#include <QGraphicsView>
#include <QQuickItem>
#include <QScreen>
#include <QtTest>

namespace {

bool click(QPoint global, int button)
{
    return xdotoolAt(global, {QStringLiteral("click"), QString::number(button)});
}

} // namespace

// The whole workbench on a real X display with the reference host: a user
// chooses a scene in the library and the background car's tool in the ribbon,
// right-clicks two points on the network, sees the route drawn and finishes
// it with a left click; draws a second one at the level chosen in the tool's
// menu and saves the scene; both routes are in the file. The screenshot is
// left in the build tree to be looked at.
class TestRouteDraftingOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void carRouteDrawnThroughTheRibbon();
    void cleanup();
};

// The workbench closes even after a failure, with nothing left to ask about.
void TestRouteDraftingOnScreen::cleanup()
{
    TrovaAutoShellWindow *shell = findShell();
    if (!shell)
        return;
    if (TrovaAutoUiBridge *bridge = findBridge()) {
        if (bridge->canvasController()->routeCreationActive())
            bridge->canvasController()->cancelRouteCreation();
        if (bridge->workspaceController()->sceneSaveState() != QStringLiteral("SceneSaved"))
            bridge->workspaceController()->discardCurrentSceneChanges();
    }
    QVERIFY(closeWorkbench(shell));
}

void TestRouteDraftingOnScreen::carRouteDrawnThroughTheRibbon()
{
    SKIP_WITHOUT_XDOTOOL();
    CrossroadsWorkbench workbench;
    QVERIFY(workbench.open(true, true));
    QGraphicsView *view = workbench.readyView();
    QVERIFY(view);
    QQuickView *quick = findQuickView();
    TrovaAutoUiBridge *bridge = findBridge();
    TrovaAutoCanvasController *canvas = bridge->canvasController();
    TrovaAutoWorkspaceController *workspace = bridge->workspaceController();
    QVERIFY(canvas->fitNetworkInView());

    QQuickItem *root = quick->rootObject();
    QQuickItem *row = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((row = findItem(root, "name", QStringLiteral("Cut-in"))) != nullptr, OnScreenSettleMs);
    QVERIFY(click(centreOf(row), 1));
    QTRY_COMPARE_WITH_TIMEOUT(workspace->selectedSceneId(), QStringLiteral("scene:1"), OnScreenSettleMs);
    QTRY_VERIFY_WITH_TIMEOUT(workspace->sceneDraftActive(), OnScreenSettleMs);
    // The scene's loading overlay is gone before the user goes on.
    QQuickItem *loading = findItem(root, "objectName", QStringLiteral("sceneLoadingOverlay"));
    QVERIFY(loading);
    QTRY_VERIFY_WITH_TIMEOUT(!loading->property("active").toBool(), OnScreenSettleMs);
    QTest::qWait(200);

    // The scene armed the ego vehicle's tool; the user takes the car's.
    QCOMPARE(canvas->routeDraftKind(), QStringLiteral("ego"));
    QQuickItem *motorTool = findItem(root, "objectName", QStringLiteral("ribbonTool_motor"));
    QVERIFY(motorTool);
    QVERIFY(click(centreOf(motorTool) - QPoint(6, 0), 1));
    QTRY_COMPARE_WITH_TIMEOUT(workspace->lastUserMessage(), QStringLiteral("已进入背景机动车路径创建状态（车道级）。"), OnScreenSettleMs);
    QCOMPARE(canvas->routeDraftKind(), QStringLiteral("motor"));

    // Right clicks into the junction on the first arm and out of it on the
    // second, at `share` of the lane (or link) lengths.
    const QWidget *viewport = view->viewport();
    const auto drawThrough = [&](bool lanes, QVector<QPoint> *clicks) {
        for (const auto &[linkId, share] : {std::pair{1, 0.3}, {4, 0.5}}) {
            const TROVA_NET::RoadLink *link = workbench.net.link(linkId);
            const QVector<QPointF> line = lanes ? link->lanes().first()->centerLine() : link->centerLine();
            const QPointF point = TROVA_NET::RoadGeometry::pointAt(line, TROVA_NET::RoadGeometry::length(line) * share);
            *clicks << viewport->mapToGlobal(view->mapFromScene(point));
            if (!click(clicks->last(), 3))
                return false;
            QTest::qWait(150);
        }
        return true;
    };
    // The host placed the first point on that line, where the user clicked
    // (give or take the pixel).
    const auto placedOn = [&](const QVector<QPointF> &line, QPoint clicked) {
        const QVariantMap first = canvas->routeDraftPoints().first().toMap();
        const QPointF placed(first.value("x").toDouble(), -first.value("y").toDouble());
        const QPointF onLine =
            TROVA_NET::RoadGeometry::pointAt(line, TROVA_NET::RoadGeometry::distanceAlong(line, placed));
        return QLineF(placed, onLine).length() < 0.01
               && (viewport->mapToGlobal(view->mapFromScene(placed)) - clicked).manhattanLength() <= 2;
    };
    const auto commit = [&] {
        return click(viewport->mapToGlobal(QPoint(viewport->width() / 10, viewport->height() * 9 / 10)), 1);
    };

    QVector<QPoint> clicks;
    QVERIFY(drawThrough(true, &clicks));
    QTRY_COMPARE_WITH_TIMEOUT(canvas->routeDraftPointCount(), 2, OnScreenSettleMs);
    QVERIFY(placedOn(workbench.net.link(1)->lanes().first()->centerLine(), clicks.first()));

    QTest::qWait(500);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(!screen.isNull());
    screen.save(QStringLiteral(TROVA_SCREENSHOT_PATH));
    // The draft in the car's colour along the first lane.
    const QPoint junction =
        viewport->mapToGlobal(view->mapFromScene(workbench.net.link(1)->lanes().first()->centerLine().last()));
    const QRect along(QPoint(clicks.first().x() + 10, clicks.first().y() - 8), QPoint(junction.x() - 10, junction.y() + 8));
    QVERIFY(pixelsNear(screen, along, QColor("#65c466")) > along.width() / 2);

    // A left click finishes the route; the tool is ready for the next one.
    QVERIFY(commit());
    QTRY_COMPARE_WITH_TIMEOUT(workspace->lastUserMessage(), QStringLiteral("背景机动车路径“背景机动车路径1”创建成功"), OnScreenSettleMs);
    QCOMPARE(canvas->routeDraftPointCount(), 0);
    QVERIFY(canvas->routeCreationActive());
    QCOMPARE(workspace->sceneSaveState(), QStringLiteral("SceneDirty"));

    // The next car follows the links: the level is chosen in the menu that
    // pointing at the tool opens.
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(centreOf(motorTool).x()),
                     QString::number(centreOf(motorTool).y())}));
    QQuickWindow *menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = findToolWindow(QStringLiteral("participantLevelMenu"))) && menu->isVisible()
                && menu->isExposed(), OnScreenSettleMs);
    QQuickItem *linkEntry = findItem(menu->contentItem(), "objectName", QStringLiteral("ribbonMenuEntry_link"));
    QVERIFY(linkEntry);
    QVERIFY(click(centreOf(linkEntry), 1));
    QTRY_COMPARE_WITH_TIMEOUT(workspace->lastUserMessage(), QStringLiteral("已进入背景机动车路径创建状态（道路级）。"), OnScreenSettleMs);
    QCOMPARE(canvas->routeDraftLevel(), QStringLiteral("link"));
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), OnScreenSettleMs);
    clicks.clear();
    QVERIFY(drawThrough(false, &clicks));
    QTRY_COMPARE_WITH_TIMEOUT(canvas->routeDraftPointCount(), 2, OnScreenSettleMs);
    QVERIFY(placedOn(workbench.net.link(1)->centerLine(), clicks.first()));
    QVERIFY(commit());
    QTRY_COMPARE_WITH_TIMEOUT(workspace->lastUserMessage(), QStringLiteral("背景机动车路径“背景机动车路径2”创建成功"), OnScreenSettleMs);

    // "保存场景" writes both into the network's file.
    QQuickItem *save = findItem(root, "objectName", QStringLiteral("saveSceneButton"));
    QVERIFY(save);
    QVERIFY(click(centreOf(save), 1));
    QTRY_COMPARE_WITH_TIMEOUT(workspace->sceneSaveState(), QStringLiteral("SceneSaved"), OnScreenSettleMs);
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(workbench.dir.filePath(QStringLiteral("cross.trova")), saved));
    const QVector<TROVA_NET::RoadSceneRoute> routes = saved.sceneLibrary().fragmentScene(1)->routes;
    QCOMPARE(routes.size(), 2);
    for (int i = 0; i < routes.size(); ++i) {
        QCOMPARE(routes.at(i).name, QStringLiteral("背景机动车路径%1").arg(i + 1));
        QCOMPARE(routes.at(i).kind, TROVA_NET::RoadParticipantKind::Motor);
        QCOMPARE(routes.at(i).waypoints.size(), 2);
        QVERIFY(routes.at(i).path.size() > 2);
    }
    QCOMPARE(routes.at(0).level, TROVA_NET::RoadRouteLevel::Lane);
    QCOMPARE(routes.at(1).level, TROVA_NET::RoadRouteLevel::Link);
}

QTEST_MAIN(TestRouteDraftingOnScreen)
#include "tst_routedraftingonscreen.moc"
