#pragma once

#include "TROVA_WIN.h"

#include <QString>

class QTcpSocket;

// Who is at the other end of an IPv4 loopback TCP connection: the local
// account that owns the peer's socket. The kernel is asked for that one
// socket by its address and port (sock_diag), so the answer costs the same
// however many sockets the machine holds.
namespace HostLoopbackPeer {

enum class Answer {
    // `peer` names the account.
    Account,
    // The peer's socket has already gone: nobody is left to serve.
    Gone,
    // The kernel cannot say; `peer` names the address instead.
    Unknown,
};

TROVA_WIN_EXPORT Answer peerOf(const QTcpSocket &socket, QString *peer);

} // namespace HostLoopbackPeer
