#pragma once

#include "BridgeConfig.h"
#include "BridgeSubscriber.h"
#include "TrovaBridge.h"

#include <QCoreApplication>

#include <memory>

// Set-up shared by the bridge tests; for tests that link TrovaBridge.

// A bridge with `handlers` handler threads, stored in gpTrovaBridge and
// initialised as its user does; null when init fails.
inline std::shared_ptr<TrovaBridge> startTestBridge(int handlers)
{
    gBridgeConfig.mSrcPluginHandlerCount = handlers;
    auto bridge = std::make_shared<TrovaBridge>();
    std::atomic_store(&gpTrovaBridge, std::shared_ptr<ITrovaBridge>(bridge));
    if (!bridge->init())
        return nullptr;
    return bridge;
}

// Lets go of the bridge and of the global's share of it.
inline void releaseTestBridge(std::shared_ptr<TrovaBridge> &bridge)
{
    std::atomic_store(&gpTrovaBridge, std::shared_ptr<ITrovaBridge>());
    bridge.reset();
}

// Runs the deletions scheduled on this thread, the bridge's among them.
inline void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A subscriber for flow `flowId` of a plug-in's session.
inline BridgeSubscriber subscriberOf(long pluginId, const QString &sessionId, long flowId = 1)
{
    return BridgeSubscriber::create(flowId, QSharedPointer<BridgeContext>::create(sessionId, pluginId));
}
