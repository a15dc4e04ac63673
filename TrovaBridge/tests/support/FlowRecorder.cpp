/*
 * Supplies flows that copy each message they receive into one recorder, with the context and the
 * receiving thread. Flows may run on several threads, so the list is read and written under the
 * mutex, while the flow count is atomic; readers get copies.
 */
#include "FlowRecorder.h"

#include <utility>

BridgeFlowBuilder FlowRecorder::builder()
{
    // Builder and flows share the recorder: they may outlive the test's handle.
    std::shared_ptr<FlowRecorder> self = shared_from_this();
    return [self](QSharedPointer<BridgeContext> context) -> QSharedPointer<IBridgeFlow> {
        ++self->mFlowsBuilt;
        return QSharedPointer<RecordingFlow>::create(self, std::move(context));
    };
}

void FlowRecorder::add(const QSharedPointer<BridgeContext> &context, const std::shared_ptr<void> &message)
{
    QThread *thread = QThread::currentThread();
    std::lock_guard<std::mutex> lock(mMutex);
    // The name is stored beside the pointer because the QPointer turns null once the thread object
    // is destroyed.
    mDeliveries.append({context, asTestMessage(message), thread->objectName(), thread});
}

QList<FlowRecorder::Delivery> FlowRecorder::deliveries() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDeliveries;
}

int FlowRecorder::count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDeliveries.size();
}

int FlowRecorder::flowsBuilt() const
{
    return mFlowsBuilt.load();
}

RecordingFlow::RecordingFlow(std::shared_ptr<FlowRecorder> recorder, QSharedPointer<BridgeContext> context)
    : mRecorder(std::move(recorder))
    , mContext(std::move(context))
{
}

void RecordingFlow::recvMessage(std::shared_ptr<void> message)
{
    // Set before the delivery is added, so a test that sees the delivery also finds the number
    // here.
    mSequence = asTestMessage(message).sequence;
    mRecorder->add(mContext, message);
}

int RecordingFlow::sequence() const
{
    return mSequence.load();
}
