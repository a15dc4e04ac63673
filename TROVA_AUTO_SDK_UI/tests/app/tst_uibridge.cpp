/*
 * Checks the UI bridge against a real shell window, mostly by acting on one side and reading the
 * effect on the other: signal spies, controller getters, log records, the clipboard and
 * application properties. Every test starts with a new shell and bridge joined by init(), while
 * the temporary folder, the log and the clipboard are shared by the whole run. Tests therefore
 * compare log counts with an earlier reading or put back what they stored. Two tests also build
 * bridges of their own, and one starts the program again as a child process, because they need
 * other start-up conditions.
 */
#include "LogRecords.h"
#include "ScriptedHostView.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// The UI bridge: its wiring, its services to QML and the start-up hand-over.
class TestUiBridge : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the first slot once, and init() and cleanup() around each test function and
    // each data row.
    void initTestCase();
    void init();
    void cleanup();
    void shellReachesCanvasController();
    void clipboard_data();
    void clipboard();
    void lightThemeEmitsOnlyOnChange();
    void nativeShortcutRelay();
    void recordedShortcutStaysOneLine();
    void captureWithoutCanvasIsSkipped();
    void capturedPictureHasTheCanvasSize();
    void projectOpenedBeforeFirstSnapshot();
    void updatesMarkedDisabledOnlyWithoutRuntimeDirectory();
    void startupWorkWaitsForTheFirstFrame();
    void noHostMeansNoPendingEvaluation();
    void continuousScenesSwitchOutlivesTheBridge();

private:
    // Holds the logs, the runtime directory and the second start's program, so a file left by one
    // test is there for the next.
    QTemporaryDir mDir;
    // Declared before the bridge, so that the bridge is destroyed first even when cleanup() has
    // not run.
    QScopedPointer<TrovaAutoShellWindow> mShell;
    QScopedPointer<TrovaAutoUiBridge> mBridge;
};

void TestUiBridge::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Has to be set before init() builds the first bridge. A child process runs this function too
    // and so gets a folder of its own.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
}

void TestUiBridge::init()
{
    mShell.reset(new TrovaAutoShellWindow);
    mBridge.reset(new TrovaAutoUiBridge(nullptr, nullptr));
    mBridge->setShellWindow(mShell.data());
    // Several tests look for debug records, which a higher level would leave out.
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

void TestUiBridge::cleanup()
{
    // The bridge goes while the shell it was given still exists.
    mBridge.reset();
    mShell.reset();
    // An invalid QVariant removes the dynamic property, so a light theme set by one test does not
    // reach the next bridge.
    qApp->setProperty("trovaAutoLightTheme", QVariant());
}

void TestUiBridge::shellReachesCanvasController()
{
    TrovaAutoCanvasController *canvas = mBridge->canvasController();
    QCOMPARE(canvas->nativeCanvasHost(), mShell->nativeCanvasHost());
    // The controller pointer taken above stays in use: detaching the shell clears its host and
    // state within this call.
    mBridge->setShellWindow(nullptr);
    QCOMPARE(canvas->nativeCanvasHost(), nullptr);
    QCOMPARE(canvas->canvasState(), QStringLiteral("CanvasDetached"));
}

void TestUiBridge::clipboard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("onClipboard");
    QTest::newRow("blanks only") << "  \t " << false << "earlier";
    QTest::newRow("empty") << "" << false << "earlier";
    // Blank text is refused, but accepted text is copied with its blanks: all four characters of "
    // a " must arrive.
    QTest::newRow("kept untrimmed") << "  a " << true << "  a ";
}

void TestUiBridge::clipboard()
{
    QFETCH(QString, text);
    QFETCH(bool, copied);
    QFETCH(QString, onClipboard);
    // Set anew for each row, so a refused copy shows as an untouched "earlier" and not as the
    // previous row's text.
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    QCOMPARE(mBridge->copyTextToClipboard(text), copied);
    QCOMPARE(QGuiApplication::clipboard()->text(), onClipboard);
}

void TestUiBridge::lightThemeEmitsOnlyOnChange()
{
    QSignalSpy changed(mBridge.data(), &TrovaAutoUiBridge::lightThemeChanged);
    // A new bridge is not light, so setting false changes nothing and must stay silent.
    mBridge->setLightTheme(false);
    QCOMPARE(changed.count(), 0);

    mBridge->setLightTheme(true);
    QCOMPARE(changed.count(), 1);
    // One change has to reach three places: the application property, the shell's style sheet and
    // the canvas host.
    QCOMPARE(qApp->property("trovaAutoLightTheme"), QVariant(true));
    QCOMPARE(mShell->centralWidget()->styleSheet(), QStringLiteral("#trovaAutoShellRoot{background:#f0f0f0;}"));
    QVERIFY(mShell->nativeCanvasHost()->lightTheme());

    mBridge->setLightTheme(true);
    QCOMPARE(changed.count(), 1);
}

void TestUiBridge::nativeShortcutRelay()
{
    // Handing the same shell in again must not double the relay.
    mBridge->setShellWindow(mShell.data());
    QSignalSpy forQml(mBridge.data(), &TrovaAutoUiBridge::globalShortcutRequested);
    TrovaAutoNativeCanvasHost *canvasHost = mShell->nativeCanvasHost();

    // A redo pressed on the canvas is logged with its source but not passed on to QML.
    emit canvasHost->globalShortcutRequested(QStringLiteral("redo"));
    QCOMPARE(forQml.count(), 0);
    QVERIFY(hasLogRecord(QStringLiteral("debug"), QStringLiteral("ui.shortcut"),
                         QStringLiteral("shortcut=redo source=nativeCanvas")));

    // Save takes the other way: passed on to QML, with no record from the relay. A doubled
    // connection would give a count of 2 here.
    emit canvasHost->globalShortcutRequested(QStringLiteral("save"));
    QCOMPARE(forQml.count(), 1);
    QCOMPARE(forQml.first().first().toString(), QStringLiteral("save"));
    QVERIFY(!hasLogRecord(QStringLiteral("debug"), QStringLiteral("ui.shortcut"),
                          QStringLiteral("shortcut=save source=nativeCanvas")));
}

void TestUiBridge::recordedShortcutStaysOneLine()
{
    // Each line-break character becomes one blank. "\r\n" gives two, and with the separator before
    // "source" the record has three blanks after Ctrl+S.
    mBridge->recordGlobalShortcut(QStringLiteral("Ctrl+S\r\n"), QStringLiteral("qml\nCanvas"));
    QVERIFY(hasLogRecord(QStringLiteral("debug"), QStringLiteral("ui.shortcut"),
                         QStringLiteral("shortcut=Ctrl+S   source=qml Canvas")));
}

void TestUiBridge::captureWithoutCanvasIsSkipped()
{
    const QString category = QStringLiteral("canvas.dialog");
    const QString skipped = QStringLiteral("capture skipped: native canvas unavailable");
    // The log may already hold such records, so the test measures the increase and not the total.
    const int debugBefore = countLogRecords(QStringLiteral("debug"), category, skipped);
    const int warningBefore = countLogRecords(QStringLiteral("warning"), category, skipped);

    // Two ways to have no canvas: a shown shell without an attached view, then no shell at all.
    // Each gives an empty string and one record at both levels, hence the +2 below.
    mShell->show();
    QCOMPARE(mBridge->captureNativeCanvasSnapshot(), QString());
    mBridge->setShellWindow(nullptr);
    QCOMPARE(mBridge->captureNativeCanvasSnapshot(), QString());

    QCOMPARE(countLogRecords(QStringLiteral("debug"), category, skipped), debugBefore + 2);
    QCOMPARE(countLogRecords(QStringLiteral("warning"), category, skipped), warningBefore + 2);
}

// The picture stands for the canvas behind a dialog: at the canvas's own
// size, also on a scaled screen (tst_uibridge_scaled), so that it shows the
// network at the canvas's zoom.
void TestUiBridge::capturedPictureHasTheCanvasSize()
{
    TrovaAutoNativeCanvasHost *canvas = mShell->nativeCanvasHost();
    QStringList journal;
    // The view is given the journal's address, so it must be gone before this function returns.
    auto *view = new ScriptedHostView(&journal);
    mShell->resize(400, 300);
    mShell->show();
    QVERIFY(QTest::qWaitForWindowExposed(mShell.data()));
    QVERIFY(canvas->attachGraphicsView(view, nullptr));
    mShell->setNativeCanvasGeometry(QRectF(10, 20, 240, 160), true);
    QTRY_VERIFY(canvas->isVisible());

    const QString prefix = QStringLiteral("data:image/png;base64,");
    const QString url = mBridge->captureNativeCanvasSnapshot();
    QVERIFY(url.startsWith(prefix));
    const QImage picture = QImage::fromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "PNG");
    // QImage counts real pixels: at a scale of 2 an unadjusted grab would be 480 x 320 and fail
    // here.
    QCOMPARE(picture.size(), QSize(240, 160));
    // Detaching hands the view back to the caller, who deletes it.
    delete canvas->detachGraphicsView();
}

void TestUiBridge::projectOpenedBeforeFirstSnapshot()
{
    const QString path = mDir.filePath(QStringLiteral("demo.trova"));
    // The signal is emitted directly and demo.trova is never created: the state below has to come
    // from the path alone, before any project data is read.
    emit mBridge->startupController()->projectOpened(path);

    const TrovaAutoCanvasController *canvas = mBridge->canvasController();
    QCOMPARE(canvas->snapshotState(), QStringLiteral("WorkspaceLoading"));
    QCOMPARE(canvas->snapshotSummary(), QStringLiteral("正在读取工作台摘要：%1").arg(path));
    const TrovaAutoWorkspaceController *workspace = mBridge->workspaceController();
    QCOMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QCOMPARE(workspace->currentProjectName(), QStringLiteral("demo.trova"));
    QCOMPARE(workspace->currentProjectPath(), path);
}

void TestUiBridge::updatesMarkedDisabledOnlyWithoutRuntimeDirectory()
{
    mBridge->setStartupArguments({QStringLiteral("TROVA DUDA")});
    QCOMPARE(mBridge->updateController()->statusText(), QStringLiteral("自动更新未启用"));

    // Even an empty runtime directory counts as present; only its absence
    // marks updates as disabled. Without one the workbench keeps its files
    // beside the program: this part runs in a second start of this program
    // from the test's folder.
    if (qEnvironmentVariableIsSet("TST_UIBRIDGE_WITHOUT_RUNTIME")) {
        // initTestCase() has set the property in the child as well. It must go before the new
        // bridge is built, since mBridge was made with it present.
        qApp->setProperty("trovaAutoRuntimeDirectory", QVariant());
        TrovaAutoUiBridge bridge(nullptr, nullptr);
        bridge.setStartupArguments({QStringLiteral("TROVA DUDA")});
        QCOMPARE(bridge.updateController()->statusText(), QStringLiteral("当前构建未启用自动更新"));
        QCOMPARE(bridge.updateController()->state(), QStringLiteral("Disabled"));
        return;
    }
    const QString program = mDir.filePath(QStringLiteral("tst_uibridge"));
    // A hard link or a copy: the program's folder is where it was started.
    QVERIFY(::link(qPrintable(QCoreApplication::applicationFilePath()), qPrintable(program)) == 0
            || QFile::copy(QCoreApplication::applicationFilePath(), program));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tells the child to take the branch above; without it the child would start another child.
    environment.insert(QStringLiteral("TST_UIBRIDGE_WITHOUT_RUNTIME"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Naming the function makes the child run this one test only.
    child.start(program, {QStringLiteral("updatesMarkedDisabledOnlyWithoutRuntimeDirectory")});
    QVERIFY(child.waitForFinished(60000));
    // A QtTest program exits with its number of failed tests, so 0 means passed; otherwise the
    // child's output becomes the message.
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
}

// The catalogs and the command-line project wait until the start page is on
// screen, then come in their usual order, once.
void TestUiBridge::startupWorkWaitsForTheFirstFrame()
{
    TrovaAutoUiBridge bridge(nullptr, nullptr, TrovaAutoUiBridge::StartupWork::AfterFirstFrame);
    const TrovaAutoStartupController *startup = bridge.startupController();
    QVERIFY(!bridge.startupSettled());
    bridge.setStartupArguments({QStringLiteral("TROVA DUDA"), QStringLiteral("notes.txt")});
    // Gives work queued too early the chance to run, so that the empty checks below would catch
    // it.
    QCoreApplication::processEvents();
    QVERIFY(startup->demoProjects().isEmpty());
    QVERIFY(startup->errorText().isEmpty());

    QSignalSpy settled(&bridge, &TrovaAutoUiBridge::startupSettledChanged);
    bridge.settleStartup();
    // The second call must neither repeat the work nor signal again.
    bridge.settleStartup();
    QCOMPARE(settled.count(), 1);
    QVERIFY(bridge.startupSettled());
    QVERIFY(!startup->demoProjects().isEmpty());
    // The demos are there as soon as settleStartup() returns, but the command-line project may
    // need the event loop, so this is polled.
    QTRY_COMPARE(startup->errorText(), QStringLiteral("命令行项目格式未接入：txt；当前只支持 .trova。"));
    // A bridge built without the third argument counts as settled from the start.
    QVERIFY(mBridge->startupSettled());
}

void TestUiBridge::noHostMeansNoPendingEvaluation()
{
    // init() passes null for both constructor arguments, and the answer must then be false.
    QVERIFY(!mBridge->evaluationPendingForClose());
}

// The continuous-scene switch of "软件配置" is there again at the next
// start; a stored value that is neither on nor off counts as off.
void TestUiBridge::continuousScenesSwitchOutlivesTheBridge()
{
    // Nothing is handed over from mBridge, so a value seen by this second bridge must have come
    // from the stored settings.
    const auto nextStart = [] {
        TrovaAutoUiBridge bridge(nullptr, nullptr);
        return bridge.workspaceController()->continuousSceneFeatureEnabled();
    };
    QVERIFY(!mBridge->workspaceController()->continuousSceneFeatureEnabled());
    QVERIFY(mBridge->workspaceController()->setContinuousSceneFeatureEnabled(true));
    QVERIFY(nextStart());
    QVERIFY(mBridge->workspaceController()->setContinuousSceneFeatureEnabled(false));
    QVERIFY(!nextStart());

    const QString file = mDir.filePath(QStringLiteral("Config/TROVA_AUTO_ui_settings.ini"));
    // The temporary QSettings writes its change to the file when it is destroyed at the end of the
    // statement, before the next bridge reads it.
    QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("Features/continuousScenes"), QStringLiteral("yes"));
    // Must be registered before the bridge reads the value. The test also fails if the warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg,
                         "TROVA DUDA continuous scene setting is neither true nor false and is taken as off: yes");
    QVERIFY(!nextStart());
    // Clears the odd value from the shared folder, so that later bridges start without a stored
    // switch.
    QSettings(file, QSettings::IniFormat).remove(QStringLiteral("Features"));
}

QTEST_MAIN(TestUiBridge)
#include "tst_uibridge.moc"
