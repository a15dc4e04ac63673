// The wait between "停止仿真" and the result, end to end, against its floor:
// the demo crossroads (its traffic and signal plans) opened in the
// workbench over the reference host as the application opens it, its first
// scene run at 1000x until one simulated hour has passed, then stopped as
// the run bar stops it; timed from the stop to the workbench's
// evaluationCompleted. The floor: the result folder's nine files copied into
// a fresh folder, each flushed to disk as the result's own files are.

#include "BenchSupport.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "TROVA_WIN.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 RunMs = 3600 * 1000;
constexpr qint64 TimeoutMs = 30 * 60 * 1000;

// The folder's files written anew and flushed: the floor of any result.
qint64 copyFlushed(const QString &from, const QString &to)
{
    qint64 bytes = 0;
    QDir().mkpath(to);
    for (const QFileInfo &info : QDir(from).entryInfoList(QDir::Files)) {
        QFile source(info.absoluteFilePath());
        QFile target(to + QLatin1Char('/') + info.fileName());
        if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
            return -1;
        const QByteArray content = source.readAll();
        bytes += target.write(content);
        target.flush();
        fsync(target.handle());
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TROVA_NET::RoadNet net;
    QString error;
    if (!dir.isValid() || !TROVA_NET::RoadNetFile::load(TROVA_DEMO_DIR "/demo-cross-intersection.trova", net, &error)) {
        std::fprintf(stderr, "the demo does not open: %s\n", qUtf8Printable(error));
        return 1;
    }
    // Long enough that the stop, not the run's end, ends it.
    TROVA_NET::RoadRunSettings settings = net.runSettings();
    settings.durationSec = 2 * RunMs / 1000;
    net.setRunSettings(settings);
    const QString path = dir.filePath(QStringLiteral("十字交叉口.trova"));
    const QString output = dir.filePath(QStringLiteral("output"));
    if (!TROVA_NET::RoadNetFile::save(net, path) || !QDir().mkpath(output)) {
        std::fprintf(stderr, "the network cannot be written\n");
        return 1;
    }
    BenchSupport::keepFilesIn(dir.path());
    app.setProperty("trovaAutoRuntimeDirectory", dir.path());

    TrovaAutoShellWindow shell;
    // The bridge's service deletes the host window.
    auto *bridge = new TrovaAutoUiBridge(nullptr, classFactoryWithConfig(R"({"__trovaauto_compat_host":true})"));
    bridge->setShellWindow(&shell);
    bridge->setStartupArguments({QStringLiteral("TROVA DUDA"), path});
    TrovaAutoWorkspaceController *workspace = bridge->workspaceController();
    TrovaAutoProjectOpenService *service = bridge->projectOpenService();
    if (!BenchSupport::waitFor([&] { return workspace->projectState() == QLatin1String("ProjectOpen")
                                   && workspace->sceneModel()->rowCount() > 0; },
                               TimeoutMs, 20)) {
        std::fprintf(stderr, "the project does not open\n");
        return 1;
    }
    workspace->configuration().setFolderChooser([&output](const QString &, const QString &) { return output; });
    workspace->chooseResultOutputDirectory();
    workspace->selectScene(QStringLiteral("scene:1"));
    if (!workspace->setSimulationSpeed(1000)
        || !workspace->startLiveSimulation(workspace->liveSimulationEgoAssignmentItems())) {
        std::fprintf(stderr, "the run does not start: %s\n", qUtf8Printable(workspace->lastUserMessage()));
        return 1;
    }
    QElapsedTimer running;
    running.start();
    if (!BenchSupport::waitFor([&] { return service->currentSnapshot().run.simulationTimeMs >= RunMs; }, TimeoutMs, 20))
        return 1;
    const double runSeconds = running.elapsed() / 1000.0;
    const qint64 stoppedAtMs = service->currentSnapshot().run.simulationTimeMs;

    QSignalSpy completed(workspace, &TrovaAutoWorkspaceController::evaluationCompleted);
    QElapsedTimer wait;
    wait.start();
    if (!workspace->requestSimulationCommand(QStringLiteral("stop")))
        return 1;
    const double stopCallMs = wait.nsecsElapsed() / 1e6;
    if (!BenchSupport::waitFor([&] { return !completed.isEmpty(); }, TimeoutMs, 20))
        return 1;
    const double resultMs = wait.nsecsElapsed() / 1e6;
    const QString archive = workspace->evaluationResult().value(QStringLiteral("archivePath")).toString();

    QElapsedTimer copy;
    copy.start();
    const qint64 bytes = copyFlushed(archive, dir.filePath(QStringLiteral("copy")));
    const double floorMs = copy.nsecsElapsed() / 1e6;
    delete bridge;

    std::printf("Scene 1 of the demo crossroads (traffic 600/h, signal plans) at 1000x: %.1f s simulated in %.1f s\n",
                stoppedAtMs / 1000.0, runSeconds);
    std::printf("  the stop command itself:          %9.1f ms\n", stopCallMs);
    std::printf("  stop to evaluationCompleted:      %9.1f ms\n", resultMs);
    std::printf("  floor, the %.1f MB written anew:  %9.1f ms\n", bytes / 1e6, floorMs);
    std::printf("\nstop to result against the floor: %.1fx\n", floorMs > 0 ? resultMs / floorMs : 0.0);
    return bytes > 0 ? 0 : 1;
}
