#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "ToolProcess.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace TROVA_NET;

namespace {

ToolRun runTrovaSim(const QStringList &arguments)
{
    return runTool(QStringLiteral(TROVA_SIM), arguments);
}

// The output without the line that says how long the computing took.
QString withoutTiming(const QString &out)
{
    return QString(out).remove(QRegularExpression(QStringLiteral(" in [0-9.]+ s of computing")));
}

} // namespace

class TestTrovaSim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runsASample();
    void usageErrors_data();
    void usageErrors();
    void networkErrors();

private:
    QString save(const QString &name, RoadNet &net);

    QTemporaryDir mDir;
    QString mCrossroads;
};

QString TestTrovaSim::save(const QString &name, RoadNet &net)
{
    const QString path = mDir.filePath(name);
    return RoadNetFile::save(net, path) ? path : QString();
}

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
    const QStringList lines = run.out.split('\n');
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines[0], QStringLiteral("Network: Crossroads (%1)").arg(mCrossroads));
    QVERIFY2(lines[1].startsWith("Simulated 300.0 s in 3000 steps of 100 ms, seed 4, in "), qPrintable(lines[1]));
    // Four inputs of 600 vehicles per hour for five minutes: 200 vehicles.
    QRegularExpressionMatch entered =
        QRegularExpression("^Vehicles entered: (\\d+) \\(motor \\d+, non-motor \\d+\\)$").match(lines[2]);
    QVERIFY2(entered.hasMatch(), qPrintable(lines[2]));
    QVERIFY(qAbs(entered.captured(1).toInt() - 200) <= 4);
    QVERIFY(QRegularExpression("^Vehicles left: \\d+$").match(lines[3]).hasMatch());
    QVERIFY(QRegularExpression("^Vehicles in the network: \\d+$").match(lines[4]).hasMatch());
    QVERIFY(QRegularExpression("^Mean speed: \\d+\\.\\d km/h$").match(lines[5]).hasMatch());
    QVERIFY(QRegularExpression("^Events: 0 collisions, \\d+ near misses, 0 red-light violations$")
                .match(lines[6])
                .hasMatch());

    // The same seed repeats the run; another seed makes another.
    QCOMPARE(withoutTiming(runTrovaSim({mCrossroads, "--seconds", "300", "--seed", "4"}).out), withoutTiming(run.out));
    QVERIFY(withoutTiming(runTrovaSim({mCrossroads, "--seconds", "300", "--seed", "5"}).out) != withoutTiming(run.out));
}

void TestTrovaSim::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("no file") << QStringList() << "expects one network file, got 0 arguments.";
    QTest::newRow("two files") << QStringList{"a.trova", "b.trova"} << "expects one network file, got 2 arguments.";
    QTest::newRow("seconds not a number") << QStringList{"a.trova", "--seconds", "long"}
                                          << "--seconds takes a number of seconds from 0 to 10000000, not \"long\".";
    QTest::newRow("negative seconds") << QStringList{"a.trova", "--seconds=-1"}
                                      << "--seconds takes a number of seconds from 0 to 10000000, not \"-1\".";
    QTest::newRow("seed not a number") << QStringList{"a.trova", "--seed", "x1"}
                                       << "--seed takes a whole number from 0 up, not \"x1\".";
    QTest::newRow("unknown option") << QStringList{"a.trova", "--fast"} << "Unknown option 'fast'.";
}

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

    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    run = runTrovaSim({save(QStringLiteral("quiet.trova"), net)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("trova-sim: The network has no flows, so no vehicle would ever enter it.\n"));
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestTrovaSim)
#include "tst_trovasim.moc"
