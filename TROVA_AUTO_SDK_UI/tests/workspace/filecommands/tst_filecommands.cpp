/*
 * Sends file commands to the workspace controller through requestFileCommand and checks the
 * result, the user message, the operation row and the payload that reached the host. A test builds
 * its own Workspace and scripts the host's reply with answer() before it requests the command that
 * uses it. The guard table covers refusals that happen before anything is sent. The other tests
 * follow a reply into the project name, the project state, the active platform, the redo flag and
 * the busy text. Directories and the logger are set up once, before the first test.
 */
#include "LogRecords.h"
#include "MessageCapture.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The file commands against the scriptable host window: their guards, the
// saves and their history, opening and making a network, and the busy text.

using namespace WorkspaceFixture;

namespace {

using Workspace = LibraryOnHost;
// The reply of a host that refuses. Its text, 宿主拒绝, is what the tests below expect in the user
// message or in the operation row.
const QVariantMap Fails = HostRefusal;

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileCommandGuards_data();
    void fileCommandGuards();
    void fileCommandSaves();
    void fileCommandOpenAndNew();
    void networkOpeningShowsBusyText();

private:
    // Holds the log and workspace directories. As a member it outlives the single tests, and the
    // directory is removed along with the test object.
    QTemporaryDir mDir;
};

void TestFileCommands::initTestCase()
{
    // The paths below are built on this directory, so it must exist first.
    QVERIFY(mDir.isValid());
    // Both locations are in place before the logger is configured and before a test creates a
    // controller.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.filePath(QStringLiteral("workspace")));
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

// A row gives the command key, the state to prepare, the expected message, and the title and
// result that begin the operation row. Keys come both with and without the "file." prefix.
void TestFileCommands::fileCommandGuards_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("row");

    QTest::newRow("busy") << "saveNet"
                          << "busy"
                          << "文件命令处理中，请等待当前打开或保存完成。"
                          << "文件命令阻止/未执行";
    // This guard logs under the open command's own title, while the busy and draft guards use the
    // general 文件命令.
    QTest::newRow("open while a run is paused") << "openNet"
                                                << "paused"
                                                << "仿真运行、暂停或停止处理中不能打开路网，请先结束仿真。"
                                                << "打开路网阻止/未执行";
    QTest::newRow("changed draft") << "saveNetAs"
                                   << "dirty draft"
                                   << "当前有未提交的场景草稿，请先提交或取消后再执行文件命令。"
                                   << "文件命令阻止/未执行";
    QTest::newRow("no service") << "saveNet"
                                << "no service"
                                << "项目命令服务不可用，无法执行打开或保存路网。"
                                << "文件命令失败/失败";
    // The setup is empty, so the key alone causes the refusal. The bare saveSceneNet is a known
    // command, as the scene save row below shows, but it has no prefixed form.
    QTest::newRow("unknown key") << "file.saveSceneNet"
                                 << ""
                                 << "未知 TROVA DUDA 文件命令：file.saveSceneNet"
                                 << "文件命令失败/失败";
    // The three rows without a project end in 未执行, not 失败. The title follows the command: saveNet
    // and saveSceneNet share one message but log 保存路网 and 保存场景.
    QTest::newRow("save without project") << "saveNet"
                                          << "no project"
                                          << "请先打开真实项目，再保存路网。"
                                          << "保存路网/未执行";
    QTest::newRow("scene save without project") << "saveSceneNet"
                                                << "no project"
                                                << "请先打开真实项目，再保存路网。"
                                                << "保存场景/未执行";
    QTest::newRow("save as without project") << "file.saveNetAs"
                                             << "no project"
                                             << "请先打开真实项目，再另存为路网。"
                                             << "另存为路网/未执行";
}

void TestFileCommands::fileCommandGuards()
{
    QFETCH(QString, key);
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(QString, row);

    Workspace w;
    QVERIFY(w.opened);
    // A setup that matches no branch leaves the opened project as it is. The unknown key row
    // relies on that; a misspelt setup would also end up here and test an unguarded command.
    if (setup == QLatin1String("busy"))
        w.controller.context().setFileCommandBusy(true);
    else if (setup == QLatin1String("paused"))
        w.controller.runs().setSimulationState(TrovaAutoStateWords::Run::PreviewPaused);
    else if (setup == QLatin1String("dirty draft"))
        w.controller.context().setSceneDraft(activeDraft(1, true), true);
    else if (setup == QLatin1String("no service"))
        w.controller.setProjectOpenService(nullptr);
    else if (setup == QLatin1String("no project"))
        w.controller.context().setProjectState(TrovaAutoStateWords::Project::NoProject);
    QVERIFY(!w.controller.requestFileCommand(key));
    QCOMPARE(w.controller.lastUserMessage(), message);
    // The full row is title/result/detail, and for a refusal the detail is the message itself.
    QCOMPARE(w.lastRow(), row + QLatin1Char('/') + message);
    QVERIFY(w.sent().isEmpty());
}

// The steps share one Workspace, so payload indexes, row counts and scripted answers carry over
// from one step to the next and their order matters.
void TestFileCommands::fileCommandSaves()
{
    Workspace w;
    QVERIFY(w.opened);
    // Dirty beforehand, so that ProjectOpen after the save shows that the save cleared the state.
    w.controller.context().markProjectDirty();
    QSignalSpy busy(&w.controller, &TrovaAutoWorkspaceController::fileCommandBusyChanged);
    QSignalSpy name(&w.controller, &TrovaAutoWorkspaceController::currentProjectNameChanged);

    // No saved path: the name stays, and is the row's detail.
    w.answer(QStringLiteral("file.saveNet"), {{"success", true}, {"message", "已保存"}});
    QVERIFY(w.controller.requestFileCommand(QStringLiteral("file.saveNet")));
    QCOMPARE(w.payload(0), (QVariantMap{{"recordSceneSaveHistory", false}}));
    QCOMPARE(w.lastRow(), QStringLiteral("保存路网/完成/net.trova"));
    QCOMPARE(w.controller.projectState(), QStringLiteral("ProjectOpen"));
    QCOMPARE(busy.count(), 2);
    QCOMPARE(name.count(), 0);

    // A scene's save leaves message and row to its caller.
    const int rows = w.rowCount();
    // No new answer is needed: saveSceneNet goes to the host as file.saveNet, and the reply
    // scripted above still stands. The flag in the payload is what tells the two saves apart.
    QVERIFY(w.controller.requestFileCommand(QStringLiteral("saveSceneNet")));
    QCOMPARE(w.payload(1), (QVariantMap{{"recordSceneSaveHistory", true}}));
    QCOMPARE(w.rowCount(), rows);
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("已保存"));
    // A refusal adds no row either, but the host's text does become the user message.
    w.answer(QStringLiteral("file.saveNet"), Fails);
    QVERIFY(!w.controller.requestFileCommand(QStringLiteral("saveSceneNet")));
    QCOMPARE(w.rowCount(), rows);
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("宿主拒绝"));

    // A save under a new name takes the name and the host's history.
    w.answer(QStringLiteral("file.saveNetAs"),
             {{"success", true},
              {"data", QVariantMap{{"savedPath", w.link.dir.filePath("renamed.trova")},
                                   {"history", QVariantMap{{"canRedo", true}}}}}});
    QVERIFY(w.controller.requestFileCommand(QStringLiteral("saveNetAs")));
    // The name is the file name of savedPath without its directory. The signal count is 1 for the
    // whole test because the earlier saves returned no path. Redo becomes available from the reply
    // alone, with no snapshot in between.
    QCOMPARE(w.controller.currentProjectName(), QStringLiteral("renamed.trova"));
    QCOMPARE(name.count(), 1);
    QVERIFY(w.controller.autoRedoAvailable());
    QCOMPARE(w.lastRow(), QStringLiteral("另存为路网/完成/renamed.trova"));
}

// Opening and creating go through the host's own dialogs; a new network is
// edited in the simulator's window.
void TestFileCommands::fileCommandOpenAndNew()
{
    Workspace w;
    QVERIFY(w.opened);
    w.answer(QStringLiteral("file.openNet"), {{"success", true}, {"message", "路网已打开"}});
    QVERIFY(w.controller.requestFileCommand(QStringLiteral("openNet")));
    // The host's own text, 路网已打开, is replaced by the controller's wording.
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("已成功打开路网"));
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("AutoActive"));
    QVERIFY(!w.controller.fileCommandBusy());

    w.answer(QStringLiteral("file.newNet"), {{"success", true}, {"message", "已新建空白路网。"}});
    QVERIFY(w.controller.requestFileCommand(QStringLiteral("newNet")));
    QCOMPARE(w.controller.activePlatform(), QStringLiteral("CorvexCompatActive"));

    w.answer(QStringLiteral("file.openNet"), Fails);
    QVERIFY(!w.controller.requestFileCommand(QStringLiteral("file.openNet")));
    // The row keeps the open command's title and takes the host's text as its detail.
    QCOMPARE(w.lastRow(), QStringLiteral("打开路网/失败/宿主拒绝"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
}

// Emits the service's signal directly, with no command requested: the text appears while
// fileCommandBusy stays false. The second emission brings the same text and so causes no second
// change signal.
void TestFileCommands::networkOpeningShowsBusyText()
{
    Workspace w;
    QSignalSpy busy(&w.controller, &TrovaAutoWorkspaceController::fileCommandBusyChanged);
    emit w.link.service->workspaceNetworkOpenStarted();
    emit w.link.service->workspaceNetworkOpenStarted();
    QCOMPARE(w.controller.fileCommandBusyText(), QStringLiteral("正在打开路网"));
    QVERIFY(!w.controller.fileCommandBusy());
    QCOMPARE(busy.count(), 1);
    // Another service, or none, is no longer listened to.
    w.controller.setProjectOpenService(nullptr);
    // Emptied by hand so that a text set by the old service, which the link can still make emit,
    // would show in the last check.
    w.controller.fileCommands().setFileCommandBusyText(QString());
    emit w.link.service->workspaceNetworkOpenStarted();
    QCOMPARE(w.controller.fileCommandBusyText(), QString());
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
