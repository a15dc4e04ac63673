#pragma once

#include "BridgeSourcePluginInfo.h"
#include "ITrovaBridge.h"
#include "TrovaBridgeGlobal.h"

#include <atomic>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

class BridgeSrcPluginHandler;
class IBridgeSourcePlugin;

// Hosts source plug-ins: gives each an id, handles all signals of one plug-in
// on one of its handler threads (a session table per plug-in, a new flow per
// message) and sends data back to a plug-in's session.
//
// Use: construct, store in gpTrovaBridge, init(), load libraries and create or
// register plug-ins; a registered plug-in belongs to the bridge, which
// releases it when it is destroyed. All operations may be called from any
// thread; the tables are guarded.
class TROVABRIDGE_EXPORT TrovaBridge : public ITrovaBridge
{
    Q_OBJECT

public:
    // What registerSrcPlugin answers instead of an id; nothing changes then.
    enum RegisterFailure : long {
        NullPlugin = -1,
        EmptyFlowBuilder = -2,
        PluginLimitReached = -3,
        NoHandlerThread = -4,
        AlreadyRegistered = -5,
    };

    TrovaBridge();
    ~TrovaBridge() override;

    bool init() override;

    bool loadSrcPluginLib(const std::string &fileName) override;
    int loadSrcPluginLibs() override;
    IBridgeSourcePlugin *createSrcPluginBy(const std::string &pluginName,
                                           const BridgeFlowBuilder &flowBuilder) override;

    long registerSrcPlugin(IBridgeSourcePlugin *plugin, const BridgeFlowBuilder &flowBuilder) override;
    bool bindFlowBuilder(long id, BridgeFlowBuilder flowBuilder) override;
    bool sendMessageToSrcPlugin(long id, const QString &sessionId, QByteArray &&data,
                                const QString &text) override;
    bool sendMessageToSrcPlugin(long id, const QString &sessionId, const QByteArray &data,
                                const QString &text) override;

    long getSrcPluginId(IBridgeSourcePlugin *plugin) override;
    // The record stays valid while the plug-in is registered; lock its mLock
    // to read its tables.
    BridgeSourcePluginInfo *getSrcPluginInfo(long id);
    QSharedPointer<IBridgeFlow> getFlow(long id, const QString &sessionId, long flowId) override;
    std::shared_ptr<ICustomerBridge> getCustomerBridge() const override;

    // gpTrovaBridge, when it holds a TrovaBridge.
    static std::shared_ptr<TrovaBridge> GlobalInstance();

    // The last plug-in id handed out, by any bridge of the process.
    static std::atomic<long> mLatestPluginId;

private:
    friend class BridgeSrcPluginHandler;

    // Run on the plug-in's handler thread, `sender` being the plug-in that
    // emitted (never dereferenced: it may be gone).
    void openSession(QObject *sender, const QString &sessionId);
    void deliverMessage(QObject *sender, const QString &sessionId, std::shared_ptr<void> message);
    void openSessionWithMessage(QObject *sender, const QString &sessionId, std::shared_ptr<void> message);
    void closeSession(QObject *sender, const QString &sessionId);
    void closePlugin(QObject *sender);

    BridgeSourcePluginInfo *infoOfSender(QObject *sender, long *id) const;
    // False when the session is open already.
    bool insertSession(BridgeSourcePluginInfo *info, long id, const QString &sessionId);
    // Drops the message when the session is not open.
    void deliverToNewFlow(BridgeSourcePluginInfo *info, const QString &sessionId, std::shared_ptr<void> message);

    bool invokeRecvMessage(long id, const QString &sessionId, const QByteArray &data, const QString &text);

    std::unordered_map<IBridgeSourcePlugin *, long> mSrcPluginIds;
    std::unordered_map<long, BridgeSourcePluginInfo *> mSrcPluginInfos;
    std::unordered_map<std::string, std::function<IBridgeSourcePlugin *()>> mSrcPluginCreators;
    std::vector<BridgeSrcPluginHandler *> mSrcPluginHandlers;
    std::shared_ptr<ICustomerBridge> mpCustomerBridge;

    // Guards the four tables above. Never held while plug-in or flow code
    // runs, so that code may call the bridge again.
    mutable std::shared_mutex mLock;
};
