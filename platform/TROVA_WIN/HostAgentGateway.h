#pragma once

#include "TROVA_WIN.h"

#include <QByteArray>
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
// loopback port cannot use it.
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
    // Where the token is written.
    static QString tokenPath();

private:
    void accept();
    void read(QTcpSocket *client);
    QByteArray answer(const QByteArray &line) const;
    QString writeToken();

    Methods mMethods;
    QTcpServer mServer;
    QByteArray mToken;
    bool mEnabled = false;
    int mPort = 0;
    QString mLastError;
    QHash<QTcpSocket *, QByteArray> mBuffers;
};
