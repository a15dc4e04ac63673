/*
 * Keeps a bounded list of connections in order of arrival and picks which one gives way to a
 * newcomer. admit appends at the end, trust marks an entry in place and remove drops it. The first
 * untrusted match in the list is therefore the oldest.
 */
#include "HostAgentAdmission.h"

#include <QHash>

#include <algorithm>

HostAgentAdmission::HostAgentAdmission(int total, int perPeer)
    : mTotal(total)
    , mPerPeer(perPeer)
{
}

bool HostAgentAdmission::admit(quintptr connection, const QString &peer, quintptr *displaced)
{
    *displaced = 0;
    int place = -1;
    // The peer's count includes trusted connections: with mPerPeer 2 and both trusted, a third is
    // refused even when the total has room.
    if (countOf(peer) >= mPerPeer) {
        place = oldestUntrusted(peer);
        if (place < 0)
            return false;
    } else if (mConnections.size() >= mTotal) {
        place = oldestUntrusted(busiestPeer());
        if (place < 0)
            place = oldestUntrusted(QString());
        if (place < 0)
            return false;
    }
    // Taking the old entry out before appending keeps the size within the bound.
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
        // The strict comparison keeps the earlier peer on a tie: untrusted a, b, b, a gives a,
        // while a, b, b gives b.
        if (!c.trusted && (busiest.isEmpty() || counts.value(c.peer) > counts.value(busiest)))
            busiest = c.peer;
    }
    return busiest;
}
