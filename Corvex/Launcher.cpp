/*
 * Takes the application from its Qt settings to its exit code in run(). It builds the
 * QApplication, prepares paths, log and translations, calls the subclass's screen and window
 * hooks, and stays in the event loop until that ends; afterExec() then runs before the code is
 * returned. The order matters: FileHelper gets its base folder before the log and translation
 * steps ask it for theirs, and Qt's messages are redirected once the logger exists.
 */
#include "Launcher.h"

#include "ApplicationLog.h"
#include "ConsoleAttachment.h"
#include "FileHelper.h"
#include "TROVA_MODEL.h"
#include "TROVA_NET.h"
#include "TROVA_WIN.h"
#include "TranslatorChoice.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

#include <spdlog/spdlog.h>

Launcher::Launcher(int argc, char **argv)
    : mArgc(argc)
    , mArgv(argv)
{
}

Launcher::~Launcher()
{
    delete mApplication;
}

int Launcher::run()
{
    // Qt takes this attribute and QT_SCALE_FACTOR into account only if they are set before the
    // QApplication is built.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    qputenv("QT_SCALE_FACTOR", "1");
    QCoreApplication::setOrganizationName(QStringLiteral("Mervale"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("mervale.net"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvex"));
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);

    delete mApplication;
    mApplication = new QApplication(mArgc, mArgv);
    // Owned by the application. It listens only if the interrupt pipe was opened before this
    // point.
    new ConsoleInterruptWatcher(mApplication);

    initPaths();
    initLogger();
    initTranslators();
    qInstallMessageHandler(messageHandler);

    initScreen();
    launchMainWindow();
    const int result = QApplication::exec();
    afterExec();
    return result;
}

void Launcher::initPaths()
{
    // The program's own folder, not argv[0]: started through PATH, argv[0] is
    // a bare name and Qt plug-ins would load from the current folder.
    QString baseDir = QCoreApplication::applicationDirPath();
    baseDir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "plugins" is appended without a separator below, so the folder has to end in exactly this
    // slash.
    if (!baseDir.endsWith(QLatin1Char('/')))
        baseDir.append(QLatin1Char('/'));
    FileHelper::setBaseDirPath(baseDir);
    QCoreApplication::addLibraryPath(baseDir + QStringLiteral("plugins"));
}

void Launcher::initLogger()
{
    const QString filePath = FileHelper::logDir(QString()) + QStringLiteral("/spdlogs/logfile");
    std::shared_ptr<spdlog::logger> logger = ApplicationLog::start(filePath);
    logger->log(spdlog::source_loc{__FILE__, __LINE__, "Launcher::initLogger"}, spdlog::level::info,
                "spdlog start logging now");
    TROVA_MODEL::registerSpdlogger(logger);
    TROVA_NET::registerSpdlogger(logger);
    TROVA_WIN::registerSpdlogger(logger);
}

void Launcher::initTranslators()
{
    const TranslatorFiles files = chooseTranslatorFiles(FileHelper::readConfigFile(), FileHelper::appDir());
    for (const QString &file : {files.productFile, files.qtFile}) {
        // An empty name means that chooseTranslatorFiles() wants no such translation.
        if (file.isEmpty())
            continue;
        auto *translator = new QTranslator(mApplication);
        // A file that does not load is skipped without a message; its translator stays with
        // mApplication until that is deleted.
        if (translator->load(file))
            QCoreApplication::installTranslator(translator);
    }
}

void Launcher::scheduleExit(int code)
{
    // QCoreApplication::exit() has no effect before exec() runs, so the call waits in a zero timer
    // for the loop to start.
    QTimer::singleShot(0, mApplication, [code] { QCoreApplication::exit(code); });
}
