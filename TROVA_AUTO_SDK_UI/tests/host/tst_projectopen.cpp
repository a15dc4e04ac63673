/*
 * Opens projects through the service against a host whose answers a test can set, and checks the
 * result, the host's call journal and the snapshot left behind. A successful open journals
 * restore, open, snapshot and take in that order, after which the view is in the canvas and
 * commands reach the host. The refusal tests break this chain at different points and expect no
 * project to remain. Each test function builds its own service and host, while the log folder is
 * shared.
 */
#include "HostLinkFixture.h"
#include "LogRecords.h"

#include <QSignalSpy>
#include <QtTest>

// Opening a .trova project in the host.
class TestProjectOpen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAndEmbeds();
    void suffixInCapitalsAccepted();
    void missingFileKeepsThePathAsPassed();
    void refusals_data();
    void refusals();
    void hostReasonFollowsTheText();
    void sessionNamedByProjectPathOnly();
    void hostWithoutOpenMember();

private:
    // A member, because the folder is deleted together with this object and the log records are
    // read back in a later test function.
    QTemporaryDir mLogDir;
};

void TestProjectOpen::initTestCase()
{
    QVERIFY(mLogDir.isValid());
    qputenv("TROVA_LOG_DIR", mLogDir.path().toLocal8Bit());
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

void TestProjectOpen::opensAndEmbeds()
{
    HostLinkFixture f;
    const QString path = f.projectFile(QStringLiteral("net.trova"));
    // Has to be in place before the open, which reads the full snapshot; the 8 comes back below as
    // network.linkCount.
    f.host->fullSnapshot.insert(QStringLiteral("linkCount"), 8);
    // Connected before the open, so that a signal sent during it would be caught. An open is
    // expected to send none.
    QSignalSpy identity(f.service.data(), &TrovaAutoProjectOpenService::projectIdentityChanged);
    const TrovaAutoProjectOpenResult result = f.service->openProject(path);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(result.projectPath, path);
    QVERIFY(result.errorText.isEmpty());
    // The pattern keeps the entries that begin with one of the four steps, so other host calls may
    // stand between them; the order of the four is what counts.
    QCOMPARE(f.host->journal.filter(QRegularExpression("^(restore|open:|snapshot:|take)")),
             (QStringList{"restore", "open:" + path, "snapshot:open", "take"}));
    QVERIFY(f.canvas()->hasGraphicsView());
    const TrovaAutoWorkspaceSnapshot snapshot = f.service->currentSnapshot();
    QVERIFY(snapshot.valid);
    QCOMPARE(snapshot.network.linkCount, 8);
    // The first snapshot after an open is batch 1; after a refused open the batch is 0, as
    // refusals() checks.
    QCOMPARE(snapshot.snapshotBatch, qint64(1));
    QCOMPARE(snapshot.snapshotRefreshIntervalMs, 500);
    QVERIFY(identity.isEmpty());
    // arg() fills every %1 with the one path, since project and source have to name the same file.
    const QString detail = QStringLiteral("valid=1 project=%1 source=%1 token=1").arg(path);
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("project.open"), "stage=request detail=" + path));
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("project.open"),
                         "stage=core-return detail=invoked=1 loaded=1 path=" + path));
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("project.open"), "stage=snapshot detail=" + detail));

    // The project is open: other commands reach the host now.
    QVERIFY(f.service->runWorkspaceCommand(QStringLiteral("history.undo"), {}).success);
}

void TestProjectOpen::suffixInCapitalsAccepted()
{
    HostLinkFixture f;
    QVERIFY(f.service->openProject(f.projectFile(QStringLiteral("NET.TROVA"))).ok);
}

void TestProjectOpen::missingFileKeepsThePathAsPassed()
{
    HostLinkFixture f;
    // Cleaned, this path would read net.trova; the result and the message must both keep the
    // caller's spelling.
    const TrovaAutoProjectOpenResult result = f.service->openProject(QStringLiteral("missing/../net.trova"));
    QVERIFY(!result.ok);
    QCOMPARE(result.projectPath, QStringLiteral("missing/../net.trova"));
    QCOMPARE(result.errorText, QStringLiteral("项目文件不存在：missing/../net.trova"));
    // The missing file is noticed before the host is called at all, even for the restore.
    QVERIFY(f.host->journal.isEmpty());
}

// The first three rows fail before the snapshot is read, the last two after it. An empty
// reportedFile or snapshotPath leaves the host's default answer in place, and %1 in an error
// stands for the test folder, which is not known until the fixture exists.
void TestProjectOpen::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("reportedFile");
    QTest::addColumn<QString>("snapshotPath");
    QTest::addColumn<bool>("snapshotValid");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("snapshotRead");
    // The host would report success for this one, so the refusal can come from the suffix alone.
    QTest::newRow("temporary network") << "net.tmp" << true << "" << "" << true
                                       << "当前阶段只接入 .trova 项目的真实打开链路。" << false;
    QTest::newRow("host reports no success") << "net.trova" << false << "" << "" << true
                                             << "TROVA 真实项目打开链路未报告成功，已保持在启动页。" << false;
    QTest::newRow("host opened another file") << "net.trova" << true << "other.trova" << "" << true
                                              << "TROVA 真实打开结果与请求路径不一致，已保持在启动页。" << false;
    QTest::newRow("snapshot not valid") << "net.trova" << true << "" << "" << false
                                        << "TROVA 真实项目已打开，但无法确认当前宿主会话，已保持在启动页：加载中"
                                        << true;
    QTest::newRow("session of another file")
        << "net.trova" << true << "" << "other.trova" << true
        << "TROVA 打开结果与当前宿主会话不一致，已拒绝进入工作台。请求：%1/net.trova；当前：%1/other.trova" << true;
}

void TestProjectOpen::refusals()
{
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QFETCH(QString, reportedFile);
    QFETCH(QString, snapshotPath);
    QFETCH(bool, snapshotValid);
    QFETCH(QString, error);
    QFETCH(bool, snapshotRead);
    HostLinkFixture f;
    const QString folder = QFileInfo(f.dir.path()).absoluteFilePath();
    const QString path = f.projectFile(file);
    f.host->openSucceeds = opens;
    if (!reportedFile.isEmpty())
        f.host->openReportsFile = QDir(folder).filePath(reportedFile);
    if (!snapshotPath.isEmpty())
        f.host->snapshotReportsFile = QDir(folder).filePath(snapshotPath);
    // Replaces the whole map, so the host's reason is all that is left to report; it ends up
    // behind the colon of the expected text.
    if (!snapshotValid)
        f.host->fullSnapshot = {{"valid", false}, {"errorText", "加载中"}};

    const TrovaAutoProjectOpenResult result = f.service->openProject(path);
    QVERIFY(!result.ok);
    QCOMPARE(result.projectPath, path);
    // replace() leaves a text without %1 as it is and fills both markers of the last row, one
    // before net.trova and one before other.trova.
    QCOMPARE(result.errorText, QString(error).replace(QStringLiteral("%1"), folder));
    QCOMPARE(f.host->journalOf(QStringLiteral("snapshot:")).size(), snapshotRead ? 1 : 0);
    // A failed open leaves no project behind.
    const TrovaAutoWorkspaceSnapshot snapshot = f.service->currentSnapshot();
    QVERIFY(!snapshot.valid);
    QCOMPARE(snapshot.snapshotBatch, qint64(0));
    QVERIFY(!f.canvas()->hasGraphicsView());
    QCOMPARE(f.service->runWorkspaceCommand(QStringLiteral("history.undo"), {}).message,
             QStringLiteral("请先打开真实项目，再执行 TROVA DUDA 工作台命令。"));
}

// The user reads why the host did not open the file, not only that it did not.
void TestProjectOpen::hostReasonFollowsTheText()
{
    HostLinkFixture f;
    f.host->openSucceeds = false;
    // The blanks at both ends must be gone from the message. When the host gives no reason, the
    // part from 原因 on is left out, as the second row of refusals_data() expects.
    f.host->openError = QStringLiteral(" it has no meta table. ");
    const TrovaAutoProjectOpenResult result = f.service->openProject(f.projectFile(QStringLiteral("net.trova")));
    QCOMPARE(result.errorText,
             QStringLiteral("TROVA 真实项目打开链路未报告成功，已保持在启动页。原因：it has no meta table."));
}

void TestProjectOpen::sessionNamedByProjectPathOnly()
{
    HostLinkFixture f;
    // The session check then has the project path alone to compare with the request.
    f.host->reportSourceNetPath = false;
    QVERIFY(f.service->openProject(f.projectFile(QStringLiteral("net.trova"))).ok);
}

// A host that gives its view back but cannot open files.
class HostWithoutOpen : public QWidget
{
    Q_OBJECT

public:
    // Callable by name through the meta-object, so the restore step succeeds and the open step is
    // the first that can fail.
    Q_INVOKABLE bool trovaAutoRestoreGraphicsView() { return true; }
};

void TestProjectOpen::hostWithoutOpenMember()
{
    // Declared before the service, which is given its address, so that it is destroyed after it.
    TrovaAutoShellWindow shell;
    TrovaAutoProjectOpenService service(nullptr, new HostWithoutOpen);
    service.setAutoShellWindow(&shell);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("net.trova"));
    // Creates an empty file, closed again when the temporary QFile goes. Were the file absent, the
    // missing-file refusal would come first and the open member would not be looked for.
    QFile(path).open(QIODevice::WriteOnly);
    const TrovaAutoProjectOpenResult result = service.openProject(path);
    QVERIFY(!result.ok);
    QCOMPARE(result.errorText, QStringLiteral("未能调用 TROVA 真实项目打开接口。"));
}

QTEST_MAIN(TestProjectOpen)
#include "tst_projectopen.moc"
