// The reference host's preview and import of a trajectory CSV of one
// million rows (1,000 objects of 1,000 points, every column given) into a
// scene draft (trajectory.preview: the file read and checked, a row per
// object; trajectory.import: the same, one route per object, one step of
// the history), against the baseline: reading the same file line by line
// and splitting each line into its fields. Besides the times: the memory
// each command takes above what the process held before it, and the
// longest the window's thread went without turning its event loop (a
// 10 ms timer's largest gap). Times are processor time (all the process's
// threads), which a loaded machine does not stretch. They alternate, three
// times each, in one run; the medians and their ratios are printed, the
// ratio last.
// Then the same file through the workbench as a user meets it: the
// application made as it starts (host, workspace controller and models,
// canvas, the QML page), the import wizard opened over the scene and its
// preview and import asked as its buttons ask them, with the same probe
// over each until the window has settled (the cards and the canvas drawn);
// the end-to-end import against the floor is printed last.

#include "BenchSupport.h"
#include "ProcessMemory.h"
#include "BenchWorkbench.h"
#include "HostMainWindow.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "TrovaAutoHostProtocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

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

using BenchWorkbench::measure;
using BenchWorkbench::Run;
using BenchWorkbench::settle;
using BenchWorkbench::SettleMs;

Run measure(HostMainWindow &host, const char *command, const QVariantMap &payload)
{
    return measure([&](Run &run) {
        const QVariantMap answer = host.trovaAutoWorkspaceCommand(QLatin1String(command), payload);
        run.succeeded = answer.value(QLatin1String(Answer::Success)).toBool();
        run.message = answer.value(QLatin1String(Answer::Message)).toString();
    });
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

QObject *findWithMethod(QObject *root, const char *signature)
{
    for (QObject *child : root->findChildren<QObject *>()) {
        if (child->metaObject()->indexOfMethod(signature) >= 0)
            return child;
    }
    return nullptr;
}

// The preview and import through the workbench, as the wizard asks them.
bool throughWorkbench(const QString &network, const QString &csv, qint64 sceneId, Run &preview, Run &import)
{
    QQuickView *view = nullptr;
    TrovaAutoWorkspaceController *controller = BenchWorkbench::open(network, &view);
    if (!controller)
        return false;
    const QString sceneKey = QStringLiteral("scene:%1").arg(sceneId);
    QElapsedTimer opening;
    opening.start();
    while (controller->selectedSceneId() != sceneKey && opening.elapsed() < 60000) {
        settle(100);
        controller->selectScene(sceneKey);
    }
    QObject *dialogs = findWithMethod(view->rootObject(), "openTrajectoryImport()");
    if (controller->selectedSceneId() != sceneKey || !dialogs)
        return BenchWorkbench::failed("the scene is not selected");
    settle(SettleMs);
    QMetaObject::invokeMethod(dialogs, "openTrajectoryImport");
    auto *dialog = view->rootObject()->findChild<QObject *>(QStringLiteral("trajectoryImportDialog"));
    if (!dialog)
        return BenchWorkbench::failed("the import wizard does not open");
    // What choosing the file sets, the file's header read.
    const QVariantMap inspection = controller->inspectExternalTrajectoryCsv(csv);
    dialog->setProperty("sourceFilePath", csv);
    dialog->setProperty("csvInspectionReady", inspection.value(QStringLiteral("valid")));
    dialog->setProperty("csvColumns", inspection.value(QStringLiteral("columns")));
    dialog->setProperty("stepKey", QStringLiteral("align"));
    settle(SettleMs);
    preview = measure(
        [&](Run &run) {
            QMetaObject::invokeMethod(dialog, "requestPreview");
            run.succeeded = dialog->property("resultReady").toBool();
            run.message = controller->lastUserMessage();
        },
        SettleMs);
    import = measure(
        [&](Run &run) {
            QMetaObject::invokeMethod(dialog, "confirmImport");
            run.succeeded = controller->participantTrajectoryImportSummary().value(QStringLiteral("imported")).toBool();
            run.message = controller->lastUserMessage();
        },
        SettleMs);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Memory as the launcher sets it up.
    ProcessMemory::setUp(argv);
    // The workbench's project index, logs and settings in a folder of the
    // run's own, never beside the program.
    QTemporaryDir dir;
    qputenv("TROVA_LOG_DIR", dir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qputenv("TROVA_CONFIG_FILE", dir.filePath(QStringLiteral("trova_config.json")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    app.setProperty(ApplicationProperty::RuntimeDirectory, dir.filePath(QStringLiteral("runtime")));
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
        previews.push_back(preview.processorMs);
        previewMiB.push_back(preview.mib);
        previewStalls.push_back(preview.stallMs);
        imports.push_back(import.processorMs);
        importMiB.push_back(import.mib);
        importStalls.push_back(import.stallMs);
        const double before = BenchSupport::processorMs();
        const qint64 fields = splitFields(csv);
        floors.push_back(BenchSupport::processorMs() - before);
        if (fields < qint64(Objects) * Points * 11)
            return 1;
    }
    Run workbenchPreview, workbenchImport;
    const bool workbench = throughWorkbench(network, csv, sceneId, workbenchPreview, workbenchImport);
    for (const Run &run : {workbenchPreview, workbenchImport}) {
        if (workbench && !run.succeeded) {
            std::fprintf(stderr, "workbench refused: %s\n", qPrintable(run.message));
            return 1;
        }
    }
    // The workbench tears down as the application quits.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    if (!workbench)
        return 1;

    using BenchSupport::median;
    const double floor = median(floors);
    std::printf("%d rows, %.0f MiB of CSV\n", Objects * Points, QFile(csv).size() / double(1 << 20));
    std::printf("preview: %.0f ms of processor time, %.0f MiB above before it, longest stall of the window thread %.0f ms\n",
                median(previews), median(previewMiB), median(previewStalls));
    std::printf("import:  %.0f ms of processor time, %.0f MiB above before it, longest stall of the window thread %.0f ms\n",
                median(imports), median(importMiB), median(importStalls));
    std::printf("through the workbench (until the window settled, %d ms after each answer):\n", SettleMs);
    std::printf("  preview: %.0f ms to the answer, longest stall of the window thread %.0f ms\n",
                workbenchPreview.ms, workbenchPreview.stallMs);
    std::printf("  import:  %.0f ms to the answer, %.0f ms until the window settled (%.0f ms of processor time), "
                "longest stall of the window thread %.0f ms\n",
                workbenchImport.ms, workbenchImport.settledMs, workbenchImport.processorMs, workbenchImport.stallMs);
    std::printf("reading and splitting the file line by line: %.0f ms of processor time\n", floor);
    std::printf("host alone: preview %.2fx, import %.2fx the line-by-line reading\n", median(previews) / floor,
                median(imports) / floor);
    std::printf("\nimport through the workbench, end to end, against the floor: %.2fx in processor time\n",
                workbenchImport.processorMs / floor);
    return 0;
}
