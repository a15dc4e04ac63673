// A main-window library for the workbench's hidden-host tests, built as
// libTROVA_WIN.so beside the test program that loads it. It makes
// ScriptedHostWindow hosts and leaves what it was asked in the process
// environment:
//   SCRIPTED_HOST_FACTORY      the factory called and its argument
//   SCRIPTED_HOST_INITIALIZED  "0": the window reports no finished start-up
//   SCRIPTED_HOST_NULL         "1": the factory makes no window
//   SCRIPTED_HOST_MAKE_FOLDERS folders to make in the program folder first,
//                              separated by ":", as a host's start-up does
// Built with SCRIPTED_HOST_PLAIN_ONLY it exports classFactory alone.

#include "ScriptedHostWindow.h"
#include "TrovaAutoHostProtocol.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QWidget *makeHost(const QByteArray &call)
{
    qputenv("SCRIPTED_HOST_FACTORY", call);
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString &folder : qEnvironmentVariable("SCRIPTED_HOST_MAKE_FOLDERS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        programFolder.mkpath(folder);
    if (qEnvironmentVariable("SCRIPTED_HOST_NULL") == QLatin1String("1"))
        return nullptr;
    auto *window = new ScriptedHostWindow;
    window->setProperty(TrovaAutoHostProtocol::HostProperty::HiddenHostInitialized,
                        qEnvironmentVariable("SCRIPTED_HOST_INITIALIZED") != QLatin1String("0"));
    return window;
}

} // namespace

extern "C" Q_DECL_EXPORT QWidget *classFactory(void *reserved)
{
    return makeHost(QByteArray("classFactory:") + (reserved ? "pointer" : "null"));
}

#ifndef SCRIPTED_HOST_PLAIN_ONLY
extern "C" Q_DECL_EXPORT QWidget *classFactoryWithConfig(const char *compactJson)
{
    return makeHost(QByteArray("classFactoryWithConfig:") + compactJson);
}
#endif
