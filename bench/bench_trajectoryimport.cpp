// The reference host's import of a trajectory CSV of one million rows
// (1,000 objects of 1,000 points, every column given) into a scene draft
// (trajectory.import: the whole file read and checked, one route per
// object, one step of the history), against its floor: reading the same
// file and splitting it into lines and fields. The two alternate, three
// times each, in one run; the medians and their ratio are printed.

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

// The floor: the bytes read, decoded and split into fields.
qint64 splitFields(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromUtf8(file.readAll());
    qint64 fields = 0;
    for (const QStringRef &line : text.splitRef(QLatin1Char('\n')))
        fields += line.split(QLatin1Char(',')).size();
    return fields;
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

    std::vector<double> imports;
    std::vector<double> floors;
    for (int round = 0; round < Rounds; ++round) {
        host.trovaAutoWorkspaceCommand(QLatin1String(Command::FileOpenNet), {{Payload::Path, network}});
        host.trovaAutoWorkspaceCommand(QLatin1String(Command::SceneDraftBegin),
                                       {{Payload::SceneKey, QStringLiteral("scene:%1").arg(sceneId)}});
        QElapsedTimer clock;
        clock.start();
        const QVariantMap answer =
            host.trovaAutoWorkspaceCommand(QLatin1String(Command::TrajectoryImport), payload(sceneId, csv));
        imports.push_back(clock.nsecsElapsed() / 1e6);
        if (!answer.value(QLatin1String(Answer::Success)).toBool()) {
            std::fprintf(stderr, "import refused: %s\n",
                         qPrintable(answer.value(QLatin1String(Answer::Message)).toString()));
            return 1;
        }
        clock.restart();
        const qint64 fields = splitFields(csv);
        floors.push_back(clock.nsecsElapsed() / 1e6);
        if (fields < qint64(Objects) * Points * 11)
            return 1;
    }
    const double import = BenchSupport::median(imports);
    const double floor = BenchSupport::median(floors);
    std::printf("import of %d rows: %.0f ms; reading and splitting the file: %.0f ms; ratio %.2fx\n",
                Objects * Points, import, floor, import / floor);
    return 0;
}
