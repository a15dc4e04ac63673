#pragma once

#include "IBridgeFlow.h"
#include "TestMessage.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QThread>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

// Collects what the flows built by its builder receive, from any thread.
// Made with std::make_shared.
class FlowRecorder : public std::enable_shared_from_this<FlowRecorder>
{
public:
    struct Delivery
    {
        QSharedPointer<BridgeContext> context;
        TestMessage message;
        QString threadName;
        QPointer<QThread> thread;
    };

    // A builder whose flows report here.
    BridgeFlowBuilder builder();

    void add(const QSharedPointer<BridgeContext> &context, const std::shared_ptr<void> &message);
    QList<Delivery> deliveries() const;
    int count() const;
    int flowsBuilt() const;

private:
    mutable std::mutex mMutex;
    QList<Delivery> mDeliveries;
    std::atomic<int> mFlowsBuilt{0};
};

// A flow that hands its message to a recorder, with its session's context.
class RecordingFlow : public IBridgeFlow
{
public:
    RecordingFlow(std::shared_ptr<FlowRecorder> recorder, QSharedPointer<BridgeContext> context);
    void recvMessage(std::shared_ptr<void> message) override;

    // The sequence number of the message this flow received, -1 before.
    int sequence() const;

private:
    std::shared_ptr<FlowRecorder> mRecorder;
    std::atomic<int> mSequence{-1};
    QSharedPointer<BridgeContext> mContext;
};
