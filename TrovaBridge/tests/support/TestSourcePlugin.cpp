/*
 * Emits the plug-in signals on request and keeps what the bridge sends back, under a mutex, for
 * the test to read from another thread. The signals are emitted on the calling thread or on a
 * single emitter thread, which is joined before it is replaced or the plug-in goes.
 */
#include "TestSourcePlugin.h"

#include "TestMessage.h"

TestSourcePlugin::TestSourcePlugin(QObject *parent)
    : IBridgeSourcePlugin(parent)
{
}

TestSourcePlugin::~TestSourcePlugin()
{
    // A std::thread destroyed while joinable ends the process, and the emitter still uses this
    // object.
    waitForEmitter();
}

void TestSourcePlugin::slotRecvMessageFromBridge(QString sessionId, QByteArray data, QString text)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mReceived.append({sessionId, data, text});
}

void TestSourcePlugin::announce(const QString &sessionId)
{
    emit signalNewSession(sessionId);
}

void TestSourcePlugin::send(const QString &sessionId, int sequence)
{
    emit signalNewMessage(sessionId, makeTestMessage(objectName(), sessionId, sequence));
}

void TestSourcePlugin::announceWithMessage(const QString &sessionId, int sequence)
{
    emit signalNewSessionWithMessage(sessionId, makeTestMessage(objectName(), sessionId, sequence));
}

void TestSourcePlugin::close(const QString &sessionId)
{
    emit signalSessionClosed(sessionId);
}

void TestSourcePlugin::emitFromOwnThread(QString sessionId, int count)
{
    // Assigning to a joinable std::thread would also end the process, so a former run is finished
    // first.
    waitForEmitter();
    mEmitter = std::thread([this, sessionId, count] {
        announce(sessionId);
        for (int i = 0; i < count; ++i)
            send(sessionId, i);
    });
}

void TestSourcePlugin::waitForEmitter()
{
    if (mEmitter.joinable())
        mEmitter.join();
}

int TestSourcePlugin::receivedCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived.size();
}

QList<TestSourcePlugin::Received> TestSourcePlugin::received() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}
