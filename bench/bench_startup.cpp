// Start-up and idle memory of the product, each against a bare QQuickView
// showing one rectangle, measured in the same run:
//  - the first frame of Corvex without a network and with one (a demo
//    network named on the command line), and the first frame that shows
//    that network's workspace, each from the start of the process;
//  - resident memory 10 s after that demo is open, also against the peak
//    resident memory of `trova-sim` running the same demo's traffic (the
//    simulation without a user interface).
// Every start is a fresh process with folders of its own; the rounds
// alternate between the floor and the product so that the machine's load
// falls on both alike. The same program, started with --bare-view, is the
// floor. Both draw on an X display as users see them (a virtual one of their
// own unless DISPLAY names one and QT_QPA_PLATFORM is not offscreen): the
// offscreen platform draws without OpenGL, which neither would on a desktop.

#include "BenchProduct.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QProcess>
#include <QQuickView>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr char BareViewOption[] = "--bare-view";
constexpr int Rounds = 5;
constexpr int IdleSeconds = 10;

const char *const FloorQml = "import QtQuick 2.15\n"
                             "Rectangle { width: 640; height: 480; color: \"#06111d\" }\n";

// The floor: one rectangle in a view, the scene graph chosen as the
// workbench chooses it; "first-frame" once it is on screen.
int runBareView(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QOpenGLContext context;
        if (!context.create())
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    }
    QQuickView view;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&view] {
        std::puts("first-frame");
        std::fflush(stdout);
        QObject::disconnect(&view, &QQuickWindow::frameSwapped, nullptr, nullptr);
    });
    view.setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    view.show();
    return QGuiApplication::exec();
}

// The peak resident memory of `program` run with `arguments` to its end, as
// the system counted it; -1 when it did not start or failed.
double peakResidentMiB(const QString &program, const QStringList &arguments)
{
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t silent;
    posix_spawn_file_actions_init(&silent);
    posix_spawn_file_actions_addopen(&silent, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&silent, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv.front(), &silent, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&silent);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0;
}

// The product, or with --bare-view the floor, started from its own folder.
BenchProduct::Start measure(const QString &program, const QStringList &arguments, const QList<QByteArray> &marks,
                            int idleSeconds)
{
    QTemporaryDir dir;
    QStringList withFloor = arguments;
    if (withFloor.value(0) == QLatin1String(BareViewOption)) {
        QFile qml(dir.filePath(QStringLiteral("floor.qml")));
        qml.open(QIODevice::WriteOnly);
        qml.write(FloorQml);
        qml.close();
        withFloor << qml.fileName();
    }
    return BenchProduct::start(program, withFloor, marks, idleSeconds);
}

void printRow(const char *path, const std::vector<double> &now, const std::vector<double> &floor, const char *unit,
              const char *floorName = "floor")
{
    std::vector<double> ratios;
    for (size_t i = 0; i < now.size(); ++i)
        ratios.push_back(now[i] / floor[i]);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-44s now %8.1f %s  %s %8.1f %s  ratio %.2fx (rounds %.2fx-%.2fx)\n", path,
                BenchSupport::median(now), unit, floorName, BenchSupport::median(floor), unit,
                BenchSupport::median(now) / BenchSupport::median(floor), *low, *high);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], BareViewOption) == 0)
        return runBareView(argc, argv);

    QCoreApplication application(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString corvex = QCoreApplication::applicationDirPath() + QStringLiteral("/Corvex");
    const QString simulation = QCoreApplication::applicationDirPath() + QStringLiteral("/trova-sim");
    const QString demo = QStringLiteral(TROVA_DEMO_DIR "/demo-cross-intersection.trova");
    if (!QFile::exists(corvex) || !QFile::exists(simulation) || !QFile::exists(demo)) {
        std::fprintf(stderr, "build Corvex, trova-sim and the demos first\n");
        return 2;
    }

    const BenchProduct::VirtualDisplay display;
    std::vector<double> floorFrame, homeFrame, networkFrame, workspaceFrame, floorMemory, demoMemory,
        simulationMemory;
    for (int round = 0; round < Rounds; ++round) {
        // The product's demo is copied for every start: an open may write
        // beside it.
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("十字交叉口.trova"));
        QFile::copy(demo, project);

        const BenchProduct::Start floor = measure(self, {QLatin1String(BareViewOption)}, {"first-frame"}, IdleSeconds);
        const BenchProduct::Start home = measure(corvex, {}, {"first-frame"}, 0);
        const BenchProduct::Start network = measure(corvex, {project}, {"first-frame", "workspace-frame"}, IdleSeconds);
        const double simulationPeak = peakResidentMiB(simulation, {project});
        if (!floor.complete(1) || !home.complete(1) || !network.complete(2) || floor.residentMiB < 0
            || network.residentMiB < 0 || simulationPeak < 0) {
            std::fprintf(stderr, "round %d: a start showed no frame, or trova-sim failed\n", round + 1);
            return 1;
        }
        std::printf("round %d: floor %.0f ms %.1f MiB; no network %.0f ms; with a network %.0f ms, workspace %.0f ms, "
                    "%.1f MiB; trova-sim peak %.1f MiB\n",
                    round + 1, floor.milliseconds[0], floor.residentMiB, home.milliseconds[0],
                    network.milliseconds[0], network.milliseconds[1], network.residentMiB, simulationPeak);
        std::fflush(stdout);
        floorFrame.push_back(floor.milliseconds[0]);
        homeFrame.push_back(home.milliseconds[0]);
        networkFrame.push_back(network.milliseconds[0]);
        workspaceFrame.push_back(network.milliseconds[1]);
        floorMemory.push_back(floor.residentMiB);
        demoMemory.push_back(network.residentMiB);
        simulationMemory.push_back(simulationPeak);
    }
    std::printf("\nmedians of %d rounds, against a bare QQuickView with one rectangle:\n", Rounds);
    printRow("first frame, no network", homeFrame, floorFrame, "ms ");
    printRow("first frame, a network on the command line", networkFrame, floorFrame, "ms ");
    printRow("first frame of that network's workspace", workspaceFrame, floorFrame, "ms ");
    printRow("that memory, against trova-sim on that demo", demoMemory, simulationMemory, "MiB", "peak ");
    printRow("resident memory 10 s after opening a demo", demoMemory, floorMemory, "MiB");
    return 0;
}
