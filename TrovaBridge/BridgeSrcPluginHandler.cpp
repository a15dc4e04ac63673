/*
 * Passes each plug-in signal on to the bridge, on the handler's thread, with sender() telling
 * which plug-in raised it.
 */
#include "BridgeSrcPluginHandler.h"

#include "TrovaBridge.h"

#include <utility>

BridgeSrcPluginHandler::BridgeSrcPluginHandler(TrovaBridge *bridge)
    : mpBridge(bridge)
{
}

void BridgeSrcPluginHandler::slotNewSession(QString sessionId)
{
    // sender() is set only while a signal runs the slot; a direct call from outside would hand the
    // bridge a null plug-in.
    mpBridge->openSession(sender(), sessionId);
}

void BridgeSrcPluginHandler::slotNewMessage(QString sessionId, std::shared_ptr<void> message)
{
    mpBridge->deliverMessage(sender(), sessionId, std::move(message));
}

void BridgeSrcPluginHandler::slotNewSessionWithMessage(QString sessionId, std::shared_ptr<void> message)
{
    mpBridge->openSessionWithMessage(sender(), sessionId, std::move(message));
}

void BridgeSrcPluginHandler::slotSessionClosed(QString sessionId)
{
    mpBridge->closeSession(sender(), sessionId);
}

void BridgeSrcPluginHandler::slotClosed()
{
    mpBridge->closePlugin(sender());
}
