#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the launcher with its log and settings in the folder; the main window
// ends the application after a while. The delay counts from the window's
// creation, before the workbench has loaded its pages: a first start on a
// loaded machine (a fresh build, tests in parallel) takes seconds.
QString runCorvex(const QTemporaryDir &dir, const QStringList &arguments, const QString &workbenchSwitch = {},
                  int closeAfterMs = 4000)
{
    QProcess corvex;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TROVA_LOG_DIR"), dir.filePath(QStringLiteral("logs")));
    environment.insert(QStringLiteral("TROVA_CONFIG_FILE"), dir.filePath(QStringLiteral("trova_config.json")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    // The workbench's demos and project index, which would land beside the
    // program.
    environment.insert(QStringLiteral("TROVA_WIN_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TROVA_WIN_CLOSE_AFTER_MS"), QString::number(closeAfterMs));
    if (!workbenchSwitch.isEmpty())
        environment.insert(QStringLiteral("TROVA_WIN_WORKBENCH"), workbenchSwitch);
    corvex.setProcessEnvironment(environment);
    corvex.start(QStringLiteral(CORVEX_PATH), arguments);
    if (!corvex.waitForFinished(60000) || corvex.exitStatus() != QProcess::NormalExit || corvex.exitCode() != 0)
        return {};
    QFile applicationLog(dir.filePath(QStringLiteral("logs/spdlogs/logfile")));
    return applicationLog.open(QIODevice::ReadOnly) ? QString::fromUtf8(applicationLog.readAll()) : QString();
}

QString workbenchRecords(const QTemporaryDir &dir)
{
    QFile workbenchLog(dir.filePath(QStringLiteral("logs/trovaauto/trovaauto.log")));
    return workbenchLog.open(QIODevice::ReadOnly) ? QString::fromUtf8(workbenchLog.readAll()) : QString();
}

} // namespace

// The whole product started the way a user starts it: the launcher shows the
// simulator's main window, which opens the workbench as its host.
class TestWorkbenchLaunch : public QObject
{
    Q_OBJECT

private slots:
    void launcherOpensWorkbench_data();
    void launcherOpensWorkbench();
    void projectOnCommandLineOpens();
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
    const QString log = runCorvex(dir, {}, workbenchSwitch);
    QVERIFY(!log.isEmpty());
    QVERIFY(log.contains(QLatin1String("TROVA_WIN: main window shown maximized")));
    QCOMPARE(log.contains(QLatin1String("TROVA_WIN: workbench opened")), opened);
    QCOMPARE(log.contains(QLatin1String("TROVA DUDA shutdown: project service complete")), opened);
    QVERIFY(log.contains(QLatin1String("TROVA_WIN: main window closed")));

    QCOMPARE(workbenchRecords(dir).contains(QLatin1String("\tshutdown\tproject-snapshot-clear-end")), opened);
}

void TestWorkbenchLaunch::projectOnCommandLineOpens()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    const QString path = dir.filePath(QStringLiteral("cross.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));

    // Opening the project and mounting its canvas come after the pages load.
    const QString log = runCorvex(dir, {path}, {}, 8000);
    QVERIFY(log.contains(QLatin1String("TROVA DUDA native canvas migration completed")));
    // The view went back to the host before the host was deleted.
    QVERIFY(log.contains(QLatin1String("TROVA DUDA shutdown: project service complete")));
    QVERIFY(workbenchRecords(dir).contains(
        QStringLiteral("\tproject.open\tstage=snapshot detail=valid=1 project=%1 source=%1 token=1").arg(path)));
    // The project index is the test's own.
    QFile index(dir.filePath(QStringLiteral("runtime/Config/projects.json")));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(index.readAll()).contains(path));
}

QTEST_GUILESS_MAIN(TestWorkbenchLaunch)
#include "tst_workbenchlaunch.moc"
