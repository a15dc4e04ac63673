/*
 * Finds runtime folders from the environment and from where this library was loaded.
 */
#include "HostRuntimeDirectory.h"

#include "TrovaAutoHostProtocol.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>

#include <dlfcn.h>

namespace HostRuntimeDirectory {

void adoptFromEnvironment()
{
    const QString runtime = qEnvironmentVariable("TROVA_WIN_RUNTIME_DIR");
    // Needs the application object to exist already, as it carries the property.
    if (!runtime.isEmpty() && qApp)
        qApp->setProperty(TrovaAutoHostProtocol::ApplicationProperty::RuntimeDirectory, runtime);
}

QString libraryFolder()
{
    Dl_info info{};
    // Looks up this function's own address to learn which file contains it.
    if (::dladdr(reinterpret_cast<void *>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace HostRuntimeDirectory
