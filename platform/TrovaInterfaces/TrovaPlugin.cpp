/*
 * Keeps what a plug-in says about itself and supplies callbacks that do nothing, for a plug-in to
 * override where it has something to add. The five descriptive texts are fixed at construction,
 * while the library, folders and configuration can be replaced at any time through their setters.
 * Getters return copies, so changing a result does not change the plug-in.
 */
#include "TrovaPlugin.h"

#include <QFileInfo>

#include <atomic>
#include <utility>

namespace {

// One flag for the whole process, not one per plug-in object; atomic, so threads may read and set
// it at once.
std::atomic<bool> gIsPlugin{false};

} // namespace

TrovaPlugin::TrovaPlugin(QString name, QString description, QString category, QString version,
                         QString uuid)
    : mName(std::move(name)),
      mDescription(std::move(description)),
      mCategory(std::move(category)),
      mVersion(std::move(version)),
      mUuid(std::move(uuid))
{
}

TrovaPlugin::~TrovaPlugin() = default;

void TrovaPlugin::init() {}

void TrovaPlugin::unload() {}

CustomerGui *TrovaPlugin::customerGui()
{
    return nullptr;
}

CustomerNet *TrovaPlugin::customerNet()
{
    return nullptr;
}

CustomerSimulator *TrovaPlugin::customerSimulator()
{
    return nullptr;
}

void TrovaPlugin::unEnableActions() {}

void TrovaPlugin::enableActions() {}

void TrovaPlugin::callMethod(QString methodName, QList<void *> params)
{
    // Each call overwrites the previous record; before the first, the name is empty and the count
    // 0. An override that does not call this version leaves the record as it was.
    mLastCalledMethod = std::move(methodName);
    mLastCalledParamCount = params.size();
}

QString TrovaPlugin::projName()
{
    return {};
}

QString TrovaPlugin::name()
{
    return mName;
}

QString TrovaPlugin::description()
{
    return mDescription;
}

QString TrovaPlugin::category()
{
    return mCategory;
}

QString TrovaPlugin::version()
{
    return mVersion;
}

QString TrovaPlugin::uuid()
{
    return mUuid;
}

QString TrovaPlugin::library()
{
    return mLibrary;
}

void TrovaPlugin::setLibrary(QString lib)
{
    mLibrary = std::move(lib);
}

// Worked out from the text alone: the file is never looked at.
QString TrovaPlugin::pluginFileName()
{
    // For "plugins/demo.tar.gz" this gives "demo.tar.gz".
    return QFileInfo(mLibrary).fileName();
}

QString TrovaPlugin::pluginFileBaseName()
{
    // Cuts at the last dot only: "demo.tar.gz" gives "demo.tar".
    return QFileInfo(mLibrary).completeBaseName();
}

QString TrovaPlugin::pluginFileSuffix()
{
    // Gives the part after the last dot, without the dot: "gz" for "demo.tar.gz".
    return QFileInfo(mLibrary).suffix();
}

QString TrovaPlugin::workspace()
{
    return mWorkspace;
}

void TrovaPlugin::setWorkspace(QString workspace)
{
    mWorkspace = std::move(workspace);
}

QString TrovaPlugin::corvexDir()
{
    return mCorvexDir;
}

void TrovaPlugin::setCorvexDir(QString dir)
{
    mCorvexDir = std::move(dir);
}

QJsonObject TrovaPlugin::corvexConfig()
{
    return mCorvexConfig;
}

void TrovaPlugin::setCorvexConfig(QJsonObject obj)
{
    // Replaces the whole configuration, including keys set one at a time before.
    mCorvexConfig = std::move(obj);
}

void TrovaPlugin::setConfigProperty(QString key, QJsonValue value)
{
    // Adds the key, or overwrites its value if present; the other keys stay.
    mCorvexConfig.insert(key, value);
}

bool TrovaPlugin::isPlugin()
{
    return gIsPlugin;
}

void TrovaPlugin::setIsPlugin(bool isPlugin)
{
    gIsPlugin = isPlugin;
}

QString TrovaPlugin::lastCalledMethod() const
{
    return mLastCalledMethod;
}

int TrovaPlugin::lastCalledParamCount() const
{
    return mLastCalledParamCount;
}
