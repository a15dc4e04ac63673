#include "canvas/WorkbenchOnScreen.h"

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

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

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

QTEST_MAIN(TestWindowOnScreen)
#include "tst_windowonscreen.moc"
