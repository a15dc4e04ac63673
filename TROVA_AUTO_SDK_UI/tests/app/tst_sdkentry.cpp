/*
 * Loads the built library, opens workbenches through its exported function and inspects them from
 * outside, by window title, QML context properties and object names. The tests depend on their
 * order: each workbench opened stays open and is remembered in mHosts and mShells, until the last
 * test closes one shell and checks that all of them are gone. Qt Test runs the slots in the order
 * declared, so the closing test has to stay last.
 */
#include "LogRecords.h"
#include "QuickItems.h"
#include "ScriptedHostWindow.h"

#include <QLibrary>
#include <QMainWindow>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using ShowSdkWindow = bool (*)(QObject *host, const QString &startupArgument);

// Several workbenches are open at once, so the view is recognised by the shell its QML context
// names as autoShellWindow. Returns null when no view belongs to the shell.
QQuickView *viewOf(const QWidget *shell)
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        auto *view = qobject_cast<QQuickView *>(window);
        if (view && view->rootContext()->contextProperty(QStringLiteral("autoShellWindow")).value<QObject *>() == shell)
            return view;
    }
    return nullptr;
}

// Finds the shells by title and type, since the export returns a bool and no pointer. The order of
// the list is not defined.
QList<QWidget *> workbenchShells()
{
    QList<QWidget *> shells;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == QLatin1String("TROVA DUDA") && qobject_cast<QMainWindow *>(widget))
            shells << widget;
    }
    return shells;
}

} // namespace

// The library as a host application sees it: loaded at run time and entered
// through its one export.
class TestSdkEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsShellWithQmlRoot();
    void startupArgumentReachesStartPage_data();
    void startupArgumentReachesStartPage();
    void closingAShellQuitsAndTearsEveryWorkbenchDown();

private:
    // Null when the export reports failure or when no new shell appears.
    QWidget *openWorkbench(const QString &startupArgument);

    QTemporaryDir mDir;
    ShowSdkWindow mShowSdkWindow = nullptr;
    // Guarded pointers turn null when their widget is deleted, which is how the last test sees the
    // teardown.
    QList<QPointer<QWidget>> mHosts;
    QList<QPointer<QWidget>> mShells;
};

void TestSdkEntry::initTestCase()
{
    QVERIFY(mDir.isValid());
    // The log folder and the runtime folder are set before the library is loaded, so they are in
    // place whenever it first asks for them.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
    QLibrary library(QStringLiteral(TROVA_BIN_DIR "/libTROVA_AUTO_SDK_UI.so"));
    // The symbol is a bare address, and the compiler cannot check it against ShowSdkWindow; the
    // alias has to be kept equal to the exported signature. The library stays loaded when the
    // QLibrary object goes out of scope, so the pointer remains valid.
    mShowSdkWindow = reinterpret_cast<ShowSdkWindow>(library.resolve("trovaAutoShowSdkWindow"));
    QVERIFY2(mShowSdkWindow, qPrintable(library.errorString()));
}

// Compares the shells before and after the call, because those of earlier tests are still open;
// the one not seen before is the new one.
QWidget *TestSdkEntry::openWorkbench(const QString &startupArgument)
{
    const QList<QWidget *> before = workbenchShells();
    auto *host = new ScriptedHostWindow;
    // Remembered before the call, so the host is tracked even if the export then fails.
    mHosts << host;
    if (!mShowSdkWindow(host, startupArgument))
        return nullptr;
    for (QWidget *shell : workbenchShells()) {
        if (!before.contains(shell)) {
            mShells << shell;
            return shell;
        }
    }
    return nullptr;
}

void TestSdkEntry::showsShellWithQmlRoot()
{
    QWidget *shell = openWorkbench(QString());
    QVERIFY(shell);
    QVERIFY(shell->isVisible());
    QVERIFY(shell->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!shell->windowIcon().isNull());
    // Centred in the area that panels leave free, not on the full screen.
    QCOMPARE(shell->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

    QQuickView *view = viewOf(shell);
    QVERIFY(view);
    QCOMPARE(view->status(), QQuickView::Ready);
    QQuickItem *root = view->rootObject();
    QVERIFY(root);
    QCOMPARE(root->objectName(), QStringLiteral("autoApp"));
    auto *startPage = root->findChild<QQuickItem *>(QStringLiteral("autoStartupPage"));
    auto *workspaceLoader = root->findChild<QQuickItem *>(QStringLiteral("autoWorkspacePageLoader"));
    QVERIFY(startPage && workspaceLoader);
    QVERIFY(startPage->isVisible());
    // An item's visibility includes that of its parents, so the hidden loader hides the page
    // inside it too.
    QVERIFY(!workspaceLoader->isVisible());
    // The workspace page is built once the start page is on screen, and
    // stays hidden until a project is open.
    QTRY_VERIFY(root->findChild<QQuickItem *>(QStringLiteral("autoWorkspacePage")));
    QVERIFY(!workspaceLoader->isVisible());
    QVERIFY(!root->findChild<QQuickItem *>(QStringLiteral("autoWorkspacePage"))->isVisible());

    QObject *bridge = view->rootContext()->contextProperty(QStringLiteral("trovaAutoUiBridge")).value<QObject *>();
    QVERIFY(bridge);
    QCOMPARE(bridge->property("productName").toString(), QStringLiteral("TROVA DUDA"));

    // The resize borders take presses only while the window is neither
    // maximised nor full screen (a mouse area's own enabled property).
    QQuickItem *leftBorder = findQuickItem(root, QStringLiteral("resizeArea2"));
    // The numbers in these names match Qt's edge values: left is 2, and bottom right is 8 | 4 =
    // 12.
    QQuickItem *bottomRightCorner = findQuickItem(root, QStringLiteral("resizeArea12"));
    QVERIFY(leftBorder && bottomRightCorner);
    QVERIFY(leftBorder->property("enabled").toBool() && bottomRightCorner->property("enabled").toBool());
    shell->showMaximized();
    // The window state changes with the event loop, so the first check after each change waits for
    // it.
    QTRY_VERIFY(!leftBorder->property("enabled").toBool());
    QVERIFY(!bottomRightCorner->property("enabled").toBool());
    shell->showNormal();
    QTRY_VERIFY(leftBorder->property("enabled").toBool());
}

void TestSdkEntry::startupArgumentReachesStartPage_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("errorText");
    QTest::newRow("none") << QString() << QString();
    // A leading dash marks an option: it opens nothing and shows no error.
    QTest::newRow("an option is skipped") << "-x" << QString();
    // The test never creates notes.txt, so the ending alone leads to this error, which repeats it
    // as "txt".
    QTest::newRow("a file of another kind") << "notes.txt" << "命令行项目格式未接入：txt；当前只支持 .trova。";
}

// Every row opens one more workbench and leaves it open for the last test.
void TestSdkEntry::startupArgumentReachesStartPage()
{
    QFETCH(QString, argument);
    QFETCH(QString, errorText);
    QWidget *shell = openWorkbench(argument);
    QVERIFY(shell);
    QObject *bridge =
        viewOf(shell)->rootContext()->contextProperty(QStringLiteral("trovaAutoUiBridge")).value<QObject *>();
    QObject *startup = bridge->property("startupController").value<QObject *>();
    QTRY_COMPARE(startup->property("errorText").toString(), errorText);
    // A refused argument leaves the user on the start page, with the error shown there.
    QCOMPARE(startup->property("startupState").toString(), QStringLiteral("StartupHome"));
}

void TestSdkEntry::closingAShellQuitsAndTearsEveryWorkbenchDown()
{
    // A full run comes here with four: one from the first test and three from the data rows. At
    // least two are needed to show that closing one shell takes the others with it.
    const int workbenches = mShells.size();
    QVERIFY(workbenches >= 2);
    // The shell asks its page, the page confirms, the application quits.
    QTimer::singleShot(0, mShells.first(), &QWidget::close);
    bool closeIgnored = false;
    // If the page never confirms, exec() would not return. After a minute this ends the loop and
    // marks the test as failed.
    QTimer::singleShot(60000, qApp, [&closeIgnored] {
        closeIgnored = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    QVERIFY(!closeIgnored);

    for (const QPointer<QWidget> &shell : qAsConst(mShells))
        QVERIFY(shell.isNull());
    // The workbench owns the host window it was handed and deletes it.
    for (const QPointer<QWidget> &host : qAsConst(mHosts))
        QVERIFY(host.isNull());

    // The records one workbench writes as it goes: canvas, workspace and project snapshot, each
    // with a begin and an end.
    const QStringList sequence{"canvas-cache-clear-begin",    "canvas-cache-clear-end",
                               "workspace-cache-clear-begin", "workspace-cache-clear-end",
                               "project-snapshot-clear-begin", "project-snapshot-clear-end"};
    QStringList shutdownRecords;
    for (const LogRecord &record : readLogRecords()) {
        if (record.category == QLatin1String("shutdown")) {
            QCOMPARE(record.level, QStringLiteral("info"));
            shutdownRecords << record.message;
        }
    }
    QStringList expected;
    for (int i = 0; i < workbenches; ++i)
        expected << sequence;
    // The comparison includes the order. With four workbenches it expects 24 records in four
    // unbroken runs, so the teardown of one may not mix with that of the next.
    QCOMPARE(shutdownRecords, expected);
    for (QWindow *window : QGuiApplication::allWindows())
        QVERIFY(!qobject_cast<QQuickView *>(window));
}

QTEST_MAIN(TestSdkEntry)
#include "tst_sdkentry.moc"
