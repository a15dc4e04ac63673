/*
 * Runs one plug-in's host from start() to close(). start() makes the window, initialises the
 * plug-in, publishes the root interface and then opens the network and starts the run, if asked
 * for. The window's end, the application's quit, a failed start and the destructor all lead to
 * close(), which takes effect once.
 */
#include "PluginHost.h"

#include "HostAccessors.h"
#include "HostMainWindow.h"
#include "HostRegistry.h"

#include <QCoreApplication>
#include <QTimer>

#include <TrovaPlugin.h>

namespace {

// The hosts that exist, on the application's thread.
QList<PluginHost *> &existingHosts()
{
    static QList<PluginHost *> hosts;
    return hosts;
}

} // namespace

PluginHost::PluginHost(TrovaPlugin *plugin, const PluginHostConfig &config)
    : mPlugin(plugin)
    , mConfig(config)
{
    existingHosts().append(this);
}

PluginHost::~PluginHost()
{
    close();
    existingHosts().removeOne(this);
}

void PluginHost::closeAll()
{
    // A copy, so that a change to the list while a host closes does not upset the loop.
    const QList<PluginHost *> hosts = existingHosts();
    for (auto host = hosts.rbegin(); host != hosts.rend(); ++host)
        (*host)->close();
}

bool PluginHost::start(QString *error)
{
    HostWindowConfig windowConfig;
    windowConfig.opensWorkbench = false;
    mWindow = new HostMainWindow(windowConfig);
    mWindow->setAttribute(Qt::WA_DeleteOnClose);
    // When close() itself deletes the window, this calls it again, and mClosed makes that second
    // call return.
    connect(mWindow, &QObject::destroyed, this, [this] {
        mWindow.clear();
        close();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PluginHost::close);
    // Set before init(), so that a later failure's close() does its work and unloads the plug-in.
    mStarted = true;
    if (mPlugin) {
        mPlugin->init();
        mCustomerNet = mPlugin->customerNet();
        mCustomerSimulator = mPlugin->customerSimulator();
    }
    mWindow->setCustomerNet(mCustomerNet);
    mWindow->setCustomerSimulator(mCustomerSimulator);
    // The root gets its window and callbacks before it is published, and both come before the
    // network opens.
    mRoot.attach(mWindow, mConfig.json, mCustomerNet, mCustomerSimulator);
    publish();
    QString failure;
    if (!mConfig.netFile.isEmpty())
        failure = mWindow->openNetwork(mConfig.netFile);
    if (failure.isEmpty() && mConfig.runSeconds)
        failure = mWindow->startScriptedRun(*mConfig.runSeconds, mConfig.seed);
    if (!failure.isEmpty()) {
        *error = failure;
        close();
        return false;
    }
    if (mConfig.showWindow)
        mWindow->show();
    if (mConfig.quitAtEnd) {
        // Queued: the window announces the end from inside its own stop,
        // which must return before the window goes.
        if (mConfig.runSeconds)
            connect(mWindow, &HostMainWindow::runEnded, this, &PluginHost::quitAtEnd, Qt::QueuedConnection);
        else
            QTimer::singleShot(0, this, &PluginHost::quitAtEnd);
    }
    return true;
}

void PluginHost::quitAtEnd()
{
    close();
    QCoreApplication::quit();
}

void PluginHost::close()
{
    if (mClosed || !mStarted)
        return;
    // Set before the steps below, since deleting the window leads back here.
    mClosed = true;
    withdraw();
    // What a script took in goes first, then the window and its view, which
    // call the plug-in, before it unloads.
    mRoot.releasePlugins();
    // The root outlives the window, so it must drop its pointers to it and to the callbacks.
    mRoot.attach(nullptr, mConfig.json, nullptr, nullptr);
    delete mWindow.data();
    mCustomerNet = nullptr;
    mCustomerSimulator = nullptr;
    if (mPlugin)
        mPlugin->unload();
}

void PluginHost::publish()
{
    HostRegistry::publishCorvex(&mRoot, mPlugin);
    HostRegistry::publishVexo(&mRoot, mPlugin);
}

void PluginHost::withdraw()
{
    // Another host may have published since: if A and then B started, closing A leaves B's root in
    // place.
    if (corvexIFace() == &mRoot)
        HostRegistry::publishCorvex(nullptr, nullptr);
    if (vexoIFace() == &mRoot)
        HostRegistry::publishVexo(nullptr, nullptr);
}
