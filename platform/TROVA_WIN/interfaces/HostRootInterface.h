#pragma once

#include "HostAutoInterface.h"
#include "HostAutomationInterface.h"
#include "HostGuiInterface.h"
#include "HostNetInterface.h"
#include "HostSimuInterface.h"
#include "TROVA_WIN.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <TrovaInterface.h>

class CustomerNet;
class CustomerSimulator;
class HostMainWindow;

// The host's root interface, which it publishes for scripts (HostRegistry):
// its configuration, the plug-ins taken in from memory, and the window,
// simulation, network and automation interfaces over the host's window.
// Before a window is attached, and after it went, they reach nothing.
class TROVA_WIN_EXPORT HostRootInterface : public TrovaInterface
{
    Q_OBJECT

public:
    HostRootInterface();
    ~HostRootInterface() override;

    // The window the interfaces work on, with the configuration the host was
    // built with and the callbacks of the plug-in it was built around (what
    // releasePlugins() gives the window back).
    void attach(HostMainWindow *window, const QJsonObject &config, CustomerNet *hostNet,
                CustomerSimulator *hostSimulator);

    void initData() override;
    QJsonObject config() override;
    void setConfigProperty(QString key, QVariant value) override;
    QString currInfo() override;
    bool loadPluginFromMem(TrovaPlugin *pPlugin) override;
    void releasePlugins() override;
    GuiInterface *guiInterface() override;
    NetInterface *netInterface() override;
    SimuInterface *simuInterface() override;
    TrovaAutonomous::ITrovaAutoInterface *autoInterface() override;

private:
    QPointer<HostMainWindow> mWindow;
    QJsonObject mConfig;
    CustomerNet *mHostNet = nullptr;
    CustomerSimulator *mHostSimulator = nullptr;
    QList<TrovaPlugin *> mLoaded;
    HostAutoInterface mAutoInterface;
    HostAutomationInterface mAutomation;
    HostGuiInterface mGui;
    HostSimuInterface mSimu;
    HostNetInterface mNet;
};
