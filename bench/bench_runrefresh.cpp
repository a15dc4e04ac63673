// The running application's refresh end to end, against its floor: a run
// of at least 10,000 vehicles on a signalised 16 x 16 grid in the reference
// host (most spread over its lanes as it starts, the rest from its flows),
// the workbench made as the application makes it (the UI bridge over the
// hidden host: session, workspace front and its monitors, canvas
// controller, the canvas with the host's view), and one runtime refresh
// timed from asking the host to every listener told and the canvas
// painted; against deep-copying the host's latest frame of the run in the
// same process. First the run runs for a few seconds as a user watches
// it, and the window thread's processor time per refresh is taken with all
// a refresh brings along (the monitors sample the moving vehicles every
// half second, the canvas paints), the painting apart: every refresh there
// reads a new frame. Then the run is paused while single refreshes and
// their stages are timed, so that each one reads the same number of
// vehicles: a paused run's refresh takes no monitor samples, and finds the
// frame the last one read. The process takes its memory as the launched
// application does.
// (The 12 x 12 sample grid holds about 8,000 vehicles, hence the larger
// one.)

#include "BenchRuns.h"
#include "BenchSupport.h"
#include "HostMainWindow.h"
#include "HostSimulation.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "SimulationFrame.h"
#include "TROVA_WIN.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoStartupController.h"
#include "TrovaAutoUiBridge.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>
#include <vector>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

namespace {

constexpr int GridSide = 16;
constexpr double GridSpacing = 200;
constexpr double VehiclesPerHour = 3000;
constexpr int WantedVehicles = 10000;
// Put on the lanes as the run starts; its flows add the rest.
constexpr int SeededVehicles = 9000;
constexpr qint64 FillTimeoutMs = 150000;
constexpr int Rounds = 30;
constexpr qint64 RunningMs = 5000;
const QSize CanvasSize(1600, 1000);

// The median of the times taken, in milliseconds; and of the processor
// time, when asked for.
template<typename Work>
double medianMs(Work work, double *processorMs = nullptr)
{
    std::vector<double> times;
    std::vector<double> processor;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer clock;
        const double processorStart = BenchSupport::processorMs();
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
        processor.push_back(BenchSupport::processorMs() - processorStart);
    }
    if (processorMs)
        *processorMs = BenchSupport::median(std::move(processor));
    return BenchSupport::median(std::move(times));
}

// The application, adding up the processor time its thread spends in the
// widgets' paint events.
class PaintTimingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || mPainting)
            return QApplication::notify(receiver, event);
        mPainting = true;
        const double start = BenchSupport::threadProcessorMs();
        const bool done = QApplication::notify(receiver, event);
        paintingMs += BenchSupport::threadProcessorMs() - start;
        mPainting = false;
        return done;
    }
    double paintingMs = 0;

private:
    bool mPainting = false;
};

// Counts the paints of a widget.
struct PaintCounter : QObject
{
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

bool succeeded(TrovaAutoProjectOpenService *service, const char *command, const QVariantMap &payload = {})
{
    const TrovaAutoWorkspaceCommandResult result = service->runWorkspaceCommand(key(command), payload);
    if (!result.success)
        std::fprintf(stderr, "%s refused: %s\n", command, qUtf8Printable(result.message));
    return result.success;
}

} // namespace

int main(int argc, char *argv[])
{
    PaintTimingApplication app(argc, argv);
    QTemporaryDir dir;
    BenchSupport::keepFilesIn(dir.path());
    app.setProperty(ApplicationProperty::RuntimeDirectory, dir.filePath(QStringLiteral("runtime")));
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::buildGrid(net, GridSide, GridSpacing);
    TROVA_NET::RoadNetSamples::addFlows(net, VehiclesPerHour);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    const QString path = dir.filePath(QStringLiteral("grid.trova"));
    if (!dir.isValid() || !TROVA_NET::RoadNetFile::save(net, path)) {
        std::fprintf(stderr, "the network cannot be written\n");
        return 1;
    }

    TrovaAutoShellWindow shell;
    auto *host = dynamic_cast<HostMainWindow *>(classFactoryWithConfig(R"({"__trovaauto_compat_host":true})"));
    if (!host) {
        std::fprintf(stderr, "no reference host\n");
        return 1;
    }
    // The bridge's service deletes the host window.
    auto *bridge = new TrovaAutoUiBridge(nullptr, host);
    bridge->setShellWindow(&shell);
    TrovaAutoProjectOpenService *service = bridge->projectOpenService();
    if (!service->openProject(path).ok) {
        std::fprintf(stderr, "the project does not open\n");
        return 1;
    }
    emit bridge->startupController()->projectOpened(path);
    const QVariantMap start{{key(Payload::Mode), key(RunMode::Preview)},
                            {key(Payload::SelectedSceneId), QString()},
                            {key(Payload::EgoAssignments), QVariantList()},
                            {key(Payload::SimulationMultiplier), 1000}};
    if (!succeeded(service, Command::FileSaveNet) || !succeeded(service, Command::SimPreviewStart, start))
        return 1;
    // The canvas shown as the application shows it, the whole network in view.
    QString attachError;
    if (!service->attachNativeCanvas(&attachError)) {
        std::fprintf(stderr, "the canvas does not attach: %s\n", qUtf8Printable(attachError));
        return 1;
    }
    shell.resize(CanvasSize);
    shell.show();
    shell.setNativeCanvasGeometry(QRectF(QPointF(), CanvasSize), true);
    bridge->canvasController()->fitNetworkInView();
    auto *view = shell.nativeCanvasHost()->findChild<QGraphicsView *>();
    if (!view) {
        std::fprintf(stderr, "no view in the canvas\n");
        return 1;
    }

    // The run starts with its vehicles spread over the lanes, then fills
    // up from its flows while the application refreshes as it does: a
    // loaded machine steps too slowly to fill it from the flows alone.
    int vehicles = 0;
    const auto vehiclesNow = [&] {
        const auto frame = host->simulation().frame();
        vehicles = frame ? int(frame->vehicles.size()) : 0;
        return vehicles;
    };
    if (!BenchSupport::waitFor([&] { return host->simulation().frame() != nullptr; }, FillTimeoutMs, 50)
        || !host->simulation().withSimulation(
            [&net](TROVA_MODEL::Simulation &simulation) { BenchRuns::spread(net, simulation, SeededVehicles); })) {
        std::fprintf(stderr, "the run does not start\n");
        return 1;
    }
    if (!BenchSupport::waitFor([&] { return vehiclesNow() >= WantedVehicles; }, FillTimeoutMs, 50)) {
        std::fprintf(stderr, "the run reached %d vehicles, not %d\n", vehicles, WantedVehicles);
        return 1;
    }
    // The run running as a user watches it: the window's thread's processor
    // time per refresh over a few seconds, with all a refresh brings along
    // (the monitors' samples of moving vehicles, the painting).
    // A refresh counts as drawn when the canvas paints after it, before
    // the next one.
    int refreshes = 0;
    int drawn = 0;
    PaintCounter paints(view->viewport());
    int paintsAtRefresh = 0;
    const QMetaObject::Connection counting =
        QObject::connect(service, &TrovaAutoProjectOpenService::workspaceSnapshotRefreshed, [&] {
            if (refreshes > 0 && paints.count > paintsAtRefresh)
                ++drawn;
            ++refreshes;
            paintsAtRefresh = paints.count;
        });
    const double runningStart = BenchSupport::threadProcessorMs();
    const double paintingStart = app.paintingMs;
    QElapsedTimer running;
    running.start();
    BenchSupport::waitFor([&running] { return running.elapsed() >= RunningMs; }, 2 * RunningMs, 100);
    const double runningPerRefresh = refreshes ? (BenchSupport::threadProcessorMs() - runningStart) / refreshes : 0.0;
    const double paintingPerRefresh = refreshes ? (app.paintingMs - paintingStart) / refreshes : 0.0;
    const double unpaintedPerRefresh = runningPerRefresh - paintingPerRefresh;
    const double runningSeconds = running.elapsed() / 1000.0;
    const double refreshesPerSecond = refreshes / runningSeconds;
    const double paintsPerSecond = paints.count / runningSeconds;
    QObject::disconnect(counting);
    // The last refresh, once what it left behind is done.
    app.processEvents();
    if (refreshes > 0 && paints.count > paintsAtRefresh)
        ++drawn;

    if (!succeeded(service, Command::SimPreviewPause, {{key(Payload::Mode), key(RunMode::Preview)}}))
        return 1;
    app.processEvents();
    const auto frame = host->simulation().frame();
    vehicles = frame ? int(frame->vehicles.size()) : 0;
    if (vehicles < WantedVehicles) {
        std::fprintf(stderr, "the run paused at %d vehicles, not %d\n", vehicles, WantedVehicles);
        return 1;
    }

    // A paused run shows no new frame: a refresh reads the host's same
    // list again and paints only what it changes itself, as in the
    // application.
    double refreshProcessor = 0;
    const double refresh = medianMs(
        [&] {
            service->refreshRuntimeSnapshot();
            app.processEvents();
        },
        &refreshProcessor);

    // The stages one by one, each on the same frame: the host's answer, the
    // session's reading of it, the workspace front with its monitors, the
    // canvas controller, and the events a refresh leaves behind with the
    // whole view repainted.
    const double hostMap = medianMs([&] { host->trovaAutoRuntimeSnapshotForUi(); });
    const QString refreshReason = QLatin1String(RefreshReason::Refresh);
    TrovaAutoWorkspaceSnapshot taken;
    const double take = medianMs([&] { taken = service->takeWorkspaceSnapshot(path, refreshReason); });
    taken.copyFullMembersFrom(service->currentSnapshot());
    const double front = medianMs([&] { bridge->workspaceController()->refreshFromWorkspaceSnapshot(taken); });
    qint64 batch = service->currentSnapshot().snapshotBatch;
    const double canvas = medianMs([&] {
        TrovaAutoWorkspaceSnapshot next = taken;
        next.snapshotBatch = ++batch;
        bridge->canvasController()->applyRefreshedSnapshot(next);
    });
    std::vector<double> events;
    for (int i = 0; i < Rounds; ++i) {
        service->refreshRuntimeSnapshot();
        QElapsedTimer clock;
        clock.start();
        view->viewport()->update();
        app.processEvents();
        events.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double painting = BenchSupport::median(events);
    double copyProcessor = 0;
    const double copy = medianMs(
        [&] {
            TROVA_MODEL::SimulationFrame copied = *frame;
            copied.vehicles.detach();
            copied.lamps.detach();
            copied.pedestrians.detach();
            copied.events.detach();
            if (copied.vehicles.size() != vehicles)
                std::fprintf(stderr, "vehicles lost in the copy\n");
        },
        &copyProcessor);
    const int shown = service->currentSnapshot().monitor.vehicleItems.size();
    delete bridge;

    std::printf("Runtime refresh end to end (host, session, workspace front, monitors, canvas) on a %d x %d grid,\n"
                "median of %d, the run paused at %d vehicles (%d in the workbench's snapshot)\n\n",
                GridSide, GridSide, Rounds, vehicles, shown);
    std::printf("  refresh end to end:         %8.2f ms (%.2f us a vehicle)\n", refresh,
                vehicles ? refresh * 1000 / vehicles : 0.0);
    std::printf("    host's answer:            %8.2f ms\n", hostMap);
    std::printf("    session's reading:        %8.2f ms\n", take - hostMap);
    std::printf("    workspace front:          %8.2f ms\n", front);
    std::printf("    canvas controller:        %8.2f ms\n", canvas);
    std::printf("    events, whole view painted: %6.2f ms\n", painting);
    std::printf("  deep copy of the frame:     %8.2f ms (%.1f ns a vehicle)\n", copy,
                vehicles ? copy * 1e6 / vehicles : 0.0);
    std::printf("  in processor time: refresh %.2f ms, deep copy %.2f ms\n", refreshProcessor, copyProcessor);
    std::printf("  the run running: %.1f refreshes a second (%d of %d drawn on the canvas), %.1f paints a second,\n"
                "    %.2f ms of the window thread's processor time a refresh: painting %.2f ms, the rest %.2f ms\n",
                refreshesPerSecond, drawn, refreshes, paintsPerSecond, runningPerRefresh, paintingPerRefresh,
                unpaintedPerRefresh);
    std::printf("  peak resident memory: %.1f MiB\n", BenchSupport::peakResidentKiB() / 1024.0);
    std::printf("\nrefresh against the deep copy: %.1fx, in processor time %.1fx (aim: within 5x)\n",
                copy > 0 ? refresh / copy : 0.0, copyProcessor > 0 ? refreshProcessor / copyProcessor : 0.0);
    std::printf("the running run's refresh (window thread) against the deep copy, in processor time: %.1fx;\n"
                "  without the painting: %.1fx\n",
                copyProcessor > 0 ? runningPerRefresh / copyProcessor : 0.0,
                copyProcessor > 0 ? unpaintedPerRefresh / copyProcessor : 0.0);
    return 0;
}
