/*
 * Carries the outcome of a subscription back to the caller, who passes it in by reference.
 */
#pragma once

#include "TrovaBridgeGlobal.h"

#include <string>

// What a subscription did.
struct TROVABRIDGE_EXPORT BridgeStdSubResultData
{
    BridgeStdSubResultData();
    BridgeStdSubResultData(const BridgeStdSubResultData &other);
    BridgeStdSubResultData(BridgeStdSubResultData &&other) noexcept;
    BridgeStdSubResultData &operator=(const BridgeStdSubResultData &other);
    BridgeStdSubResultData &operator=(BridgeStdSubResultData &&other) noexcept;
    ~BridgeStdSubResultData();

    // The topic asked for, even when the flow context is already subscribed elsewhere.
    std::string mTopic;
    bool mSuccess = false;
};
