#pragma once

#include "IBridgeFlow.h"
#include "ICustomerBridge.h"
#include "TrovaInterfacesGlobal.h"

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>
#include <string>

class IBridgeSourcePlugin;

// Base of the publish/subscribe bridge: hosts source plug-ins, hands each
// message of their sessions to a flow, and sends data back to a session.
class TROVAINTERFACES_EXPORT ITrovaBridge : public QObject
{
public:
    ITrovaBridge();
    ~ITrovaBridge() override;

    // Prepares the base; false when the bridge cannot run. The stand-in fails
    // when the environment variable TROVA_BRIDGE_INIT_RESULT is "false".
    virtual bool init();

    virtual bool loadSrcPluginLib(const std::string &fileName) = 0;
    virtual int loadSrcPluginLibs() = 0;
    virtual IBridgeSourcePlugin *createSrcPluginBy(const std::string &pluginName,
                                                   const BridgeFlowBuilder &flowBuilder) = 0;
    virtual long registerSrcPlugin(IBridgeSourcePlugin *plugin, const BridgeFlowBuilder &flowBuilder) = 0;
    virtual bool bindFlowBuilder(long id, BridgeFlowBuilder flowBuilder) = 0;
    virtual bool sendMessageToSrcPlugin(long id, const QString &sessionId, QByteArray &&data,
                                        const QString &text) = 0;
    virtual bool sendMessageToSrcPlugin(long id, const QString &sessionId, const QByteArray &data,
                                        const QString &text) = 0;
    virtual long getSrcPluginId(IBridgeSourcePlugin *plugin) = 0;
    virtual QSharedPointer<IBridgeFlow> getFlow(long id, const QString &sessionId, long flowId) = 0;
    virtual std::shared_ptr<ICustomerBridge> getCustomerBridge() const = 0;
};

// The bridge of the process, set by the bridge's user. Threads other than the
// user's read it through std::atomic_load, so set and clear it with
// std::atomic_store while they may run.
extern TROVAINTERFACES_EXPORT std::shared_ptr<ITrovaBridge> gpTrovaBridge;
