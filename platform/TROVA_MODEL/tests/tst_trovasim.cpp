/*
 * The tests here start the built simulator as a child process and judge it by its exit code, its
 * standard output and its standard error. Qt Test calls the setup first, which saves a crossroads
 * network in a temporary folder that the test object keeps for its lifetime. The other cases build
 * a network in memory, save it to the same folder and pass its path on the command line. Two of
 * them then edit the saved file through SQLite before the program reads it. The last ones also
 * watch memory use and what a killed process leaves on disk.
 */
#include "OlderSchemas.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "ToolProcess.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace TROVA_NET;

namespace {

// TROVA_SIM must be a macro holding a string literal, because QStringLiteral takes nothing else.
ToolRun runTrovaSim(const QStringList &arguments)
{
    return runTool(QStringLiteral(TROVA_SIM), arguments);
}

// The output without what says how long the computing took.
QString withoutTiming(const QString &out)
{
    // The copy is needed because remove() edits the string in place. Of "seed 4, in 0.12 s of
    // computing" the text "seed 4," stays, and of "Vehicle-steps: 9000, 85 ns of computing each"
    // the count stays, so two runs still have to agree on their steps.
    return QString(out).remove(
        QRegularExpression(QStringLiteral(" in [0-9.]+ s of computing|, [0-9.]+ ns of computing each")));
}

} // namespace

// Qt Test finds the cases through the private slots, so a new test has to be declared there. A
// slot whose name ends in _data fills the table for the slot of the same name without the ending,
// which then runs once per row.
class TestTrovaSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsASample();
    void runsWithTheNetworksSettings();
    void reportsTollsAndCarParks();
    void usageErrors_data();
    void usageErrors();
    void networkErrors();
    void hostileDemand_data();
    void hostileDemand();
    void killedUpgradeReadLeavesNothing();

private:
    QString save(const QString &name, RoadNet &net);

    // Deleted with its contents when the test object goes, so a saved file stays readable for the
    // later cases. Names must differ between cases that are not meant to share a file.
    QTemporaryDir mDir;
    QString mCrossroads;
};

// Returns the full path of the file, or an empty string if the save failed, so that a caller can
// check both with one isEmpty().
QString TestTrovaSim::save(const QString &name, RoadNet &net)
{
    const QString path = mDir.filePath(name);
    return RoadNetFile::save(net, path) ? path : QString();
}

// A failed check here makes Qt Test skip the test functions, so no later case runs without its
// folder or its crossroads file.
void TestTrovaSim::initTestCase()
{
    QVERIFY(mDir.isValid());
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    RoadNetSamples::addFlows(net, 600);
    RoadNetSamples::addSignalPlans(net);
    mCrossroads = save(QStringLiteral("cross.trova"), net);
    QVERIFY(!mCrossroads.isEmpty());
}

void TestTrovaSim::runsASample()
{
    const ToolRun run = runTrovaSim({mCrossroads, "--seconds", "300", "--seed", "4"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // Ten printed lines and the empty piece after the closing newline make eleven.
    const QStringList lines = run.out.split('\n');
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[0], QStringLiteral("Network: Crossroads (%1)").arg(mCrossroads));
    // Compared by its beginning, because the computing time that follows differs from run to run.
    // 300 s at 100 ms a step gives the 3000 steps.
    QVERIFY2(lines[1].startsWith("Simulated 300.0 s in 3000 steps of 100 ms, seed 4, in "), qPrintable(lines[1]));
    // Four inputs of 600 vehicles per hour for five minutes: 200 vehicles.
    QRegularExpressionMatch entered =
        QRegularExpression("^Vehicles entered: (\\d+) \\(motor \\d+, non-motor \\d+\\)$").match(lines[2]);
    QVERIFY2(entered.hasMatch(), qPrintable(lines[2]));
    // 4 inputs x 600 vehicles x 300 s / 3600 s = 200. The margin of 4 allows each input to be one
    // vehicle off.
    QVERIFY(qAbs(entered.captured(1).toInt() - 200) <= 4);
    QVERIFY(QRegularExpression("^Vehicles left: \\d+$").match(lines[3]).hasMatch());
    QVERIFY(QRegularExpression("^Vehicles in the network: \\d+$").match(lines[4]).hasMatch());
    QCOMPARE(lines[5], QStringLiteral("Vehicles waiting to enter: 0"));
    QVERIFY(QRegularExpression("^Mean speed: \\d+\\.\\d km/h$").match(lines[6]).hasMatch());
    QVERIFY(QRegularExpression("^Events: 0 collisions, \\d+ near misses, 0 red-light violations$")
                .match(lines[7])
                .hasMatch());
    QCOMPARE(lines[8], QStringLiteral("Passed red unable to stop: 0"));
    // Every vehicle of the network counts once per step it drives.
    QRegularExpressionMatch steps =
        QRegularExpression(QStringLiteral("^Vehicle-steps: (\\d+), ([0-9.]+) ns of computing each$")).match(lines[9]);
    QVERIFY2(steps.hasMatch(), qPrintable(lines[9]));
    // A loose lower bound: the sum passes the number of entered vehicles as soon as they drive
    // more than one step on average.
    QVERIFY(steps.captured(1).toLongLong() > entered.captured(1).toLongLong());

    // The same seed repeats the run; another seed makes another.
    QCOMPARE(withoutTiming(runTrovaSim({mCrossroads, "--seconds", "300", "--seed", "4"}).out), withoutTiming(run.out));
    QVERIFY(withoutTiming(runTrovaSim({mCrossroads, "--seconds", "300", "--seed", "5"}).out) != withoutTiming(run.out));
}

// Without options a run lasts as long, steps as finely and draws from the
// same seed as the network's run settings say, as in the workbench.
void TestTrovaSim::runsWithTheNetworksSettings()
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    RoadNetSamples::addFlows(net, 600);
    TROVA_NET::RoadRunSettings settings;
    settings.durationSec = 30;
    // Twenty steps a second make a step of 50 ms, so 30 s take 600 steps. The values differ from
    // those runsASample sees, so settings that were ignored would show.
    settings.accuracyHz = 20;
    settings.randomSeed = 7;
    net.setRunSettings(settings);
    const QString file = save(QStringLiteral("settings.trova"), net);

    ToolRun run = runTrovaSim({file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The second line of the output, as section() counts from 0.
    QVERIFY2(run.out.section('\n', 1, 1).startsWith("Simulated 30.0 s in 600 steps of 50 ms, seed 7, in "),
             qPrintable(run.out));

    // Each option replaces its own setting and leaves the rest: the step stays at the file's 50
    // ms, so 10 s now take 200 steps.
    run = runTrovaSim({file, "--seconds", "10", "--seed", "3"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.section('\n', 1, 1).startsWith("Simulated 10.0 s in 200 steps of 50 ms, seed 3, in "),
             qPrintable(run.out));
}

// A network with a toll station and a car park says what each served.
void TestTrovaSim::reportsTollsAndCarParks()
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    RoadNetSamples::addFlows(net, 600);
    RoadNetSamples::addTollStation(net);
    RoadNetSamples::addCarPark(net);
    const ToolRun run = runTrovaSim({save(QStringLiteral("tolls.trova"), net), "--seconds", "300"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The facility lines follow the ten lines of a plain run. Trimming first drops the closing
    // newline, which would otherwise add an empty fourth piece.
    const QStringList lines = run.out.trimmed().split('\n').mid(10);
    QCOMPARE(lines.size(), 3);
    for (int lane = 0; lane < 2; ++lane) {
        // The output counts toll lanes from 1, the list from 0.
        const QRegularExpressionMatch served =
            QRegularExpression(QStringLiteral("^Toll lane %1: (\\d+) vehicles served$").arg(lane + 1)).match(lines[lane]);
        QVERIFY2(served.hasMatch() && served.captured(1).toInt() > 0, qPrintable(lines[lane]));
    }
    // The vehicles must have parked and driven off again within the 300 s to count; those still
    // standing show in the stalls taken.
    const QRegularExpressionMatch parked =
        QRegularExpression(QStringLiteral("^Parking region 1: (\\d+) vehicles parked and left, [0-6] of 6 stalls taken$"))
            .match(lines[2]);
    QVERIFY2(parked.hasMatch() && parked.captured(1).toInt() > 0, qPrintable(lines[2]));
}

void TestTrovaSim::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    // The files named in these rows are not created by the tests. A wrong command line has to be
    // refused before the file is looked for, or the exit code and message would be those of a
    // missing file.
    QTest::newRow("no file") << QStringList() << "expects one network file, got 0 arguments.";
    QTest::newRow("two files") << QStringList{"a.trova", "b.trova"} << "expects one network file, got 2 arguments.";
    QTest::newRow("seconds not a number") << QStringList{"a.trova", "--seconds", "long"}
                                          << "--seconds takes a number of seconds from 0 to 10000000, not \"long\".";
    // The value is joined with an equals sign here, while the other rows pass it as an argument of
    // its own, so both spellings are covered.
    QTest::newRow("negative seconds") << QStringList{"a.trova", "--seconds=-1"}
                                      << "--seconds takes a number of seconds from 0 to 10000000, not \"-1\".";
    QTest::newRow("seed not a number") << QStringList{"a.trova", "--seed", "x1"}
                                       << "--seed takes a whole number from 0 up, not \"x1\".";
    QTest::newRow("unknown option") << QStringList{"a.trova", "--fast"} << "Unknown option 'fast'.";
}

// Exit code 2 stands for a wrong command line, 1 for a network that cannot be run. Nothing may
// reach standard output, and the error must begin with the reason and end with the hint about the
// help.
void TestTrovaSim::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const ToolRun run = runTrovaSim(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("trova-sim: " + error + "\n"), qPrintable(run.err));
    QVERIFY(run.err.endsWith("Try 'trova-sim --help'.\n"));
}

void TestTrovaSim::networkErrors()
{
    const QString missing = mDir.filePath(QStringLiteral("missing.trova"));
    ToolRun run = runTrovaSim({missing});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("trova-sim: The file \"%1\" does not exist.\n").arg(missing));

    // Built without addFlows(), so the file itself loads and the refusal comes from the lack of
    // traffic.
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    run = runTrovaSim({save(QStringLiteral("quiet.trova"), net)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("trova-sim: The network has no flows, so no vehicle would ever enter it.\n"));
    QCOMPARE(run.out, QString());
}

void TestTrovaSim::hostileDemand_data()
{
    QTest::addColumn<QString>("kind");
    // Kept as text so that the number goes into the SQL and the file name exactly as written here.
    QTest::addColumn<QString>("vehiclesPerHour");
    QTest::addColumn<QString>("refusal"); // empty: it runs
    QTest::newRow("a trillion an hour") << "crossroads" << "1e12"
                                        << "Flow 1 (\"West approach\") asks for 1000000000000 vehicles per hour; a flow "
                                           "may ask for at most 100000 (a lane carries about 2000).";
    QTest::newRow("just beyond the bound") << "crossroads" << "100000.5"
                                           << "Flow 1 (\"West approach\") asks for 100000.5 vehicles per hour";
    // An empty refusal means the run has to succeed. 100000 is the highest rate accepted, so this
    // row and the one half a vehicle above it pin the bound from both sides.
    QTest::newRow("the bound on every input of a grid") << "grid" << "100000" << QString();
    QTest::newRow("20,000 an hour on every input of a grid") << "grid" << "20000" << QString();
}

// Whatever a file asks for is refused with its reason or runs in bounded
// memory: vehicles that find no room wait at their input as a count.
void TestTrovaSim::hostileDemand()
{
    QFETCH(QString, kind);
    QFETCH(QString, vehiclesPerHour);
    QFETCH(QString, refusal);

    RoadNet net;
    RoadNetSamples::build(kind, net);
    // The number of inputs that got a flow is kept for working out the expected arrivals below.
    const int inputs = RoadNetSamples::addFlows(net, 600, 60);
    const QString file = save(QStringLiteral("demand-%1-%2.trova").arg(kind, vehiclesPerHour), net);
    {
        // The inner block matters: the query and the database handle have to be gone before
        // removeDatabase(), which otherwise warns that the connection is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demand"));
        database.setDatabaseName(file);
        QVERIFY(database.open());
        QSqlQuery query(database);
        // Written straight into the saved file, so the rate does not pass through RoadNet. Without
        // a WHERE clause it applies to all flows.
        QVERIFY(query.exec(QStringLiteral("UPDATE flow SET vehicles_per_hour = %1").arg(vehiclesPerHour)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demand"));

    // Under a limit of 1 GB of address space, so that a run that keeps
    // taking memory fails here rather than starves the machine.
    const ToolRun run = runTool(QStringLiteral("/bin/sh"), {"-c", "ulimit -v 1048576; exec \"$0\" \"$@\"",
                                                            QStringLiteral(TROVA_SIM), file, "--seconds", "61"});
    // Just the beginning is compared, so a row may give a shortened message. The checks after this
    // block are for runs that succeed.
    if (!refusal.isEmpty()) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("trova-sim: The network in \"%1\" is damaged: ").arg(file) + refusal),
                 qPrintable(run.err));
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Multiline matching lets the label stand at the start of whichever line holds it. A label
    // that is not found gives 0, which the checks on the waiting vehicles then catch.
    const auto count = [&run](const QString &label) {
        return QRegularExpression(QStringLiteral("^%1: (\\d+)").arg(label), QRegularExpression::MultilineOption)
            .match(run.out)
            .captured(1)
            .toLongLong();
    };
    // Every vehicle that arrived either entered or waits.
    const double arrived = inputs * vehiclesPerHour.toDouble() / 60;
    const qint64 waiting = count(QStringLiteral("Vehicles waiting to enter"));
    // More than half must still be waiting, which shows that the demand really exceeded what the
    // inputs can take in.
    QVERIFY2(waiting > arrived / 2, qPrintable(run.out));
    // Whole vehicles against a fractional expectation, so each input may be off by one.
    QVERIFY2(qAbs(count(QStringLiteral("Vehicles entered")) + waiting - arrived) <= inputs, qPrintable(run.out));
    // The largest of all the runs so far, this one included.
    rusage usage{};
    // RUSAGE_CHILDREN covers children that have ended and been waited for, and its ru_maxrss is
    // that of the largest one, in kilobytes on Linux. The bound of 200 * 1024 is therefore 200 MB,
    // and an earlier test's run can break it too.
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
    QVERIFY2(usage.ru_maxrss < 200 * 1024, qPrintable(QStringLiteral("%1 kB").arg(usage.ru_maxrss)));
    qInfo("%lld of %.0f arrivals wait; largest run so far %ld kB", waiting, arrived, usage.ru_maxrss);
}

// Reading a file of an older schema version brings it up to date on a
// private copy. Killed at any moment of the read, trova-sim leaves nothing
// in the temporary folder, and the next read succeeds.
void TestTrovaSim::killedUpgradeReadLeavesNothing()
{
    RoadNet net;
    RoadNetSamples::buildGrid(net, 30, 200);
    RoadNetSamples::addFlows(net, 600);
    const QString file = save(QStringLiteral("older.trova"), net);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        database.setDatabaseName(file);
        QVERIFY(database.open());
        QSqlQuery query(database);
        // Back to schema version 6: without the scene elements, the vehicles
        // under test, the controllers, detectors and zones, the scene routes',
        // the segments' details and the pedestrian network's tables.
        QStringList statements = ExternalEgoDrops + ControlDrops;
        // The names come from the file itself, so a table added to one of these families is
        // dropped without a change here.
        QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                          " AND (name LIKE 'scene_route%' OR name = 'continuous_segment_detail'"
                                          " OR name LIKE 'pedestrian_%')")));
        // The statements are gathered first and run after the loop, because executing one on the
        // same query would discard the list being read. A table already in the fixed lists is left
        // out, as dropping it twice would fail.
        while (query.next()) {
            const QString drop = QStringLiteral("DROP TABLE ") + query.value(0).toString();
            if (!statements.contains(drop))
                statements.append(drop);
        }
        statements.append(QStringLiteral("UPDATE meta SET value = '6' WHERE key = 'schema_version'"));
        for (const QString &statement : qAsConst(statements))
            QVERIFY2(query.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set just in the environment given to the readers below, so whatever shows up in this folder
    // comes from them.
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    // Hidden entries count too, so a leftover with a leading dot is not missed.
    const auto leftovers = [&temporary] {
        return QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // Zero seconds means no steps, so the program's time goes into starting and reading.
    const QStringList arguments{file, QStringLiteral("--seconds"), QStringLiteral("0")};
    QElapsedTimer clock;
    clock.start();
    const ToolRun whole = runTool(QStringLiteral(TROVA_SIM), arguments);
    // The length of one undisturbed run, from which the kill moments are derived.
    const qint64 readMs = clock.elapsed();
    QVERIFY2(whole.exitCode == 0, qPrintable(whole.err));

    // Killed as soon as something appears in the temporary folder, or else
    // at moments spread over the read.
    for (int kill = 1; kill <= 8; ++kill) {
        // The latest moments are eighths of the measured time: for a read of 400 ms they are 50,
        // 100 and so on up to 400 ms.
        QProcess reader;
        reader.setProcessEnvironment(environment);
        reader.start(QStringLiteral(TROVA_SIM), arguments);
        QVERIFY(reader.waitForStarted());
        clock.restart();
        while (clock.elapsed() < readMs * kill / 8 && leftovers().isEmpty()
               && reader.state() == QProcess::Running)
            QThread::usleep(200);
        ::kill(pid_t(reader.processId()), SIGKILL);
        // The folder is checked once the process has ended, so that it can no longer add or remove
        // anything there.
        reader.waitForFinished();
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(QLatin1Char(' '))));
    }
    // After the eight killed readers an undisturbed one must still succeed on the same file and
    // clean up after itself.
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.start(QStringLiteral(TROVA_SIM), arguments);
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    QVERIFY(leftovers().isEmpty());
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTrovaSim)
#include "tst_trovasim.moc"
