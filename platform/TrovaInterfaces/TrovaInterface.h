#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

class GuiInterface;
class ITrovaAutoAutomationInterface;
class NetInterface;
class SimuInterface;
class TrovaPlugin;
namespace TrovaAutonomous {
class ITrovaAutoInterface;
}

// The root of the host API: a script reaches every other host interface from
// it. The host application owns it. Made elsewhere than by the host, it has
// an empty configuration, loads no plug-in and reaches no interface.
class TROVAINTERFACES_EXPORT TrovaInterface : public QObject
{
    Q_OBJECT

public:
    TrovaInterface();
    ~TrovaInterface() override;

    // Gets the host ready for a new session's data.
    virtual void initData();
    // The host's configuration, and one key of it set.
    virtual QJsonObject config();
    virtual void setConfigProperty(QString key, QVariant value);
    // Which worker of a cluster this host is (0: a host of its own).
    virtual int workerKey();
    // A line about the host: what it runs now.
    virtual QString currInfo();
    // Takes a plug-in that is already in memory into the running host; false
    // when it cannot. The host holds it until releasePlugins().
    virtual bool loadPluginFromMem(TrovaPlugin *pPlugin);
    virtual void releasePlugins();
    virtual GuiInterface *guiInterface();
    virtual NetInterface *netInterface();
    virtual SimuInterface *simuInterface();
    // The host's service for externally driven vehicles; null where the host
    // offers none.
    virtual TrovaAutonomous::ITrovaAutoInterface *autoInterface();

    // The host's automation tools, or null; the host that owns them sets
    // them (scripts cannot).
    ITrovaAutoAutomationInterface *autoAutomationInterface();
    void setAutoAutomationInterface(ITrovaAutoAutomationInterface *automation);

signals:
    // The configuration changed (setConfigProperty).
    void configChanged();

private:
    ITrovaAutoAutomationInterface *mAutomation = nullptr;
};
