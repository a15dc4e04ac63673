/*
 * Builds and copies a subscription request so that only the topic and the flow context travel:
 * construction makes the metadata anew, assignment leaves the target's as it is.
 */
#include "BridgeStdSubData.h"

#include "BridgeStdDataManagement.h"

#include <utility>

namespace {

BridgeStdDataMeta defaultMeta()
{
    // Asking a temporary keeps records built during static initialisation independent of the
    // global object.
    return BridgeStdDataManagement().getMetaData<BridgeStdSubData>();
}

} // namespace

BridgeStdSubData::BridgeStdSubData()
    : mMeta(defaultMeta())
{
}

BridgeStdSubData::BridgeStdSubData(const BridgeStdSubData &other)
    : mTopic(other.mTopic)
    , mMeta(defaultMeta())
    , mpFlowContext(other.mpFlowContext)
{
}

BridgeStdSubData::BridgeStdSubData(BridgeStdSubData &&other) noexcept
    : mTopic(std::move(other.mTopic))
    , mMeta(defaultMeta())
    , mpFlowContext(std::move(other.mpFlowContext))
{
}

BridgeStdSubData &BridgeStdSubData::operator=(const BridgeStdSubData &other)
{
    mTopic = other.mTopic;
    // mMeta is skipped on purpose of the copy rule: whatever the target holds there stays.
    mpFlowContext = other.mpFlowContext;
    return *this;
}

BridgeStdSubData &BridgeStdSubData::operator=(BridgeStdSubData &&other) noexcept
{
    mTopic = std::move(other.mTopic);
    // Leaves the source without a flow context, so that subscribing with it is refused.
    mpFlowContext = std::move(other.mpFlowContext);
    return *this;
}

BridgeStdSubData::~BridgeStdSubData() = default;

QString BridgeStdSubData::toString() const
{
    return QStringLiteral("BridgeStdSubData { mTopic: %1, mpFlowContext: %2 }")
        .arg(QString::fromUtf8(mTopic.c_str()))
        .arg(mpFlowContext ? mpFlowContext->toString() : QStringLiteral("null"));
}
