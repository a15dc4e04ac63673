/*
 * Checks a shell window made anew for each test: its states, dragging, the place of the native
 * canvas, its theme and its closing. Where a page is needed, attachView() writes a small QML
 * document and attaches a view of it; attachDragView() builds on that to turn a mouse press into
 * the shell's own move or resize call. State changes take effect through the event loop, so the
 * tests wait for them, whereas the geometry during a drag is compared at once.
 */
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellWindow.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The values are those of QWindow::Visibility, as the shell reports them as plain integers. The
// gap at 1 is Qt's automatic visibility, which is no state a window ends up in.
enum Visibility { Hidden = 0, Windowed = 2, Minimized = 3, Maximized = 4, FullScreen = 5 };

} // namespace

// The frameless shell: window states, system move and resize, the canvas
// rectangle, close confirmation and theme.
class TestShellWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void visibilityFollowsWindowState();
    void resizeRefusedOutsideNormalState();
    void dragFollowsThePointer_data();
    void dragFollowsThePointer();
    void stateChangeEndsTheDrag();
    void fullScreenReturnsWhereItCameFrom_data();
    void fullScreenReturnsWhereItCameFrom();
    void canvasRectangleIsRoundedAndHiddenWithoutView();
    void workspaceMaximizedThroughTransition();
    void passiveOverlayNeedsAWindow();
    void themeRecoloursShell();
    void pressOutsideTextInputDropsItsFocus();
    void closeNeedsConfirmation();

private:
    // Null when the document cannot be written. The context entries become names the QML can use.
    QQuickView *attachView(const QByteArray &qml = "import QtQuick 2.15\nItem {}\n",
                           const QVariantMap &context = {});
    // A view whose presses ask the shell for a move (no edges) or a resize.
    QQuickView *attachDragView(int edges);

    QScopedPointer<TrovaAutoShellWindow> mShell;
    // Holds a single view.qml, overwritten by every attachView().
    QTemporaryDir mDir;
};

void TestShellWindow::init()
{
    mShell.reset(new TrovaAutoShellWindow);
}

void TestShellWindow::cleanup()
{
    // Runs after a failed check too, so no shell is left over when init() makes the next one.
    mShell.reset();
}

QQuickView *TestShellWindow::attachView(const QByteArray &qml, const QVariantMap &context)
{
    const QString path = mDir.filePath(QStringLiteral("view.qml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(qml) != qml.size())
        return nullptr;
    // Closing writes out the buffer; the view reads the file by its path just below.
    file.close();
    auto *view = new QQuickView;
    // Set before the source is loaded, so the document finds these names when it is first
    // evaluated.
    for (auto property = context.begin(); property != context.end(); ++property)
        view->rootContext()->setContextProperty(property.key(), property.value());
    view->setSource(QUrl::fromLocalFile(path));
    // The test never deletes the view, and uses the returned pointer only while mShell lives.
    mShell->attachQuickView(view);
    return view;
}

void TestShellWindow::construction()
{
    QCOMPARE(mShell->windowTitle(), QStringLiteral("TROVA DUDA"));
    // Compared as a whole, so an additional flag fails as much as a missing one.
    QCOMPARE(int(mShell->windowFlags()), 0x0800C801);
    QCOMPARE(mShell->minimumSize(), QSize(640, 480));
    QCOMPARE(mShell->size(), QSize(1180, 720));
    QWidget *root = mShell->centralWidget();
    QCOMPARE(root->objectName(), QStringLiteral("trovaAutoShellRoot"));
    QCOMPARE(root->styleSheet(), QStringLiteral("#trovaAutoShellRoot{background:#06111d;}"));
    TrovaAutoNativeCanvasHost *canvasHost = mShell->nativeCanvasHost();
    QCOMPARE(canvasHost->parentWidget(), root);
    QCOMPARE(canvasHost->objectName(), QStringLiteral("trovaAutoNativeCanvasHost"));
    QVERIFY(canvasHost->isHidden());
    // Not shown yet, so the shell reports hidden.
    QCOMPARE(mShell->visibility(), int(Hidden));
}

void TestShellWindow::visibilityFollowsWindowState()
{
    QSignalSpy visibility(mShell.data(), &TrovaAutoShellWindow::visibilityChanged);
    mShell->show();
    QCOMPARE(mShell->visibility(), int(Windowed));
    // At least one signal is asked for; how many a change brings is left open.
    QVERIFY(visibility.count() > 0);

    visibility.clear();
    mShell->showMaximized();
    QTRY_COMPARE(mShell->visibility(), int(Maximized));
    QVERIFY(visibility.count() > 0);
    mShell->showFullScreen();
    QTRY_COMPARE(mShell->visibility(), int(FullScreen));
    // Goes straight from full screen to minimised, without passing through the normal state.
    mShell->showMinimized();
    QTRY_COMPARE(mShell->visibility(), int(Minimized));
    mShell->showNormal();
    QTRY_COMPARE(mShell->visibility(), int(Windowed));
    QCOMPARE(mShell->property("globalPosition").toPointF(), QPointF(mShell->pos()));
}

void TestShellWindow::resizeRefusedOutsideNormalState()
{
    mShell->show();
    // Zero names no edge. The next value, 0x10, lies above the highest one, Qt::BottomEdge with 8,
    // and names none either.
    QVERIFY(!mShell->startSystemResize(0));
    QVERIFY(!mShell->startSystemResize(0x10));
    mShell->showMaximized();
    QTRY_VERIFY(mShell->isMaximized());
    // A valid corner this time, unlike the two values above.
    QVERIFY(!mShell->startSystemResize(Qt::LeftEdge | Qt::TopEdge));
    mShell->showFullScreen();
    QTRY_VERIFY(mShell->isFullScreen());
    QVERIFY(!mShell->startSystemResize(Qt::BottomEdge));
}

// Zero edges stand for a move. The shell's answer becomes mouse.accepted, so the area holds on to
// the mouse only when the shell has taken up the drag.
QQuickView *TestShellWindow::attachDragView(int edges)
{
    return attachView("import QtQuick 2.15\n"
                      "MouseArea {\n"
                      "    onPressed: mouse.accepted = edges === 0 ? shell.startSystemMove()\n"
                      "                                            : shell.startSystemResize(edges)\n"
                      "}\n",
                      {{QStringLiteral("shell"), QVariant::fromValue<QObject *>(mShell.data())},
                       {QStringLiteral("edges"), edges}});
}

namespace {

// The pointer's position in the view as it lies now, from the screen's.
QPoint inView(QWindow *view, QPoint global)
{
    // Has to be worked out anew for every event, because the view travels with the shell. With the
    // view at 40,30 a pointer at 440,330 is at 400,300 inside it; once the view has come to 50,30,
    // the same pointer is at 390,300.
    return global - view->mapToGlobal(QPoint(0, 0));
}

} // namespace

// Each row gives the edges held, the pointer's whole way and the geometry expected at its end.
void TestShellWindow::dragFollowsThePointer_data()
{
    QTest::addColumn<int>("edges");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("expected");
    // From 40,30 700x520 on a screen of 800x600; the minimum size is
    // 640x480.
    QTest::newRow("move") << 0 << QPoint(37, -23) << QRect(77, 7, 700, 520);
    // Only the direction of the edge counts: the width becomes 700 + 20 = 720, and the 9 pixels
    // downwards change nothing.
    QTest::newRow("right edge") << int(Qt::RightEdge) << QPoint(20, 9) << QRect(40, 30, 720, 520);
    // The right side stays at 40 + 700 = 740, so as the left goes to 10 the width grows to 730.
    QTest::newRow("left edge") << int(Qt::LeftEdge) << QPoint(-30, 4) << QRect(10, 30, 730, 520);
    QTest::newRow("top-left corner") << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(-20, -15) << QRect(20, 15, 720, 535);
    QTest::newRow("bottom-right corner") << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(25, 18)
                                         << QRect(40, 30, 725, 538);
    // The pointer asks for a width of 400. The right side stays at 740, so the left stops at 740 -
    // 640 = 100; the window must not be pushed along once it is at its minimum.
    QTest::newRow("left edge stops at the minimum width")
        << int(Qt::LeftEdge) << QPoint(300, 0) << QRect(100, 30, 640, 520);
    // The same upright: the bottom stays at 30 + 520 = 550, and the top stops at 550 - 480 = 70.
    QTest::newRow("top edge stops at the minimum height")
        << int(Qt::TopEdge) << QPoint(0, 400) << QRect(40, 70, 700, 480);
    // The top is the fixed side here, so only the height changes, from 520 to 480 and not to 120.
    QTest::newRow("bottom edge stops at the minimum height")
        << int(Qt::BottomEdge) << QPoint(0, -400) << QRect(40, 30, 700, 480);
    // The window grows no larger than the screen, and a move keeps 48 pixels
    // of its top strip on it.
    QTest::newRow("right edge stops at the screen's width")
        << int(Qt::RightEdge) << QPoint(300, 0) << QRect(40, 30, 800, 520);
    // The limit is on the size, not on where the window ends: 1000x820 is cut to 800x600 while the
    // corner stays at 40,30, so the window reaches beyond the screen.
    QTest::newRow("bottom-right corner stops at the screen's size")
        << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(300, 300) << QRect(40, 30, 800, 600);
    // 48 - 700 = -652 leaves 48 pixels of the width on the screen. Upwards the move stops at 0, as
    // the strip to hold the window by is at its top.
    QTest::newRow("move past the top-left corner") << 0 << QPoint(-900, -200) << QRect(-652, 0, 700, 520);
    // The left and top sides stop 48 pixels before the screen's end: 800 - 48 = 752 and 600 - 48 =
    // 552.
    QTest::newRow("move past the bottom-right corner") << 0 << QPoint(900, 700) << QRect(752, 552, 700, 520);
}

// The shell follows the pointer from the press by what it travels on the
// screen, and stops with the release.
void TestShellWindow::dragFollowsThePointer()
{
    QFETCH(int, edges);
    QFETCH(QPoint, by);
    QFETCH(QRect, expected);
    QQuickView *view = attachDragView(edges);
    mShell->setGeometry(40, 30, 700, 520);
    mShell->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // Kept in screen coordinates, which stay put while the view moves under the pointer.
    const QPoint press = view->mapToGlobal(QPoint(400, 300));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, inView(view, press));
    // Each step is measured from the press and not from the step before, so rounding does not add
    // up: a way of 37 starts with 9, and the fourth step is exactly 37.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(view, inView(view, press + by * step / 4));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, inView(view, press + by));
    QCOMPARE(mShell->geometry(), expected);
    // The release has ended the drag, so going back to the start moves nothing.
    QTest::mouseMove(view, inView(view, press));
    QCOMPARE(mShell->geometry(), expected);
    // Without a press held there is nothing to drag.
    QVERIFY(!mShell->startSystemMove());
}

// A double click on the title bar maximises and restores the window while
// the button is held: the pointer moves it no more.
void TestShellWindow::stateChangeEndsTheDrag()
{
    QQuickView *view = attachDragView(0);
    mShell->setGeometry(100, 100, 800, 600);
    mShell->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    const QPoint press = view->mapToGlobal(QPoint(400, 300));
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, inView(view, press));
    // The button is still down during both state changes.
    mShell->showMaximized();
    QTRY_COMPARE(mShell->visibility(), int(Maximized));
    mShell->showNormal();
    QTRY_COMPARE(mShell->visibility(), int(Windowed));
    // Read after restoring, so the test does not depend on the window returning exactly to where
    // it began.
    const QRect normal = mShell->geometry();
    QTest::mouseMove(view, inView(view, press + QPoint(30, 30)));
    QCOMPARE(mShell->geometry(), normal);
    // Lets go of the simulated button, so it is not still held when the next test starts.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, inView(view, press + QPoint(30, 30)));
}

void TestShellWindow::fullScreenReturnsWhereItCameFrom_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("returnsTo");
    QTest::newRow("normal") << "normal" << int(Windowed);
    QTest::newRow("maximised") << "maximised" << int(Maximized);
    // This window is in the normal state but fills the work area to within a pixel, and it has to
    // come back maximised.
    QTest::newRow("filling the work area within a pixel") << "filling" << int(Maximized);
}

void TestShellWindow::fullScreenReturnsWhereItCameFrom()
{
    QFETCH(QString, start);
    QFETCH(int, returnsTo);
    mShell->show();
    if (start == QLatin1String("maximised")) {
        mShell->showMaximized();
        QTRY_VERIFY(mShell->isMaximized());
    } else if (start == QLatin1String("filling")) {
        // Moves the left side in by one pixel and the bottom up by one, so width and height are
        // each one pixel short.
        mShell->setGeometry(mShell->screen()->availableGeometry().adjusted(1, 0, 0, -1));
    }

    // The result tells which way the toggle goes: true into full screen, false out of it. The
    // state itself follows later, so it is waited for.
    QVERIFY(mShell->toggleFullScreen());
    QTRY_COMPARE(mShell->visibility(), int(FullScreen));
    QVERIFY(!mShell->toggleFullScreen());
    QTRY_COMPARE(mShell->visibility(), returnsTo);
}

void TestShellWindow::canvasRectangleIsRoundedAndHiddenWithoutView()
{
    attachView();
    mShell->show();
    TrovaAutoNativeCanvasHost *canvasHost = mShell->nativeCanvasHost();
    // Rounded to the nearest pixel: 10.4 to 10, 20.6 to 21, 300.5 to 301 and 200.49 to 200. The
    // geometry is applied although the canvas stays hidden.
    mShell->setNativeCanvasGeometry(QRectF(10.4, 20.6, 300.5, 200.49), true);
    QCOMPARE(canvasHost->geometry(), QRect(10, 21, 301, 200));
    // No road-network view yet: the QML stays on top.
    QVERIFY(canvasHost->isHidden());
    // A rectangle without width, again with the visible flag set, does not bring the canvas up
    // either.
    mShell->setNativeCanvasGeometry(QRectF(10, 20, 0, 200), true);
    QVERIFY(canvasHost->isHidden());
}

void TestShellWindow::workspaceMaximizedThroughTransition()
{
    attachView();
    mShell->show();
    QSignalSpy visibility(mShell.data(), &TrovaAutoShellWindow::visibilityChanged);
    mShell->showWorkspaceMaximized();
    QTRY_COMPARE(mShell->visibility(), int(Maximized));
    // The QML container is shown again after the transition.
    const QList<QWidget *> children = mShell->centralWidget()->findChildren<QWidget *>(QString(),
                                                                                        Qt::FindDirectChildrenOnly);
    // The canvas host is the one child left out: it has no road-network view and has to stay
    // hidden, as checked after the loop.
    for (QWidget *child : children) {
        if (child != mShell->nativeCanvasHost())
            QTRY_VERIFY(child->isVisible());
    }
    QVERIFY(mShell->nativeCanvasHost()->isHidden());

    // Already maximised: nothing more happens.
    const int changes = visibility.count();
    mShell->showWorkspaceMaximized();
    // Lets the event loop run for a moment, so a late signal would still be counted.
    QTest::qWait(20);
    QCOMPARE(visibility.count(), changes);
}

// Refused are an object that is no window, a null pointer and a window whose platform window does
// not exist yet.
void TestShellWindow::passiveOverlayNeedsAWindow()
{
    QObject notAWindow;
    QVERIFY(!mShell->raisePassiveOverlayWindow(&notAWindow));
    QVERIFY(!mShell->raisePassiveOverlayWindow(nullptr));
    // Constructing a QWindow makes no platform window; create() does that for the overlay below.
    QWindow uncreated;
    QVERIFY(!mShell->raisePassiveOverlayWindow(&uncreated));

    QWindow overlay;
    overlay.create();
    QVERIFY(mShell->raisePassiveOverlayWindow(&overlay));
    const Qt::WindowFlags passive = Qt::Tool | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    // Masked, so other flags may be set besides these. They let mouse input through to what lies
    // below and keep the overlay from taking the keyboard focus.
    QCOMPARE(overlay.flags() & passive, passive);
}

// One call has to recolour the shell's background, the view and the canvas host alike. The dark
// colour is the one a new shell starts with.
void TestShellWindow::themeRecoloursShell()
{
    QQuickView *view = attachView();
    mShell->applyTheme(true);
    QCOMPARE(mShell->centralWidget()->styleSheet(), QStringLiteral("#trovaAutoShellRoot{background:#f0f0f0;}"));
    QCOMPARE(view->color(), QColor(QStringLiteral("#f0f0f0")));
    QVERIFY(mShell->nativeCanvasHost()->lightTheme());
    mShell->applyTheme(false);
    QCOMPARE(view->color(), QColor(QStringLiteral("#06111d")));
    QVERIFY(!mShell->nativeCanvasHost()->lightTheme());
}

void TestShellWindow::pressOutsideTextInputDropsItsFocus()
{
    // The input covers 100x30 pixels at the top left, and nothing in the document reacts to a
    // press elsewhere, so a loss of focus comes from the shell.
    QQuickView *view = attachView("import QtQuick 2.15\n"
                                  "Item {\n"
                                  "    width: 400; height: 300\n"
                                  "    TextInput { objectName: \"input\"; width: 100; height: 30; focus: true }\n"
                                  "}\n");
    mShell->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    auto *input = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("input"));
    input->forceActiveFocus();
    QVERIFY(input->hasActiveFocus());

    // Inside the input, so it keeps the focus; 300,200 below is outside it.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    QVERIFY(input->hasActiveFocus());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QVERIFY(!input->hasActiveFocus());
}

void TestShellWindow::closeNeedsConfirmation()
{
    mShell->show();
    QSignalSpy requested(mShell.data(), &TrovaAutoShellWindow::closeRequested);
    // The first attempt is turned down: close() returns false, the window stays and closeRequested
    // goes out in its place.
    QVERIFY(!mShell->close());
    QCOMPARE(requested.count(), 1);
    QVERIFY(mShell->isVisible());

    // Confirmed, the shell closes at the next turn and quits the application.
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    mShell->confirmClose();
    // Ends the loop after 30 seconds if the shell does not close, so the test fails at the next
    // check and does not hang.
    QTimer::singleShot(30000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!mShell->isVisible());
    // Still one: the confirmed close goes through without asking again.
    QCOMPARE(requested.count(), 1);
    QCOMPARE(quitting.count(), 1);
}

QTEST_MAIN(TestShellWindow)
#include "tst_shellwindow.moc"
