#pragma once

#include "HostAutomationTools.h"
#include "HostCommandArea.h"

#include <memory>

class HostAgentGateway;
class HostRunCommands;
class HostSnapshots;

// The automation tools (run control, the run's state, the scene list and
// the vehicles under test), which the scripting API and the local gateway
// for agents serve, and the gateway's own commands. The run tools answer
// as the run commands do.
class HostAutomationCommands : private HostCommandArea
{
public:
    HostAutomationCommands(HostSession &session, HostRunCommands &runs, HostSnapshots &snapshots);
    ~HostAutomationCommands();

    void addTo(HostCommandTable &table);
    HostAutomationTools &tools() { return mTools; }

private:
    void addTools();
    QVariantMap configureGateway(const QVariantMap &payload);

    HostRunCommands &mRuns;
    HostSnapshots &mSnapshots;
    HostAutomationTools mTools;
    std::unique_ptr<HostAgentGateway> mGateway;
};
