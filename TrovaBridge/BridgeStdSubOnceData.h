#pragma once

#include "BridgeStdSubData.h"

// A request to subscribe a flow to the next publication on a topic only. The
// frequence that counts is mOnceMeta's; copies carry what BridgeStdSubData's
// do.
struct TROVABRIDGE_EXPORT BridgeStdSubOnceData : public BridgeStdSubData
{
    BridgeStdSubOnceData();
    BridgeStdSubOnceData(const BridgeStdSubOnceData &other);
    BridgeStdSubOnceData(BridgeStdSubOnceData &&other) noexcept;
    BridgeStdSubOnceData &operator=(const BridgeStdSubOnceData &other);
    // Returns a copy of the assigned object.
    BridgeStdSubOnceData operator=(BridgeStdSubOnceData &&other) noexcept;
    ~BridgeStdSubOnceData();

    // "BridgeStdSubOnceData { <the BridgeStdSubData text> }"
    QString toString() const;

    BridgeStdDataMeta mOnceMeta;
};
