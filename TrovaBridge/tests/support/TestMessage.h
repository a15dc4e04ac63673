#pragma once

#include <QString>

#include <memory>

// The payload that test plug-ins emit: who sent it, in which session, and its
// place in the sender's sequence.
struct TestMessage
{
    QString producer;
    QString sessionId;
    int sequence = 0;
};

inline std::shared_ptr<void> makeTestMessage(const QString &producer, const QString &sessionId, int sequence)
{
    return std::make_shared<TestMessage>(TestMessage{producer, sessionId, sequence});
}

inline const TestMessage &asTestMessage(const std::shared_ptr<void> &message)
{
    return *static_cast<const TestMessage *>(message.get());
}
