#pragma once

#include "TROVA_WIN.h"

#include <QHash>
#include <QString>
#include <QVector>

// Which connections the agent gateway keeps: at most `total`, at most
// `perPeer` of one peer (a local account). A newcomer of a peer at its bound
// takes the place of the peer's oldest connection that has not yet shown
// the token, but once per `turnMs` at most: a peer that reopens every
// connection closed for it cannot have the gateway admit and close without
// end. When all places are taken, a newcomer takes the place of the oldest
// such connection of the peer that holds the most, provided that peer holds
// more than the newcomer's (at least two more once the newcomer's holds
// any, so that two peers cannot keep taking each other's places). Else the
// newcomer is turned away. A connection that has shown the token is never
// displaced, so idle connections, however many and whoever opens them,
// cannot keep an agent out.
class TROVA_WIN_EXPORT HostAgentAdmission
{
public:
    HostAgentAdmission(int total, int perPeer, qint64 turnMs);

    // Whether the connection is let in at `nowMs` (of a clock that only goes
    // forward); `displaced` (0 for none) is the one to close for it, already
    // forgotten here.
    bool admit(quintptr connection, const QString &peer, qint64 nowMs, quintptr *displaced);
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
    qint64 mTurnMs;
    // Oldest first.
    QVector<Connection> mConnections;
    // When a newcomer of each peer at its bound last took a place of its own.
    QHash<QString, qint64> mLastTurn;
};
