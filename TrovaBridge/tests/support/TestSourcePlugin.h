#pragma once

#include "IBridgeSourcePlugin.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <thread>

// A source plug-in for tests: emits on demand, from the calling thread or
// from a thread of its own, and records what the bridge sends back.
class TestSourcePlugin : public IBridgeSourcePlugin
{
    Q_OBJECT
    Q_PROPERTY(int receivedCount READ receivedCount)

public:
    struct Received
    {
        QString sessionId;
        QByteArray data;
        QString text;
    };

    explicit TestSourcePlugin(QObject *parent = nullptr);
    ~TestSourcePlugin() override;

    Q_INVOKABLE void slotRecvMessageFromBridge(QString sessionId, QByteArray data, QString text);

    // Emitted from the calling thread; messages carry objectName() as producer.
    void announce(const QString &sessionId);
    void send(const QString &sessionId, int sequence);
    void announceWithMessage(const QString &sessionId, int sequence);
    void close(const QString &sessionId);

    // Announces the session and sends `count` messages numbered from 0, from a
    // thread of the plug-in's own; waitForEmitter() joins it.
    Q_INVOKABLE void emitFromOwnThread(QString sessionId, int count);
    Q_INVOKABLE void waitForEmitter();

    int receivedCount() const;
    QList<Received> received() const;

private:
    mutable std::mutex mMutex;
    QList<Received> mReceived;
    std::thread mEmitter;
};

// A plug-in without the slot through which the bridge sends data.
class DeafSourcePlugin : public IBridgeSourcePlugin
{
    Q_OBJECT
};
