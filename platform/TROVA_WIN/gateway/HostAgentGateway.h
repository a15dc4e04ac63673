#pragma once

#include "HostAgentAdmission.h"
#include "TROVA_WIN.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QVariantMap>

#include <functional>

class QTcpSocket;

// The host's local service for agents: a TCP server on 127.0.0.1 only,
// speaking newline-delimited JSON. Each request is one object with "id",
// "token" and "method" (and "params"); each answer one object with the
// request's "id" and either "result" or "error". Only requests whose token
// equals the one the gateway writes, readable by the user alone, into the
// runtime folder are answered: other local users and web pages reaching the
// loopback port cannot use it. The token file is named after the port, so
// two hosts of one user each keep their own.
//
// A client is served in short slices so that one flooding client cannot hold
// the thread; while its unread answers exceed a bound it is not served, and
// a client that leaves them unread for too long is closed. A connection
// that has not sent a request with the token within a few seconds is
// closed, as is one idle for a minute after it; a local account holds at
// most half the connections, and a newcomer may take the place of a
// connection that never showed the token (HostAgentAdmission). Who holds
// a connection the kernel says (HostLoopbackPeer), and a turn of the event
// loop takes in a bounded number of connections, so that clients that
// reconnect as fast as they are closed cannot hold the thread.
class TROVA_WIN_EXPORT HostAgentGateway : public QObject
{
    Q_OBJECT

public:
    // Answers a method with its params into `result`; false for an
    // unknown method.
    using Methods = std::function<bool(const QString &method, const QVariantMap &params, QVariantMap *result)>;

    explicit HostAgentGateway(Methods methods, QObject *parent = nullptr);
    ~HostAgentGateway() override;

    // Listens on the port (1..65535) or stops; empty on success, else why
    // not (also kept as the last error).
    QString configure(bool enabled, int port);
    // Keys of TrovaAutoHostProtocol::AgentGateway.
    QVariantMap status() const;
    // Where the token of the gateway on that port is written.
    static QString tokenPath(int port);

private:
    struct Client;

    void accept();
    void schedule(QTcpSocket *client);
    void serve(QTcpSocket *client);
    void drop(QTcpSocket *client);
    // The answer to a request line; `trusted` set when it carried the token.
    QByteArray answer(const QByteArray &line, bool *trusted) const;
    QString writeToken();
    void close();

    Methods mMethods;
    QTcpServer mServer;
    QByteArray mToken;
    bool mEnabled = false;
    int mPort = 0;
    QString mLastError;
    QHash<QTcpSocket *, Client *> mClients;
    HostAgentAdmission mAdmission;
    QElapsedTimer mClock;
};
