#pragma once

#include "BridgeMessage.h"

#include <QObject>
#include <QString>

class QThread;
class TrovaBridge;

// Lives on one handler thread of a bridge and handles there the signals of
// the plug-ins routed to it. It serves only its own bridge, which waits for
// the thread to end before it lets go of anything the handler uses.
class BridgeSrcPluginHandler : public QObject
{
    Q_OBJECT

public:
    explicit BridgeSrcPluginHandler(TrovaBridge *bridge);

    QThread *mpThread = nullptr;

public slots:
    void slotNewSession(QString sessionId);
    void slotNewMessage(QString sessionId, std::shared_ptr<void> message);
    void slotNewSessionWithMessage(QString sessionId, std::shared_ptr<void> message);
    void slotSessionClosed(QString sessionId);
    void slotClosed();

private:
    TrovaBridge *mpBridge;
};
