// Opening a large road network as a user does, against the floor: a bare
// SQLite scan of the same rows in the same run (the reader's queries
// stepped through with sqlite3, every column taken and nothing built), all
// in processor time, which a loaded machine does not stretch. Two ways:
// "打开路网" in the running workbench (in this process, on an X display:
// the demo open, its tool clicked through the X server and the file chosen
// in the host's dialog, then clicks on the status bar until the window
// answers them at once; the longest a click waited shows whether the window
// answered meanwhile),
// and Corvex started with the file, from the start of the process to a
// usable workbench (its first frame with the network's workspace shown, and
// then its window's thread quiet). Its peak memory is set against the same
// start with the demo crossroads; the file read alone (RoadNetFile::load)
// is shown as a part. The starts alternate with the demo's; medians of the
// rounds are printed, the end-to-end ratios last. Given a path, the
// benchmark leaves its network there, to open by hand.

#include "BenchMouse.h"
#include "BenchProduct.h"
#include "BenchSupport.h"
#include "BenchWorkbench.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "TrovaAutoHostProtocol.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <mimalloc.h>
#include <sqlite3.h>
#include <vector>

using namespace TROVA_NET;
using namespace BenchMouse;

namespace {

constexpr int LinkCount = 100000;
constexpr int LinksPerRow = 100;
constexpr int Rounds = 5;
constexpr int OpenRounds = 3;
// Clicks on the idle window first, for what a click costs by itself.
constexpr int IdleClicks = 8;

// Rows of straight three-point links of two lanes, each joined to the next
// one in its row by a connector of two lane connectors; a signal lamp at the
// end of every tenth link.
void buildNetwork(RoadNet &net)
{
    net.setName(QStringLiteral("Benchmark grid"));
    for (int i = 0; i < LinkCount; ++i) {
        const qreal x = (i % LinksPerRow) * 110.0;
        const qreal y = (i / LinksPerRow) * 20.0;
        RoadLink *link = net.addLink({{x, y}, {x + 50, y + 0.5}, {x + 100, y}});
        link->setName(QStringLiteral("Link %1").arg(link->id()));
        net.addLane(link->id(), 3.5);
        net.addLane(link->id(), 3.5);
    }
    for (const RoadLink *from : net.links()) {
        if (from->id() % LinksPerRow == 0)
            continue;
        const RoadLink *to = net.link(from->id() + 1);
        RoadConnector *connector = net.addConnector(from->id(), to->id());
        for (int lane = 0; lane < 2; ++lane)
            net.addLaneConnector(connector->id(), from->lanes()[lane]->id(), to->lanes()[lane]->id());
        if (from->id() % 10 == 0)
            net.addSignalLampOnLane(from->lanes()[0]->id(), 99);
    }
}

// The reader's queries, column for column.
const char *const FloorQueries[] = {
    "SELECT key, value FROM meta",
    "SELECT name, source_type, center_x, center_y, background_url, other_attrs FROM network",
    "SELECT link_id, x, y FROM link_point ORDER BY link_id, seq",
    "SELECT id, name, speed_limit_kmh, min_speed_kmh, other_attrs, link_type FROM link ORDER BY id",
    "SELECT id, link_id, width, action_type, emergency FROM lane ORDER BY link_id, number, id",
    "SELECT id, name, speed_limit_kmh, min_speed_kmh, other_attrs, from_link_id, to_link_id FROM connector ORDER BY id",
    "SELECT id, connector_id, from_lane_id, to_lane_id FROM lane_connector ORDER BY id",
    "SELECT id, name, lane_id, lane_connector_id, distance FROM signal_lamp ORDER BY id",
};

// Steps through every row of the reader's queries and touches every value;
// the number of rows, or -1.
qint64 bareScan(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    qint64 rows = 0;
    double sink = 0;
    for (const char *sql : FloorQueries) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            rows = -1;
            break;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    sink += double(sqlite3_column_int64(statement, column));
                    break;
                case SQLITE_FLOAT:
                    sink += sqlite3_column_double(statement, column);
                    break;
                default:
                    sink += sqlite3_column_bytes(statement, column);
                    break;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return sink < 0 ? -1 : rows;
}

// Medians of the file read and of its floor, over several rounds.
bool readRounds(const QString &path, double *loadMs, double *scanMs, qint64 *rows)
{
    std::vector<double> loads;
    std::vector<double> scans;
    for (int round = 0; round < Rounds; ++round) {
        double before = BenchSupport::processorMs();
        *rows = bareScan(QFile::encodeName(path));
        scans.push_back(BenchSupport::processorMs() - before);
        if (*rows < 0) {
            std::fprintf(stderr, "bench_netopen: the bare scan failed\n");
            return false;
        }
        RoadNet net;
        QString error;
        before = BenchSupport::processorMs();
        const bool loaded = RoadNetFile::load(path, net, &error);
        loads.push_back(BenchSupport::processorMs() - before);
        if (!loaded || net.linkCount() != LinkCount) {
            std::fprintf(stderr, "bench_netopen: %s\n", qUtf8Printable(error));
            return false;
        }
    }
    *loadMs = BenchSupport::median(loads);
    *scanMs = BenchSupport::median(scans);
    return true;
}

// "打开路网" in the workbench, opened with `demo`, as a user does it: a
// click on the tool, the file chosen in the host's dialog, then clicks on
// the status bar until the window answers them at once. The figures from
// the file chosen to the last click that waited (the later ones answered
// at once): `run->processorMs` the processor time of all the process's
// threads, `run->stallMs` the longest a click waited; `choiceMs` the
// processor time until the file was chosen.
bool openThroughWorkbench(const QString &demo, const QString &path, BenchWorkbench::Run *run, double *choiceMs,
                          double *idleClickMs, double *idleWaitMs, int *clicks)
{
    QQuickView *view = nullptr;
    TrovaAutoWorkspaceController *controller = BenchWorkbench::open(demo, &view);
    if (!controller || !BenchSupport::waitFor([&] { return controller->currentProjectPath() == demo; }, 60000, 100))
        return BenchWorkbench::failed("the demo does not open");
    BenchWorkbench::settle(BenchWorkbench::SettleMs);
    QQuickItem *tool = findItem(view->contentItem(), QStringLiteral("ribbonTool_openNet"));
    QQuickItem *spot = findItem(view->contentItem(), QStringLiteral("statusSaveState"));
    if (!tool || !spot)
        return BenchWorkbench::failed("no 打开路网 tool or status bar");
    Mouse mouse;
    QElapsedTimer clock;
    clock.start();
    ClickProbe probe(mouse, spot, clock);
    // What the clicks cost the idle window.
    probe.start();
    const double idleBefore = BenchSupport::processorMs();
    BenchSupport::waitFor([&] { return probe.answers().size() >= IdleClicks; }, 60000, 10);
    probe.stop();
    const std::vector<ClickProbe::Answer> idle = probe.clear();
    if (idle.size() < IdleClicks || probe.lostMs() >= 0)
        return BenchWorkbench::failed("clicks do not reach the window");
    *idleClickMs = (idle.back().processorMs - idleBefore) / idle.back().clicksTaken;
    for (const ClickProbe::Answer &answer : idle)
        *idleWaitMs = std::max(*idleWaitMs, answer.waitedMs);
    // The user picks the file in the host's dialog.
    const double before = BenchSupport::processorMs();
    double chosenAt = -1;
    QTimer chooser;
    chooser.setInterval(20);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        chooser.stop();
        *choiceMs = BenchSupport::processorMs() - before;
        chosenAt = clock.nsecsElapsed() / 1e6;
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
        probe.start();
    });
    chooser.start();
    mouse.clickAt(centreOf(tool));
    const bool opened = BenchSupport::waitFor(
        [&] { return QFileInfo(controller->currentProjectPath()) == QFileInfo(path); }, 120000, 10);
    const double openedAt = clock.nsecsElapsed() / 1e6;
    run->ms = openedAt - chosenAt;
    if (!opened) {
        std::fprintf(stderr, "workbench: %s\n", qUtf8Printable(controller->lastUserMessage()));
        return false;
    }
    *clicks = probe.settle(chosenAt, before, openedAt, run);
    run->succeeded = *clicks > 0;
    if (!run->succeeded)
        return BenchWorkbench::failed("no click answered after the open");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The workbench's project index, logs and settings in a folder of the
    // run's own, never beside the program.
    QTemporaryDir folder;
    BenchSupport::keepFilesIn(folder.path());
    // The workbench draws on an X display and is clicked through it.
    const BenchProduct::VirtualDisplay display;
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath(QStringLiteral("bench.trova"));
    const QString corvex = QCoreApplication::applicationDirPath() + QStringLiteral("/Corvex");
    const QString demo = QStringLiteral(TROVA_DEMO_DIR "/demo-cross-intersection.trova");
    app.setProperty(TrovaAutoHostProtocol::ApplicationProperty::RuntimeDirectory,
                    folder.filePath(QStringLiteral("runtime")));
    {
        RoadNet net;
        buildNetwork(net);
        QString error;
        if (!RoadNetFile::save(net, path, &error)) {
            std::fprintf(stderr, "bench_netopen: %s\n", qUtf8Printable(error));
            return 1;
        }
    }

    // The workbench first, in a process no read of the network has grown;
    // what building it took goes back to the system.
    mi_collect(true);
    // The demo is copied: an open may write beside it.
    const QString ownDemo = folder.filePath(QStringLiteral("十字交叉口.trova"));
    QFile::copy(demo, ownDemo);
    BenchWorkbench::Run clicked;
    double choiceMs = 0;
    double idleClickMs = 0;
    double idleWaitMs = 0;
    int clicks = 0;
    if (!BenchWorkbench::insideEventLoop(
            [&] { return openThroughWorkbench(ownDemo, path, &clicked, &choiceMs, &idleClickMs, &idleWaitMs, &clicks); }))
        return 1;
    // After the workbench's open, whose heap no read before it may have
    // grown: the floor and the file read alone.
    double loadMs = 0;
    double scanMs = 0;
    qint64 rows = 0;
    if (!readRounds(path, &loadMs, &scanMs, &rows))
        return 1;

    std::vector<double> opened, quiet, processor, peak, demoQuiet, demoProcessor, demoPeak;
    for (int round = 0; round < OpenRounds; ++round) {
        // The demo is copied for every start: an open may write beside it.
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("十字交叉口.trova"));
        QFile::copy(demo, project);
        const BenchProduct::Start large = BenchProduct::start(corvex, {path}, {"workspace-frame"}, 0);
        const BenchProduct::Start small = BenchProduct::start(corvex, {project}, {"workspace-frame"}, 0);
        if (large.quietMs < 0 || small.quietMs < 0) {
            std::fprintf(stderr, "round %d: a start showed no workspace\n", round + 1);
            return 1;
        }
        std::printf("round %d: %d links: workspace %.0f ms, quiet %.0f ms (%.0f ms of processor time), peak %.0f MiB; "
                    "demo: quiet %.0f ms (%.0f ms of processor time), peak %.0f MiB\n",
                    round + 1, LinkCount, large.milliseconds[0], large.quietMs, large.processorMs, large.peakMiB,
                    small.quietMs, small.processorMs, small.peakMiB);
        std::fflush(stdout);
        opened.push_back(large.milliseconds[0]);
        quiet.push_back(large.quietMs);
        processor.push_back(large.processorMs);
        peak.push_back(large.peakMiB);
        demoQuiet.push_back(small.quietMs);
        demoProcessor.push_back(small.processorMs);
        demoPeak.push_back(small.peakMiB);
    }

    using BenchSupport::median;
    std::printf("\nOpening a network of %d links (%lld rows, %.1f MB):\n", LinkCount, static_cast<long long>(rows),
                QFileInfo(path).size() / 1e6);
    std::printf("  bare SQLite scan (floor, median of %d)      %9.1f ms of processor time\n", Rounds, scanMs);
    std::printf("  RoadNetFile::load alone (median of %d)      %9.1f ms  %.2fx the floor\n", Rounds, loadMs,
                loadMs / scanMs);
    std::printf("  打开路网 in the workbench, file chosen to the answer  %9.1f ms wall\n", clicked.ms);
    std::printf("  ... to the last click that waited           %9.1f ms wall, %.1f ms of processor time (%.1f ms of it "
                "before the file was chosen); a click waited at most %.0f ms\n",
                clicked.settledMs, clicked.processorMs, choiceMs, clicked.stallMs);
    std::printf("  a click on the idle window: %.1f ms of processor time, answered within %.0f ms\n", idleClickMs,
                idleWaitMs);
    std::printf("  start to the workspace's first frame       %9.1f ms\n", median(opened));
    std::printf("  start to a quiet window (demo: %.0f ms)     %9.1f ms\n", median(demoQuiet), median(quiet));
    std::printf("  ... in processor time (demo: %.0f ms)       %9.1f ms\n", median(demoProcessor), median(processor));
    std::printf("  peak memory %.0f MiB, the demo's %.0f MiB:  %.2fx\n", median(peak), median(demoPeak),
                median(peak) / median(demoPeak));
    std::printf("\nagainst the floor, in processor time:\n");
    std::printf("  打开路网 in the workbench, the click to an answered click:     %.1fx\n",
                clicked.processorMs / scanMs);
    std::printf("  ... the file chosen to an answered click:                      %.1fx\n",
                (clicked.processorMs - choiceMs) / scanMs);
    // The clicks' cost on the idle window taken out, where what is left
    // could still pay for reading the file: a loaded machine can make a
    // click dearer on the idle window than during the open, and the
    // difference is then no measure at all.
    const double lessClicks = clicked.processorMs - clicks * idleClickMs;
    if (lessClicks >= choiceMs + loadMs)
        std::printf("  ... less the %d status bar clicks' own cost (as on the idle window): %.1fx\n", clicks,
                    lessClicks / scanMs);
    else
        std::printf("  ... less the %d status bar clicks' own cost: not shown (%.1f ms each on the idle window would "
                    "leave less than reading the file); the raw figure: %.1fx\n",
                    clicks, idleClickMs, clicked.processorMs / scanMs);
    std::printf("  start to a usable workbench:                                    %.1fx\n", median(processor) / scanMs);
    std::printf("  the same, less the demo's start:                                %.1fx\n",
                (median(processor) - median(demoProcessor)) / scanMs);
    return 0;
}
