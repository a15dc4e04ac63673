#pragma once

#include "HostRootInterface.h"
#include "PluginHostConfig.h"

#include <QObject>
#include <QPointer>

class CustomerNet;
class CustomerSimulator;
class HostMainWindow;
class TrovaPlugin;

// One host that CorvexFactory built around a plug-in: the main window, the
// root interface, and the plug-in's life in it. The plug-in is initialised
// and asked for its callback objects first; the host publishes it and its
// root interface (corvexPlugin(), vexoPlugin() …), hands the network
// callbacks to the window and does what the configuration says. It closes
// when its window closes, when the application quits or when it is deleted,
// whichever comes first: the window goes, nothing is published any more,
// and then the plug-in is unloaded, once.
class PluginHost : public QObject
{
    Q_OBJECT

public:
    PluginHost(TrovaPlugin *plugin, const PluginHostConfig &config);
    ~PluginHost() override;

    // Builds the host; false with the reason in `error`, the host then
    // closed already.
    bool start(QString *error);
    void close();
    // Closes every host not closed yet, the last built first.
    static void closeAll();

    TrovaInterface *root() { return &mRoot; }
    bool closed() const { return mClosed; }

private:
    void publish();
    void withdraw();
    void quitAtEnd();

    TrovaPlugin *mPlugin;
    PluginHostConfig mConfig;
    HostRootInterface mRoot;
    QPointer<HostMainWindow> mWindow;
    CustomerNet *mCustomerNet = nullptr;
    CustomerSimulator *mCustomerSimulator = nullptr;
    bool mStarted = false;
    bool mClosed = false;
};
