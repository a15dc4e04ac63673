/*
 * Adds a second metadata record to the plain subscription request: mOnceMeta says once, while the
 * inherited mMeta keeps its own default. Copying, moving and printing hand the base part to
 * BridgeStdSubData.
 */
#include "BridgeStdSubOnceData.h"

#include "BridgeStdDataManagement.h"

#include <utility>

namespace {

// The plain subscription's metadata, for once.
BridgeStdDataMeta defaultOnceMeta()
{
    BridgeStdDataMeta meta = BridgeStdDataManagement().getMetaData<BridgeStdSubData>();
    // Only the frequence changes, so the name stays that of the plain subscription, unlike in
    // getMetaData<BridgeStdSubOnceData>.
    meta.mFrequence = BridgeFrequenceOnce;
    return meta;
}

} // namespace

BridgeStdSubOnceData::BridgeStdSubOnceData()
    : mOnceMeta(defaultOnceMeta())
{
}

BridgeStdSubOnceData::BridgeStdSubOnceData(const BridgeStdSubOnceData &other)
    : BridgeStdSubData(other)
    , mOnceMeta(defaultOnceMeta())
{
}

BridgeStdSubOnceData::BridgeStdSubOnceData(BridgeStdSubOnceData &&other) noexcept
    : BridgeStdSubData(std::move(other))
    , mOnceMeta(defaultOnceMeta())
{
}

BridgeStdSubOnceData &BridgeStdSubOnceData::operator=(const BridgeStdSubOnceData &other)
{
    BridgeStdSubData::operator=(other);
    return *this;
}

BridgeStdSubOnceData BridgeStdSubOnceData::operator=(BridgeStdSubOnceData &&other) noexcept
{
    // Takes the topic and the flow context from the source; mOnceMeta stays untouched on both
    // sides.
    BridgeStdSubData::operator=(std::move(other));
    return *this;
}

BridgeStdSubOnceData::~BridgeStdSubOnceData() = default;

QString BridgeStdSubOnceData::toString() const
{
    // An empty request on topic news reads "BridgeStdSubOnceData { BridgeStdSubData { mTopic:
    // news, mpFlowContext: null } }".
    return QStringLiteral("BridgeStdSubOnceData { %1 }").arg(BridgeStdSubData::toString());
}
