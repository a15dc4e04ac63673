/*
 * Matches publications to subscribers through two tables that change together under one lock:
 * topic to subscribers with their frequence, and subscriber to its topic. Subscribing enters a
 * flow context in both. Publishing collects a topic's receivers, takes the once-subscribers out of
 * both tables, and sends the data through the bridge only after the lock is released.
 */
#include "BridgePubSubManager.h"

#include "ITrovaBridge.h"

#include <utility>
#include <vector>

std::shared_ptr<BridgePubSubManager> gpBridgePubSubManager;

BridgePubSubManager::BridgePubSubManager() = default;

BridgePubSubManager::BridgePubSubManager(const BridgePubSubManager &other)
{
    std::lock_guard<std::mutex> lock(other.mLock);
    mTopicSubscribers = other.mTopicSubscribers;
    mSubscriberTopics = other.mSubscriberTopics;
}

BridgePubSubManager::BridgePubSubManager(BridgePubSubManager &&other)
{
    // Locks the source only, since no other thread can know the object under construction. The
    // exchange leaves the source with empty tables, where a plain move would leave their contents
    // unspecified.
    std::lock_guard<std::mutex> lock(other.mLock);
    mTopicSubscribers = std::exchange(other.mTopicSubscribers, {});
    mSubscriberTopics = std::exchange(other.mSubscriberTopics, {});
}

BridgePubSubManager &BridgePubSubManager::operator=(const BridgePubSubManager &other)
{
    // Assigning an object to itself would lock the same mutex twice below.
    if (this != &other) {
        // Takes both locks without a fixed order but free of deadlock, so that a = b and b = a may
        // run on two threads at once.
        std::scoped_lock lock(mLock, other.mLock);
        mTopicSubscribers = other.mTopicSubscribers;
        mSubscriberTopics = other.mSubscriberTopics;
    }
    return *this;
}

BridgePubSubManager &BridgePubSubManager::operator=(BridgePubSubManager &&other)
{
    if (this != &other) {
        std::scoped_lock lock(mLock, other.mLock);
        mTopicSubscribers = std::exchange(other.mTopicSubscribers, {});
        mSubscriberTopics = std::exchange(other.mSubscriberTopics, {});
    }
    return *this;
}

BridgePubSubManager::~BridgePubSubManager() = default;

bool BridgePubSubManager::subscribe(const BridgeStdSubData &sub, BridgeStdSubResultData &result)
{
    return subscribe(sub.mTopic, sub.mpFlowContext, sub.mMeta.mFrequence, result);
}

bool BridgePubSubManager::subscribe(const BridgeStdSubOnceData &sub, BridgeStdSubResultData &result)
{
    // Reads mOnceMeta, because the inherited mMeta says repeated by default and would keep the
    // subscriber after its first publication.
    return subscribe(sub.mTopic, sub.mpFlowContext, sub.mOnceMeta.mFrequence, result);
}

bool BridgePubSubManager::subscribe(const std::string &topic, const BridgeSubscriber &subscriber,
                                    BridgeExecutionFrequence frequence, BridgeStdSubResultData &result)
{
    if (topic.empty() || !subscriber)
        return false;
    std::lock_guard<std::mutex> lock(mLock);
    Subscribers &subscribers = mTopicSubscribers[topic];
    // A flow context subscribes to one topic: one already recorded anywhere
    // is refused before it lands in this topic's table, so that a refused
    // subscription never delivers.
    const bool subscribed = !mSubscriberTopics.count(subscriber);
    if (subscribed) {
        subscribers.emplace(subscriber, frequence);
        mSubscriberTopics.emplace(subscriber, topic);
    }
    result.mTopic = topic;
    result.mSuccess = subscribed;
    return subscribed;
}

bool BridgePubSubManager::publish(const BridgeStdPubData &pub, BridgeStdPubResultData &result)
{
    return publish(pub.mTopic, pub.mData, result);
}

bool BridgePubSubManager::publish(const std::string &topic, const QByteArray &data, BridgeStdPubResultData &result)
{
    if (topic.empty())
        return false;
    std::vector<BridgeSubscriber> receivers;
    {
        std::lock_guard<std::mutex> lock(mLock);
        const auto table = mTopicSubscribers.find(topic);
        // A topic stays known once a subscription has named it: with its table empty, publish
        // still returns true and reports nobody.
        if (table == mTopicSubscribers.end())
            return false;
        Subscribers &subscribers = table->second;
        receivers.reserve(subscribers.size());
        // A once-subscriber leaves under the lock, so that it is served by
        // one publication only, and may then subscribe again.
        for (auto it = subscribers.begin(); it != subscribers.end();) {
            // The copied pointer keeps the context alive after the entry is erased and the lock
            // released.
            receivers.push_back(it->first);
            // With one repeated and one once-subscriber, the first publication collects two
            // receivers and the second collects one.
            if (it->second == BridgeFrequenceOnce) {
                // Has to come before the erase below, which destroys the key that it->first refers
                // to.
                mSubscriberTopics.erase(it->first);
                it = subscribers.erase(it);
            } else {
                ++it;
            }
        }
    }
    result.mTopic = topic;

    // One load serves all receivers and keeps the bridge alive until the loop ends. Without a
    // bridge, each receiver that has a context counts as failed.
    const std::shared_ptr<ITrovaBridge> bridge = std::atomic_load(&gpTrovaBridge);
    for (const BridgeSubscriber &subscriber : receivers) {
        const QSharedPointer<BridgeContext> context = subscriber->getBridgeContext();
        // A receiver without a context is left out of both result sets.
        if (!context)
            continue;
        // A once-subscriber whose send fails has already left the tables and is not put back.
        const bool sent = bridge
            && bridge->sendMessageToSrcPlugin(context->getSourceId(), context->getSessionId(), data, QString());
        (sent ? result.mSuccessSubscribers : result.mFailedSubscribers).insert(subscriber);
    }
    return true;
}

uint64_t BridgePubSubManager::getSubCountOfTopic(const std::string &topic) const
{
    std::lock_guard<std::mutex> lock(mLock);
    const auto table = mTopicSubscribers.find(topic);
    return table == mTopicSubscribers.end() ? 0 : table->second.size();
}
