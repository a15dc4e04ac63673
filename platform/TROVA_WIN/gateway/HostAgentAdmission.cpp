/*
 * Decides whether a new connection gets a place and which untrusted one gives way for it.
 * Connections stay in order of arrival, so the first match in a scan is the oldest. admit() only
 * forgets the displaced connection; closing it is left to the caller.
 */
#include "HostAgentAdmission.h"

#include <algorithm>

HostAgentAdmission::HostAgentAdmission(int total, int perPeer, qint64 turnMs)
    : mTotal(total)
    , mPerPeer(perPeer)
    , mTurnMs(turnMs)
{
}

bool HostAgentAdmission::admit(quintptr connection, const QString &peer, qint64 nowMs, quintptr *displaced)
{
    *displaced = 0;
    const int own = countOf(peer);
    int place = -1;
    if (own >= mPerPeer) {
        // A peer without an entry may displace at once. With turnMs 100 and a turn at 1000, a
        // newcomer at 1099 is refused and one at 1100 may pass.
        const auto last = mLastTurn.constFind(peer);
        if (last != mLastTurn.cend() && nowMs - *last < mTurnMs)
            return false;
        place = oldestUntrusted(peer);
        if (place < 0)
            return false;
        mLastTurn.insert(peer, nowMs);
    } else if (mConnections.size() >= mTotal) {
        // Room is made only where it evens the shares out.
        const QString busiest = busiestPeer();
        // With 3 of its own, the newcomer's peer needs the busiest to hold 5, leaving 4 and 4
        // after the swap.
        if (busiest.isEmpty() || countOf(busiest) < own + (own == 0 ? 1 : 2))
            return false;
        place = oldestUntrusted(busiest);
    }
    if (place >= 0)
        *displaced = mConnections.takeAt(place).id;
    mConnections.append({connection, peer, false});
    return true;
}

void HostAgentAdmission::trust(quintptr connection)
{
    for (Connection &c : mConnections) {
        if (c.id == connection)
            c.trusted = true;
    }
}

void HostAgentAdmission::remove(quintptr connection)
{
    // An unknown id is ignored, as when a displaced connection, already taken out by admit(), is
    // dropped.
    for (int i = 0; i < mConnections.size(); ++i) {
        if (mConnections.at(i).id == connection) {
            mConnections.removeAt(i);
            return;
        }
    }
}

int HostAgentAdmission::countOf(const QString &peer) const
{
    return int(std::count_if(mConnections.cbegin(), mConnections.cend(),
                             [&peer](const Connection &c) { return c.peer == peer; }));
}

int HostAgentAdmission::oldestUntrusted(const QString &peer) const
{
    for (int i = 0; i < mConnections.size(); ++i) {
        const Connection &c = mConnections.at(i);
        if (!c.trusted && (peer.isEmpty() || c.peer == peer))
            return i;
    }
    return -1;
}

QString HostAgentAdmission::busiestPeer() const
{
    QHash<QString, int> counts;
    for (const Connection &c : mConnections)
        ++counts[c.peer];
    QString busiest;
    for (const Connection &c : mConnections) {
        // Counts include trusted connections, but only a peer with an untrusted one qualifies,
        // since only that can be displaced.
        if (!c.trusted && (busiest.isEmpty() || counts.value(c.peer) > counts.value(busiest)))
            busiest = c.peer;
    }
    return busiest;
}
