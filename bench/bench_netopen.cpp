// Opening a large road network: RoadNetFile::load of a file of 100,000 links
// against a bare SQLite scan of the same rows in the same run (the floor: the
// reader's queries stepped through with sqlite3, every column taken and
// nothing built). Prints the median of several rounds of each and the ratio.

#include "BenchSupport.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

using namespace TROVA_NET;

namespace {

constexpr int LinkCount = 100000;
constexpr int LinksPerRow = 100;
constexpr int Rounds = 5;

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.trova"));
    {
        RoadNet net;
        buildNetwork(net);
        QString error;
        if (!RoadNetFile::save(net, path, &error)) {
            std::fprintf(stderr, "bench_netopen: %s\n", qUtf8Printable(error));
            return 1;
        }
    }

    std::vector<double> loadMs;
    std::vector<double> scanMs;
    qint64 rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        rows = bareScan(QFile::encodeName(path));
        scanMs.push_back(timer.nsecsElapsed() / 1e6);
        if (rows < 0) {
            std::fprintf(stderr, "bench_netopen: the bare scan failed\n");
            return 1;
        }

        RoadNet net;
        QString error;
        timer.restart();
        const bool loaded = RoadNetFile::load(path, net, &error);
        loadMs.push_back(timer.nsecsElapsed() / 1e6);
        if (!loaded || net.linkCount() != LinkCount) {
            std::fprintf(stderr, "bench_netopen: %s\n", qUtf8Printable(error));
            return 1;
        }
    }

    const double load = BenchSupport::median(loadMs);
    const double scan = BenchSupport::median(scanMs);
    std::printf("Opening a network of %d links (%lld rows, %.1f MB), median of %d rounds:\n", LinkCount,
                static_cast<long long>(rows), QFileInfo(path).size() / 1e6, Rounds);
    std::printf("  RoadNetFile::load        %9.1f ms\n", load);
    std::printf("  bare SQLite scan (floor) %9.1f ms\n", scan);
    std::printf("  ratio                    %9.2fx\n", load / scan);
    return 0;
}
