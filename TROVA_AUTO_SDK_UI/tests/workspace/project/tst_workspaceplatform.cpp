/*
 * Moves a workspace controller between its platforms AutoActive and CorvexCompatActive and
 * compares several views of the outcome: the controller's platform, the service's flag for the
 * compatibility window, and the message and log rows for the user. A switch away can be stopped by
 * an unknown name, an unsaved scene, a missing service or a failure in the service. The way back
 * saves the road network unless the host runs a simulation. The scripted host holds prepared
 * answers and records commands, so a test sets up its failure before the switch and reads the
 * commands afterwards.
 */
#include "LogRecords.h"
#include "MessageCapture.h"
#include "OwnRuntimeFolder.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The switch between the workbench and the host's compatibility window,
// against the scriptable host window.

using namespace WorkspaceFixture;

using Workspace = WorkspaceOnHost;

class TestWorkspacePlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toCompatAndBack();
    void returnSaysWhatWasSaved_data();
    void returnSaysWhatWasSaved();
    void returnRunsWhileTheServiceIsStillAway();
    void refusals();
    void withoutService();
    void projectFolderWithoutAFileManager();

private:
    QTemporaryDir mDir;
    OwnRuntimeFolder mRuntime;
};

void TestWorkspacePlatform::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    // Debug level is needed because a later test counts a debug record. The log folder is set
    // before this call, so that it is known when logging starts.
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

// Goes away by name and comes back by the toggle, which has to take the same way as a named
// switch: the service's window closes and the save is reported.
void TestWorkspacePlatform::toCompatAndBack()
{
    Workspace w;
    QVERIFY(w.opened);
    QSignalSpy platform(&w.controller, &TrovaAutoWorkspaceController::activePlatformChanged);
    w.controller.setActivePlatform(QStringLiteral("CorvexCompatActive"));
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("CorvexCompatActive"));
    QVERIFY(w.link.service->compatibilityWindowActive());
    QCOMPARE(w.controller.lastUserMessage(),
             QStringLiteral("已切换到 CORVEX 工作台，可通过返回条或 Ctrl+Tab 回到 TROVA DUDA。"));

    w.controller.togglePlatform();
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("AutoActive"));
    QVERIFY(!w.link.service->compatibilityWindowActive());
    QCOMPARE(platform.count(), 2);
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("已返回 TROVA DUDA 工作台，路网已自动保存。"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("info"));
    // The first row was logged before the switches, so it is skipped; each switch then adds one
    // row.
    QCOMPARE(w.rows().mid(1), (QStringList{"平台切换/完成", "平台切换/完成"}));
}

// The return claims a save only when one happened.
void TestWorkspacePlatform::returnSaysWhatWasSaved_data()
{
    QTest::addColumn<QVariantMap>("saveAnswer");
    QTest::addColumn<bool>("hostRunning");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row");

    QTest::newRow("saved") << QVariantMap{{"success", true}} << false << "已返回 TROVA DUDA 工作台，路网已自动保存。"
                           << "平台切换/完成";
    QTest::newRow("save failed") << QVariantMap{{"success", false}, {"message", "磁盘已满"}} << false
                                 << "已返回 TROVA DUDA 工作台，但部分恢复操作未完成：自动保存路网失败：磁盘已满"
                                 << "平台切换/部分完成";
    // The host runs a simulation the workbench has not seen yet: no save.
    QTest::newRow("nothing saved") << QVariantMap{{"success", true}} << true << "已返回 TROVA DUDA 工作台。"
                                   << "平台切换/完成";
}

// Prepares the host's answer to the save, goes away and returns, then checks the message, the log
// row and whether a save was sent at all.
void TestWorkspacePlatform::returnSaysWhatWasSaved()
{
    QFETCH(QVariantMap, saveAnswer);
    QFETCH(bool, hostRunning);
    QFETCH(QString, message);
    QFETCH(QString, row);

    Workspace w;
    QVERIFY(w.opened);
    w.link.host->answers.insert(QStringLiteral("file.saveNet"), saveAnswer);
    if (hostRunning)
        w.link.host->runtimeState = {{"simulationRunning", true}};
    w.controller.setActivePlatform(QStringLiteral("CorvexCompatActive"));
    // Emptied after leaving, so that a save found below belongs to the return.
    w.link.host->commands.clear();
    w.controller.setActivePlatform(QStringLiteral("AutoActive"));
    // The return succeeds in all cases, also when the save fails; a full disk must not hold the
    // user in the other window.
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("AutoActive"));
    QCOMPARE(w.controller.lastUserMessage(), message);
    QCOMPARE(w.rows().last(), row);
    bool saveSent = false;
    for (const auto &command : qAsConst(w.link.host->commands))
        saveSent = saveSent || command.first == QLatin1String("file.saveNet");
    // The failed save counts as sent too, so this looks at the command and not at its result. With
    // a running simulation no save may be sent.
    QCOMPARE(saveSent, !hostRunning);
}

// The controller says "AutoActive", the service still shows the host's
// window: the return runs.
void TestWorkspacePlatform::returnRunsWhileTheServiceIsStillAway()
{
    Workspace w;
    QVERIFY(w.opened);
    // Goes past the controller, which therefore still reports the old platform. A setter that
    // returned early on an equal name would leave the compatibility window open.
    QVERIFY(w.link.service->switchPlatform(true, nullptr));
    // Starts after the direct switch, so the one signal counted below comes from the return.
    QSignalSpy platform(&w.controller, &TrovaAutoWorkspaceController::activePlatformChanged);
    w.controller.setActivePlatform(QStringLiteral("AutoActive"));
    QVERIFY(!w.link.service->compatibilityWindowActive());
    QCOMPARE(platform.count(), 1);
    QCOMPARE(w.rows().last(), QStringLiteral("平台切换/完成"));
}

// The refusals are met at different depths: an unknown name gives a mere warning, an unsaved scene
// is stopped in the controller, and the last switch gets as far as the service.
void TestWorkspacePlatform::refusals()
{
    Workspace w;
    QVERIFY(w.opened);
    MessageCapture messages;
    w.controller.setActivePlatform(QStringLiteral("Compat"));
    QCOMPARE(messages.of(QtWarningMsg), QStringList{"Invalid TROVA DUDA workspace platform: Compat"});

    // An unsaved scene stays in the workbench.
    QVariantMap map = library();
    // Scene 1 is dirty by the history alone, with no draft open. The log record below shows this
    // as draftDirty=0 with historyDirty=1.
    map["autoHistory"] = QVariantMap{{"dirty", true}, {"dirtySceneKeys", QStringList{"scene:1"}}};
    w.controller.refreshFromWorkspaceSnapshot(snapshot(map));
    w.controller.selectScene(QStringLiteral("scene:1"));
    QCOMPARE(w.controller.sceneSaveState(), QStringLiteral("SceneDirty"));
    w.controller.setActivePlatform(QStringLiteral("CorvexCompatActive"));
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("AutoActive"));
    QVERIFY(!w.link.service->compatibilityWindowActive());
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("未保存的场景不能切换到 CORVEX，请先保存或取消保存场景"));
    QCOMPARE(w.rows().last(), QStringLiteral("平台切换/未执行"));
    // Expects exactly one record, so a second check of the same gate within one switch would be
    // noticed.
    QCOMPARE(countLogRecords(QStringLiteral("debug"), QStringLiteral("scene.unsaved-gate"),
                             QStringLiteral("scope=scene action=platformSwitch decision=blocked-toast scene=scene:1 "
                                            "sceneState=SceneDirty draftActive=0 draftDirty=0 historyDirty=1 "
                                            "routePoints=0 projectState=ProjectDirty")),
             1);

    // A switch the service refuses leaves the platform and says why.
    w.controller.refreshFromWorkspaceSnapshot(snapshot(library()));
    // The snapshot before this has no dirty scene and lifts the gate. Otherwise the switch would
    // stop there again and this failure would not be reached.
    w.link.host->failRestore = true;
    w.controller.setActivePlatform(QStringLiteral("CorvexCompatActive"));
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("AutoActive"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    QVERIFY(!w.controller.lastUserMessage().isEmpty());
    QCOMPARE(w.rows().last(), QStringLiteral("平台切换/失败"));
}

// A controller without a service refuses to leave, keeps its platform and names the missing
// service in the message.
void TestWorkspacePlatform::withoutService()
{
    TrovaAutoWorkspaceController controller;
    QSignalSpy platform(&controller, &TrovaAutoWorkspaceController::activePlatformChanged);
    controller.setActivePlatform(QStringLiteral("CorvexCompatActive"));
    QCOMPARE(controller.activePlatform(), QStringLiteral("AutoActive"));
    QCOMPARE(controller.lastUserMessage(), QStringLiteral("CORVEX 兼容窗口服务不可用，无法切换。"));
    QCOMPARE(controller.lastUserMessageLevel(), QStringLiteral("error"));
    // Already in the workbench, with nothing to be in sync with.
    controller.setActivePlatform(QStringLiteral("AutoActive"));
    // Covers both calls: the first was refused, and the second asks for the platform already
    // shown. With a service whose window is still open, that second call would run the return.
    QCOMPARE(platform.count(), 0);
}

// Without a file manager the message says where the project's folder is.
void TestWorkspacePlatform::projectFolderWithoutAFileManager()
{
    Workspace w;
    QVERIFY(w.opened);
    // Has to stand before the call that warns. The pattern allows for different wordings, and Qt
    // Test fails the test if no such warning comes, so it must run where no folder can be opened.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("openUrl|openDocument|launcher")));
    QVERIFY(!w.controller.openCurrentProjectDirectory());
    // The message and the log are expected to hold the absolute path, so the folder is brought
    // into that form before the comparison.
    const QString folder = QFileInfo(w.link.dir.path()).absoluteFilePath();
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("系统无法打开路网文件所在文件夹。文件夹位于：") + folder);
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    QCOMPARE(countLogRecords(QStringLiteral("warning"), QStringLiteral("workspace.project-folder"),
                             QStringLiteral("location=") + folder),
             1);
}

QTEST_MAIN(TestWorkspacePlatform)
#include "tst_workspaceplatform.moc"
