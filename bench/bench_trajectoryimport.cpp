// The reference host's preview and import of a trajectory CSV of one
// million rows (1,000 objects of 1,000 points, every column given) into a
// scene draft (trajectory.preview: the file read and checked, a row per
// object; trajectory.import: the same, one route per object, one step of
// the history), against the baseline: reading the same file line by line
// and splitting each line into its fields. Besides the times: the memory
// each command takes above what the process held before it, and the
// longest the window's thread went without turning its event loop (a
// 10 ms timer's largest gap). They alternate, three times each, in one run;
// the medians and their ratios are printed, the ratio last.

#include "BenchSupport.h"
#include "HostMainWindow.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "TrovaAutoHostProtocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <vector>

using namespace TrovaAutoHostProtocol;

namespace {

constexpr int Objects = 1000;
constexpr int Points = 1000;
constexpr int Rounds = 3;

bool writeCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("object_id,participant_type,time,x,y,z,heading,speed,length,width,height\r\n");
    QByteArray block;
    for (int o = 0; o < Objects; ++o) {
        block.clear();
        const QByteArray id = "car_" + QByteArray::number(o);
        for (int p = 0; p < Points; ++p) {
            block += id + ",motor," + QByteArray::number(p * 0.1, 'f', 1) + "," + QByteArray::number(p * 1.0, 'f', 1)
                     + "," + QByteArray::number(o * 4.0, 'f', 1) + ",0.0,90.0,36.0,4.5,1.8,1.5\r\n";
        }
        file.write(block);
    }
    return true;
}

// The baseline: the file read line by line, each line decoded and split
// into its fields.
qint64 splitFields(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 fields = 0;
    while (!file.atEnd())
        fields += QString::fromUtf8(file.readLine()).splitRef(QLatin1Char(',')).size();
    return fields;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// One command's time, its memory above the process's before it and the
// longest gap of the window thread's event loop while it ran.
struct Run
{
    double ms = 0;
    double mib = 0;
    double stallMs = 0;
    bool succeeded = false;
    QString message;
};

Run measure(HostMainWindow &host, const char *command, const QVariantMap &payload)
{
    Run run;
    const double before = residentMiB();
    double peak = before;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        run.stallMs = std::max(run.stallMs, double(now - last));
        last = now;
        peak = std::max(peak, residentMiB());
    });
    clock.start();
    ticker.start();
    const QVariantMap answer = host.trovaAutoWorkspaceCommand(QLatin1String(command), payload);
    run.ms = clock.nsecsElapsed() / 1e6;
    run.stallMs = std::max(run.stallMs, double(clock.elapsed() - last));
    run.mib = std::max(peak, residentMiB()) - before;
    run.succeeded = answer.value(QLatin1String(Answer::Success)).toBool();
    run.message = answer.value(QLatin1String(Answer::Message)).toString();
    return run;
}

QVariantMap payload(qint64 sceneId, const QString &path)
{
    QVariantMap fieldMap;
    for (const char *column : {"object_id", "time", "x", "y", "z", "heading", "speed", "participant_type", "length",
                               "width", "height"})
        fieldMap.insert(QLatin1String(column), QLatin1String(column));
    return {{TrajectoryImport::FragmentSceneId, sceneId},         {TrajectoryImport::SourceFilePath, path},
            {TrajectoryImport::ParticipantKind, TrajectoryWord::Mixed}, {TrajectoryImport::FieldMap, fieldMap},
            {TrajectoryImport::ExecutionMode, TrajectoryWord::TimestampExact}};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("million.csv"));
    const QString network = dir.filePath(QStringLiteral("crossroads.trova"));
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    const qint64 sceneId = net.sceneLibrary().fragmentScenes().first().id;
    if (!writeCsv(csv) || !TROVA_NET::RoadNetFile::save(net, network)) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    HostWindowConfig config;
    config.compatHost = true;
    HostMainWindow host(config);

    std::vector<double> previews, previewMiB, previewStalls;
    std::vector<double> imports, importMiB, importStalls;
    std::vector<double> floors;
    for (int round = 0; round < Rounds; ++round) {
        host.trovaAutoWorkspaceCommand(QLatin1String(Command::FileOpenNet), {{Payload::Path, network}});
        host.trovaAutoWorkspaceCommand(QLatin1String(Command::SceneDraftBegin),
                                       {{Payload::SceneKey, QStringLiteral("scene:%1").arg(sceneId)}});
        const Run preview = measure(host, Command::TrajectoryPreview, payload(sceneId, csv));
        const Run import = measure(host, Command::TrajectoryImport, payload(sceneId, csv));
        for (const Run &run : {preview, import}) {
            if (!run.succeeded) {
                std::fprintf(stderr, "refused: %s\n", qPrintable(run.message));
                return 1;
            }
        }
        previews.push_back(preview.ms);
        previewMiB.push_back(preview.mib);
        previewStalls.push_back(preview.stallMs);
        imports.push_back(import.ms);
        importMiB.push_back(import.mib);
        importStalls.push_back(import.stallMs);
        QElapsedTimer clock;
        clock.start();
        const qint64 fields = splitFields(csv);
        floors.push_back(clock.nsecsElapsed() / 1e6);
        if (fields < qint64(Objects) * Points * 11)
            return 1;
    }
    using BenchSupport::median;
    const double floor = median(floors);
    std::printf("%d rows, %.0f MiB of CSV\n", Objects * Points, QFile(csv).size() / double(1 << 20));
    std::printf("preview: %.0f ms, %.0f MiB above before it, longest stall of the window thread %.0f ms\n",
                median(previews), median(previewMiB), median(previewStalls));
    std::printf("import:  %.0f ms, %.0f MiB above before it, longest stall of the window thread %.0f ms\n",
                median(imports), median(importMiB), median(importStalls));
    std::printf("reading and splitting the file line by line: %.0f ms\n", floor);
    std::printf("ratio: preview %.2fx, import %.2fx the line-by-line reading\n", median(previews) / floor,
                median(imports) / floor);
    return 0;
}
