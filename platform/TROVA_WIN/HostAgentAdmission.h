#pragma once

#include "TROVA_WIN.h"

#include <QString>
#include <QVector>

// Which connections the agent gateway keeps: at most `total`, at most
// `perPeer` of one peer (a local account). A newcomer over a bound takes the
// place of the oldest connection that has not yet shown the token: of its
// own peer when its peer is over the bound, else of the peer that holds the
// most. With none such, the newcomer is turned away. A connection that has
// shown the token is never displaced, so idle connections, however many
// and whoever opens them, cannot keep an agent out.
class TROVA_WIN_EXPORT HostAgentAdmission
{
public:
    HostAgentAdmission(int total, int perPeer);

    // Whether the connection is let in; `displaced` (0 for none) is the one
    // to close for it, already forgotten here.
    bool admit(quintptr connection, const QString &peer, quintptr *displaced);
    // The connection has sent a request with the token.
    void trust(quintptr connection);
    void remove(quintptr connection);
    int size() const { return mConnections.size(); }

private:
    struct Connection
    {
        quintptr id;
        QString peer;
        bool trusted;
    };

    int countOf(const QString &peer) const;
    // The oldest untrusted connection of the peer, or of any peer for an
    // empty one; -1 for none.
    int oldestUntrusted(const QString &peer) const;
    QString busiestPeer() const;

    int mTotal;
    int mPerPeer;
    // Oldest first.
    QVector<Connection> mConnections;
};
