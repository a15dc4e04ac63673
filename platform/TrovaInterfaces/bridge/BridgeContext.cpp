/*
 * Keeps a session id and a source id unchanged from construction on; the getters return copies.
 */
#include "BridgeContext.h"

#include <utility>

BridgeContext::BridgeContext(QString sessionId, long sourceId)
    : mSessionId(std::move(sessionId))
    , mSourceId(sourceId)
{
}

QString BridgeContext::getSessionId() const
{
    return mSessionId;
}

long BridgeContext::getSourceId() const
{
    return mSourceId;
}
