#pragma once

#include "BridgeContext.h"

#include <QSharedPointer>

// One flow of a session: its id and the session's context. The
// publish/subscribe manager knows subscribers by their flow context.
class TROVAINTERFACES_EXPORT BridgeFlowContext
{
public:
    BridgeFlowContext(long flowId, QSharedPointer<BridgeContext> bridgeContext);

    long getFlowId() const;
    QSharedPointer<BridgeContext> getBridgeContext() const;
    QString toString() const;

private:
    long mFlowId;
    QSharedPointer<BridgeContext> mpBridgeContext;
};
