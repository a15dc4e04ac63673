/*
 * Serves token-checked JSON requests, one per line, over a loopback TCP socket. configure opens or
 * closes the server and replaces the token file; accept gives each admitted client a buffer in
 * mBuffers; read cuts whole lines out of that buffer and writes back what answer returns. mBuffers
 * doubles as the list of open clients, so its size is the count that accept bounds and status
 * reports.
 */
#include "HostAgentGateway.h"

#include "TrovaAutoHostProtocol.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TrovaAutoHostProtocol;

namespace {

// A request line longer than this closes the connection.
constexpr int MaximumLineBytes = 64 * 1024;
constexpr int MaximumClients = 16;

// Compares without stopping at the first difference.
bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    // Before the first token is written mToken is empty, and a missing token in a request reads as
    // empty too; refusing empty values keeps the two from matching.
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

HostAgentGateway::HostAgentGateway(Methods methods, QObject *parent)
    : QObject(parent)
    , mMethods(std::move(methods))
{
    mServer.setMaxPendingConnections(MaximumClients);
    connect(&mServer, &QTcpServer::newConnection, this, &HostAgentGateway::accept);
}

HostAgentGateway::~HostAgentGateway()
{
    if (mServer.isListening())
        QFile::remove(tokenPath());
}

QString HostAgentGateway::tokenPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("trova-agent-gateway.token"));
}

QString HostAgentGateway::configure(bool enabled, int port)
{
    // A refused port returns before anything is closed: a gateway already listening goes on with
    // its old port and token, and only the last error changes.
    if (enabled && (port < 1 || port > 65535)) {
        mLastError = QStringLiteral("端口 %1 无效，须为 1—65535。").arg(port);
        return mLastError;
    }
    mServer.close();
    // abort emits disconnected at once, and the handler set in accept then removes the client from
    // mBuffers; keys() is a copy, so the loop does not walk a changing hash.
    for (QTcpSocket *client : mBuffers.keys())
        client->abort();
    mEnabled = enabled;
    mPort = enabled ? port : 0;
    mLastError.clear();
    if (!enabled) {
        QFile::remove(tokenPath());
        return {};
    }
    if (!mServer.listen(QHostAddress::LocalHost, quint16(port))) {
        mLastError = QStringLiteral("无法在 127.0.0.1:%1 上监听：%2").arg(port).arg(mServer.errorString());
        return mLastError;
    }
    mLastError = writeToken();
    // Without its file no agent could learn the new token, so the port is closed again; mEnabled
    // stays true and status shows the error.
    if (!mLastError.isEmpty())
        mServer.close();
    return mLastError;
}

// A fresh token each time the gateway opens, written with no access for
// group or others from the moment the file exists.
QString HostAgentGateway::writeToken()
{
    mToken = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
             + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const QString path = tokenPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // O_EXCL fails on an existing path, so a token file left from before has to go first.
    QFile::remove(path);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return QStringLiteral("无法写入令牌文件 %1。").arg(path);
    // fchmod sets the exact mode whatever the umask took away at open; a short write counts as a
    // failure too.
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
            {QLatin1String(Clients), mBuffers.size()},
            {QLatin1String(LastError), mLastError},
            {QLatin1String(TokenFile), mServer.isListening() ? tokenPath() : QString()}};
}

void HostAgentGateway::accept()
{
    while (QTcpSocket *client = mServer.nextPendingConnection()) {
        if (mBuffers.size() >= MaximumClients) {
            client->abort();
            client->deleteLater();
            continue;
        }
        mBuffers.insert(client, {});
        connect(client, &QTcpSocket::readyRead, this, [this, client] { read(client); });
        connect(client, &QTcpSocket::disconnected, this, [this, client] {
            mBuffers.remove(client);
            client->deleteLater();
        });
    }
}

void HostAgentGateway::read(QTcpSocket *client)
{
    QByteArray &buffer = mBuffers[client];
    buffer.append(client->readAll());
    int end;
    // One read may bring several lines or part of one: of two and a half requests, two are
    // answered and the half waits in the buffer for the next read.
    while ((end = buffer.indexOf('\n')) >= 0) {
        const QByteArray request = buffer.left(end);
        buffer.remove(0, end + 1);
        client->write(answer(request));
    }
    if (buffer.size() > MaximumLineBytes) {
        client->write(line({{QStringLiteral("error"), QStringLiteral("请求过长。")}}));
        client->disconnectFromHost();
    }
}

QByteArray HostAgentGateway::answer(const QByteArray &request) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request, &error);
    if (!document.isObject())
        return line({{QStringLiteral("error"), QStringLiteral("请求不是 JSON 对象：%1").arg(error.errorString())}});
    const QJsonObject object = document.object();
    // A request without an id gives an undefined value, which QJsonObject leaves out, so the reply
    // has no id either.
    QJsonObject reply{{QStringLiteral("id"), object.value(QStringLiteral("id"))}};
    // Checked before the method is looked up, so a caller without the token runs nothing and
    // cannot tell known methods from unknown ones.
    if (!sameSecret(object.value(QStringLiteral("token")).toString().toUtf8(), mToken)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("令牌缺失或无效。"));
        return line(reply);
    }
    const QString method = object.value(QStringLiteral("method")).toString();
    QVariantMap result;
    if (!mMethods(method, object.value(QStringLiteral("params")).toObject().toVariantMap(), &result)) {
        reply.insert(QStringLiteral("error"), QStringLiteral("未知的方法“%1”。").arg(method));
        return line(reply);
    }
    reply.insert(QStringLiteral("result"), QJsonObject::fromVariantMap(result));
    return line(reply);
}
