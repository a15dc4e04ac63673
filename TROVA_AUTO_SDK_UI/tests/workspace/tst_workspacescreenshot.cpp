#include "TrovaAutoShellWindow.h"
#include "canvas/WorkbenchOnScreen.h"

#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QtTest>

// The whole workbench on a real X display with the reference host and a
// network that carries a scene library: the workspace page draws the
// library's rows. The screenshot is left in the build tree to be looked at.
class TestWorkspaceScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void libraryRowsDrawn();
};

void TestWorkspaceScreenshot::libraryRowsDrawn()
{
    CrossroadsWorkbench workbench;
    QVERIFY(workbench.open(true));
    TrovaAutoShellWindow *shell = findShell();
    QVERIFY(shell);
    QQuickView *view = nullptr;
    for (QWindow *window : QGuiApplication::allWindows())
        view = view ? view : qobject_cast<QQuickView *>(window);
    QVERIFY(view);
    QQuickItem *list = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((list = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("sceneLibraryList")))
                                 && list->isVisible() && list->property("count").toInt() >= 5,
                             20000);
    QTest::qWait(1000);

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(!screen.isNull());
    screen.save(QStringLiteral(TROVA_SCREENSHOT_PATH));
    const QRect rows(list->mapToGlobal(QPointF()).toPoint(), QSize(int(list->width()), int(list->height())));
    QVERIFY(rows.width() > 200 && rows.height() > 56);
    // The rows' names in the dark theme's text colour (thin strokes: the CJK
    // font's glyphs are antialiased with colour fringes), and the folder glyph.
    QVERIFY(pixelsNear(screen, rows, QColor("#f1f8ff")) > 100);
    QVERIFY(pixelsNear(screen, rows, QColor("#ffb13d")) > 20);

    QTimer::singleShot(0, shell, &QWidget::close);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!findShell());
}

QTEST_MAIN(TestWorkspaceScreenshot)
#include "tst_workspacescreenshot.moc"
