#include "CrashTrigger.h"
#include "HostMainWindow.h"
#include "HostOnlineInterface.h"
#include "HostRegistry.h"
#include "HostRootInterface.h"
#include "HostRuntimeDirectory.h"
#include "HostTranslation.h"
#include "TROVA_WIN.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaGlobals.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

// The switches a test uses to drive the launcher through every path:
// TROVA_WIN_FACTORY_RESULT=null makes the factories return no window,
// TROVA_WIN_CLOSE_AFTER_MS ends the application after that delay (the window
// may by then be hidden behind the workbench), TROVA_WIN_CRASH fails the
// process in the named way, and TROVA_WIN_RUNTIME_DIR gives the workbench
// that runtime folder (and so workspace), as an embedding host may, so that
// a test leaves nothing beside the program.
QWidget *createMainWindow(const HostWindowConfig &config = HostWindowConfig())
{
    if (qEnvironmentVariable("TROVA_WIN_FACTORY_RESULT") == QLatin1String("null")) {
        qInfo("TROVA_WIN: factory asked to return no window");
        return nullptr;
    }

    // The product's version, which the workbench shows and keys its release
    // notes on, unless the application embedding this host set its own.
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QStringLiteral(TROVA_PRODUCT_VERSION));

    HostRuntimeDirectory::adoptFromEnvironment();
    HostTranslation::install();

    static HostOnlineInterface onlineInterface;
    gpOnlineInterface = &onlineInterface;
    // What scripts in the process reach the host by.
    static HostRootInterface rootInterface;
    HostRegistry::publishCorvex(&rootInterface, nullptr);

    auto *window = new HostMainWindow(config);
    bool ok = false;
    const int closeAfterMs = qEnvironmentVariableIntValue("TROVA_WIN_CLOSE_AFTER_MS", &ok);
    if (ok && closeAfterMs >= 0)
        QTimer::singleShot(closeAfterMs, window, &QCoreApplication::quit);
    CrashTrigger::scheduleFromEnvironment(window);
    return window;
}

} // namespace

extern "C" QWidget *classFactory(void *)
{
    qInfo("TROVA_WIN: classFactory");
    return createMainWindow();
}

extern "C" QWidget *classFactoryWithArgv(char **argv, int argc)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    qInfo("TROVA_WIN: classFactoryWithArgv argc=%d args=%s", argc,
          qUtf8Printable(arguments.join(QLatin1Char(' '))));
    return createMainWindow();
}

extern "C" QWidget *classFactoryWithConfig(const char *compactJson)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(compactJson ? compactJson : ""), &error);
    if (!document.isObject()) {
        qWarning("TROVA_WIN: classFactoryWithConfig refused a configuration that is no JSON object: %s",
                 qUtf8Printable(error.errorString()));
        return nullptr;
    }
    const QJsonObject config = document.object();
    qInfo("TROVA_WIN: classFactoryWithConfig %s", compactJson);
    HostWindowConfig windowConfig;
    windowConfig.compatHost = config.value(QLatin1String(TrovaAutoHostProtocol::HostConfig::CompatHost)).toBool();
    return createMainWindow(windowConfig);
}
