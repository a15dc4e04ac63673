#pragma once

#include "BridgeStdPubData.h"
#include "BridgeStdPubResultData.h"
#include "BridgeStdSubData.h"
#include "BridgeStdSubOnceData.h"
#include "BridgeStdSubResultData.h"
#include "BridgeSubscriber.h"
#include "TrovaBridgeGlobal.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// Keeps the flows subscribed to each topic and sends every publication to
// each subscriber's plug-in session through the bridge in gpTrovaBridge.
// A flow context subscribes to one topic, for good or for the next
// publication only. All operations may be called from any thread.
class TROVABRIDGE_EXPORT BridgePubSubManager
{
public:
    BridgePubSubManager();
    BridgePubSubManager(const BridgePubSubManager &other);
    BridgePubSubManager(BridgePubSubManager &&other);
    BridgePubSubManager &operator=(const BridgePubSubManager &other);
    BridgePubSubManager &operator=(BridgePubSubManager &&other);
    ~BridgePubSubManager();

    // False for an empty or unknown topic (result untouched); else true, with
    // each subscriber reported as success (sent, or posted to a plug-in on
    // another thread) or failure (plug-in not registered, no bridge).
    bool publish(const std::string &topic, const QByteArray &data, BridgeStdPubResultData &result);
    bool publish(const BridgeStdPubData &pub, BridgeStdPubResultData &result);

    // False for an empty topic or no flow context (result untouched), and for
    // a flow context that is already subscribed (result says so).
    bool subscribe(const BridgeStdSubData &sub, BridgeStdSubResultData &result);
    bool subscribe(const BridgeStdSubOnceData &sub, BridgeStdSubResultData &result);

    uint64_t getSubCountOfTopic(const std::string &topic) const;

private:
    using Subscribers =
        std::unordered_map<BridgeSubscriber, BridgeExecutionFrequence, BridgeSubscriberFlowIdHash, BridgeSubscriberEqual>;

    bool subscribe(const std::string &topic, const BridgeSubscriber &subscriber, BridgeExecutionFrequence frequence,
                   BridgeStdSubResultData &result);

    std::unordered_map<std::string, Subscribers> mTopicSubscribers;
    std::unordered_map<BridgeSubscriber, std::string, BridgeSubscriberIdentityHash, BridgeSubscriberEqual>
        mSubscriberTopics;

    // Guards both tables; not held while a plug-in is called.
    mutable std::mutex mLock;
};

// The manager of the process; set by the bridge's user, never by the library.
extern TROVABRIDGE_EXPORT std::shared_ptr<BridgePubSubManager> gpBridgePubSubManager;
