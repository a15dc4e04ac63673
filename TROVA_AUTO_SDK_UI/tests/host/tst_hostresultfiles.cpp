/*
 * Builds small run records by hand, has HostResultFiles::write turn them into a result folder
 * under a temporary directory, and compares the CSV, JSON and HTML read back with exact text. Some
 * checks go below that: HostResultCsv::Bytes is fed numbers directly, and HostResultReport is
 * given evaluation JSON without a folder. HostResultContent carries a pointer to the record, so a
 * test keeps its record alive until write returns. The tests share helper functions but no state.
 * The staging test starts further processes, because it depends on a folder lock held by somebody
 * else.
 */
#include "HostResultCsv.h"
#include "HostResultFiles.h"
#include "HostResultReport.h"
#include "TrovaAutoEvaluationDirectory.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <memory>

// The reference host's result directory of a run: where it goes, what the
// nine files hold, and that a failed write leaves nothing behind.

using namespace TROVA_MODEL;

namespace {

// Two samples of an ego vehicle and a network vehicle, a pedestrian, and a
// lamp that turns red.
RunRecord record()
{
    RunRecord record;
    // The sample time doubles as the lamp's switch: 0 is false and gives green, 100 is true and
    // gives red, which is the order the lamp file is checked for.
    for (qint64 t : {0, 100}) {
        SimulationFrame f;
        f.timeMs = t;
        // The comma makes this name need quoting as a CSV field; writesTheNineFiles looks for it
        // inside double quotes.
        f.vehicleTypeNames = QStringList{QStringLiteral("Car, small")};
        SimulationFrame::Vehicle ego{};
        ego.id = 7;
        ego.role = SimulationFrame::Vehicle::Role::Ego;
        // The route id reappears as the fifth field of the ego's vehicle row, and
        // writesTheNineFiles gives its input a route with the same id.
        ego.routeId = 11;
        ego.externalEgoId = -1;
        ego.speed = 10;
        SimulationFrame::Vehicle other{};
        other.id = 8;
        other.speed = 5;
        f.vehicles = {ego, other};
        f.pedestrians = {{3, QPointF(1, 2), 0, 1.2, 0.3, 0, 0, false, false}};
        f.pedestrianTypeNames = QStringList{QStringLiteral("Adult")};
        f.lamps = {{5, t ? LampColour::Red : LampColour::Green}};
        record.take(f);
    }
    return record;
}

// The header is entry 0, so data rows start at 1 and a file of n rows gives n + 1 entries.
// Skipping empty parts drops the piece after the final newline, which would otherwise add one to
// the counts. A file that cannot be opened reads as no lines.
QStringList lines(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The record's result, unevaluated, in the folder.
QString writeRecord(const RunRecord &run, const QTemporaryDir &dir, QString *error)
{
    HostResultContent content;
    content.outputDirectory = dir.path();
    // The project file itself is not created, and write still succeeds without it. Its base name,
    // demo, becomes the folder that groups the project's results.
    content.projectPath = dir.filePath(QStringLiteral("demo.trova"));
    content.runId = QStringLiteral("1-1");
    // The content keeps the address, not a copy, so the caller's record has to outlive the write
    // below.
    content.record = &run;
    return HostResultFiles::write(content, error);
}

} // namespace

// The class has no fields: each slot sets up what it needs, so a slot can run alone or in another
// order with the same outcome.
class TestHostResultFiles : public QObject
{
    Q_OBJECT

private slots:
    void writesTheNineFiles();
    void placesWithYUpwards();
    void descriptionGivesThePassRule();
    // Qt Test finds this slot by its _data suffix, calls it before numbersWithThreeDecimals and
    // then runs that test once for each row added here.
    void numbersWithThreeDecimals_data();
    void numbersWithThreeDecimals();
    void numbersAsQtWritesThem();
    void longRecordWrittenWholeAndInOrder();
    void failureLeavesNothing();
    void stagingOfADeadWriterIsRemoved();
    void reportOverviewIsPerVehicle();
    void reportEventsAsThePanelNamesThem();
};

// Fills in a whole result, with evaluation, route and obstacle, writes it, then checks the
// folder's place and name, the evaluation's source fields and the rows of each CSV opened here.
void TestHostResultFiles::writesTheNineFiles()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("demo.trova"));
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("network");
    // Closing flushes the bytes to disk. The evaluation must carry the hash of exactly these seven
    // bytes, so they have to be there before write reads the file.
    file.close();
    const RunRecord run = record();
    HostResultContent content;
    content.outputDirectory = dir.filePath(QStringLiteral("out"));
    content.projectPath = project;
    content.runId = QStringLiteral("4-2");
    content.sceneName = QStringLiteral("<Cut-in>");
    content.endUtcMs = 1700000000000;
    content.record = &run;
    content.input.egoRoutes = {{11, QStringLiteral("Ego route"), -1, QString(), 10, {}, {}}};
    // The routes go into the input first, because the evaluation is computed from the input as it
    // stands at this call.
    content.evaluation = evaluateRun(run, content.input);
    SimulationObstacle cone;
    cone.name = QStringLiteral("cone");
    cone.polygon << QPointF(0, 0) << QPointF(1, 0);
    cone.endSec = 5;
    content.obstacles.append({QStringLiteral("Cut-in"), cone});

    QString error;
    const QString written = HostResultFiles::write(content, &error);
    QVERIFY2(!written.isEmpty(), qPrintable(error));
    // Two levels below the output folder, under the project's name; no
    // staging folder left.
    QCOMPARE(QFileInfo(written).dir().dirName(), QStringLiteral("demo"));
    // Going up twice from out/demo/<result> has to end at the output folder, which proves that
    // exactly one folder lies between them.
    QCOMPARE(QFileInfo(QFileInfo(written).absolutePath()).absolutePath(), content.outputDirectory);
    QVERIFY(QFileInfo(written).fileName().endsWith(QStringLiteral("-4-2")));
    // The hidden filter matters here: staging folders begin with a dot, so without it a leftover
    // one would go unnoticed and the check would still pass.
    QCOMPARE(QDir(QFileInfo(written).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(written).fileName()});

    QJsonObject evaluation;
    QVERIFY2(TrovaAutoEvaluationDirectory::read(written, nullptr, &evaluation, &error), qPrintable(error));
    QCOMPARE(evaluation.value("sourceNetFileName").toString(), QStringLiteral("demo.trova"));
    QCOMPARE(evaluation.value("sourceNetSha256").toString(),
             QString::fromLatin1(QCryptographicHash::hash("network", QCryptographicHash::Sha256).toHex()));
    QCOMPARE(evaluation.value("runId").toString(), QStringLiteral("4-2"));

    const QStringList vehicles = lines(written + QStringLiteral("/车辆状态.csv"));
    // One header and two vehicles in each of two samples: 1 + 2 * 2 = 5. The ego's track below has
    // one row per sample, hence 3.
    QCOMPARE(vehicles.size(), 5);
    QVERIFY(vehicles.at(1).startsWith(QStringLiteral("0,7,\"Car, small\",ego,11,")));
    QCOMPARE(lines(written + QStringLiteral("/被测车轨迹.csv")).size(), 3);
    QCOMPARE(lines(written + QStringLiteral("/信号灯状态.csv")),
             QStringList({"timeMs,lampId,kind,colour", "0,5,signal,green", "100,5,signal,red"}));
    QCOMPARE(lines(written + QStringLiteral("/行人状态.csv")).size(), 3);
    // The obstacle's end of 5 seconds is written as 5.000. Its corners share a single field, with
    // a space between x and y and a semicolon between points, so they add no CSV columns.
    QCOMPARE(lines(written + QStringLiteral("/障碍物状态.csv")).at(1),
             QStringLiteral("Cut-in,cone,0.000,5.000,0.000 0.000;1.000 0.000"));
    QCOMPARE(lines(written + QStringLiteral("/评价参与者.csv")).size(), 3);
    QFile report(written + QStringLiteral("/评价报告.html"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    // The scene name holds angle brackets so that both halves can be checked: the escaped form
    // must appear and the raw form must not, or the name would be taken as a tag.
    QVERIFY(html.contains(QStringLiteral("&lt;Cut-in&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<Cut-in>")));

    // A second result of the same moment gets a name of its own.
    const QString again = HostResultFiles::write(content, &error);
    QVERIFY(!again.isEmpty() && again != written);
}

// Every file gives a place as the external-ego protocol's frames do: Y
// upwards, headings anticlockwise from +X. The network's frame, which the
// record keeps, has Y downwards.
void TestHostResultFiles::placesWithYUpwards()
{
    // The coordinates and headings of the moving participants are exact in binary, so three
    // decimals show them without rounding and a difference can only come from the change of frame.
    RunRecord run;
    SimulationFrame f;
    SimulationFrame::Vehicle ego{};
    ego.id = 7;
    ego.role = SimulationFrame::Vehicle::Role::Ego;
    ego.position = QPointF(3, 8.75);
    ego.heading = 0.5;
    f.vehicles = {ego};
    f.pedestrians = {{3, QPointF(1, 2), -0.25, 1.2, 0.3, 0, 0, false, false}};
    run.take(f);
    QTemporaryDir dir;
    QString error;
    HostResultContent content;
    content.outputDirectory = dir.path();
    content.projectPath = dir.filePath(QStringLiteral("demo.trova"));
    content.runId = QStringLiteral("1-1");
    content.record = &run;
    SimulationObstacle cone;
    cone.name = QStringLiteral("cone");
    // One corner on each side of the X axis shows that the sign is flipped, not merely forced
    // negative: 2 becomes -2.000 and -2 becomes 2.000.
    cone.polygon << QPointF(0, 2) << QPointF(1, -2);
    content.obstacles.append({QStringLiteral("s"), cone});
    const QString written = HostResultFiles::write(content, &error);
    QVERIFY2(!written.isEmpty(), qPrintable(error));
    // Both place and heading change sign: y 8.75 is written as -8.750 and heading 0.5 as -0.500,
    // while x stays 3.000. Flipping one without the other would turn the vehicle the wrong way on
    // the mirrored plane.
    QCOMPARE(lines(written + QStringLiteral("/被测车轨迹.csv")).at(1),
             QStringLiteral("0,7,0,0,3.000,-8.750,-0.500,0.000,0.000"));
    QVERIFY(lines(written + QStringLiteral("/车辆状态.csv"))
                .at(1)
                .startsWith(QStringLiteral("0,7,,ego,0,3.000,-8.750,-0.500,")));
    QVERIFY(
        lines(written + QStringLiteral("/行人状态.csv")).at(1).startsWith(QStringLiteral("0,3,,1.000,-2.000,0.250,")));
    QVERIFY(
        lines(written + QStringLiteral("/障碍物状态.csv")).at(1).endsWith(QStringLiteral("0.000 -2.000;1.000 2.000")));
}

// The description names every condition of a pass, as the evaluation
// judges it.
void TestHostResultFiles::descriptionGivesThePassRule()
{
    const QString text = HostResultReport::description();
    // The phrase says that 60 points or more, no collision, the task completed and no red light
    // run make a pass. A change to the pass rule has to change this text as well.
    QVERIFY2(text.contains(QStringLiteral("60 分及以上且无碰撞、已完成任务、未闯红灯为通过")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Y 轴向上")));
}

// The files' numbers read as QString::number(value, 'f', 3) has always
// written them: halves away from zero, no negative zero, nothing for what
// is not finite.
void TestHostResultFiles::numbersWithThreeDecimals_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 12.5 << "12.500";
    // 0.3125 is 5/16 and so exact in binary, which makes this a true tie at the fourth decimal:
    // 1352.3125 goes up to 1352.313. The negative row below ties in the same way and goes to
    // -254.063.
    QTest::newRow("half up") << 1352.3125 << "1352.313";
    QTest::newRow("half down, negative") << -254.0625 << "-254.063";
    // The nearest double to 1.0005 lies slightly under it, so this is no tie and rounds down. Code
    // that multiplies by 1000 first can round the product up to 1000.5 and write 1.001.
    QTest::newRow("just below a half") << 1.0005 << "1.000";
    QTest::newRow("negative zero") << -0.0 << "0.000";
    // The sign stays when a negative value rounds to zero; it is dropped just for a value that is
    // itself negative zero, as in the row above.
    QTest::newRow("small negative") << -0.0004 << "-0.000";
    // The fraction is exactly 13/16, a tie again. Scaled by 1000 the number is about 2.9e17,
    // beyond 2^53, where a double can no longer hold a half, so plain scaling would lose the tie.
    QTest::newRow("large, a half") << -292508264003463.8125 << "-292508264003463.813";
    // Doubles of this size are 16 apart, so the literal is stored as 123456789012345680, and that
    // stored value is what gets written.
    QTest::newRow("large") << 123456789012345678.0 << "123456789012345680.000";
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "";
}

void TestHostResultFiles::numbersWithThreeDecimals()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // The table is first held against Qt itself, so a wrong expectation shows up here and not as a
    // fault of the writer. Infinity is the exception: Qt writes inf, while the files leave the
    // field empty.
    QCOMPARE(QString::number(value, 'f', 3), std::isfinite(value) ? text : QStringLiteral("inf"));
    RunRecord run;
    SimulationFrame f;
    SimulationFrame::Vehicle ego{};
    ego.id = 7;
    ego.role = SimulationFrame::Vehicle::Role::Ego;
    ego.position = QPointF(value, 1);
    f.vehicles = {ego};
    run.take(f);
    QTemporaryDir dir;
    QString error;
    const QString written = writeRecord(run, dir, &error);
    QVERIFY2(!written.isEmpty(), qPrintable(error));
    // The value is used as x, which is not negated, so the text goes in unchanged. For infinity
    // the field is empty but keeps its commas, and the later columns stay in place.
    QCOMPARE(lines(written + QStringLiteral("/被测车轨迹.csv")).at(1),
             QStringLiteral("0,7,0,0,%1,-1.000,0.000,0.000,0.000").arg(text));
    QCOMPARE(lines(written + QStringLiteral("/车辆状态.csv")).at(1),
             QStringLiteral("0,7,,ego,0,%1,-1.000,0.000,0.000,0.000,0,0.000,").arg(text));
}

// Values of every size, the halves between two thousandths and their
// neighbours among them, read as QString::number writes them.
void TestHostResultFiles::numbersAsQtWritesThem()
{
    // The fixed seed gives the same numbers on each run, so a failing value can be reproduced.
    QRandomGenerator random(72);
    QVector<double> values;
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -5 up to just under 16, which spreads the magnitudes evenly over
        // the powers of ten; a plain uniform draw would yield almost nothing but large values.
        const double magnitude = std::pow(10.0, random.bounded(21.0) - 5);
        values << (random.bounded(2) ? -1 : 1) * random.bounded(1.0) * magnitude;
        // Lands midway between two thousandths, from -999.9995 to 999.9995; a draw of 1000000
        // gives 0.0005. The division mostly cannot be exact, so the double next to it on either
        // side is added, where the rounding may tip over.
        const double half = (random.bounded(2000000) - 1000000 + 0.5) / 1000;
        values << half << std::nextafter(half, HUGE_VAL) << std::nextafter(half, -HUGE_VAL);
        // Steps of a millionth between -0.0009995 and 0.0009995 cross the point where the last
        // digit appears: 0.0004995 reads 0.000 and 0.0005005 reads 0.001, with the sign kept on
        // the negative side.
        const double tiny = (random.bounded(2000) - 1000 + 0.5) / 1e6;
        values << tiny << std::nextafter(tiny, HUGE_VAL) << std::nextafter(tiny, -HUGE_VAL);
    }
    for (const double value : qAsConst(values)) {
        HostResultCsv::Bytes bytes;
        bytes.number(value);
        QCOMPARE(QString::fromLatin1(bytes.take()), QString::number(value, 'f', 3));
    }
}

// A record of many blocks' rows: every row once, in the order taken.
void TestHostResultFiles::longRecordWrittenWholeAndInOrder()
{
    RunRecord run;
    // With two vehicles a frame, the vehicle file gets about three blocks' worth of rows and 14
    // more, the ego's file one and a half and 7 more. Were BlockRows 1000, that would be 1507
    // frames, 3014 vehicle rows and 1507 ego rows, so both files end inside a block.
    const int frames = int(3 * HostResultCsv::BlockRows / 2 + 7);
    for (int t = 0; t < frames; ++t) {
        SimulationFrame f;
        f.timeMs = t * 100;
        SimulationFrame::Vehicle one{};
        one.id = 1;
        one.position = QPointF(t * 0.25, t);
        SimulationFrame::Vehicle ego{};
        ego.id = 2;
        ego.role = SimulationFrame::Vehicle::Role::Ego;
        // The speed cycles through 0 to 6, so neighbouring ego rows differ in more than their time
        // and a swapped or repeated row is noticed.
        ego.speed = t % 7;
        f.vehicles = {one, ego};
        run.take(f);
    }
    QTemporaryDir dir;
    QString error;
    const QString written = writeRecord(run, dir, &error);
    QVERIFY2(!written.isEmpty(), qPrintable(error));
    const QStringList vehicles = lines(written + QStringLiteral("/车辆状态.csv"));
    QCOMPARE(vehicles.size(), 1 + 2 * frames);
    const QStringList ego = lines(written + QStringLiteral("/被测车轨迹.csv"));
    QCOMPARE(ego.size(), 1 + frames);
    for (int t = 0; t < frames; ++t) {
        // After the header each frame takes two rows, vehicle 1 at 1 + 2t and the ego at 2 + 2t.
        // Frame 3 is therefore at 7 and 8, both with time 300.
        QCOMPARE(vehicles.at(1 + 2 * t).section(QLatin1Char(','), 0, 1), QStringLiteral("%1,1").arg(t * 100));
        QCOMPARE(vehicles.at(1 + 2 * t).section(QLatin1Char(','), 5, 6),
                 QStringLiteral("%1,%2").arg(t * 0.25, 0, 'f', 3).arg(double(-t), 0, 'f', 3));
        QCOMPARE(vehicles.at(2 + 2 * t).section(QLatin1Char(','), 0, 1), QStringLiteral("%1,2").arg(t * 100));
        QCOMPARE(ego.at(1 + t).section(QLatin1Char(','), 0, 1), QStringLiteral("%1,2").arg(t * 100));
        QCOMPARE(ego.at(1 + t).section(QLatin1Char(','), 7, 7), QStringLiteral("%1.000").arg(t % 7));
    }
}

void TestHostResultFiles::failureLeavesNothing()
{
    QTemporaryDir dir;
    const RunRecord run = record();
    HostResultContent content;
    content.projectPath = dir.filePath(QStringLiteral("demo.trova"));
    content.runId = QStringLiteral("1-1");
    content.record = &run;
    QString error;

    // A relative output folder is turned down with its own text in the message; a result must not
    // depend on the process's working directory.
    content.outputDirectory = QStringLiteral("relative/out");
    QVERIFY(HostResultFiles::write(content, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("结果输出目录无效：relative/out"));

    // The project's folder cannot be made: a file stands in its place.
    content.outputDirectory = dir.path();
    // The group folder would be called demo, after demo.trova, so a plain file of that name makes
    // creating it fail even for a user with full rights.
    QFile blocker(dir.filePath(QStringLiteral("demo")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(HostResultFiles::write(content, &error).isEmpty());
    QVERIFY(error.startsWith(QStringLiteral("无法创建结果目录：")));
    // The blocking file must be the sole entry, hidden ones included, so the failed write left no
    // staging folder beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("demo")});
}

// A writer killed mid-write leaves its staging folder; the next result
// (and the next run's start) removes it, and those of other projects, but
// not one a live writer still holds.
void TestHostResultFiles::stagingOfADeadWriterIsRemoved()
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("out"));
    // Imitates what an interrupted write leaves: a dot-staging folder under the project's group
    // with a CSV cut off inside its header. Returns the folder's path.
    const auto staging = [&](const QString &group, const QString &name) {
        const QString folder = output + QLatin1Char('/') + group + QStringLiteral("/.staging-") + name;
        QDir().mkpath(folder);
        QFile half(folder + QStringLiteral("/车辆状态.csv"));
        half.open(QIODevice::WriteOnly);
        half.write("time,");
        return folder;
    };
    // A writer holds its folder's lock (flock) while it lives: here a
    // process of its own that says when it has it.
    const auto writer = [](const QString &folder) {
        auto process = std::make_unique<QProcess>();
        // The script locks the folder itself, not a file in it. It flushes its message because
        // output to a pipe is buffered, and then sleeps so that the lock stays held. The kernel
        // drops the lock when the process ends, however it ends.
        process->start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import fcntl, os, sys, time\n"
                                       "fd = os.open(sys.argv[1], os.O_RDONLY)\n"
                                       "fcntl.flock(fd, fcntl.LOCK_EX)\n"
                                       "print('locked', flush=True)\n"
                                       "time.sleep(60)\n"),
                        folder});
        // Waits for the message that the lock is held. Without this, the write under test could
        // look at the folder before the script has locked it.
        process->waitForReadyRead(10000);
        return process;
    };
    const QString killed = staging(QStringLiteral("demo"), QStringLiteral("20240101-000000-1-1"));
    const QString otherProject = staging(QStringLiteral("other"), QStringLiteral("20240101-000000-2-1"));
    const QString live = staging(QStringLiteral("demo"), QStringLiteral("20240101-000000-3-1"));
    auto dead = writer(killed);
    dead->kill();
    // The kill has to be complete before the write, since the lock is released when the process is
    // gone and not when the signal is sent.
    dead->waitForFinished();
    auto alive = writer(live);

    const RunRecord run = record();
    HostResultContent content;
    content.outputDirectory = output;
    content.projectPath = dir.filePath(QStringLiteral("demo.trova"));
    content.runId = QStringLiteral("4-1");
    content.record = &run;
    QString error;
    const QString written = HostResultFiles::write(content, &error);
    QVERIFY2(!written.isEmpty(), qPrintable(error));
    QVERIFY(!QFileInfo::exists(killed));
    QVERIFY(!QFileInfo::exists(otherProject));
    QVERIFY(QFileInfo::exists(live + QStringLiteral("/车辆状态.csv")));

    alive->kill();
    alive->waitForFinished();
    // The clean-up also works by itself, without a new result: the folder spared above goes once
    // its holder has died, and the finished result stays.
    HostResultFiles::removeAbandonedStaging(output);
    QVERIFY(!QFileInfo::exists(live));
    QCOMPARE(QDir(output + QStringLiteral("/demo")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(written).fileName()});
}

// Two vehicles under test, one passing: the report's overview gives each
// the total and verdict the workbench's overview shows for it (one
// decimal, its own judgement), first the one shown first, and names the
// run's average as the whole run's.
void TestHostResultFiles::reportOverviewIsPerVehicle()
{
    const auto vehicle = [](const QString &name, int id, double score, const QString &grade, bool passed,
                            const QString &judgement) {
        return QJsonObject{{"scope", "scene"}, {"sceneInstanceId", "scene-1"}, {"vehicleName", name},
                           {"vehicleId", QString::number(id)}, {"score", score}, {"grade", grade},
                           {"passed", passed}, {"judgement", judgement}};
    };
    // The summary's 49.8 is the mean of the two scores, (66.54 + 33.06) / 2. It fails as a whole
    // although Car A passes, so a report that used the summary's verdict for a vehicle would be
    // caught.
    const QJsonObject evaluation{
        {"sceneName", "Loop"},
        {"summary", QJsonObject{{"score", 49.8}, {"grade", "E"}, {"passed", false}, {"judgement", "未通过"},
                                {"collision", false}}},
        {"vehicleItems", QJsonArray{vehicle("Car A", 7, 66.54, "D", true, "通过"),
                                    vehicle("Car B", 9, 33.06, "E", false, "未通过 · 未完成任务")}}};
    const QString html = HostResultReport::html(evaluation);
    // Cuts out the overview alone, from behind its heading to the next h2, so that the same
    // figures in the later vehicle sections cannot satisfy the checks.
    const QString overview = html.section(QStringLiteral("<h2>总览</h2>"), 1).section(QStringLiteral("<h2>"), 0, 0);
    QVERIFY(overview.contains(QStringLiteral("<tr><td>Car A（ID：7）</td><td>66.5</td><td>D</td><td>通过</td></tr>")));
    QVERIFY(overview.contains(
        QStringLiteral("<tr><td>Car B（ID：9）</td><td>33.1</td><td>E</td><td>未通过 · 未完成任务</td></tr>")));
    QVERIFY(overview.indexOf(QStringLiteral("66.5")) < overview.indexOf(QStringLiteral("49.8")));
    QVERIFY(overview.contains(QStringLiteral("本次运行共 2 辆被测车：平均总分 49.8，等级 E，未通过；碰撞：否。")));
    QVERIFY(html.contains(QStringLiteral("<h2>Car A（ID：7）：66.5 分，通过</h2>")));
}

// Each key event under the evaluation panel's label and level, with both
// vehicles, its value and the rule's limit; a metric with its limit.
void TestHostResultFiles::reportEventsAsThePanelNamesThem()
{
    // The empty other vehicle must show as dashes for both its id and its place. The time goes
    // from 12500 ms to 12.50 s, and 0.853 m is cut to two decimals, 0.85.
    const QJsonObject departure{{"type", "laneDeparture"}, {"severity", "warning"}, {"simulationTimeMs", 12500},
                                {"vehicleId", "7"}, {"otherVehicleId", ""}, {"value", 0.853}, {"unit", "m"},
                                {"thresholdValue", 0.2}, {"thresholdUnit", "m"}, {"egoPositionX", 10.0},
                                {"egoPositionY", -2.5}, {"description", "车辆 7：车道偏离"}};
    const QJsonObject clearance{{"type", "clearance"}, {"severity", "warning"}, {"simulationTimeMs", 3000},
                                {"vehicleId", "7"}, {"otherVehicleId", "9"}, {"value", 0.6}, {"unit", "m"},
                                {"thresholdValue", 1.0}, {"thresholdUnit", "m"}, {"egoPositionX", 1.0},
                                {"egoPositionY", 2.0}, {"otherPositionX", 3.0}, {"otherPositionY", 4.0}};
    const QJsonObject metric{{"id", "minimumClearance"}, {"name", "最小净距"}, {"available", true},
                             {"valueAvailable", true}, {"value", 0.6}, {"unit", "m"}, {"score", 20.0},
                             {"thresholdValue", 1.0}, {"thresholdUnit", "m"}};
    const QJsonObject vehicle{{"scope", "scene"}, {"vehicleName", "Car"}, {"vehicleId", "7"}, {"score", 70.0},
                              {"dimensionItems", QJsonArray{QJsonObject{{"id", "safety"}, {"name", "安全性"},
                                                                        {"metricItems", QJsonArray{metric}}}}}};
    const QString html = HostResultReport::html(
        {{"vehicleItems", QJsonArray{vehicle}}, {"eventItems", QJsonArray{departure, clearance}}});
    // The place is printed as the JSON gives it, -2.5 as -2.50; the report does not flip Y a
    // second time.
    QVERIFY2(html.contains(QStringLiteral("<tr><td>警告</td><td>车道偏离</td><td>12.50</td><td>7</td><td>(10.00, -2.50)"
                                          "</td><td>--</td><td>--</td><td>0.85 m</td><td>0.20 m</td>")),
             qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<td>最小净距</td><td>3.00</td><td>7</td><td>(1.00, 2.00)</td><td>9</td>"
                                         "<td>(3.00, 4.00)</td><td>0.60 m</td><td>1.00 m</td>")));
    // The metric takes the same label as the clearance event, so the cells from value to score
    // tell the two rows apart.
    QVERIFY(html.contains(QStringLiteral("<td>最小净距</td><td>0.60 m</td><td>1.00 m</td><td>20.00</td>")));
}

// The guiless main creates a QCoreApplication, so the test needs no display; a widget used in here
// would need another main.
QTEST_GUILESS_MAIN(TestHostResultFiles)
#include "tst_hostresultfiles.moc"
