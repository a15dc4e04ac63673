// The evaluation history's refresh (refreshEvaluationArchives: the two-level
// scan, every result read and checked, the newest shown) over 500 stored
// results with a 200 MB project file, against its floor: reading those 500
// evaluation files and hashing the project file once. The two alternate,
// five times each, in one run; the medians and their ratio are printed.

#include "BenchSupport.h"
#include "TrovaAutoEvaluationDirectory.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceController.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Spread over the 20 group folders made in main, this gives 25 results a folder.
constexpr int Results = 500;
// A whole number of MiB (209,715,200 bytes), so the 1 MiB chunks written in main end exactly on
// it.
constexpr qint64 ProjectBytes = 200LL * 1024 * 1024;
constexpr int Rounds = 5;

// A result of the size a scene run leaves: a vehicle under test with its
// dimensions and 40 key events.
QJsonObject evaluation(int index)
{
    // Events are a second of simulated time apart, from 0 to 39,000 ms.
    QJsonArray events;
    for (int e = 0; e < 40; ++e)
        events.append(QJsonObject{{"type", "ttc"}, {"severity", "warning"}, {"simulationTimeMs", e * 1000.0},
                                  {"vehicleId", "7"}, {"description", "车辆 7 接近前车 8 时碰撞时间过小。"}});
    QJsonArray metrics;
    for (const char *id : {"collision", "minimumTtc", "redLight"})
        metrics.append(QJsonObject{{"id", id}, {"score", 90.0}, {"available", true}, {"value", 1.0}});
    // Goes into the result twice, under the vehicle and at the top level, so each file carries the
    // metrics in both places.
    const QJsonArray dimensions{QJsonObject{{"id", "safety"}, {"score", 90.0}, {"metricItems", metrics}}};
    // Run id, scene name and time vary with the index. Times are 1 ms apart, so no two results tie
    // when ordered by age, and a double holds such values exactly.
    return {{"format", "TROVA_AUTO_EVALUATION_DIALOG_DATA"},
            {"schemaVersion", 1},
            {"contractVersion", 3},
            {"state", "ready"},
            {"runId", QStringLiteral("run-%1").arg(index)},
            {"generatedAtUtcMs", 1700000000000.0 + index},
            {"sourceNetFileName", "big.trova"},
            {"sourceNetSha256", ""},
            {"sceneName", QStringLiteral("Scene %1").arg(index)},
            {"quality", QJsonObject{{"level", "good"}}},
            {"summary", QJsonObject{{"score", 88.0}, {"passed", true}}},
            {"vehicleItems", QJsonArray{QJsonObject{{"scope", "scene"}, {"dimensionItems", dimensions}}}},
            {"dimensionItems", dimensions},
            {"eventItems", events},
            {"interactionItems", QJsonArray()},
            {"sceneItems", QJsonArray()}};
}

// The parent folder must already exist. An existing file is replaced, and a failed open or short
// write ends the benchmark, so no round runs on incomplete data.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

double seconds(const QElapsedTimer &clock)
{
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first; the
    // run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    BenchSupport::keepFilesIn(dir.path());
    app.setProperty("trovaAutoRuntimeDirectory", dir.path());
    const QString project = dir.filePath("big.trova");
    {
        // The inner scope closes the file, which flushes its buffer before anything reads the
        // project.
        QFile file(project);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the project file");
        QByteArray chunk(1024 * 1024, 'n');
        for (qint64 written = 0; written < ProjectBytes; written += chunk.size())
            file.write(chunk);
    }
    const QString output = dir.filePath("out");
    QStringList evaluationFiles;
    for (int i = 0; i < Results; ++i) {
        // Result 47, for example, lands in group-7/run-47.
        const QString run = QStringLiteral("%1/group-%2/run-%3").arg(output).arg(i % 20).arg(i);
        QDir().mkpath(run);
        // Placeholders go in before the evaluation JSON: should the list hold that name too, the
        // real content still wins.
        for (const QString &name : TrovaAutoEvaluationDirectory::fileNames())
            write(run + QLatin1Char('/') + name, "x\n");
        evaluationFiles << run + QStringLiteral("/评价结果.json");
        write(evaluationFiles.last(), QJsonDocument(evaluation(i)).toJson());
    }

    TrovaAutoWorkspaceController controller;
    controller.handleProjectSwitched(project);
    // Installed before the choice below, which then gets the folder from this function. It holds a
    // reference to output, which is declared before the controller and so outlives it.
    controller.configuration().setFolderChooser([&output](const QString &, const QString &) { return output; });
    controller.chooseResultOutputDirectory();

    std::vector<double> refresh;
    std::vector<double> floor;
    int rows = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // Only work finished before this call returns is timed; counting the rows falls outside
        // both measurements.
        controller.refreshEvaluationArchives();
        refresh.push_back(seconds(clock));
        rows = controller.resultArchiveModel()->rowCount();

        clock.restart();
        // Despite the name, a sum of top-level keys and the hash's length: 500 files of 16 keys
        // plus 32 gives 8032.
        qint64 bytes = 0;
        for (const QString &path : qAsConst(evaluationFiles)) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            bytes += QJsonDocument::fromJson(file.readAll()).object().size();
        }
        QFile file(project);
        file.open(QIODevice::ReadOnly);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Reads the device to its end piece by piece, so the project is never held whole in
        // memory.
        hash.addData(&file);
        bytes += hash.result().size();
        floor.push_back(seconds(clock));
        if (bytes == 0)
            qFatal("nothing read");
    }
    const double refreshMedian = BenchSupport::median(refresh);
    const double floorMedian = BenchSupport::median(floor);
    // The 200 MB here and the 500 below are plain text: change them along with ProjectBytes and
    // Results.
    std::printf("refreshEvaluationArchives, %d results listed, 200 MB project: %.3f s (median of %d)\n", rows,
                refreshMedian, Rounds);
    std::printf("floor, 500 evaluation files read and parsed, the project hashed once: %.3f s\n", floorMedian);
    // A refresh of 1.2 s over a floor of 0.8 s prints 1.50; 1.00 would mean no cost beyond the
    // floor.
    std::printf("ratio: %.2f\n", refreshMedian / floorMedian);
    return 0;
}
