/*
 * Carries out the window-specific steps of a launcher run: it sets the interface font and stores
 * the screen scale, gets the main window from a library beside the program, and starts a
 * distributed run if the configuration asks for one. The libraries are entered through resolved
 * symbols cast to the factory types below, so those types must match what the libraries export. A
 * missing main-window library or window ends the program with code 1; a missing distributed-run
 * library does not.
 */
#include "WindowLauncher.h"

#include "FileHelper.h"
#include "LibraryLoader.h"
#include "ScreenHelperWin.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaInterfaceFont.h"
#include "TrovaGlobals.h"

#include <QApplication>
#include <QFont>
#include <QJsonObject>
#include <QLibrary>
#include <QSettings>
#include <QWidget>

namespace Library = TrovaAutoHostProtocol::Library;

namespace {

using ClassFactory = QWidget *(*)(void *);
using ClassFactoryWithArgv = QWidget *(*)(char **, int);
using ClusterFactory = ITrovaCluster *(*)();

QString libraryPath(const char *fileName)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
}

} // namespace

WindowLauncher::WindowLauncher(int argc, char **argv)
    : Launcher(argc, argv)
{
}

WindowLauncher::~WindowLauncher()
{
    // The window goes before the library objects because its code comes from the main-window
    // library. The pointer reads null if something else has already deleted the window, and
    // deleting null does nothing.
    delete mMainWindow.data();
    delete mDistributedRunLibrary;
    delete mMainWindowLibrary;
}

void WindowLauncher::initScreen()
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 1.0;
    ScreenHelperWin::screenPropties(x, y, width, height, scale);
    QSettings(QStringLiteral("Mervale"), QStringLiteral("Corvex")).setValue(QStringLiteral("monitorScale"), scale);

    TrovaInterfaceFont::substituteWhereMissing();
    QFont font;
    font.setFixedPitch(true);
    font.setFamily(QLatin1String(TrovaInterfaceFont::Family));
    font.setPixelSize(13);
    QApplication::setFont(font);
}

void WindowLauncher::launchMainWindow()
{
    mMainWindowLibrary = loadLibrary(libraryPath(Library::MainWindowFile));
    if (!mMainWindowLibrary) {
        // Without a window nothing would ever end the event loop.
        scheduleExit(1);
        return;
    }

    QWidget *window = nullptr;
    // mArgc counts the program name, so 1 means that no arguments are left. With "--single" it is
    // 2, and the factory that takes the arguments is used.
    if (mArgc == 1) {
        if (auto factory = reinterpret_cast<ClassFactory>(mMainWindowLibrary->resolve(Library::ClassFactory)))
            window = factory(nullptr);
    } else if (auto factory = reinterpret_cast<ClassFactoryWithArgv>(
                   mMainWindowLibrary->resolve(Library::ClassFactoryWithArgv))) {
        window = factory(mArgv, mArgc);
    }
    if (!window) {
        qWarning("Corvex: the main-window library has no factory or made no main window; exiting");
        scheduleExit(1);
        return;
    }
    mMainWindow = window;

    const QJsonObject config = FileHelper::readConfigFile();
    // A missing key or a value that is not a boolean, such as "true" in quotes, counts as false.
    if (!config.isEmpty() && config.value(QStringLiteral("__distributed")).toBool(false))
        startDistributedRun();

    mMainWindow->showMaximized();
    if (gpOnlineInterface)
        gpOnlineInterface->start();
}

void WindowLauncher::afterExec()
{
}

void WindowLauncher::startDistributedRun()
{
    // On failure the main window is still shown, and no exit is scheduled.
    mDistributedRunLibrary = loadLibrary(libraryPath(Library::DistributedRunFile));
    if (!mDistributedRunLibrary)
        return;
    if (auto factory = reinterpret_cast<ClusterFactory>(mDistributedRunLibrary->resolve(Library::ClassFactory))) {
        gpTrovaCluster = factory();
        if (gpTrovaCluster)
            gpTrovaCluster->start();
    }
}
