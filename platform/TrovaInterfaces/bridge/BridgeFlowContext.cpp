/*
 * Pairs a flow id with a shared session context and renders both as text; the context may be null.
 */
#include "BridgeFlowContext.h"

#include <utility>

BridgeFlowContext::BridgeFlowContext(long flowId, QSharedPointer<BridgeContext> bridgeContext)
    : mFlowId(flowId)
    , mpBridgeContext(std::move(bridgeContext))
{
}

long BridgeFlowContext::getFlowId() const
{
    return mFlowId;
}

QSharedPointer<BridgeContext> BridgeFlowContext::getBridgeContext() const
{
    return mpBridgeContext;
}

QString BridgeFlowContext::toString() const
{
    // Without a context there is no session to ask, so the text carries the flow id alone.
    if (!mpBridgeContext)
        return QStringLiteral("BridgeFlowContext { mFlowId: %1 }").arg(mFlowId);
    return QStringLiteral("BridgeFlowContext { mFlowId: %1, mSessionId: %2, mSourceId: %3 }")
        .arg(mFlowId)
        .arg(mpBridgeContext->getSessionId())
        .arg(mpBridgeContext->getSourceId());
}
