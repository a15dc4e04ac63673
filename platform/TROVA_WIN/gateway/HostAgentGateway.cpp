#include "HostAgentGateway.h"

#include "HostLoopbackPeer.h"
#include "TrovaAutoHostProtocol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TrovaAutoHostProtocol;

namespace {

// A request line longer than this closes the connection.
constexpr int MaximumLineBytes = 64 * 1024;
constexpr int MaximumClients = 16;
// Of them, what one local account may hold, and how often a newcomer of an
// account at that bound may take the place of one of its own
// (HostAgentAdmission).
constexpr int MaximumPeerClients = 8;
constexpr qint64 PeerTurnMs = 100;
// How long a connection may take to send its first request with the token;
// once it has, how long it may stay idle between requests.
constexpr int FirstRequestTimeoutMs = 3000;
constexpr int IdleTimeoutMs = 60000;
// Answers a client has not read yet, beyond which it is no longer served.
constexpr qint64 MaximumUnreadBytes = 256 * 1024;
// How long a client may leave that many answers unread before it is closed.
constexpr int UnreadTimeoutMs = 2000;
// One slice of serving a client, before the others and the window get a turn.
constexpr int SliceMs = 5;
constexpr int SliceRequests = 64;

// Compares without stopping at the first difference.
bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= uchar(a[i]) ^ uchar(b[i]);
    return difference == 0;
}

QByteArray line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

struct HostAgentGateway::Client
{
    bool scheduled = false;
    // Runs while the client's unread answers are over the bound.
    QTimer unread;
    // Runs out when the client has been silent too long.
    QTimer deadline;
};

HostAgentGateway::HostAgentGateway(Methods methods, QObject *parent)
    : QObject(parent)
    , mMethods(std::move(methods))
    , mAdmission(MaximumClients, MaximumPeerClients, PeerTurnMs)
{
    mClock.start();
    // The server takes at most this many from the kernel before the next
    // turn of the event loop, and they are admitted in that turn: clients
    // that reconnect as fast as they are closed cannot hold the window.
    mServer.setMaxPendingConnections(MaximumClients);
    connect(&mServer, &QTcpServer::newConnection, this, &HostAgentGateway::accept, Qt::QueuedConnection);
}

HostAgentGateway::~HostAgentGateway()
{
    close();
}

QString HostAgentGateway::tokenPath(int port)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("trova-agent-gateway-%1.token").arg(port));
}

// Stops listening and drops the clients; the token file goes only when this
// gateway wrote it: the same port may be another host's.
void HostAgentGateway::close()
{
    if (mServer.isListening())
        QFile::remove(tokenPath(mPort));
    mServer.close();
    for (QTcpSocket *client : mClients.keys())
        drop(client);
}

QString HostAgentGateway::configure(bool enabled, int port)
{
    if (enabled && (port < 1 || port > 65535)) {
        mLastError = QStringLiteral("端口 %1 无效，须为 1—65535。").arg(port);
        return mLastError;
    }
    close();
    mEnabled = enabled;
    mPort = enabled ? port : 0;
    mLastError.clear();
    if (!enabled)
        return {};
    if (!mServer.listen(QHostAddress::LocalHost, quint16(port))) {
        mLastError = QStringLiteral("无法在 127.0.0.1:%1 上监听：%2").arg(port).arg(mServer.errorString());
        return mLastError;
    }
    mLastError = writeToken();
    if (!mLastError.isEmpty())
        close();
    return mLastError;
}

// A fresh token each time the gateway opens, written with no access for
// group or others from the moment the file exists.
QString HostAgentGateway::writeToken()
{
    mToken = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
             + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const QString path = tokenPath(mPort);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return QStringLiteral("无法写入令牌文件 %1。").arg(path);
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0
                         && ::write(fd, mToken.constData(), size_t(mToken.size())) == mToken.size();
    ::close(fd);
    return written ? QString() : QStringLiteral("无法写入令牌文件 %1。").arg(path);
}

QVariantMap HostAgentGateway::status() const
{
    using namespace AgentGateway;
    return {{QLatin1String(Enabled), mEnabled},
            {QLatin1String(Address), QStringLiteral("127.0.0.1")},
            {QLatin1String(Port), mPort},
            {QLatin1String(Listening), mServer.isListening()},
            {QLatin1String(Clients), mClients.size()},
            {QLatin1String(LastError), mLastError},
            {QLatin1String(TokenFile), mServer.isListening() ? tokenPath(mPort) : QString()}};
}

void HostAgentGateway::accept()
{
    while (QTcpSocket *client = mServer.nextPendingConnection()) {
        quintptr displaced = 0;
        QString peer;
        if (HostLoopbackPeer::peerOf(*client, &peer) == HostLoopbackPeer::Answer::Gone
            || !mAdmission.admit(quintptr(client), peer, mClock.elapsed(), &displaced)) {
            client->abort();
            client->deleteLater();
            continue;
        }
        for (QTcpSocket *held : mClients.keys()) {
            if (quintptr(held) == displaced)
                drop(held);
        }
        // What the socket takes in is bounded too: a client that writes on
        // waits in the kernel, not in this process.
        client->setReadBufferSize(MaximumLineBytes + 1);
        auto *state = new Client;
        for (QTimer *timer : {&state->unread, &state->deadline}) {
            timer->setSingleShot(true);
            // Dropped after the timer's own signal has returned.
            connect(timer, &QTimer::timeout, client, [this, client] {
                QMetaObject::invokeMethod(this, [this, client = QPointer<QTcpSocket>(client)] { drop(client); },
                                          Qt::QueuedConnection);
            });
        }
        state->unread.setInterval(UnreadTimeoutMs);
        state->deadline.start(FirstRequestTimeoutMs);
        mClients.insert(client, state);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { schedule(client); });
        connect(client, &QTcpSocket::bytesWritten, this, [this, client] {
            if (client->bytesToWrite() < MaximumUnreadBytes) {
                mClients.value(client)->unread.stop();
                schedule(client);
            }
        });
        connect(client, &QTcpSocket::disconnected, this, [this, client] { drop(client); });
    }
}

void HostAgentGateway::drop(QTcpSocket *client)
{
    if (!client)
        return;
    Client *state = mClients.take(client);
    if (!state)
        return;
    mAdmission.remove(quintptr(client));
    delete state;
    client->disconnect(this);
    client->abort();
    client->deleteLater();
}

// Serving waits for the event loop, so that every client and the window
// get their turn between slices.
void HostAgentGateway::schedule(QTcpSocket *client)
{
    Client *state = mClients.value(client);
    if (!state || state->scheduled)
        return;
    state->scheduled = true;
    QMetaObject::invokeMethod(this, [this, client = QPointer<QTcpSocket>(client)] { serve(client); },
                              Qt::QueuedConnection);
}

void HostAgentGateway::serve(QTcpSocket *client)
{
    Client *state = client ? mClients.value(client) : nullptr;
    if (!state)
        return;
    state->scheduled = false;
    QElapsedTimer slice;
    slice.start();
    for (int served = 0; client->canReadLine(); ++served) {
        if (client->bytesToWrite() >= MaximumUnreadBytes) {
            if (!state->unread.isActive())
                state->unread.start();
            return;
        }
        if (served == SliceRequests || slice.elapsed() >= SliceMs) {
            schedule(client);
            return;
        }
        QByteArray request = client->readLine();
        request.chop(1);
        bool trusted = false;
        client->write(answer(request, &trusted));
        // Only a request with the token buys time: others would hold the
        // connection without it.
        if (trusted && mClients.contains(client)) {
            mAdmission.trust(quintptr(client));
            state->deadline.start(IdleTimeoutMs);
        }
        // A failed write may have dropped the client.
        if (!mClients.contains(client))
            return;
    }
    if (client->bytesAvailable() > MaximumLineBytes) {
        client->write(line({{QStringLiteral("error"), QStringLiteral("请求过长。")}}));
        client->disconnectFromHost();
    }
}

QByteArray HostAgentGateway::answer(const QByteArray &request, bool *trusted) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request, &error);
    if (error.error != QJsonParseError::NoError)
        return line({{QStringLiteral("error"),
                      QStringLiteral("请求不是有效的 JSON：第 %1 个字节附近有误。").arg(error.offset)}});
    if (!document.isObject())
        return line({{QStringLiteral("error"), QStringLiteral("请求须是一个 JSON 对象，收到的却是%1。")
                                                    .arg(document.isArray() ? QStringLiteral("数组")
                                                                            : QStringLiteral("单个值"))}});
    const QJsonObject object = document.object();
    QJsonObject reply{{QStringLiteral("id"), object.value(QStringLiteral("id"))}};
    if (!sameSecret(object.value(QStringLiteral("token")).toString().toUtf8(), mToken)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("令牌缺失或无效。"));
        return line(reply);
    }
    *trusted = true;
    const QString method = object.value(QStringLiteral("method")).toString();
    QVariantMap result;
    if (!mMethods(method, object.value(QStringLiteral("params")).toObject().toVariantMap(), &result)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("未知的方法“%1”。").arg(method));
        return line(reply);
    }
    reply.insert(QStringLiteral("result"), QJsonObject::fromVariantMap(result));
    return line(reply);
}
