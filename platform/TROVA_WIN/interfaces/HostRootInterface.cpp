/*
 * Ties the script interfaces to one host window and looks after the configuration and the plug-ins
 * taken in from memory. attach() passes the window on to the automation, window, simulation and
 * network interfaces, and keeps the callbacks that releasePlugins() later restores. Loading a
 * plug-in swaps the window's callbacks, which is why it needs a window and no active run.
 */
#include "HostRootInterface.h"

#include "HostMainWindow.h"

#include <QFileInfo>

#include <TrovaPlugin.h>

HostRootInterface::HostRootInterface()
    : mGui(this)
{
    // The base class gets the address of a member, which is constructed by the time this body runs
    // and lives as long as the root.
    setAutoAutomationInterface(&mAutomation);
}

HostRootInterface::~HostRootInterface() = default;

void HostRootInterface::attach(HostMainWindow *window, const QJsonObject &config, CustomerNet *hostNet,
                               CustomerSimulator *hostSimulator)
{
    mWindow = window;
    mConfig = config;
    mHostNet = hostNet;
    mHostSimulator = hostSimulator;
    mAutomation.attach(window);
    mGui.attach(window);
    mSimu.attach(window);
    mNet.attach(window);
    // A null window detaches the interfaces, and then there is no simulation to switch.
    if (window)
        window->simulation().setScriptObjects(true);
}

// A new session: an empty network, no run.
void HostRootInterface::initData()
{
    if (mWindow)
        mWindow->newNetworkForScript();
}

QJsonObject HostRootInterface::config()
{
    return mConfig;
}

void HostRootInterface::setConfigProperty(QString key, QVariant value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    // An unchanged value emits nothing, so a slot on configChanged() that writes the same value
    // back does not loop.
    if (mConfig.value(key) == json && mConfig.contains(key))
        return;
    mConfig.insert(key, json);
    emit configChanged();
}

QString HostRootInterface::currInfo()
{
    if (!mWindow)
        return QStringLiteral("Corvex：主机窗口已关闭");
    if (!mWindow->networkOpen())
        return QStringLiteral("Corvex：没有打开的路网");
    const QString file = QFileInfo(mWindow->network().filePath()).fileName();
    HostSimulation &run = mWindow->simulation();
    // active() is asked first because a paused run is still active.
    const QString state = !run.active()  ? QStringLiteral("未在仿真")
                          : run.paused() ? QStringLiteral("仿真已暂停")
                                         : QStringLiteral("仿真运行中");
    // Both texts go in with one arg() call, so a file name that itself contains %2 is left as it
    // is.
    return QStringLiteral("Corvex：路网 %1，%2").arg(file, state);
}

// The plug-in's callbacks take over from the next run on; none is taken
// while a run calls the present ones.
bool HostRootInterface::loadPluginFromMem(TrovaPlugin *pPlugin)
{
    if (!pPlugin || !mWindow || mWindow->simulation().active() || mLoaded.contains(pPlugin))
        return false;
    pPlugin->init();
    mLoaded.append(pPlugin);
    // The plug-in loaded last wins: after A and then B, the window calls B's callbacks only, while
    // both stay loaded.
    mWindow->setCustomerNet(pPlugin->customerNet());
    mWindow->setCustomerSimulator(pPlugin->customerSimulator());
    return true;
}

// A run that uses the plug-ins' callbacks ends first; the window gets the
// callbacks of the plug-in it was built around back.
void HostRootInterface::releasePlugins()
{
    if (mLoaded.isEmpty())
        return;
    if (mWindow) {
        if (mWindow->simulation().active())
            mWindow->stopRun();
        // The host's callbacks go back before the unloading below, so that the window holds none
        // of an unloaded plug-in.
        mWindow->setCustomerNet(mHostNet);
        mWindow->setCustomerSimulator(mHostSimulator);
    }
    // The list is emptied first, so a plug-in that calls releasePlugins() from unload() finds
    // nothing left to do. Unloading runs backwards: A, B loaded gives B, A unloaded.
    const QList<TrovaPlugin *> loaded = std::exchange(mLoaded, {});
    for (auto plugin = loaded.rbegin(); plugin != loaded.rend(); ++plugin)
        (*plugin)->unload();
}

GuiInterface *HostRootInterface::guiInterface()
{
    return &mGui;
}

NetInterface *HostRootInterface::netInterface()
{
    return &mNet;
}

SimuInterface *HostRootInterface::simuInterface()
{
    return &mSimu;
}

TrovaAutonomous::ITrovaAutoInterface *HostRootInterface::autoInterface()
{
    return &mAutoInterface;
}
