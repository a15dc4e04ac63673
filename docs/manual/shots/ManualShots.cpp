// Takes the user manual's screenshots: the real workbench with the reference
// host as its host window, on the X display it is given, walked through the
// steps the manual describes. Everything it makes apart from the pictures
// (the network, the demos, logs, settings, results) stays in a temporary
// folder of its own.
//
// Usage: trova-manual-shots <folder for the pictures>

#include "ShotTour.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The build's output shows what went wrong, not the workbench's chatter.
void warningsOnly(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        QTextStream(stderr) << message << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    // Settings and caches go to the temporary folder too, not the user's home.
    QTemporaryDir home;
    if (!home.isValid() || argc != 2) {
        QTextStream(stderr) << "usage: trova-manual-shots <folder for the pictures>\n";
        return 2;
    }
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        qputenv(variable, home.path().toLocal8Bit());
    qInstallMessageHandler(warningsOnly);
    QApplication application(argc, argv);
    ShotTour tour(home.path(), QDir(QCoreApplication::arguments().at(1)).absolutePath());
    return tour.run() ? 0 : 1;
}
