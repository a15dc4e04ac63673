#pragma once

#include "BridgeFlowContext.h"

#include <QSharedPointer>

#include <functional>
#include <unordered_set>

// A subscriber is a flow context, known by the identity of the context it
// points to (two pointers to one context are one subscriber).
using BridgeSubscriber = QSharedPointer<BridgeFlowContext>;

struct BridgeSubscriberEqual
{
    bool operator()(const BridgeSubscriber &a, const BridgeSubscriber &b) const { return a.data() == b.data(); }
};

struct BridgeSubscriberIdentityHash
{
    size_t operator()(const BridgeSubscriber &s) const { return std::hash<const void *>()(s.data()); }
};

struct BridgeSubscriberFlowIdHash
{
    size_t operator()(const BridgeSubscriber &s) const { return s ? std::hash<long>()(s->getFlowId()) : 0; }
};

using BridgeSubscriberSet = std::unordered_set<BridgeSubscriber, BridgeSubscriberIdentityHash, BridgeSubscriberEqual>;
