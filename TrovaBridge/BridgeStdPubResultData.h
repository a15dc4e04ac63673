#pragma once

#include "BridgeSubscriber.h"
#include "TrovaBridgeGlobal.h"

#include <string>

// What a publication did: the subscribers whose plug-in took the data (for a
// plug-in on another thread: the call was posted) and those it failed for.
// A reused result accumulates.
struct TROVABRIDGE_EXPORT BridgeStdPubResultData
{
    BridgeStdPubResultData();
    BridgeStdPubResultData(const BridgeStdPubResultData &other);
    BridgeStdPubResultData(BridgeStdPubResultData &&other) noexcept;
    BridgeStdPubResultData &operator=(const BridgeStdPubResultData &other);
    BridgeStdPubResultData &operator=(BridgeStdPubResultData &&other) noexcept;
    ~BridgeStdPubResultData();

    std::string mTopic;
    BridgeSubscriberSet mSuccessSubscribers;
    BridgeSubscriberSet mFailedSubscribers;
};
