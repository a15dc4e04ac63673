/*
 * Runs the sample network tool as a separate process and checks its exit code, its two output
 * streams and the file it leaves behind. Before each test or data row a fresh temporary folder is
 * made, and the tool is started with that folder, so the file names in the arguments can be
 * relative. Where the content matters, the file is loaded back and compared either with a network
 * built in this process by the same RoadNetSamples steps or with figures written into the test.
 * The first comparison shows that the options reached the right steps and that saving and loading
 * kept the result, but it cannot show that the builders themselves are right.
 */
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "ToolProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace TROVA_NET;

namespace {

// SAMPLE_NET_TOOL is a macro that must expand to a string literal, since QStringLiteral needs one
// at compile time. The folder lets a bare "net.trova" in the arguments be found again as
// mDir->filePath("net.trova").
ToolRun runSampleNet(const QStringList &arguments, const QString &folder)
{
    return runTool(QStringLiteral(SAMPLE_NET_TOOL), arguments, folder);
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills a table, and the slot
// without the ending then runs once per row. Rename both together, or the test runs without rows
// and its QFETCH has nothing to fetch.
class TestSampleNetTool : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesEachKind_data();
    void writesEachKind();
    void help();
    void addsASceneLibrary_data();
    void addsASceneLibrary();
    void usageErrors_data();
    void usageErrors();
    void forceReplaces();
    void specialFileIsNeverReplaced_data();
    void specialFileIsNeverReplaced();
    void addsFlowsAndPlans();
    void gridOfTheSizeAsked();
    void addsFacilities_data();
    void addsFacilities();
    void addsDetectorsAndZones();
    void addsCollectorsSpreadOverTheLanes();

private:
    // Owns the current test's folder. Replacing or destroying the object deletes the folder with
    // all its files.
    std::unique_ptr<QTemporaryDir> mDir;
};

// Called by Qt Test before every test function and again before every data row. That is why the
// tests can all write "net.trova" without --force and not meet a file from an earlier row. If the
// check here fails, the test function itself is skipped.
void TestSampleNetTool::init()
{
    mDir = std::make_unique<QTemporaryDir>();
    QVERIFY(mDir->isValid());
}

void TestSampleNetTool::writesEachKind_data()
{
    QTest::addColumn<QString>("kind");
    // The rows come from the library's own list, so a newly added kind is tested without a change
    // here.
    for (const QString &kind : RoadNetSamples::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestSampleNetTool::writesEachKind()
{
    QFETCH(QString, kind);

    const ToolRun run = runSampleNet({kind, "net.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    // The tool is given a relative path but reports the absolute one. Only the start of the line
    // is compared, because the link and lane counts that follow differ from kind to kind.
    QVERIFY2(run.out.startsWith(QStringLiteral("Wrote the %1 network to %2: ").arg(kind, mDir->filePath("net.trova"))),
             qPrintable(run.out));
    QCOMPARE(run.err, QString());

    RoadNet written;
    QString error;
    QVERIFY2(RoadNetFile::load(mDir->filePath("net.trova"), written, &error), qPrintable(error));
    RoadNet expected;
    QVERIFY(RoadNetSamples::build(kind, expected));
    // Equality alone would also hold for two empty networks, so the link count is checked as well.
    QVERIFY(written == expected);
    QVERIFY(written.linkCount() > 0);
}

void TestSampleNetTool::help()
{
    const ToolRun run = runSampleNet({"--help"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    // The names and descriptions are looked up one by one rather than as a whole line, which
    // leaves the padding between them free to change.
    for (const QString &kind : RoadNetSamples::kinds()) {
        QVERIFY2(run.out.contains(kind), qPrintable(kind));
        QVERIFY2(run.out.contains(RoadNetSamples::description(kind)), qPrintable(kind));
    }
    QVERIFY(run.out.contains("--force"));
    QVERIFY(run.out.contains("--library"));
    QVERIFY(run.out.contains("--facilities"));
}

void TestSampleNetTool::addsASceneLibrary_data()
{
    QTest::addColumn<QString>("kind");
    // The expected text is the tail of the tool's report, word for word. The wording does not
    // adapt to the number, hence "1 continuous scenes".
    QTest::addColumn<QString>("counts");
    QTest::newRow("general") << "crossroads"
                             << "3 folders, 5 fragment scenes, 2 continuous scenes";
    QTest::newRow("test field") << "shanghai-test-field"
                                << "2 folders, 5 fragment scenes, 1 continuous scenes";
    QTest::newRow("signalised") << "cross-intersection"
                                << "4 folders, 6 fragment scenes, 2 continuous scenes";
    QTest::newRow("unsignalised") << "uncontrolled-intersection"
                                  << "2 folders, 5 fragment scenes, 1 continuous scenes";
    QTest::newRow("roundabout") << "roundabout"
                                << "2 folders, 5 fragment scenes, 1 continuous scenes";
    QTest::newRow("motorway") << "highway"
                              << "4 folders, 6 fragment scenes, 1 continuous scenes";
}

void TestSampleNetTool::addsASceneLibrary()
{
    QFETCH(QString, kind);
    QFETCH(QString, counts);

    const ToolRun run = runSampleNet({"--library", kind, "net.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    // endsWith is enough because the report follows the line on the written network, and the
    // library is the only addition asked for here.
    QVERIFY2(run.out.endsWith(QStringLiteral("Scene library added: %1.\n").arg(counts)), qPrintable(run.out));

    RoadNet written;
    QVERIFY(RoadNetFile::load(mDir->filePath("net.trova"), written));
    RoadNet expected;
    QVERIFY(RoadNetSamples::build(kind, expected));
    // The kind is passed a second time because the library depends on it: the crossroads get 3
    // folders and 5 fragment scenes, the highway 4 and 6.
    RoadNetSamples::addSceneLibrary(expected, kind);
    QVERIFY(written == expected);
    QVERIFY(written.check());
    // Every scene can run as it is: an ego route and background vehicles,
    // and every continuous scene's segment drives its fragment's ego route.
    for (const RoadFragmentScene &scene : written.sceneLibrary().fragmentScenes()) {
        // The conditional below picks which of the two counters to raise, so a route of any kind
        // other than Ego counts as background. A scene with one ego route and two others gives 1
        // and 2 and just passes.
        int egos = 0;
        int background = 0;
        for (const RoadSceneRoute &route : scene.routes)
            (route.kind == RoadParticipantKind::Ego ? egos : background) += 1;
        QVERIFY2(egos == 1 && background >= 2, qPrintable(scene.name));
    }
    for (const RoadContinuousScene &scene : written.sceneLibrary().continuousScenes()) {
        for (const RoadContinuousSegment &segment : scene.segments)
            QVERIFY2(segment.executiveRoutingId > 0, qPrintable(scene.name));
    }
}

// Exit code 2 marks a wrong command line and 1 a file that could not be written. The rows use
// "a.trova" or "existing.trova" as targets because usageErrors() checks afterwards that the first
// was not created and the second not changed.
void TestSampleNetTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    QTest::newRow("no arguments") << QStringList() << 2 << "expects a kind and a file, got 0 arguments.";
    QTest::newRow("kind only") << QStringList{"straight"} << 2 << "expects a kind and a file, got 1 arguments.";
    QTest::newRow("three arguments") << QStringList{"straight", "a.trova", "b.trova"} << 2
                                     << "expects a kind and a file, got 3 arguments.";
    // The full list of kinds is spelled out in order, so adding, removing or reordering a kind
    // means changing this row. "motorway" serves as the unknown name; the real kind is called
    // "highway".
    QTest::newRow("unknown kind")
        << QStringList{"motorway", "a.trova"} << 2
        << "unknown kind \"motorway\"; the kinds are straight, long-roads, crossroads, ring, grid, plaza, "
           "shanghai-test-field, cross-intersection, uncontrolled-intersection, "
           "roundabout, highway.";
    QTest::newRow("flow not a number") << QStringList{"--flow", "many", "straight", "a.trova"} << 2
                                       << "--flow takes a number of vehicles per hour, not \"many\".";
    QTest::newRow("negative flow") << QStringList{"--flow=-5", "straight", "a.trova"} << 2
                                   << "--flow takes a number of vehicles per hour, not \"-5\".";
    QTest::newRow("collectors not whole") << QStringList{"--collectors=2.5", "straight", "a.trova"} << 2
                                          << "--collectors takes a whole number up to 1000000, not \"2.5\".";
    QTest::newRow("unknown option") << QStringList{"--lanes=3", "straight", "a.trova"} << 2
                                    << "Unknown option 'lanes'.";
    QTest::newRow("size of a fixed kind")
        << QStringList{"--size=3", "straight", "a.trova"} << 2 << "--size and --spacing are for the grid kind only.";
    // A side of 1 is a whole number and so passes the tool's own check of the option; the refusal
    // comes from building the recipe, still with exit code 2. The spacing of 10 m below takes the
    // same path.
    QTest::newRow("grid too small") << QStringList{"--size=1", "grid", "a.trova"} << 2
                                    << "a grid has 2 to 12 junctions per side, not 1.";
    QTest::newRow("grid size not whole") << QStringList{"--size=2.5", "grid", "a.trova"} << 2
                                         << "--size takes a whole number of junctions, not \"2.5\".";
    QTest::newRow("spacing too short") << QStringList{"--spacing=10", "grid", "a.trova"} << 2
                                       << "a grid's junctions are 50 m to 2000 m apart, not 10 m.";
    QTest::newRow("file exists") << QStringList{"straight", "existing.trova"} << 1
                                 << "\"existing.trova\" already exists; --force replaces it.";
    // No file stands at that path, so the check for an existing one passes and it is the save that
    // fails, giving exit code 1.
    QTest::newRow("missing folder") << QStringList{"straight", "missing/a.trova"} << 1 << "the folder does not exist.";
}

void TestSampleNetTool::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    // Created for every row, though only the "file exists" row names it, so that each row also
    // shows that a failed run leaves other files in the folder alone.
    QFile existing(mDir->filePath("existing.trova"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    const ToolRun run = runSampleNet(arguments, mDir->path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith("trova-sample-net: "), qPrintable(run.err));
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    // The hint to read the help belongs to usage errors only. Comparing two booleans checks both
    // directions: it must be there with code 2 and must be absent with code 1.
    QCOMPARE(run.err.contains("Try 'trova-sample-net --help'."), exitCode == 2);
    QCOMPARE(run.out, QString());
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me"));
    QVERIFY(!QFile::exists(mDir->filePath("a.trova")));
}

void TestSampleNetTool::forceReplaces()
{
    // The first run puts a different network in place, so that finding "Ring road" afterwards
    // proves the content was really exchanged.
    QVERIFY(runSampleNet({"crossroads", "net.trova"}, mDir->path()).exitCode == 0);
    // A read-only file stays read-only, whoever replaces it.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Without write permission for the owner, the tool has to succeed on a file it could not
    // simply open for writing as an ordinary user.
    QVERIFY(QFile::setPermissions(mDir->filePath("net.trova"), readOnly));
    const ToolRun run = runSampleNet({"--force", "ring", "net.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    RoadNet written;
    QVERIFY(RoadNetFile::load(mDir->filePath("net.trova"), written));
    QCOMPARE(written.name(), QStringLiteral("Ring road"));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(mDir->filePath("net.trova")).constData(), &status), 0);
    // The mask drops the file type bits that st_mode also holds and keeps the permission, set-id
    // and sticky bits. The cast gives both sides of QCOMPARE the same type, which it requires.
    QCOMPARE(status.st_mode & 07777, mode_t(0444));
}

void TestSampleNetTool::specialFileIsNeverReplaced_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("without --force") << QStringList();
    QTest::newRow("with --force") << QStringList{"--force"};
}

// A pipe is not a regular file, so the tool's "already exists" check does not apply to it and the
// refusal comes from the save. That is why both rows, with and without --force, expect the same
// message and exit code.
void TestSampleNetTool::specialFileIsNeverReplaced()
{
    QFETCH(QStringList, options);
    const QString pipe = mDir->filePath("pipe.trova");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    const ToolRun run = runSampleNet(options + QStringList{"straight", "pipe.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Cannot save the network to \"%1\": it is a named pipe (FIFO), "
                                             "not a regular file.")
                                  .arg(pipe)),
             qPrintable(run.err));
    struct stat status = {};
    // The pipe is examined with stat rather than opened, because opening a FIFO for reading waits
    // until something opens it for writing.
    QCOMPARE(::stat(QFile::encodeName(pipe).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

void TestSampleNetTool::addsFlowsAndPlans()
{
    const ToolRun run = runSampleNet({"--flow", "600", "--plan", "crossroads", "net.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    // The two lines must come in this order, flows before plans, whatever the order of the
    // options.
    QVERIFY2(run.out.endsWith("Flows added: 4, of 600 vehicles per hour each.\nSignal plans added: 1.\n"),
             qPrintable(run.out));
    RoadNet written;
    QVERIFY(RoadNetFile::load(mDir->filePath("net.trova"), written));
    QCOMPARE(written.vehicleTypes().size(), 3);
    const QVector<RoadFlow> flows = written.flows();
    QCOMPARE(flows.size(), 4);
    for (const RoadFlow &flow : flows) {
        QCOMPARE(flow.vehiclesPerHour, 600.0);
        // Ties each flow to a link where vehicles enter; a flow on a link leaving the junction
        // would keep the count of 4 but fail here.
        QVERIFY(written.link(flow.linkId)->name().endsWith(QLatin1String(" approach")));
    }
    // One phase per approach, each with the lamps of its two lanes.
    const QVector<RoadSignalPlan> plans = written.signalPlans();
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans[0].phases.size(), 4);
    QSet<qint64> lamps;
    for (const RoadSignalPlan::Phase &phase : plans[0].phases) {
        QCOMPARE(phase.lampIds.size(), 2);
        lamps.unite(QSet<qint64>(phase.lampIds.begin(), phase.lampIds.end()));
    }
    // Four phases of two lamps give at most 8 different ids. Reaching 8 in the set proves that no
    // lamp is in two phases.
    QCOMPARE(lamps.size(), 8);
}

void TestSampleNetTool::gridOfTheSizeAsked()
{
    const ToolRun run = runSampleNet({"--size", "4", "--spacing", "150", "grid", "net.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    RoadNet written;
    QVERIFY(RoadNetFile::load(mDir->filePath("net.trova"), written));
    QCOMPARE(written.name(), QStringLiteral("Grid 4 x 4"));
    // Two-way links between neighbours and two-way approaches around the edge.
    QCOMPARE(written.linkCount(), 4 * 4 * 3 + 4 * 4 * 2);
    // Starting from the infinities makes the first point set both limits, wherever the grid lies.
    qreal left = qInf();
    qreal right = -qInf();
    for (const RoadLink *link : written.links()) {
        for (const QPointF &point : link->centerLine()) {
            left = qMin(left, point.x());
            right = qMax(right, point.x());
        }
    }
    // Three spacings between the junctions, half of one for each edge's
    // approaches, and the outer junctions' halves (15 m each).
    QCOMPARE(qRound(right - left), 3 * 150 + 150 + 2 * 15);
}

void TestSampleNetTool::addsFacilities_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("counts");
    // The counts in brackets belong to the item before them: one bus line with two stations, one
    // decision point with three routings.
    QTest::newRow("crossroads") << QStringList() << "crossroads"
                                << "bus lines 1 (stations 2), decision points 1 (routings 3), guide arrows 2, "
                                   "dispatch points 2, reduce-speed areas 1";
    // The flows' vehicle types serve the facilities too.
    QTest::newRow("with flows") << QStringList{"--flow", "600"} << "crossroads"
                                << "bus lines 1 (stations 2), decision points 1 (routings 3), guide arrows 2, "
                                   "dispatch points 2, reduce-speed areas 1";
    QTest::newRow("no junction") << QStringList() << "straight"
                                 << "bus lines 1 (stations 1), decision points 0 (routings 0), guide arrows 0, "
                                    "dispatch points 1, reduce-speed areas 1";
    QTest::newRow("motorway") << QStringList() << "highway"
                              << "bus lines 1 (stations 3), decision points 1 (routings 2), guide arrows 3, "
                                 "dispatch points 2, reduce-speed areas 1";
}

void TestSampleNetTool::addsFacilities()
{
    QFETCH(QStringList, options);
    QFETCH(QString, kind);
    QFETCH(QString, counts);

    const ToolRun run = runSampleNet(options + QStringList{"--facilities", kind, "net.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.endsWith(QStringLiteral("Facilities added: %1.\n").arg(counts)), qPrintable(run.out));
    RoadNet written;
    QString error;
    QVERIFY2(RoadNetFile::load(mDir->filePath("net.trova"), written, &error), qPrintable(error));
    RoadNet expected;
    QVERIFY(RoadNetSamples::build(kind, expected));
    // The flows must be added before the facilities, so that the facilities find the vehicle types
    // already there. The value 600 repeats the one in the "with flows" row, the only row with
    // options.
    if (!options.isEmpty())
        RoadNetSamples::addFlows(expected, 600);
    RoadNetSamples::addFacilities(expected);
    QVERIFY(written == expected);
    // Still 3 with both additions, which shows that the vehicle types were not added twice.
    QCOMPARE(written.vehicleTypes().size(), 3);
}

// Detectors at every lane, lamp and entry, zones on the first entries; on
// the straight road (one entry, two lanes) only the road works fit.
void TestSampleNetTool::addsDetectorsAndZones()
{
    // The braces form an initializer list, so every tuple must have the same element types; here
    // all three are C strings.
    for (const auto &[kind, detectors, zones] :
         {std::tuple{"crossroads", "collectors 16, queue counters 8, travel-time detectors 4",
                     "road-work zones 1, accident zones 1, limited zones 1, reconstructions 1"},
          std::tuple{"straight", "collectors 2, queue counters 0, travel-time detectors 1",
                     "road-work zones 1, accident zones 0, limited zones 0, reconstructions 0"}}) {
        // Both rounds share one folder, since init() does not run between them, so the second
        // needs --force to replace the first round's file.
        const ToolRun run = runSampleNet({"--force", "--detectors", "--zones", kind, "net.trova"}, mDir->path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.endsWith(QStringLiteral("Detectors added: %1.\nZones added: %2.\n").arg(detectors, zones)),
                 qPrintable(run.out));
        RoadNet written;
        QString error;
        QVERIFY2(RoadNetFile::load(mDir->filePath("net.trova"), written, &error), qPrintable(error));
        RoadNet expected;
        QVERIFY(RoadNetSamples::build(kind, expected));
        // Detectors go in before zones, the order in which the tool reports them.
        RoadNetSamples::addDetectors(expected);
        RoadNetSamples::addZones(expected);
        QVERIFY(written == expected);
    }
}

// Collectors go to the lanes in turn, evenly spaced along each: nine on
// the straight road's two lanes make five rounds.
void TestSampleNetTool::addsCollectorsSpreadOverTheLanes()
{
    const ToolRun run = runSampleNet({"--force", "--collectors", "9", "straight", "net.trova"}, mDir->path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.endsWith(QStringLiteral("Collectors added: 9.\n")), qPrintable(run.out));
    RoadNet written;
    QVERIFY(RoadNetFile::load(mDir->filePath("net.trova"), written));
    const QVector<RoadPointDetector> collectors = written.collectors();
    QCOMPARE(collectors.size(), 9);
    const QVector<RoadLane *> lanes = written.links().first()->lanes();
    for (int k = 0; k < collectors.size(); ++k) {
        // k % 2 picks the lane and k / 2, an integer division, the round. Collector 7 lies on the
        // second lane in round 3.
        QCOMPARE(collectors[k].place.laneId, lanes[k % 2]->id());
        // Each lane is cut into five equal parts with a collector in the middle of each. Collector
        // 0 lies at 0.5 / 5 = 0.1 of its lane and collector 8 at 4.5 / 5 = 0.9. The second lane
        // gets only four, up to 0.7, yet keeps the same spacing.
        QCOMPARE(collectors[k].place.distance, lanes[k % 2]->length() * (k / 2 + 0.5) / 5);
        QCOMPARE(collectors[k].name, QString());
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file has to be
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSampleNetTool)
#include "tst_samplenettool.moc"
