#pragma once

#include "BridgeContext.h"
#include "BridgeMessage.h"

#include <QSharedPointer>

#include <functional>

// Handles one message of a session. The bridge builds a new flow for every
// message and hands the message to it.
class TROVAINTERFACES_EXPORT IBridgeFlow
{
public:
    virtual ~IBridgeFlow();
    virtual void recvMessage(std::shared_ptr<void> message) = 0;
};

// Builds the flow for a message of the session that the context names.
using BridgeFlowBuilder = std::function<QSharedPointer<IBridgeFlow>(QSharedPointer<BridgeContext>)>;
