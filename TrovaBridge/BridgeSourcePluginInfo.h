#pragma once

#include "IBridgeFlow.h"
#include "TrovaBridgeGlobal.h"

#include <QHash>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

class IBridgeSourcePlugin;

// What the bridge keeps of one registered plug-in: its flow builders and its
// open sessions, each with the flows made for its messages. mLock guards the
// builders, the session table and every session's flow table: the plug-in's
// handler thread changes them while the bridge's users read them.
struct TROVABRIDGE_EXPORT BridgeSourcePluginInfo
{
    struct BridgeSessionInfo
    {
        explicit BridgeSessionInfo(QSharedPointer<BridgeContext> bridgeContext)
            : mpBridgeContext(std::move(bridgeContext))
        {
        }

        std::atomic<long> mLatestFlowId{0};
        QSharedPointer<BridgeContext> mpBridgeContext;
        std::unordered_map<long, QSharedPointer<IBridgeFlow>> mFlows;
    };

    BridgeSourcePluginInfo(IBridgeSourcePlugin *plugin, BridgeFlowBuilder flowBuilder)
        : mpPlugin(plugin)
        , mFlowBuilder(std::move(flowBuilder))
    {
    }

    IBridgeSourcePlugin *mpPlugin;
    BridgeFlowBuilder mFlowBuilder;
    std::function<QSharedPointer<IBridgeFlow>(const std::string &)> mNamedFlowBuilder =
        [](const std::string &) { return QSharedPointer<IBridgeFlow>(); };
    QHash<QString, std::shared_ptr<BridgeSessionInfo>> mSessions;
    mutable std::mutex mLock;
};
