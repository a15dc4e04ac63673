#pragma once

#include <QString>

struct TrovaAutoWorkspaceSnapshot;

// Hosts may report a run's mode as empty or unknown for a moment while the
// run goes on. This remembers the mode of the active run and puts it back
// into the snapshots of that same run.
class TrovaAutoRunModeRecovery
{
public:
    void apply(TrovaAutoWorkspaceSnapshot &snapshot);

private:
    QString mMode;
    quint64 mSessionToken = 0;
    quint64 mGeneration = 0;
    bool mLogged = false;
};
