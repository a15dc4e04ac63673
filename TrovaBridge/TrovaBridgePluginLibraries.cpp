// Source plug-in libraries: lib<name>.so in plugins/trovabridgesource under
// the application directory, exporting `QString name()` and
// `IBridgeSourcePlugin *create()`. Libraries are never unloaded.

#include "TrovaBridge.h"

#include "FileHelper.h"
#include "IBridgeSourcePlugin.h"

#include <QFileInfo>
#include <QLibrary>

#include <mutex>

namespace {

using NameFunction = QString (*)();
using CreateFunction = IBridgeSourcePlugin *(*)();

// The name comes from the bridge's user and becomes part of a path that is
// loaded and run: it must stay inside the plug-in folder.
bool isPlainFileName(const QString &fileName)
{
    return !fileName.isEmpty() && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QLatin1String(".."));
}

QString pluginFolder()
{
    QString appDir = FileHelper::appDir();
    while (appDir.endsWith(QLatin1Char('/')))
        appDir.chop(1);
    return appDir + QStringLiteral("/plugins/trovabridgesource/");
}

} // namespace

bool TrovaBridge::loadSrcPluginLib(const std::string &fileName)
{
    const QString name = QString::fromStdString(fileName);
    if (!isPlainFileName(name))
        return false;
    const QString path = pluginFolder() + QStringLiteral("lib") + name + QStringLiteral(".so");
    if (!QFileInfo::exists(path))
        return false;
    QLibrary library(path);
    if (!library.isLoaded() && !library.load())
        return false;
    const auto nameFunction = reinterpret_cast<NameFunction>(library.resolve("name"));
    if (!nameFunction)
        return false;
    const std::string pluginName = nameFunction().toStdString();

    std::unique_lock<std::shared_mutex> lock(mLock);
    if (mSrcPluginCreators.count(pluginName))
        return true;
    const auto createFunction = reinterpret_cast<CreateFunction>(library.resolve("create"));
    if (!createFunction)
        return false;
    mSrcPluginCreators.emplace(pluginName, [createFunction] { return createFunction(); });
    return true;
}

int TrovaBridge::loadSrcPluginLibs()
{
    return 0;
}

IBridgeSourcePlugin *TrovaBridge::createSrcPluginBy(const std::string &pluginName,
                                                    const BridgeFlowBuilder &flowBuilder)
{
    std::function<IBridgeSourcePlugin *()> creator;
    {
        std::shared_lock<std::shared_mutex> lock(mLock);
        const auto it = mSrcPluginCreators.find(pluginName);
        if (it == mSrcPluginCreators.end())
            return nullptr;
        creator = it->second;
    }
    IBridgeSourcePlugin *plugin = creator();
    if (!plugin)
        return nullptr;
    // A plug-in that registration refuses still goes to the caller, who can
    // tell by getSrcPluginId answering -1.
    if (flowBuilder)
        registerSrcPlugin(plugin, flowBuilder);
    return plugin;
}
