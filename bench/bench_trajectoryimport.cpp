// The reference host's preview and import of a trajectory CSV of one
// million rows (1,000 objects of 1,000 points, every column given; other
// sizes as arguments: bench_trajectoryimport OBJECTS POINTS [host]) into a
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
// Before those, in a process no import has yet grown, the same file
// through the workbench as a user meets it, shown on an X display: the
// application made as it starts (host, workspace controller and models,
// canvas, the QML page), the import wizard opened over the
// scene at its correction step, the file chosen, and its "下一步" (the
// preview), "确认导入" (the import), then the ribbon's "撤销" (the import
// taken back), "恢复" (done again) and "保存场景" (the scene written to
// the file) clicked through the X server. After
// each click the status bar is clicked every so often until the window
// answers at once: each step is timed from its click to the first click
// answered after its answer (or a later one that waited), in wall time,
// and in processor time until the process is quiet (under a tenth of a
// core for a second; work left for later turns counts, and a step still
// busy after ten minutes gets its figures so far and no ratio), with the longest a click waited, the step's peak
// resident memory and what stays resident after it (the import's also against what the application held before the
// preview). The end-to-end import (both steps) against the floor is printed last.

#include "BenchMouse.h"
#include "BenchProduct.h"
#include "BenchSupport.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

using namespace BenchMouse;
using namespace TrovaAutoHostProtocol;

namespace {

int Objects = 1000;
int Points = 1000;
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
    for (const char *column :
         {"object_id", "time", "x", "y", "z", "heading", "speed", "participant_type", "length", "width", "height"})
        fieldMap.insert(QLatin1String(column), QLatin1String(column));
    return {{TrajectoryImport::FragmentSceneId, sceneId},
            {TrajectoryImport::SourceFilePath, path},
            {TrajectoryImport::ParticipantKind, TrajectoryWord::Mixed},
            {TrajectoryImport::FieldMap, fieldMap},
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

// One step of the wizard as a user takes it: a click on its button (which
// must read `text`), then clicks on the status bar until the window answers
// them at once. `run` takes the wall time from the click to the answer
// (`answered`), and to the first click answered after it or a later one
// that waited: the processor time of all the process's threads over that
// span, and the longest a click waited.
// What a step leaves: its peak resident memory, what is held once the
// process went quiet, and how long that took.
struct Aftermath
{
    double peakMiB = -1;
    double residentMiB = -1;
    // Whether the process went quiet, the seconds waited for it and the
    // processor time the last of them took.
    bool quiet = false;
    int waitedS = 0;
    double lastSecondMs = -1;
};

// The process is quiet once a second costs it less than a tenth of a core;
// a step still busy after the cap is reported with its raw figures.
constexpr int QuietSpanMs = 1000;
constexpr double QuietMsPerSpan = QuietSpanMs / 10.0;
constexpr int QuietCapS = 600;

bool clickStep(Mouse &mouse, ClickProbe &probe, const QElapsedTimer &clock, QQuickItem *button, const char *text,
               const std::function<bool()> &answered, Run *run, Aftermath *after)
{
    const QString shown = button->property(button->property("label").isValid() ? "label" : "text").toString();
    if (shown != QString::fromUtf8(text) || !button->isEnabled()) {
        std::fprintf(stderr, "workbench: no %s button to click\n", text);
        return false;
    }
    probe.clear();
    const bool peakReset = BenchSupport::resetPeakResident();
    const double before = BenchSupport::processorMs();
    const double clickedAt = clock.nsecsElapsed() / 1e6;
    mouse.clickAt(centreOf(button));
    probe.start();
    const bool done = BenchSupport::waitFor(answered, 600000, 10);
    const double answeredAt = clock.nsecsElapsed() / 1e6;
    run->ms = answeredAt - clickedAt;
    if (!done) {
        probe.stop();
        std::fprintf(stderr, "workbench: %s is not answered\n", text);
        return false;
    }
    if (probe.settle(clickedAt, before, answeredAt, run) == 0) {
        std::fprintf(stderr, "workbench: no click answered after %s\n", text);
        return false;
    }
    // What the window goes on doing in later turns while it answers (the
    // routes drawn a batch at a time) is the step's work too: counted until
    // the process is quiet, however steadily it is busy before that.
    double busyUntil = BenchSupport::processorMs();
    while (after->waitedS < QuietCapS) {
        settle(QuietSpanMs);
        const double now = BenchSupport::processorMs();
        after->lastSecondMs = now - busyUntil;
        ++after->waitedS;
        if (after->lastSecondMs < QuietMsPerSpan) {
            after->quiet = true;
            break;
        }
        busyUntil = now;
    }
    run->processorMs = std::max(run->processorMs, busyUntil - before);
    if (peakReset)
        after->peakMiB = BenchSupport::peakResidentKiB() / 1024.0;
    after->residentMiB = BenchSupport::residentKiB() / 1024.0;
    return true;
}

// The preview and import through the workbench shown on the display, its
// wizard's buttons clicked through the X server.
bool throughWorkbench(const QString &network, const QString &csv, qint64 sceneId, Run &preview, Run &import, Run &undo,
                      Run &redo, Run &save, Aftermath after[6])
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
    QQuickItem *spot = findItem(view->contentItem(), QStringLiteral("statusSaveState"));
    if (controller->selectedSceneId() != sceneKey || !dialogs || !spot)
        return BenchWorkbench::failed("the scene is not selected");
    settle(SettleMs);
    QMetaObject::invokeMethod(dialogs, "openTrajectoryImport");
    auto *dialog = view->rootObject()->findChild<QObject *>(QStringLiteral("trajectoryImportDialog"));
    auto *content = dialog ? dialog->property("contentItem").value<QQuickItem *>() : nullptr;
    QQuickItem *next = content ? findItem(content, QStringLiteral("nextButton")) : nullptr;
    if (!next)
        return BenchWorkbench::failed("the import wizard does not open");
    // What choosing the file sets, the file's header read.
    const QVariantMap inspection = controller->inspectExternalTrajectoryCsv(csv);
    dialog->setProperty("sourceFilePath", csv);
    dialog->setProperty("csvInspectionReady", inspection.value(QStringLiteral("valid")));
    dialog->setProperty("csvColumns", inspection.value(QStringLiteral("columns")));
    dialog->setProperty("stepKey", QStringLiteral("align"));
    settle(SettleMs);
    // The application's own, the network open, before the preview.
    after[0].residentMiB = BenchSupport::residentKiB() / 1024.0;
    // Each step answers with the summary of what the host read.
    int answers = 0;
    const QObject counting;
    QObject::connect(controller, &TrovaAutoWorkspaceController::participantTrajectoryImportSummaryChanged, &counting,
                     [&answers] { ++answers; });
    Mouse mouse;
    QElapsedTimer clock;
    clock.start();
    // Clicks at the status bar, under the wizard's modal overlay while it is
    // open: they reach the window and do nothing.
    ClickProbe probe(mouse, spot, clock);
    if (!clickStep(
            mouse, probe, clock, next, "下一步", [&answers] { return answers > 0; }, &preview, &after[1]))
        return false;
    preview.succeeded =
        dialog->property("stepKey").toString() == QLatin1String("confirm") && dialog->property("resultReady").toBool();
    preview.message = controller->lastUserMessage();
    if (!preview.succeeded)
        return true;
    answers = 0;
    if (!clickStep(
            mouse, probe, clock, next, "确认导入", [&answers] { return answers > 0; }, &import, &after[2]))
        return false;
    import.succeeded = controller->participantTrajectoryImportSummary().value(QStringLiteral("imported")).toBool();
    import.message = controller->lastUserMessage();
    if (!import.succeeded)
        return true;
    // The import taken back, as a user who chose the wrong file would.
    QQuickItem *undoTool = findItem(view->contentItem(), QStringLiteral("ribbonTool_undo"));
    if (!undoTool)
        return BenchWorkbench::failed("no undo tool");
    int drafts = 0;
    QObject::connect(controller, &TrovaAutoWorkspaceController::sceneDraftChanged, &counting, [&drafts] { ++drafts; });
    if (!clickStep(
            mouse, probe, clock, undoTool, "撤销", [&drafts] { return drafts > 0; }, &undo, &after[3]))
        return false;
    const auto draftCards = [controller] {
        return controller->sceneDraftCardCount(QStringLiteral("motor"))
               + controller->sceneDraftCardCount(QStringLiteral("nonmotor"))
               + controller->sceneDraftCardCount(QStringLiteral("pedestrian"));
    };
    undo.succeeded = draftCards() < Objects;
    undo.message = controller->lastUserMessage();
    if (!undo.succeeded)
        return true;
    // Done again, then the scene written to the network's file.
    QQuickItem *redoTool = findItem(view->contentItem(), QStringLiteral("ribbonTool_redo"));
    QQuickItem *saveTool = findItem(view->contentItem(), QStringLiteral("ribbonTool_saveScene"));
    if (!redoTool || !saveTool)
        return BenchWorkbench::failed("no redo or save tool");
    drafts = 0;
    if (!clickStep(
            mouse, probe, clock, redoTool, "恢复", [&drafts] { return drafts > 0; }, &redo, &after[4]))
        return false;
    redo.succeeded = draftCards() == Objects;
    redo.message = controller->lastUserMessage();
    int saves = 0;
    QObject::connect(controller, &TrovaAutoWorkspaceController::sceneSaveStateChanged, &counting,
                     [&saves] { ++saves; });
    if (!clickStep(
            mouse, probe, clock, saveTool, "保存场景", [&saves] { return saves > 0; }, &save, &after[5]))
        return false;
    save.succeeded = true;
    save.message = controller->lastUserMessage();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3) {
        Objects = std::max(1, std::atoi(argv[1]));
        Points = std::max(2, std::atoi(argv[2]));
    }
    const bool hostOnly = argc >= 4 && qstrcmp(argv[3], "host") == 0;
    // The workbench's project index, logs and settings in a folder of the
    // run's own, never beside the program.
    QTemporaryDir dir;
    BenchSupport::keepFilesIn(dir.path());
    // The workbench draws on an X display and is clicked through it.
    const BenchProduct::VirtualDisplay display;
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
    // The workbench first, as a user meets it: in a process whose heap no
    // earlier import grew (the host's own rounds below keep what they make).
    Run workbenchPreview, workbenchImport, workbenchUndo, workbenchRedo, workbenchSave;
    Aftermath after[6];
    if (!hostOnly) {
        const bool workbench = BenchWorkbench::insideEventLoop([&] {
            return throughWorkbench(network, csv, sceneId, workbenchPreview, workbenchImport, workbenchUndo,
                                    workbenchRedo, workbenchSave, after);
        });
        for (const Run &run : {workbenchPreview, workbenchImport, workbenchUndo}) {
            if (workbench && !run.succeeded) {
                std::fprintf(stderr, "workbench refused: %s\n", qPrintable(run.message));
                return 1;
            }
        }
        if (!workbench)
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
    using BenchSupport::median;
    const double floor = median(floors);
    std::printf("%d objects of %d points, %.0f MiB of CSV\n", Objects, Points, QFile(csv).size() / double(1 << 20));
    std::printf(
        "preview: %.0f ms of processor time, %.0f MiB above before it, longest stall of the window thread %.0f ms\n",
        median(previews), median(previewMiB), median(previewStalls));
    std::printf(
        "import:  %.0f ms of processor time, %.0f MiB above before it, longest stall of the window thread %.0f ms\n",
        median(imports), median(importMiB), median(importStalls));
    // The first import makes every route's items; later rounds import the
    // same routes again, whose items the host still holds.
    std::printf("import by round:");
    for (double ms : imports)
        std::printf(" %.0f ms", ms);
    std::printf("\n");
    std::printf("reading and splitting the file line by line: %.0f ms of processor time\n", floor);
    std::printf("host alone: preview %.2fx, import %.2fx the line-by-line reading\n", median(previews) / floor,
                median(imports) / floor);
    std::fflush(stdout);
    if (hostOnly)
        return 0;

    std::printf("\nthrough the workbench, clicked on the display, to the first click the window answered after:\n");
    for (const auto &[name, run, held] :
         {std::tuple("下一步 (preview)", &workbenchPreview, &after[1]),
          std::tuple("确认导入 (import)", &workbenchImport, &after[2]),
          std::tuple("撤销 (undo)", &workbenchUndo, &after[3]), std::tuple("恢复 (redo)", &workbenchRedo, &after[4]),
          std::tuple("保存场景 (save)", &workbenchSave, &after[5])}) {
        std::printf("  %s: click to answer %.0f ms; click to an answered click %.0f ms, %.0f ms of processor "
                    "time %s; a click waited at most %.0f ms; peak resident %.0f MiB, %.0f MiB after; ",
                    name, run->ms, run->settledMs, run->processorMs, held->quiet ? "until quiet" : "so far",
                    run->stallMs, held->peakMiB, held->residentMiB);
        std::printf("%s after %d s, the last second %.0f ms of processor time\n", held->quiet ? "quiet" : "not quiet",
                    held->waitedS, held->lastSecondMs);
    }
    std::printf("resident memory: the application's own before the preview %.0f MiB; after the import %.0f MiB, "
                "%.0f MiB above it\n",
                after[0].residentMiB, after[2].residentMiB, after[2].residentMiB - after[0].residentMiB);
    // A step still busy at the cap has an unknown cost: its figure so far is
    // printed above, and no ratio.
    if (!after[1].quiet || !after[2].quiet) {
        std::printf("\nthrough the workbench: not quiet after %d s, no ratio against the floor\n", QuietCapS);
        return 1;
    }
    std::printf("\nimport through the workbench, the click until quiet, against the floor: %.2fx in "
                "processor time\n",
                workbenchImport.processorMs / floor);
    std::printf("preview and import through the workbench, end to end (each click until quiet), against "
                "the floor: %.2fx in processor time\n",
                (workbenchPreview.processorMs + workbenchImport.processorMs) / floor);
    return 0;
}
