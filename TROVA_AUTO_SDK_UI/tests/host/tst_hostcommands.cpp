/*
 * Exercises the project-open service against a scripted host: commands go out through
 * runWorkspaceCommand(), and answers come back as results, signals and stored snapshots. Most
 * tests build a HostLinkFixture, open a project, script the host's answers, and compare the
 * outcome with the journal of calls the host received. Order matters: opening stores the first
 * snapshot, some file commands give the graphics view to the host and take it again, and refreshes
 * lay runtime values over the stored snapshot. Services built without the fixture cover a missing
 * host or missing host members.
 */
#include "HostLinkFixture.h"
#include "LogRecords.h"
#include "MessageCapture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Answer = QVariantMap;

} // namespace

// Commands through the project-open service, and the snapshots it reads and
// refreshes.
class TestHostCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void otherCommandsNeedHostAndProject();
    void fileCommandWithoutHostNeedsTheLibrary();
    void answerDefaults_data();
    void answerDefaults();
    void hostWithoutCommandMember();
    void viewHandedBackAroundFileCommands_data();
    void viewHandedBackAroundFileCommands();
    void handBackRefusedSendsNothing();
    void openNetChangesIdentity();
    void saveNetAsIdentity_data();
    void saveNetAsIdentity();
    void canvasNotRestoredAfterFileCommand_data();
    void canvasNotRestoredAfterFileCommand();
    void immediateSnapshot_data();
    void immediateSnapshot();

    void snapshotFailures_data();
    void snapshotFailures();
    void refreshNeedsProject();
    void refreshMergesFullSnapshot();
    void refreshIntervalFollowsRun();
    void runModeRecovery();

private:
    QTemporaryDir mLogDir;
};

void TestHostCommands::initTestCase()
{
    QVERIFY(mLogDir.isValid());
    qputenv("TROVA_LOG_DIR", mLogDir.path().toLocal8Bit());
    // Logging is on at debug level because canvasNotRestoredAfterFileCommand() looks up the
    // written records with hasLogRecord().
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

void TestHostCommands::otherCommandsNeedHostAndProject()
{
    // The fixture has a host but no project is opened. A command outside the file group is then
    // refused by the service itself, which the empty command list at the end confirms.
    HostLinkFixture f;
    const TrovaAutoWorkspaceCommandResult result =
        f.service->runWorkspaceCommand(QStringLiteral("sim.start"), {});
    QVERIFY(!result.success);
    QCOMPARE(result.message, QStringLiteral("请先打开真实项目，再执行 TROVA DUDA 工作台命令。"));
    QCOMPARE(result.level, QStringLiteral("warning"));
    QVERIFY(f.host->commands.isEmpty());
}

void TestHostCommands::fileCommandWithoutHostNeedsTheLibrary()
{
    // The test program's folder holds no main-window library.
    TrovaAutoProjectOpenService service(nullptr, nullptr);
    // A file command gets past the open-project check that stops sim.start, since it may be what
    // creates or opens the project. The service therefore goes on to look for a host.
    const TrovaAutoWorkspaceCommandResult result = service.runWorkspaceCommand(QStringLiteral("file.openNet"), {});
    QVERIFY(!result.success);
    // Just the beginning is compared, because the text after the colon is the reason the library
    // could not be loaded.
    QVERIFY2(result.message.startsWith(QStringLiteral("加载 TROVA_WIN.dll 失败：")), qPrintable(result.message));
    QCOMPARE(result.level, QStringLiteral("error"));
}

void TestHostCommands::answerDefaults_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("level");
    // What the host leaves out is filled in from its success flag: a default message for either
    // outcome, with level "info" on success and "warning" on failure.
    QTest::newRow("success, nothing else") << Answer{{"success", true}} << true
                                           << "TROVA DUDA 工作台命令已执行。"
                                           << "info";
    QTest::newRow("failure, nothing else") << Answer{{"success", false}} << false
                                           << "TROVA DUDA 工作台命令执行失败。"
                                           << "warning";
    // Values the host does supply win over the defaults: the level stays "error" although a bare
    // failure would give "warning".
    QTest::newRow("the host's own words")
        << Answer{{"success", false}, {"message", "不行"}, {"level", "error"}, {"data", QVariantMap{{"k", 1}}}}
        << false << "不行"
        << "error";
}

void TestHostCommands::answerDefaults()
{
    QFETCH(Answer, answer);
    HostLinkFixture f;
    QVERIFY(f.openProject());
    f.host->answers.insert(QStringLiteral("scene.draft.commit"), answer);
    const QVariantMap payload{{"x", 1}};
    const TrovaAutoWorkspaceCommandResult result =
        f.service->runWorkspaceCommand(QStringLiteral("scene.draft.commit"), payload);
    QTEST(result.success, "success");
    QTEST(result.message, "message");
    QTEST(result.level, "level");
    // In the rows without "data" both sides are an empty map; in the last row the host's map must
    // arrive unchanged.
    QCOMPARE(result.data, answer.value(QStringLiteral("data")).toMap());
    // The host must see the command once, with the sender's payload as it was given.
    QCOMPARE(f.host->commands.size(), 1);
    QCOMPARE(f.host->commands.first().second, payload);
}

void TestHostCommands::hostWithoutCommandMember()
{
    // A plain QWidget has no workspace command member, so the call by name cannot find its target
    // and must become an error result.
    auto *host = new QWidget;
    // Declared before the service and so destroyed after it, which keeps the pointer set below
    // valid for the service's whole life.
    TrovaAutoShellWindow shell;
    TrovaAutoProjectOpenService service(nullptr, host);
    service.setAutoShellWindow(&shell);
    const TrovaAutoWorkspaceCommandResult result = service.runWorkspaceCommand(QStringLiteral("file.saveNet"), {});
    QVERIFY(!result.success);
    QCOMPARE(result.message, QStringLiteral("隐藏 TROVA 宿主未提供工作台命令接口。"));
    QCOMPARE(result.level, QStringLiteral("error"));
}

void TestHostCommands::viewHandedBackAroundFileCommands_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("handBack");
    QTest::newRow("open") << "net.trova" << "file.openNet" << true;
    QTest::newRow("new") << "net.trova" << "file.newNet" << true;
    QTest::newRow("save as") << "net.trova" << "file.saveNetAs" << true;
    // The same command behaves differently by project: with net.trova current, file.saveNet is
    // sent alone, while with net.TMP current it makes the full round trip of the view.
    QTest::newRow("save a project file") << "net.trova" << "file.saveNet" << false;
    QTest::newRow("save a temporary network") << "net.TMP" << "file.saveNet" << true;
    QTest::newRow("another command") << "net.trova" << "history.undo" << false;
}

void TestHostCommands::viewHandedBackAroundFileCommands()
{
    QFETCH(QString, project);
    QFETCH(QString, command);
    QFETCH(bool, handBack);
    HostLinkFixture f;
    // A temporary network is what the host calls its project after file.newNet.
    QVERIFY(f.openProject(QStringLiteral("net.trova")));
    // The service takes its current project from the projectPath in this answer. In the temporary
    // row that turns net.trova into net.TMP before the command under test runs.
    f.host->answers.insert(QStringLiteral("file.newNet"),
                           {{"success", true}, {"data", QVariantMap{{"projectPath", f.projectFile(project)}}}});
    if (project.endsWith(QLatin1String("TMP"))) {
        f.service->runWorkspaceCommand(QStringLiteral("file.newNet"), {});
        // file.newNet makes a round trip of its own, whose entries would otherwise be counted with
        // those of the command under test.
        f.host->journal.clear();
    }
    QVERIFY(f.canvas()->hasGraphicsView());
    const TrovaAutoWorkspaceCommandResult result = f.service->runWorkspaceCommand(command, {});
    QVERIFY(result.success);
    const QStringList expected = handBack ? QStringList{"restore", "command:" + command, "take"}
                                          : QStringList{"command:" + command};
    // The host must have its view back before it runs the command, and the canvas takes it again
    // afterwards. The filter drops other journal entries, such as snapshot reads, which don't
    // matter here.
    QCOMPARE(f.host->journalOf(QString()).filter(QRegularExpression("^(restore|take|command:)")), expected);
    // The key is present just when a round trip took place, so its absence means that the view was
    // never moved.
    QCOMPARE(result.data.contains(QStringLiteral("canvasRestored")), handBack);
    if (handBack) {
        QCOMPARE(result.data.value(QStringLiteral("hostCommandSucceeded")), QVariant(true));
        QCOMPARE(result.data.value(QStringLiteral("canvasRestored")), QVariant(true));
    }
    QVERIFY(f.canvas()->hasGraphicsView());
}

void TestHostCommands::handBackRefusedSendsNothing()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    // The host now refuses to take its view back. The command must then not be sent at all, and
    // the canvas must end up holding the view as before.
    f.host->failRestore = true;
    const TrovaAutoWorkspaceCommandResult result = f.service->runWorkspaceCommand(QStringLiteral("file.openNet"), {});
    QVERIFY(!result.success);
    QCOMPARE(result.level, QStringLiteral("error"));
    QCOMPARE(result.message, QStringLiteral("隐藏 TROVA 宿主未能归还唯一 GraphicsView，已恢复 DUDA 画布。"));
    QVERIFY(f.host->commands.isEmpty());
    QVERIFY(f.canvas()->hasGraphicsView());
}

void TestHostCommands::openNetChangesIdentity()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    QSignalSpy identity(f.service.data(), &TrovaAutoProjectOpenService::projectIdentityChanged);
    const QString other = f.projectFile(QStringLiteral("other.trova"));
    f.host->answers.insert(QStringLiteral("file.openNet"),
                           {{"success", true}, {"data", QVariantMap{{"projectPath", other}}}});
    QVERIFY(f.service->runWorkspaceCommand(QStringLiteral("file.openNet"), {}).success);
    QCOMPARE(identity.count(), 1);
    // The flag is true here because another network was loaded. saveNetAsIdentity() expects false,
    // where the same network merely gets another path.
    QCOMPARE(identity.first(), (QVariantList{other, true}));
    // The snapshot of the previous project is dropped: the count starts again from 0 instead of
    // continuing from the batch stored at opening.
    QCOMPARE(f.service->currentSnapshot().snapshotBatch, qint64(0));
}

void TestHostCommands::saveNetAsIdentity_data()
{
    QTest::addColumn<QString>("savedName");
    QTest::addColumn<int>("signals");
    // The path resolves to the net.trova that is already open, so paths have to be compared after
    // resolving and not as text. An empty saved path likewise leaves the identity alone.
    QTest::newRow("same file, written another way") << "sub/../net.trova" << 0;
    QTest::newRow("another file") << "copy.trova" << 1;
    QTest::newRow("no saved path") << "" << 0;
}

void TestHostCommands::saveNetAsIdentity()
{
    QFETCH(QString, savedName);
    HostLinkFixture f;
    QVERIFY(f.openProject());
    // The folder has to exist for sub/../net.trova to resolve on disk on systems that check each
    // part of a path.
    QDir(f.dir.path()).mkdir(QStringLiteral("sub"));
    const QString saved = savedName.isEmpty() ? QString() : QDir(f.dir.path()).filePath(savedName);
    f.host->answers.insert(QStringLiteral("file.saveNetAs"),
                           {{"success", true}, {"data", QVariantMap{{"savedPath", saved}}}});
    QSignalSpy identity(f.service.data(), &TrovaAutoProjectOpenService::projectIdentityChanged);
    QVERIFY(f.service->runWorkspaceCommand(QStringLiteral("file.saveNetAs"), {}).success);
    QTEST(identity.count(), "signals");
    // For copy.trova one signal is expected, with the absolute path and false. The other rows emit
    // nothing and skip this check.
    if (!identity.isEmpty())
        QCOMPARE(identity.first(), (QVariantList{QFileInfo(saved).absoluteFilePath(), false}));
}

void TestHostCommands::canvasNotRestoredAfterFileCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("hostSuccess");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("message");
    const QString error = "隐藏 TROVA 宿主未能迁移唯一 GraphicsView。";
    // The outcome depends on what was lost. A saved file is safe on disk, so the result stays a
    // success with a warning; an opened network that cannot be shown is an error; and if the host
    // failed too, its own message comes first and the canvas error is appended.
    QTest::newRow("saved") << "file.saveNetAs" << true << true << "warning"
                           << "已保存；文件已保存，但中心画布恢复失败：" + error;
    QTest::newRow("opened") << "file.openNet" << true << false << "error"
                            << "文件命令已执行，但中心画布恢复失败：" + error;
    QTest::newRow("host failed") << "file.openNet" << false << false << "error"
                                 << "打不开；同时中心画布恢复失败：" + error;
}

void TestHostCommands::canvasNotRestoredAfterFileCommand()
{
    QFETCH(QString, command);
    QFETCH(bool, hostSuccess);
    HostLinkFixture f;
    QVERIFY(f.openProject());
    // The failure is switched on while the command runs. Opening the project and giving the view
    // back have worked by then, so just the take that follows the command fails.
    f.host->handlers.insert(command, [&](const QVariantMap &) {
        f.host->failTake = true;
        // The host's message shows up in the result for the save and for the host failure. In the
        // "opened" row "已保存" is replaced by the service's own text.
        return QVariantMap{{"success", hostSuccess}, {"message", hostSuccess ? "已保存" : "打不开"}};
    });
    MessageCapture messages;
    const TrovaAutoWorkspaceCommandResult result = f.service->runWorkspaceCommand(command, {});
    QTEST(result.success, "success");
    QTEST(result.level, "level");
    QTEST(result.message, "message");
    // These entries let a caller tell the two failures apart: hostCommandSucceeded keeps the
    // host's answer even where result.success says otherwise.
    QCOMPARE(result.data.value(QStringLiteral("canvasRestored")), QVariant(false));
    QCOMPARE(result.data.value(QStringLiteral("hostCommandSucceeded")), QVariant(hostSuccess));
    QCOMPARE(result.data.value(QStringLiteral("canvasRestoreError")).toString(),
             QStringLiteral("隐藏 TROVA 宿主未能迁移唯一 GraphicsView。"));
    QCOMPARE(messages.of(QtCriticalMsg, QStringLiteral("TROVA DUDA file command canvas restore failed:")).size(), 1);
    // The log record writes the flag as 1 or 0. In the "opened" row it must say 1 although the
    // result is a failure.
    QVERIFY(hasLogRecord(QStringLiteral("error"), QStringLiteral("file.command"),
                         QStringLiteral("phase=canvas-restore-failed command=%1 hostSuccess=%2 detail=%3")
                             .arg(command, hostSuccess ? "1" : "0",
                                  QStringLiteral("隐藏 TROVA 宿主未能迁移唯一 GraphicsView。"))));
}

void TestHostCommands::immediateSnapshot_data()
{
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<bool>("defer");
    QTest::addColumn<bool>("published");
    // A snapshot is published when the host asks for one and the sender has not deferred it. With
    // refresh and defer both true, nothing is read and nothing is signalled.
    QTest::newRow("asked") << true << false << true;
    QTest::newRow("asked, deferred by the sender") << true << true << false;
    QTest::newRow("not asked") << false << false << false;
}

void TestHostCommands::immediateSnapshot()
{
    QFETCH(bool, refresh);
    QFETCH(bool, defer);
    QFETCH(bool, published);
    HostLinkFixture f;
    QVERIFY(f.openProject());
    const QString renamed = f.projectFile(QStringLiteral("renamed.trova"));
    // Changed after opening, so these values can reach the service just through a new full
    // snapshot. The renamed path must then replace the one the project was opened with.
    f.host->fullSnapshot.insert(QStringLiteral("sourceNetPath"), renamed);
    f.host->fullSnapshot.insert(QStringLiteral("projectSessionToken"), 42);
    f.host->answers.insert(QStringLiteral("history.undo"), {{"success", true}, {"refreshSnapshot", refresh}});
    QSignalSpy refreshed(f.service.data(), &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed);
    const qint64 batchBefore = f.service->currentSnapshot().snapshotBatch;
    f.service->runWorkspaceCommand(QStringLiteral("history.undo"), {{"deferSnapshotRefresh", defer}});
    QCOMPARE(refreshed.count(), published ? 1 : 0);
    // "command" is the reason handed along with the snapshot request. One entry means one read of
    // the host for one published snapshot.
    QCOMPARE(f.host->journalOf(QStringLiteral("snapshot:")),
             published ? QStringList{"snapshot:command"} : QStringList());
    if (!published)
        return;
    const auto snapshot = refreshed.first().first().value<TrovaAutoWorkspaceSnapshot>();
    QCOMPARE(snapshot.projectPath, renamed);
    // Each stored snapshot raises the batch by one, so a receiver can tell a newer snapshot from
    // an older one.
    QCOMPARE(snapshot.snapshotBatch, batchBefore + 1);
    QVERIFY(snapshot.snapshotTimestampMs > 0);
    QCOMPARE(snapshot.snapshotRefreshIntervalMs, 500);
    QCOMPARE(f.service->currentSnapshot().projectSessionToken, quint64(42));
}

void TestHostCommands::snapshotFailures_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<QVariantMap>("answer");
    QTest::addColumn<QString>("errorText");
    // The error text has three sources: the service when there is no host, a default when the host
    // reports an invalid snapshot without a reason, and otherwise the host's own words.
    QTest::newRow("no host") << false << QVariantMap() << "隐藏 TROVA 打开宿主不可用，无法生成工作台快照。";
    QTest::newRow("not valid, no text") << true << QVariantMap{{"valid", false}}
                                        << "隐藏 TROVA 宿主返回的工作台快照不可用。";
    QTest::newRow("not valid, the host's text")
        << true << QVariantMap{{"valid", false}, {"errorText", "正在加载"}, {"linkCount", 5}} << "正在加载";
}

void TestHostCommands::snapshotFailures()
{
    QFETCH(bool, host);
    QFETCH(QVariantMap, answer);
    HostLinkFixture f;
    f.host->fullSnapshot = answer;
    TrovaAutoProjectOpenService noHost(nullptr, nullptr);
    // Both services exist in each row, and the column picks which one is asked.
    TrovaAutoProjectOpenService *service = host ? f.service.data() : &noHost;
    const TrovaAutoWorkspaceSnapshot s = service->takeWorkspaceSnapshot(QStringLiteral("/a.trova"), "open");
    QVERIFY(!s.valid);
    QTEST(s.errorText, "errorText");
    // The requested path is kept in a failed snapshot, but the other values of an invalid answer
    // are not read: the linkCount of 5 in the last row must come out as 0.
    QCOMPARE(s.projectPath, QStringLiteral("/a.trova"));
    QCOMPARE(s.network.linkCount, 0);
}

void TestHostCommands::refreshNeedsProject()
{
    HostLinkFixture f;
    QSignalSpy refreshed(f.service.data(), &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed);
    // With no project open the refresh ends before it reaches the host, so there is neither a
    // signal nor a journal entry.
    f.service->refreshRuntimeSnapshot();
    QCOMPARE(refreshed.count(), 0);
    QVERIFY(f.host->journal.isEmpty());
    // A host without the snapshot members gives no valid refresh.
    TrovaAutoProjectOpenService bare(nullptr, new QWidget);
    QCOMPARE(bare.takeWorkspaceSnapshot(QStringLiteral("/a.trova"), QStringLiteral("refresh")).errorText,
             QStringLiteral("隐藏 TROVA 宿主未提供工作台快照接口。"));
}

void TestHostCommands::refreshMergesFullSnapshot()
{
    HostLinkFixture f;
    // Both values are set before opening, because that is when the full snapshot is read. A
    // runtime refresh does not read it again, as the journal check below shows.
    f.host->fullSnapshot.insert(QStringLiteral("linkCount"), 8);
    f.host->fullSnapshot.insert(QStringLiteral("externalEgoItems"), QVariantList{1});
    QVERIFY(f.openProject());
    // linkCount belongs to the static part, so the 99 must be ignored and the 8 from opening kept,
    // while vehicleRunningCount is taken from this tick.
    f.host->runtimeSnapshotForUi = {{"valid", true}, {"vehicleRunningCount", 2}, {"linkCount", 99}};
    QSignalSpy refreshed(f.service.data(), &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed);
    f.service->refreshRuntimeSnapshot();
    QCOMPARE(f.host->journal, QStringList{"runtimeSnapshotForUi:refresh"});
    QCOMPARE(refreshed.count(), 1);
    const auto s = refreshed.first().first().value<TrovaAutoWorkspaceSnapshot>();
    QVERIFY(s.valid && s.runtimeRefresh);
    QCOMPARE(s.network.linkCount, 8);
    QCOMPARE(s.monitor.vehicleRunningCount, 2);
    QCOMPARE(s.run.externalEgoItems, QVariantList{1});
    // Opening stored batch 1, and this refresh is batch 2.
    QCOMPARE(s.snapshotBatch, qint64(2));

    // An invalid tick is stored and published too, with the static part kept.
    f.host->runtimeSnapshotForUi = {{"valid", false}};
    // Created here so that the warning counted below can come just from the invalid refresh.
    MessageCapture messages;
    f.service->refreshRuntimeSnapshot();
    const auto invalid = f.service->currentSnapshot();
    QVERIFY(!invalid.valid);
    QCOMPARE(invalid.network.linkCount, 8);
    QCOMPARE(messages.of(QtWarningMsg, QStringLiteral("TROVA DUDA canvas runtime snapshot unavailable:")).size(), 1);
}

void TestHostCommands::refreshIntervalFollowsRun()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    MessageCapture messages;
    // Runs one refresh with the given run state and returns the interval stored with it. Without a
    // result argument the resultState key is left out altogether.
    const auto tick = [&f](bool running, bool paused, const QString &result = QString()) {
        f.host->runtimeSnapshotForUi = {{"valid", true}, {"simulationRunning", running}, {"simulationPaused", paused}};
        if (!result.isEmpty())
            f.host->runtimeSnapshotForUi.insert(QStringLiteral("resultState"), result);
        f.service->refreshRuntimeSnapshot();
        return f.service->currentSnapshot().snapshotRefreshIntervalMs;
    };
    // 500 is also the interval after opening, so this tick changes nothing and adds no entry to
    // the log checked below.
    QCOMPARE(tick(false, false), 500);
    // A moving simulation is polled five times as often as one that is paused or stopped.
    QCOMPARE(tick(true, false), 100);
    QCOMPARE(tick(true, false), 100);
    QCOMPARE(tick(true, true), 500);
    // After a stop, the result being written is waited for as closely.
    QCOMPARE(tick(false, false, QStringLiteral("finalizing")), 100);
    QCOMPARE(tick(false, false, QStringLiteral("ready")), 500);
    // The six ticks give 500, 100, 100, 500, 100, 500. Just the changes are logged, so the first
    // tick and the repeated 100 are missing and four messages remain.
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA runtime snapshot refresh interval changed:")),
             (QStringList{"TROVA DUDA runtime snapshot refresh interval changed: 100",
                          "TROVA DUDA runtime snapshot refresh interval changed: 500",
                          "TROVA DUDA runtime snapshot refresh interval changed: 100",
                          "TROVA DUDA runtime snapshot refresh interval changed: 500"}));
    // Only the first valid tick after the open is logged.
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA canvas runtime snapshot refreshed:")), 1);
}

void TestHostCommands::runModeRecovery()
{
    HostLinkFixture f;
    QVERIFY(f.openProject());
    MessageCapture messages;
    // The session token stays at 1 in each tick, so the run generation is what tells one run from
    // the next.
    const auto tick = [&f](const QString &mode, quint64 generation) {
        f.host->runtimeSnapshotForUi = {{"valid", true},
                                        {"simulationRunning", true},
                                        {"simulationMode", mode},
                                        {"projectSessionToken", 1},
                                        {"runGeneration", generation}};
        f.service->refreshRuntimeSnapshot();
        return f.service->currentSnapshot();
    };
    QCOMPARE(tick(QStringLiteral("live"), 3).run.simulationMode, QStringLiteral("live"));
    // The mode is missing for a tick of the same run, generation 3, so the "live" seen before is
    // put back. The source, which these ticks never send, must then read "auto".
    TrovaAutoWorkspaceSnapshot recovered = tick(QString(), 3);
    QCOMPARE(recovered.run.simulationMode, QStringLiteral("live"));
    QCOMPARE(recovered.run.simulationSource, QStringLiteral("auto"));
    // A further tick without a mode in the same run must not log the recovery a second time.
    tick(QString(), 3);
    QCOMPARE(messages.count(QStringLiteral("TROVA DUDA recovered transient simulation mode")), 1);
    // Generation 4 is another run. The mode remembered from generation 3 must not leak into it, so
    // the mode stays empty.
    QCOMPARE(tick(QString(), 4).run.simulationMode, QString());
}

QTEST_MAIN(TestHostCommands)
#include "tst_hostcommands.moc"
