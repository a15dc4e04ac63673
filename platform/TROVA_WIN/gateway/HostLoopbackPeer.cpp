/*
 * Asks the kernel over a netlink socket which user id owns the far end of a connected TCP socket.
 * The query is built from the connection's own addresses and ports with the two ends swapped, and
 * one reply is read back and sorted into an account, a closed peer or an unknown one. The peer's
 * address is stored as its name first, so a failure at a later step still leaves the caller a
 * name.
 */
#include "HostLoopbackPeer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtEndian>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace HostLoopbackPeer {

Answer peerOf(const QTcpSocket &socket, QString *peer)
{
    *peer = QStringLiteral("address:") + socket.peerAddress().toString();
    bool ipv4 = false;
    const quint32 peerAddress = socket.peerAddress().toIPv4Address(&ipv4);
    const quint32 ourAddress = socket.localAddress().toIPv4Address();
    if (!ipv4)
        return Answer::Unknown;

    // The socket whose own end is the peer's and whose far end is ours.
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // Without a dump flag the kernel looks up one socket, so a single recv() takes the whole
    // answer.
    message.header.nlmsg_flags = NLM_F_REQUEST;
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    // Both ends go in network byte order. A client on port 50000 connected to our port 8000 is
    // looked up as source 50000, destination 8000.
    message.request.id.idiag_sport = qToBigEndian(socket.peerPort());
    message.request.id.idiag_dport = qToBigEndian(socket.localPort());
    message.request.id.idiag_src[0] = qToBigEndian(peerAddress);
    message.request.id.idiag_dst[0] = qToBigEndian(ourAddress);
    // The peer's socket cookie is not known here, so addresses and ports alone decide the match.
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return Answer::Unknown;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    alignas(nlmsghdr) char reply[1024];
    const ssize_t received =
        ::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel) < 0
            ? -1
            : ::recv(fd, reply, sizeof reply, 0);
    ::close(fd);
    auto *header = reinterpret_cast<nlmsghdr *>(reply);
    if (received < 0 || !NLMSG_OK(header, int(received)))
        return Answer::Unknown;
    if (header->nlmsg_type == NLMSG_ERROR) {
        // No such socket: the peer closed before we looked.
        const auto *error = static_cast<const nlmsgerr *>(NLMSG_DATA(header));
        return error->error == -ENOENT ? Answer::Gone : Answer::Unknown;
    }
    // The length is checked before the payload is read as an inet_diag_msg.
    if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return Answer::Unknown;
    const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
    // A socket in TIME_WAIT has no owner any more, and nobody reads it.
    if (found->idiag_state == TCP_TIME_WAIT)
        return Answer::Gone;
    *peer = QStringLiteral("uid:%1").arg(found->idiag_uid);
    return Answer::Account;
}

} // namespace HostLoopbackPeer
