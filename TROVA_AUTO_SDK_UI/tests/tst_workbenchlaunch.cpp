/*
 * Runs the program at CORVEX_PATH as a process of its own, once normally and once with the
 * workbench switched off, and judges it by its exit and by the text of two log files. Environment
 * variables point its logs and settings into a temporary directory, new for each row. The logs are
 * read only after the process has ended, so they also hold the shutdown messages.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The whole product started the way a user starts it: the launcher shows the
// simulator's main window, which opens the workbench as its host.
class TestWorkbenchLaunch : public QObject
{
    Q_OBJECT

private slots:
    void launcherOpensWorkbench_data();
    void launcherOpensWorkbench();
};

void TestWorkbenchLaunch::launcherOpensWorkbench_data()
{
    QTest::addColumn<QString>("workbenchSwitch");
    QTest::addColumn<bool>("opened");
    QTest::newRow("normal run") << QString() << true;
    QTest::newRow("workbench switched off") << "off" << false;
}

void TestWorkbenchLaunch::launcherOpensWorkbench()
{
    QFETCH(QString, workbenchSwitch);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    QProcess corvex;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TROVA_LOG_DIR"), dir.filePath(QStringLiteral("logs")));
    environment.insert(QStringLiteral("TROVA_CONFIG_FILE"), dir.filePath(QStringLiteral("trova_config.json")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // The test never closes the window itself; the program has to end on its own within the minute
    // waited for below.
    environment.insert(QStringLiteral("TROVA_WIN_CLOSE_AFTER_MS"), QStringLiteral("1500"));
    if (!workbenchSwitch.isEmpty())
        environment.insert(QStringLiteral("TROVA_WIN_WORKBENCH"), workbenchSwitch);
    corvex.setProcessEnvironment(environment);
    corvex.start(QStringLiteral(CORVEX_PATH), QStringList());
    QVERIFY(corvex.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(corvex.exitStatus(), QProcess::NormalExit);
    QCOMPARE(corvex.exitCode(), 0);

    QFile applicationLog(dir.filePath(QStringLiteral("logs/spdlogs/logfile")));
    QVERIFY(applicationLog.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(applicationLog.readAll());
    QVERIFY(log.contains(QLatin1String("TROVA_WIN: main window shown maximized")));
    // One check serves both rows: the text must be there in the normal run and absent with the
    // workbench off.
    QCOMPARE(log.contains(QLatin1String("TROVA_WIN: workbench opened")), opened);
    QCOMPARE(log.contains(QLatin1String("TROVA DUDA shutdown: project service complete")), opened);
    QVERIFY(log.contains(QLatin1String("TROVA_WIN: main window closed")));

    QFile workbenchLog(dir.filePath(QStringLiteral("logs/trovaauto/trovaauto.log")));
    // A log that cannot be opened counts as empty, which passes with the workbench off and fails
    // the normal run.
    const QString records = workbenchLog.open(QIODevice::ReadOnly) ? QString::fromUtf8(workbenchLog.readAll()) : QString();
    QCOMPARE(records.contains(QLatin1String("\tshutdown\tproject-snapshot-clear-end")), opened);
}

QTEST_GUILESS_MAIN(TestWorkbenchLaunch)
#include "tst_workbenchlaunch.moc"
