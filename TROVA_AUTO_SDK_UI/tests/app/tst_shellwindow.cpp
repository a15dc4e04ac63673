#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellWindow.h"

#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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
    void fullScreenReturnsWhereItCameFrom_data();
    void fullScreenReturnsWhereItCameFrom();
    void canvasRectangleIsRoundedAndHiddenWithoutView();
    void workspaceMaximizedThroughTransition();
    void passiveOverlayNeedsAWindow();
    void themeRecoloursShell();
    void pressOutsideTextInputDropsItsFocus();
    void closeNeedsConfirmation();

private:
    QQuickView *attachView(const QByteArray &qml = "import QtQuick 2.15\nItem {}\n");

    QScopedPointer<TrovaAutoShellWindow> mShell;
    QTemporaryDir mDir;
};

void TestShellWindow::init()
{
    mShell.reset(new TrovaAutoShellWindow);
}

void TestShellWindow::cleanup()
{
    mShell.reset();
}

QQuickView *TestShellWindow::attachView(const QByteArray &qml)
{
    const QString path = mDir.filePath(QStringLiteral("view.qml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(qml) != qml.size())
        return nullptr;
    file.close();
    auto *view = new QQuickView;
    view->setSource(QUrl::fromLocalFile(path));
    mShell->attachQuickView(view);
    return view;
}

void TestShellWindow::construction()
{
    QCOMPARE(mShell->windowTitle(), QStringLiteral("TROVA DUDA"));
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
    QCOMPARE(mShell->visibility(), int(Hidden));
}

void TestShellWindow::visibilityFollowsWindowState()
{
    QSignalSpy visibility(mShell.data(), &TrovaAutoShellWindow::visibilityChanged);
    mShell->show();
    QCOMPARE(mShell->visibility(), int(Windowed));
    QVERIFY(visibility.count() > 0);

    visibility.clear();
    mShell->showMaximized();
    QTRY_COMPARE(mShell->visibility(), int(Maximized));
    QVERIFY(visibility.count() > 0);
    mShell->showFullScreen();
    QTRY_COMPARE(mShell->visibility(), int(FullScreen));
    mShell->showMinimized();
    QTRY_COMPARE(mShell->visibility(), int(Minimized));
    mShell->showNormal();
    QTRY_COMPARE(mShell->visibility(), int(Windowed));
    QCOMPARE(mShell->property("globalPosition").toPointF(), QPointF(mShell->pos()));
}

void TestShellWindow::resizeRefusedOutsideNormalState()
{
    mShell->show();
    QVERIFY(!mShell->startSystemResize(0));
    QVERIFY(!mShell->startSystemResize(0x10));
    mShell->showMaximized();
    QTRY_VERIFY(mShell->isMaximized());
    QVERIFY(!mShell->startSystemResize(Qt::LeftEdge | Qt::TopEdge));
    mShell->showFullScreen();
    QTRY_VERIFY(mShell->isFullScreen());
    QVERIFY(!mShell->startSystemResize(Qt::BottomEdge));
}

void TestShellWindow::fullScreenReturnsWhereItCameFrom_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("returnsTo");
    QTest::newRow("normal") << "normal" << int(Windowed);
    QTest::newRow("maximised") << "maximised" << int(Maximized);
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
        mShell->setGeometry(mShell->screen()->availableGeometry().adjusted(1, 0, 0, -1));
    }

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
    mShell->setNativeCanvasGeometry(QRectF(10.4, 20.6, 300.5, 200.49), true);
    QCOMPARE(canvasHost->geometry(), QRect(10, 21, 301, 200));
    // No road-network view yet: the QML stays on top.
    QVERIFY(canvasHost->isHidden());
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
    for (QWidget *child : children) {
        if (child != mShell->nativeCanvasHost())
            QTRY_VERIFY(child->isVisible());
    }
    QVERIFY(mShell->nativeCanvasHost()->isHidden());

    // Already maximised: nothing more happens.
    const int changes = visibility.count();
    mShell->showWorkspaceMaximized();
    QTest::qWait(20);
    QCOMPARE(visibility.count(), changes);
}

void TestShellWindow::passiveOverlayNeedsAWindow()
{
    QObject notAWindow;
    QVERIFY(!mShell->raisePassiveOverlayWindow(&notAWindow));
    QVERIFY(!mShell->raisePassiveOverlayWindow(nullptr));
    QWindow uncreated;
    QVERIFY(!mShell->raisePassiveOverlayWindow(&uncreated));

    QWindow overlay;
    overlay.create();
    QVERIFY(mShell->raisePassiveOverlayWindow(&overlay));
    const Qt::WindowFlags passive = Qt::Tool | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    QCOMPARE(overlay.flags() & passive, passive);
}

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

    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    QVERIFY(input->hasActiveFocus());
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    QVERIFY(!input->hasActiveFocus());
}

void TestShellWindow::closeNeedsConfirmation()
{
    mShell->show();
    QSignalSpy requested(mShell.data(), &TrovaAutoShellWindow::closeRequested);
    QVERIFY(!mShell->close());
    QCOMPARE(requested.count(), 1);
    QVERIFY(mShell->isVisible());

    // Confirmed, the shell closes at the next turn and quits the application.
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    mShell->confirmClose();
    QTimer::singleShot(30000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    QVERIFY(!mShell->isVisible());
    QCOMPARE(requested.count(), 1);
    QCOMPARE(quitting.count(), 1);
}

QTEST_MAIN(TestShellWindow)
#include "tst_shellwindow.moc"
