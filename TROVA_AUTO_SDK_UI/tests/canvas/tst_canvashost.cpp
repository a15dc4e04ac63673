/*
 * Attaches scripted and deliberately incomplete graphics views to a native canvas host and checks
 * what the host does to them, then what it gives back. Test views offer their abilities as
 * invokable members and a scale property, and missing or bad ones lead to a refusal or a critical
 * message. Results are read from return values, the views' journals, captured log messages,
 * recorded canvas events and signal spies. Repaint checks and recovery come later than the call,
 * so those tests wait on the event loop instead of comparing at once.
 */
#include "CanvasFixture.h"
#include "MessageCapture.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>

namespace {

// A view that is prepared and gives its scale, and has a restore member,
// but no visual profile: the attach is refused after the preparation.
class ViewWithoutProfile : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(qreal trovaAutoSceneScale READ sceneScale CONSTANT)

public:
    // The scale is a constructor argument so that one class serves both the bad scale rows, 0 and
    // -2, and the row that passes the scale check with 1 and fails at the missing profile.
    explicit ViewWithoutProfile(qreal scale)
        : QGraphicsView(new QGraphicsScene)
        , mScale(scale)
    {
        // QGraphicsView does not own its scene, so parenting the scene to the view gets it deleted
        // together with the view.
        scene()->setParent(this);
    }
    qreal sceneScale() const { return mScale; }
    // Q_INVOKABLE puts the member in the meta-object, where it can be called by name on a plain
    // QObject pointer. Each call leaves its name, so the journal shows both whether and in which
    // order the calls came.
    Q_INVOKABLE void trovaAutoPrepareCanvas() { journal << QStringLiteral("prepare"); }
    Q_INVOKABLE void trovaAutoRestoreCanvasInput() { journal << QStringLiteral("restoreInput"); }

    QStringList journal;

private:
    qreal mScale;
};

// Embeds, but gives nothing back on detach but its profile.
class ViewWithoutRestore : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(qreal trovaAutoSceneScale READ sceneScale CONSTANT)

public:
    ViewWithoutRestore()
        : QGraphicsView(new QGraphicsScene)
    {
        // As above, the view has to be made the scene's owner or the scene would leak.
        scene()->setParent(this);
    }
    // A positive scale is needed to be attached at all, since 0 and negative values are refused.
    qreal sceneScale() const { return 1; }
    Q_INVOKABLE void trovaAutoPrepareCanvas() { }
    Q_INVOKABLE void trovaAutoSetVisualProfile(bool) { }
};

// Embeds and gives back, but neither zooms nor fits.
class ViewWithoutZoomOrFit : public ViewWithoutRestore
{
    Q_OBJECT

public:
    Q_INVOKABLE void trovaAutoRestoreCanvasInput() { }
};

// Delivers a wheel turn synchronously, so its effects can be checked right after the call. It goes
// to the viewport because that is the widget of a scroll area that receives wheel events.
void sendWheel(QWidget *viewport, const QPoint &position, int delta)
{
    // The empty point is the pixel delta; the turn is only in the angle delta, whose y part is the
    // vertical wheel. 120 is one notch of a common mouse.
    QWheelEvent wheel(position, viewport->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// One route with id 1, 20 scene units long on y = 0. The fit rows compute their rectangles from
// it, so changing its points changes those numbers.
QVariantMap shortRoute()
{
    return routeItem(1, "motor", "lane", {{0, 0}, {20, 0}});
}

} // namespace

// Embedding the host's view, giving it back, zoom, fit and repaint.
class TestCanvasHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void attachRefusals_data();
    void attachRefusals();
    void secondViewRefusedSameViewReused();
    void detachRestoresTheView();
    void detachWithoutRestoreMemberGoesOn();
    void viewDestroyedWhileAttached();
    void hostDestroyedWithViewKeepsTheView();
    void wheelZooms_data();
    void wheelZooms();
    void zoomAndFitWithoutMembers();
    void fitNetworkConfirmedByPaint();
    void unpaintedFit_data();
    void unpaintedFit();
    void fitSceneRect_data();
    void fitSceneRect();
    void paintRecoveryIsCoalesced();
    void shellExposeWatchedOnceTheShellHasAHandle();

private:
    // A member, so that the log folder outlives the single tests; QTemporaryDir removes the folder
    // when it is destroyed.
    QTemporaryDir mDir;
};

void TestCanvasHost::initTestCase()
{
    QVERIFY(logIntoFolder(mDir));
}

void TestCanvasHost::attachRefusals_data()
{
    // The kind is an index into the candidates array of attachRefusals, so rows and array must
    // keep the same order.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("critical");
    QTest::addColumn<QStringList>("journal");
    // What a view refused after its preparation must have recorded: the preparation first, then
    // its undoing.
    const QStringList undone{"prepare", "restoreInput"};
    QTest::newRow("not a view") << 0 << "Corvex 返回的中心画布 View 或 Scene 无效。" << QString() << QStringList();
    QTest::newRow("no scene") << 1 << "Corvex 返回的中心画布 View 或 Scene 无效。" << QString() << QStringList();
    QTest::newRow("no prepare member") << 2 << "Corvex GraphicsView 缺少 DUDA 画布初始化接口。"
                                       << "TROVA DUDA GraphicsView does not provide trovaAutoPrepareCanvas."
                                       << QStringList();
    QTest::newRow("scale 0") << 3 << "Corvex GraphicsView 未提供有效的路网比例尺。"
                             << "TROVA DUDA GraphicsView returned an invalid scene scale: 0" << undone;
    QTest::newRow("negative scale") << 4 << "Corvex GraphicsView 未提供有效的路网比例尺。"
                                    << "TROVA DUDA GraphicsView returned an invalid scene scale: -2" << undone;
    QTest::newRow("no visual profile") << 5 << "Corvex GraphicsView 缺少 DUDA 视觉配置接口。"
                                       << "TROVA DUDA GraphicsView does not provide trovaAutoSetVisualProfile."
                                       << undone;
}

void TestCanvasHost::attachRefusals()
{
    QFETCH(int, kind);
    QFETCH(QString, critical);
    QFETCH(QStringList, journal);
    CanvasFixture f(false);
    f.canvas->setLightTheme(true);
    QObject plain;
    QGraphicsView sceneless;
    QGraphicsScene scene;
    // Declared after its scene and therefore destroyed before it.
    QGraphicsView bare(&scene);
    ViewWithoutProfile zeroScale(0);
    ViewWithoutProfile negativeScale(-2);
    ViewWithoutProfile noProfile(1);
    QObject *candidates[] = {&plain, &sceneless, &bare, &zeroScale, &negativeScale, &noProfile};
    QObject *candidate = candidates[kind];
    // A string can't be mistaken for the bool the canvas writes for its theme, so any value left
    // behind by a refused attach would show.
    candidate->setProperty("trovaAutoLightTheme", QStringLiteral("the host's own"));

    MessageCapture messages;
    QString error;
    QVERIFY(!f.canvas->attachGraphicsView(candidate, &error));
    QTEST(error, "error");
    // An empty column means that no critical message may appear, otherwise exactly this one and no
    // other.
    QCOMPARE(messages.of(QtCriticalMsg), critical.isEmpty() ? QStringList() : QStringList{critical});
    QVERIFY(!f.canvas->hasGraphicsView());
    QVERIFY(f.canvas->isHidden());
    // A prepared view is given its input back, and its theme as it was.
    if (auto *view = qobject_cast<ViewWithoutProfile *>(candidate))
        QCOMPARE(view->journal, journal);
    // Holds for candidates turned away at once as well as for those refused after the preparation.
    QCOMPARE(candidate->property("trovaAutoLightTheme"), QVariant(QStringLiteral("the host's own")));
    // Nothing of the refused candidate was taken in.
    if (auto *view = qobject_cast<QGraphicsView *>(candidate))
        QVERIFY(view->parentWidget() != f.canvas);
}

void TestCanvasHost::secondViewRefusedSameViewReused()
{
    CanvasFixture f;
    const CanvasEvents events;
    QStringList otherJournal;
    ScriptedHostView other(&otherJournal);
    MessageCapture messages;
    QString error;
    QVERIFY(!f.canvas->attachGraphicsView(&other, &error));
    QCOMPARE(error, QStringLiteral("DUDA 原生宿主已承载另一个 GraphicsView。"));
    QCOMPARE(messages.of(QtWarningMsg), QStringList{"TROVA DUDA native host rejected a second GraphicsView."});
    // The second view is turned away before its preparation, so there is nothing to undo on it.
    QVERIFY(otherJournal.isEmpty());
    QCOMPARE(f.view->parentWidget(), f.canvas);

    // Hidden first, so that the visibility checked below can only come from the repeated attach.
    f.canvas->hide();
    QVERIFY(f.canvas->attachGraphicsView(f.view, &error));
    QVERIFY(f.canvas->isVisible());
    // Still the one preparation of the first attach: attaching the same view again succeeds
    // without running the setup twice.
    QCOMPARE(f.journal.count(QStringLiteral("view.prepare")), 1);
    QCOMPARE(events.count(QStringLiteral("attach.reused")), 1);
}

void TestCanvasHost::detachRestoresTheView()
{
    // The fixture starts without attaching, so the view can be given the host's settings first.
    // Most differ from what the attach imposes, which makes a forgotten restore visible.
    CanvasFixture f(false);
    QGraphicsView *view = f.view;
    view->setDragMode(QGraphicsView::RubberBandDrag);
    view->setInteractive(true);
    view->setMouseTracking(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setStyleSheet(QStringLiteral("QGraphicsView{border:1px solid red;}"));
    view->scene()->setBackgroundBrush(Qt::green);
    view->viewport()->setCursor(Qt::CrossCursor);
    view->viewport()->setFocusPolicy(Qt::ClickFocus);
    view->setProperty("trovaAutoLightTheme", true);

    QSignalSpy zoom(f.canvas, &TrovaAutoNativeCanvasHost::zoomPercentChanged);
    const CanvasEvents events;
    // Scaled before the attach, which must report the zoom the view already has: 1.5 gives 150
    // percent.
    view->scale(1.5, 1.5);
    f.attachView();
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.first().first().toInt(), 150);
    QCOMPARE(f.journal, (QStringList{"view.prepare", "view.profile:1"}));
    QVERIFY(!view->isInteractive());
    QCOMPARE(view->dragMode(), QGraphicsView::NoDrag);
    QVERIFY(!view->hasMouseTracking());
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The workbench is dark here, so the host's true has been replaced by false.
    QCOMPARE(view->property("trovaAutoLightTheme"), QVariant(false));
    QCOMPARE(view->scene()->backgroundBrush(), QBrush(QColor("#06111d")));
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(view->viewport()->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(events.count(QStringLiteral("attach.begin")), 1);
    QCOMPARE(events.count(QStringLiteral("attach.end")), 1);

    // The theme follows the workbench while the view is here.
    f.canvas->setLightTheme(true);
    QCOMPARE(view->property("trovaAutoLightTheme"), QVariant(true));
    QCOMPARE(view->scene()->backgroundBrush(), QBrush(QColor("#ffffff")));
    // Back to dark before the detach, so that the true expected afterwards can only be the host's
    // saved value and not the workbench's current one.
    f.canvas->setLightTheme(false);

    MessageCapture messages;
    QCOMPARE(f.canvas->detachGraphicsView(), view);
    // The first two entries are from the attach. On the way out the profile is switched off before
    // the input is restored.
    QCOMPARE(f.journal.mid(2), (QStringList{"view.profile:0", "view.restoreInput"}));
    QVERIFY(view->isInteractive());
    QCOMPARE(view->dragMode(), QGraphicsView::RubberBandDrag);
    QVERIFY(view->hasMouseTracking());
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(view->styleSheet(), QStringLiteral("QGraphicsView{border:1px solid red;}"));
    QCOMPARE(view->scene()->backgroundBrush(), QBrush(Qt::green));
    QCOMPARE(view->viewport()->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(view->viewport()->focusPolicy(), Qt::ClickFocus);
    // The host gets its own theme back, not the workbench's.
    QCOMPARE(view->property("trovaAutoLightTheme"), QVariant(true));
    QVERIFY(view->isHidden());
    QVERIFY(f.canvas->isHidden());
    QVERIFY(!f.canvas->hasGraphicsView());
    // A second detach returns null and logs nothing, which is why the message below is counted
    // once.
    QCOMPARE(f.canvas->detachGraphicsView(), nullptr);
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA detached native GraphicsView:")).size(), 1);
}

void TestCanvasHost::detachWithoutRestoreMemberGoesOn()
{
    CanvasFixture f(false);
    ViewWithoutRestore view;
    QVERIFY(f.canvas->attachGraphicsView(&view, nullptr));
    MessageCapture messages;
    QCOMPARE(f.canvas->detachGraphicsView(), &view);
    QCOMPARE(messages.of(QtCriticalMsg),
             QStringList{"TROVA DUDA GraphicsView does not provide trovaAutoRestoreCanvasInput."});
    // The missing member is reported but does not stop the detach: the settings the canvas saved
    // itself are still put back.
    QVERIFY(view.isInteractive());
    // The view lives on the stack, so it must not stay a child of the canvas, which would delete
    // its children.
    view.setParent(nullptr);
}

void TestCanvasHost::viewDestroyedWhileAttached()
{
    CanvasFixture f;
    // Routes are set before the view goes, so the calls below run on a canvas that had an overlay
    // in the deleted view.
    f.canvas->setRouteOverlayItems({shortRoute()}, {});
    delete f.view;
    // Replaces the deleted view at once, so that the fixture is not left with a dangling pointer.
    f.view = new ScriptedHostView(&f.journal);
    QVERIFY(!f.canvas->hasGraphicsView());
    QCOMPARE(f.canvas->detachGraphicsView(), nullptr);
    QVERIFY(!f.canvas->locateRoute(1));
    f.canvas->setRouteOverlayItems({}, {});
}

void TestCanvasHost::hostDestroyedWithViewKeepsTheView()
{
    CanvasFixture f;
    // Turns null if the view is deleted. As a child widget it would be destroyed with the canvas
    // unless the canvas releases it first.
    QPointer<QGraphicsView> view = f.view;
    MessageCapture messages;
    delete f.canvas;
    // Gives the fixture a live canvas again in place of the deleted one.
    f.canvas = new TrovaAutoNativeCanvasHost(&f.window);
    QVERIFY(view);
    QCOMPARE(view->parentWidget(), nullptr);
    QCOMPARE(messages.of(QtCriticalMsg),
             QStringList{"TROVA DUDA native host destroyed while GraphicsView was still attached."});
    QVERIFY(f.journal.contains(QStringLiteral("view.restoreInput")));
}

void TestCanvasHost::wheelZooms_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("percent");
    QTest::newRow("up") << 120 << "view.scaleAt:1.15" << 115;
    QTest::newRow("a small step is a whole step") << 15 << "view.scaleAt:1.15" << 115;
    // Only a negative delta zooms out; 0 takes the same branch as a turn upwards.
    QTest::newRow("no vertical delta zooms in") << 0 << "view.scaleAt:1.15" << 115;
    // Down is the inverse of up: 1 / 1.15 = 0.869565, reported as 87 percent.
    QTest::newRow("down") << -120 << "view.scaleAt:0.869565" << 87;
}

void TestCanvasHost::wheelZooms()
{
    QFETCH(int, delta);
    QFETCH(int, percent);
    CanvasFixture f;
    // Drops the entries of the attach, so that the journal holds nothing but the zoom step.
    f.journal.clear();
    QSignalSpy zoom(f.canvas, &TrovaAutoNativeCanvasHost::zoomPercentChanged);
    sendWheel(f.viewport(), QPoint(200, 150), delta);
    QTEST(f.journal.join(QLatin1Char(';')), "step");
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.first().first().toInt(), percent);
}

void TestCanvasHost::zoomAndFitWithoutMembers()
{
    CanvasFixture f(false);
    ViewWithoutZoomOrFit view;
    QVERIFY(f.canvas->attachGraphicsView(&view, nullptr));
    // Gives fitSceneRect something to fit, so that its refusal comes from the missing member and
    // not from an empty overlay.
    f.canvas->setRouteOverlayItems({shortRoute()}, {});
    QSignalSpy zoom(f.canvas, &TrovaAutoNativeCanvasHost::zoomPercentChanged);
    MessageCapture messages;
    f.canvas->zoomAt(1.15, QPoint(10, 10));
    QVERIFY(!f.canvas->fitNetwork());
    QVERIFY(!f.canvas->fitSceneRect());
    QCOMPARE(messages.of(QtCriticalMsg),
             (QStringList{"TROVA DUDA GraphicsView does not provide trovaAutoScaleAt.",
                          "TROVA DUDA GraphicsView does not provide trovaAutoFitNetwork.",
                          "TROVA DUDA GraphicsView does not provide trovaAutoFitSceneRect."}));
    // A zoom that could not be carried out must not be announced.
    QCOMPARE(zoom.count(), 0);
    f.canvas->detachGraphicsView();
    view.setParent(nullptr);
}

void TestCanvasHost::fitNetworkConfirmedByPaint()
{
    CanvasFixture f;
    QSignalSpy zoom(f.canvas, &TrovaAutoNativeCanvasHost::zoomPercentChanged);
    QSignalSpy timedOut(f.canvas, &TrovaAutoNativeCanvasHost::fitNetworkPaintTimedOut);
    const CanvasEvents events;
    QVERIFY(f.canvas->fitNetwork());
    QVERIFY(f.journal.contains(QStringLiteral("view.fitNetwork")));
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.first().first().toInt(), qRound(f.view->transform().m11() * 100));
    QTRY_COMPARE(events.count(QStringLiteral("fit.paint.confirmed")), 1);
    // Leaves time for a timeout that might still arrive after the confirmation.
    QTest::qWait(300);
    QCOMPARE(timedOut.count(), 0);

    // A fit the view refuses starts nothing.
    f.view->fitSucceeds = false;
    QVERIFY(!f.canvas->fitNetwork());
    // Still the one signal of the successful fit above.
    QCOMPARE(zoom.count(), 1);
}

void TestCanvasHost::unpaintedFit_data()
{
    QTest::addColumn<bool>("windowMinimized");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("timeouts");
    QTest::newRow("in front") << false << "fit.paint.timeout" << 1;
    QTest::newRow("minimised") << true << "fit.paint.check.skipped" << 0;
}

void TestCanvasHost::unpaintedFit()
{
    QFETCH(bool, windowMinimized);
    QFETCH(QString, event);
    QFETCH(int, timeouts);
    CanvasFixture f;
    // The timeout row needs an active window, as a viewport that isn't shown has no reason to
    // paint.
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    if (windowMinimized)
        f.window.showMinimized();
    // The viewport paints nothing any more.
    f.viewport()->setUpdatesEnabled(false);
    QSignalSpy timedOut(f.canvas, &TrovaAutoNativeCanvasHost::fitNetworkPaintTimedOut);
    const CanvasEvents events;
    // The fit itself succeeds; only the later check for a paint can tell that nothing was drawn.
    QVERIFY(f.canvas->fitNetwork());
    QTRY_COMPARE(events.count(event), 1);
    QCOMPARE(timedOut.count(), timeouts);
    f.viewport()->setUpdatesEnabled(true);
}

void TestCanvasHost::fitSceneRect_data()
{
    QTest::addColumn<QVariantList>("sceneRoutes");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QRectF>("fitted");
    // Three points would make a valid extent, so this route is left out for its kind and not for
    // its size.
    const QVariantMap obstacle = routeItem(2, "obstacle", "lane", {{0, 0}, {5, 0}, {5, 5}});
    const QVariantMap onePoint = routeItem(3, "motor", "lane", {{0, 0}});
    // A 20 m route: a 100 m square around its centre, 4 % more on each side.
    QTest::newRow("short route") << QVariantList{shortRoute()} << qreal(1) << QRectF(-44, -54, 108, 108);
    // Only the 100 m minimum is converted: at 0.5 m a unit it is 200 units, plus 8 on each side
    // makes 216. The route's points are scene units already, so the centre stays at x = 10.
    QTest::newRow("half a metre a unit") << QVariantList{shortRoute()} << qreal(0.5) << QRectF(-98, -108, 216, 216);
    // Beyond the minimum the extent itself counts. Route y is flipped in the scene, giving x 0 to
    // 300 and y -100 to 0. The margin is 4 % of the longer side, 12 units, on all four sides.
    QTest::newRow("long routes") << QVariantList{shortRoute(), routeItem(4, "ego", "link", {{0, 100}, {300, 100}})}
                                 << qreal(1) << QRectF(-12, -112, 324, 124);
    // A default QRectF is invalid, which the test reads as a fit that must return false and pass
    // no rectangle to the view.
    QTest::newRow("only obstacles and single points") << QVariantList{obstacle, onePoint} << qreal(1) << QRectF();
    QTest::newRow("no valid scale") << QVariantList{shortRoute()} << qreal(0) << QRectF();
}

void TestCanvasHost::fitSceneRect()
{
    QFETCH(QVariantList, sceneRoutes);
    QFETCH(qreal, scale);
    QFETCH(QRectF, fitted);
    CanvasFixture f;
    // Draft-bound routes are never fitted.
    f.canvas->setRouteOverlayItems(sceneRoutes, {routeItem(9, "motor", "lane", {{-900, 0}, {900, 0}})});
    // Set after the attach, which would refuse a scale of 0. The differing results show that the
    // scale is read again at the time of the fit.
    f.view->sceneScale = scale;
    QCOMPARE(f.canvas->fitSceneRect(), fitted.isValid());
    QCOMPARE(f.view->fittedRect, fitted);
}

void TestCanvasHost::paintRecoveryIsCoalesced()
{
    CanvasFixture f;
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    // Lets recoveries caused by showing and activating the window run out before the zooms are
    // counted.
    QTest::qWait(150);
    const CanvasEvents events;
    for (int i = 0; i < 5; ++i)
        f.canvas->zoomAt(1.15, QPoint(100, 100));
    QTRY_COMPARE(events.count(QStringLiteral("paint.recovery.force")), 1);
    // A second recovery would come late, so the count is checked again after a pause.
    QTest::qWait(200);
    QCOMPARE(events.count(QStringLiteral("paint.recovery.force")), 1);
    // The single recovery accounts for all five zooms, so requests are merged and not dropped.
    QVERIFY(events.lastMessage().contains(QStringLiteral(" zoom=5 ")));
}

// Attached before the shell window existed, the canvas still hears of the
// shell window's exposure once it is shown.
void TestCanvasHost::shellExposeWatchedOnceTheShellHasAHandle()
{
    CanvasFixture f(false);
    const CanvasEvents events;
    // A widget has no window handle until its native window is created, so the attach below finds
    // nothing to watch yet.
    QVERIFY(!f.window.windowHandle());
    QVERIFY(f.canvas->attachGraphicsView(f.view, nullptr));
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Hiding and showing again brings a further exposure, now that the handle exists.
    f.window.hide();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // At least one, since the number of expose events depends on the platform.
    QTRY_VERIFY(events.count(QStringLiteral("shell.expose")) >= 1);
}

// The views need a QApplication, which this macro creates. The moc output is included after it
// because the Q_OBJECT classes are declared in a source file and not in a header.
QTEST_MAIN(TestCanvasHost)
#include "tst_canvashost.moc"
