#pragma once

#include <QVariantList>
#include <QVariantMap>

class HostServerWindow;
class HostSession;

// The snapshots the workbench reads: whether there is a network and which,
// the run (its state, vehicles, counts, events and result), the lamps and
// the vehicles under test; the full one also the network's figures and
// bounds, the scene library, the scenes' routes and the history.
class HostSnapshots
{
public:
    HostSnapshots(HostSession &session, const HostServerWindow &window);

    // The full one, or the runtime one for the user interface.
    QVariantMap snapshot(bool full);
    // The run flags alone.
    QVariantMap runtimeState() const;

private:
    QVariantList signalItems();
    void putEgoKeys(QVariantMap &map, bool full) const;

    HostSession &mSession;
    const HostServerWindow &mWindow;
};
