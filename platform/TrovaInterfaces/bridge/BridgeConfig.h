#pragma once

#include "TrovaInterfacesGlobal.h"

#include <cstdint>

// Limits and thread counts of the bridge. The bridge's user sets them before
// it initialises a bridge (plug-in limit, handler threads) and before the
// first use of the bridge thread pool (pool sizes); the priorities are read
// whenever an execution task is pushed.
struct BridgeConfig
{
    int32_t mMaxSrcPluginCount = 64;
    int32_t mSrcPluginHandlerCount = 4;
    int32_t mDataHandleThreadCount = 4;
    int32_t mExecutionThreadCount = 4;
    int32_t mReserved5 = 0;
    int32_t mReserved6 = 0;
    int32_t mReadExecutionPriority = 0;
    int32_t mWriteExecutionPriority = 0;
};

extern TROVAINTERFACES_EXPORT BridgeConfig gBridgeConfig;
