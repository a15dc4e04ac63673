// The handler-thread side of the bridge: sessions and flows of its plug-ins.
// A plug-in's record is changed only on its handler thread, and deleted only
// there or once that thread has ended, so a slot may use it after the table
// lock is released.

#include "TrovaBridge.h"

#include "IBridgeSourcePlugin.h"

#include <mutex>
#include <utility>

using BridgeSessionInfo = BridgeSourcePluginInfo::BridgeSessionInfo;

BridgeSourcePluginInfo *TrovaBridge::infoOfSender(QObject *sender, long *id) const
{
    // Found by address alone: a queued signal may outlive its sender.
    auto *plugin = static_cast<IBridgeSourcePlugin *>(sender);
    std::shared_lock<std::shared_mutex> lock(mLock);
    const auto pluginId = mSrcPluginIds.find(plugin);
    if (pluginId == mSrcPluginIds.end())
        return nullptr;
    const auto info = mSrcPluginInfos.find(pluginId->second);
    if (info == mSrcPluginInfos.end())
        return nullptr;
    *id = pluginId->second;
    return info->second;
}

bool TrovaBridge::insertSession(BridgeSourcePluginInfo *info, long id, const QString &sessionId)
{
    std::lock_guard<std::mutex> lock(info->mLock);
    if (info->mSessions.contains(sessionId))
        return false;
    info->mSessions.insert(sessionId,
                           std::make_shared<BridgeSessionInfo>(QSharedPointer<BridgeContext>::create(sessionId, id)));
    return true;
}

void TrovaBridge::openSession(QObject *sender, const QString &sessionId)
{
    long id = -1;
    if (BridgeSourcePluginInfo *info = infoOfSender(sender, &id))
        insertSession(info, id, sessionId);
}

void TrovaBridge::deliverMessage(QObject *sender, const QString &sessionId, std::shared_ptr<void> message)
{
    long id = -1;
    if (BridgeSourcePluginInfo *info = infoOfSender(sender, &id))
        deliverToNewFlow(info, sessionId, std::move(message));
}

void TrovaBridge::openSessionWithMessage(QObject *sender, const QString &sessionId,
                                         std::shared_ptr<void> message)
{
    long id = -1;
    BridgeSourcePluginInfo *info = infoOfSender(sender, &id);
    if (info && insertSession(info, id, sessionId))
        deliverToNewFlow(info, sessionId, std::move(message));
}

void TrovaBridge::deliverToNewFlow(BridgeSourcePluginInfo *info, const QString &sessionId,
                                   std::shared_ptr<void> message)
{
    // The builder runs unlocked, as it may call the bridge: a copy is taken
    // with the session.
    std::shared_ptr<BridgeSessionInfo> session;
    BridgeFlowBuilder builder;
    {
        std::lock_guard<std::mutex> lock(info->mLock);
        session = info->mSessions.value(sessionId);
        if (!session)
            return;
        builder = info->mFlowBuilder;
    }
    const long flowId = ++session->mLatestFlowId;
    const QSharedPointer<IBridgeFlow> flow = builder ? builder(session->mpBridgeContext) : nullptr;
    bool inserted = false;
    {
        std::lock_guard<std::mutex> lock(info->mLock);
        inserted = session->mFlows.emplace(flowId, flow).second;
    }
    if (inserted && flow)
        flow->recvMessage(std::move(message));
}

void TrovaBridge::closeSession(QObject *sender, const QString &sessionId)
{
    long id = -1;
    BridgeSourcePluginInfo *info = infoOfSender(sender, &id);
    if (!info)
        return;
    std::shared_ptr<BridgeSessionInfo> closed;
    {
        std::lock_guard<std::mutex> lock(info->mLock);
        closed = info->mSessions.take(sessionId);
    }
    // Released here, unlocked: its flows may run code of their own as they go.
}

void TrovaBridge::closePlugin(QObject *sender)
{
    BridgeSourcePluginInfo *info = nullptr;
    {
        std::unique_lock<std::shared_mutex> lock(mLock);
        const auto pluginId = mSrcPluginIds.find(static_cast<IBridgeSourcePlugin *>(sender));
        if (pluginId == mSrcPluginIds.end())
            return;
        const auto record = mSrcPluginInfos.find(pluginId->second);
        if (record != mSrcPluginInfos.end()) {
            info = record->second;
            mSrcPluginInfos.erase(record);
        }
        mSrcPluginIds.erase(pluginId);
    }
    if (!info)
        return;
    IBridgeSourcePlugin *plugin = info->mpPlugin;
    delete info;
    plugin->deleteLater();
}
