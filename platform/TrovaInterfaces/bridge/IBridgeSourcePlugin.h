#pragma once

#include "BridgeMessage.h"
#include "TrovaInterfacesGlobal.h"

#include <QObject>
#include <QString>

#include <atomic>

// A source of outside traffic. It announces sessions and messages through its
// signals (the text is the session id), usually from a thread of its own.
// A concrete plug-in also offers the invokable
//     slotRecvMessageFromBridge(QString sessionId, QByteArray data, QString text)
// through which the bridge sends data back to one of its sessions.
class TROVAINTERFACES_EXPORT IBridgeSourcePlugin : public QObject
{
    Q_OBJECT

public:
    explicit IBridgeSourcePlugin(QObject *parent = nullptr);
    ~IBridgeSourcePlugin() override;

    void setPluginId(long id);
    long getPluginId() const;

signals:
    void signalNewSession(QString sessionId);
    void signalNewMessage(QString sessionId, std::shared_ptr<void> message);
    void signalNewSessionWithMessage(QString sessionId, std::shared_ptr<void> message);
    void signalSessionClosed(QString sessionId);

private:
    std::atomic<long> mPluginId{-1};
};
