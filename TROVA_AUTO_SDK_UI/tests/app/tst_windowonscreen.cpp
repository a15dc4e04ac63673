#include "TrovaAutoWindowManager.h"
#include "canvas/WorkbenchOnScreen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QScreen>
#include <QtTest>

// The workbench's frameless window on a real X display, with or without a
// window manager, driven through the X server as a mouse and keyboard
// would: moved by its title bar, resized at its borders, maximised and
// shown full screen.
class TestWindowOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void windowFollowsThePointer_data();
    void windowFollowsThePointer();
    void maximiseFillsTheWorkArea();
    void fullScreenFillsTheScreen();
    void repeatedDragsKeepTheWindowOnTheScreen();
    void windowManagerEndingLeavesTheWindowMovable_data();
    void windowManagerEndingLeavesTheWindowMovable();

private:
    QQuickItem *item(const QString &objectName) const;
    // The window where the X server has it, once it has stopped changing.
    QRect settled() const;

    CrossroadsWorkbench mWorkbench;
    TrovaAutoShellWindow *mShell = nullptr;
    QQuickView *mQuick = nullptr;
    QGraphicsView *mView = nullptr;
};

namespace {

// Where the normal window lies at the start of each test: clear of the
// screen's edges, where a window manager might stop it.
const QRect Normal(240, 160, 1000, 600);

using Path = QVector<QPoint>;

QStringList pointerTo(QPoint point)
{
    return {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
}

QStringList pause(const char *seconds)
{
    return {QStringLiteral("sleep"), QLatin1String(seconds)};
}

// Presses the left button at `from`, moves the pointer through the points
// of `path` (each relative to `from`) in small steps at a person's pace, and
// lets go at the last.
bool drag(QPoint from, const Path &path)
{
    QStringList steps = pointerTo(from) + pause("0.3") + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")}
                        + pause("0.3");
    QPoint at;
    for (const QPoint &to : path) {
        for (int step = 1; step <= 5; ++step)
            steps << pointerTo(from + at + (to - at) * step / 5) << pause("0.05");
        at = to;
    }
    return xdotool(steps + pause("0.3") + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool click(QPoint point)
{
    return xdotoolAt(point, {QStringLiteral("click"), QStringLiteral("1")});
}

bool doubleClick(QPoint point)
{
    return xdotoolAt(point, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                             QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// No larger than the screen, with the top 48 pixels of the window (its
// title bar) across 48 pixels or more of the screen.
bool withinReach(const QRect &window, const QRect &screen)
{
    const QRect strip = QRect(window.topLeft(), QSize(window.width(), 48)).intersected(screen);
    return window.width() <= screen.width() && window.height() <= screen.height() && strip.width() >= 48
           && strip.height() == 48;
}

// Whether a window manager has taken the window in: it sets the window's
// WM_STATE as it does.
bool takenIn(WId window)
{
    QByteArray out;
    return runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_STATE")},
                   5000, &out)
           && out.contains("window state:");
}

// A window manager started by the test on its display, ended with it.
struct OwnWindowManager
{
    bool start(const QString &name)
    {
        if (QStandardPaths::findExecutable(name).isEmpty() || !config.isValid())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Nothing of the user's own configuration is read or written.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("HOME"), config.path());
        QDir(config.path()).mkpath(QStringLiteral(".fluxbox"));
        QFile overlay(config.filePath(QStringLiteral(".fluxbox/overlay")));
        if (!overlay.open(QIODevice::WriteOnly) || overlay.write("background: none\n") < 0)
            return false;
        overlay.close();
        process.setProcessEnvironment(environment);
        process.setProgram(name);
        process.start();
        return process.waitForStarted() && QTest::qWaitFor(windowManagerRuns, 20000);
    }
    bool end()
    {
        process.terminate();
        return process.waitForFinished(20000)
               && QTest::qWaitFor([] { return !TrovaAutoWindowManager::setsWindowStates(); }, 20000);
    }
    ~OwnWindowManager()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QTemporaryDir config;
    QProcess process;
};

} // namespace

void TestWindowOnScreen::initTestCase()
{
    SKIP_WITHOUT_XDOTOOL();
    QVERIFY(mWorkbench.open(true, true, true));
    mView = mWorkbench.readyView();
    QVERIFY(mView);
    mShell = findShell();
    mQuick = findQuickView();
}

void TestWindowOnScreen::cleanupTestCase()
{
    if (TrovaAutoShellWindow *shell = findShell())
        QVERIFY(closeWorkbench(shell));
}

void TestWindowOnScreen::init()
{
    mShell->showNormal();
    QTRY_COMPARE(mShell->visibility(), int(QWindow::Windowed));
    mShell->setGeometry(Normal);
    QTRY_COMPARE(settled(), Normal);
    QTRY_COMPARE(qRound(mQuick->rootObject()->width()), Normal.width());
}

QQuickItem *TestWindowOnScreen::item(const QString &objectName) const
{
    return findItem(mQuick->rootObject(), "objectName", objectName);
}

QRect TestWindowOnScreen::settled() const
{
    QRect last = onScreen(mShell->winId());
    for (int look = 0; look < 50; ++look) {
        QTest::qWait(100);
        const QRect now = onScreen(mShell->winId());
        if (now == last)
            break;
        last = now;
    }
    return last;
}

void TestWindowOnScreen::windowFollowsThePointer_data()
{
    QTest::addColumn<int>("edges");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<Path>("path");
    // Where to press, from the window's top-left corner (negative: from the
    // right or bottom edge); no edges is the title bar.
    QTest::newRow("titleBar20") << 0 << QPoint(12, 20) << Path{{20, 0}};
    QTest::newRow("titleBarLongPath") << 0 << QPoint(12, 20)
                                      << Path{{60, 40}, {180, 90}, {250, 30}, {140, -60}, {-70, -110}, {-35, 45}};
    QTest::newRow("rightBorder20") << int(Qt::RightEdge) << QPoint(-3, 300) << Path{{20, 0}};
    QTest::newRow("rightBorderBack") << int(Qt::RightEdge) << QPoint(-3, 300) << Path{{90, 15}, {-60, 40}};
    QTest::newRow("leftBorder") << int(Qt::LeftEdge) << QPoint(2, 300) << Path{{-30, 4}};
    QTest::newRow("bottomBorder") << int(Qt::BottomEdge) << QPoint(500, -3) << Path{{5, 20}};
    QTest::newRow("topLeftCorner") << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(2, 2) << Path{{-20, -15}};
    QTest::newRow("bottomRightCorner") << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(-3, -3)
                                       << Path{{25, 18}, {140, 70}};
    // The window keeps its minimum size, 640 x 480, and the rest of the
    // pointer's way is lost as it is for any window.
    QTest::newRow("rightBorderToMinimumWidth") << int(Qt::RightEdge) << QPoint(-3, 300) << Path{{-420, 0}};
}

void TestWindowOnScreen::windowFollowsThePointer()
{
    QFETCH(int, edges);
    QFETCH(QPoint, press);
    QFETCH(Path, path);
    const QRect before = settled();
    const QPoint from(press.x() < 0 ? before.right() + 1 + press.x() : before.x() + press.x(),
                      press.y() < 0 ? before.bottom() + 1 + press.y() : before.y() + press.y());
    const QPoint by = path.last();
    QRect expected = before;
    if (!edges)
        expected.translate(by);
    if (edges & Qt::LeftEdge)
        expected.setLeft(expected.left() + by.x());
    if (edges & Qt::RightEdge)
        expected.setRight(qMax(expected.right() + by.x(), expected.left() + mShell->minimumWidth() - 1));
    if (edges & Qt::TopEdge)
        expected.setTop(expected.top() + by.y());
    if (edges & Qt::BottomEdge)
        expected.setBottom(expected.bottom() + by.y());

    QVERIFY(drag(from, path));
    QRect now;
    QTRY_VERIFY2((now = settled()) == expected,
                 qPrintable(QStringLiteral("window at %1, expected %2").arg(describe(now), describe(expected))));
    QCOMPARE(mShell->geometry(), expected);
    // A click where the drag ended moves and resizes nothing: the drag is
    // over with the release.
    QVERIFY(click(from + by));
    QTest::qWait(300);
    QCOMPARE(settled(), expected);
}

void TestWindowOnScreen::maximiseFillsTheWorkArea()
{
    QQuickItem *maximise = item(QStringLiteral("windowButton_maximize"));
    QVERIFY(maximise);
    QVERIFY(click(centreOf(maximise)));
    const QRect workArea = mShell->screen()->availableGeometry();
    QTRY_COMPARE(settled(), workArea);
    QTRY_COMPARE(mShell->visibility(), int(QWindow::Maximized));
    // The page's resize borders are off while maximised (a mouse area's own
    // enabled property).
    QQuickItem *rightBorder = item(QStringLiteral("resizeArea4"));
    QVERIFY(rightBorder);
    QTRY_VERIFY(!rightBorder->property("enabled").toBool());
    // The button is aimed at where Qt has the window: once it has heard of
    // the manager's move.
    QVERIFY(windowPlaced(mShell));
    // The buttons are made anew with the restore glyph.
    maximise = item(QStringLiteral("windowButton_maximize"));
    QVERIFY(maximise && click(centreOf(maximise)));
    QTRY_COMPARE(settled(), Normal);
    QCOMPARE(mShell->visibility(), int(QWindow::Windowed));
    QTRY_VERIFY(rightBorder->property("enabled").toBool());
}

void TestWindowOnScreen::fullScreenFillsTheScreen()
{
    const QPoint canvas = mView->viewport()->mapToGlobal(mView->viewport()->rect().center());
    QVERIFY(click(canvas));
    QTRY_VERIFY(mView->viewport()->hasFocus());
    QVERIFY(key(QStringLiteral("f")));
    QTRY_COMPARE(settled(), mShell->screen()->geometry());
    QCOMPARE(mShell->visibility(), int(QWindow::FullScreen));
    QVERIFY(key(QStringLiteral("f")));
    QTRY_COMPARE(settled(), Normal);
    QCOMPARE(mShell->visibility(), int(QWindow::Windowed));
}

// Moved right by its title bar until it is partly past the screen's edge,
// then widened by its left edge back to the screen's left, again and again,
// and pushed by its left edge as far right as the pointer goes: the window
// never grows past the screen, and its title bar stays within reach.
void TestWindowOnScreen::repeatedDragsKeepTheWindowOnTheScreen()
{
    const QRect screen = mShell->screen()->availableGeometry();
    QString failure;
    // The window where the drag left it, once the shell has it there too;
    // empty when it is out of reach.
    const auto reachable = [this, &screen, &failure](const char *step) {
        QRect now;
        if (QTest::qWaitFor([&] { return (now = settled()) == mShell->geometry() && withinReach(now, screen); }))
            return now;
        failure = QStringLiteral("%1: window at %2 on %3").arg(QLatin1String(step), describe(now), describe(screen));
        return QRect();
    };
    QRect now = settled();
    for (int round = 0; round < 3; ++round) {
        const QPoint onTitle(now.x() + 12, now.y() + 20);
        QVERIFY(drag(onTitle, {{screen.right() - 4 - onTitle.x(), 0}}));
        QVERIFY2(!(now = reachable("moved right")).isEmpty(), qPrintable(failure));
        const QPoint onLeftEdge(now.x() + 2, now.y() + 300);
        QVERIFY(drag(onLeftEdge, {{screen.left() - onLeftEdge.x(), 0}}));
        QVERIFY2(!(now = reachable("left edge to the screen's left")).isEmpty(), qPrintable(failure));
    }
    const QPoint onLeftEdge(now.x() + 2, now.y() + 300);
    QVERIFY(drag(onLeftEdge, {{screen.right() - onLeftEdge.x(), 0}}));
    QVERIFY2(!(now = reachable("left edge to the screen's right")).isEmpty(), qPrintable(failure));
    const QPoint onTitle(qMax(now.x(), screen.left()) + 12, now.y() + 20);
    QVERIFY(drag(onTitle, {{0, screen.bottom() - onTitle.y()}}));
    QVERIFY2(!(now = reachable("moved down to the screen's bottom")).isEmpty(), qPrintable(failure));
}

void TestWindowOnScreen::windowManagerEndingLeavesTheWindowMovable_data()
{
    QTest::addColumn<QString>("windowManager");
    QTest::newRow("openbox") << "openbox";
    QTest::newRow("fluxbox") << "fluxbox";
}

// A window manager maximises the window and ends: a double click on the
// title bar then restores it, and the title bar moves it again.
void TestWindowOnScreen::windowManagerEndingLeavesTheWindowMovable()
{
    QFETCH(QString, windowManager);
    if (windowManagerRuns())
        QSKIP("runs on a display without a window manager only");
    OwnWindowManager own;
    if (!own.start(windowManager))
        QSKIP(qPrintable(windowManager + QStringLiteral(" is not installed")));
    QTRY_VERIFY(TrovaAutoWindowManager::setsWindowStates());
    // A manager announces itself before it takes in the windows already
    // shown, and ignores a maximise asked for a window it has not taken.
    QTRY_VERIFY(takenIn(mShell->winId()));
    QVERIFY(windowPlaced(mShell));
    QQuickItem *maximise = item(QStringLiteral("windowButton_maximize"));
    QVERIFY(maximise);
    QVERIFY(click(centreOf(maximise)));
    // The window manager may publish its work area only now.
    QTRY_COMPARE(settled(), mShell->screen()->availableGeometry());
    QTRY_COMPARE(mShell->visibility(), int(QWindow::Maximized));
    const QRect workArea = settled();
    QVERIFY(own.end());
    // Where the window manager left the window, still maximised or put back.
    const QRect left = settled();
    if (left != Normal) {
        QCOMPARE(left, workArea);
        QCOMPARE(mShell->visibility(), int(QWindow::Maximized));
        QVERIFY(doubleClick(left.topLeft() + QPoint(12, 20)));
    }
    QTRY_COMPARE(mShell->visibility(), int(QWindow::Windowed));
    QTRY_COMPARE(settled(), Normal);
    const QRect moved = Normal.translated(20, 10);
    QVERIFY(drag(moved.topLeft() - QPoint(20, 10) + QPoint(12, 20), {{20, 10}}));
    QTRY_COMPARE(settled(), moved);
    // The double click maximises and restores it, now by the shell's hand.
    QVERIFY(doubleClick(moved.topLeft() + QPoint(12, 20)));
    const QRect shellWorkArea = mShell->screen()->availableGeometry();
    QTRY_COMPARE(settled(), shellWorkArea);
    QTRY_COMPARE(mShell->visibility(), int(QWindow::Maximized));
    QVERIFY(doubleClick(shellWorkArea.topLeft() + QPoint(12, 20)));
    QTRY_COMPARE(settled(), moved);
    QTRY_COMPARE(mShell->visibility(), int(QWindow::Windowed));
}

QTEST_MAIN(TestWindowOnScreen)
#include "tst_windowonscreen.moc"
