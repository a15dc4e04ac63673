#pragma once

#include "HostAutoInterface.h"
#include "TROVA_WIN.h"

#include <TrovaInterface.h>

// The host's root interface, which it publishes for scripts (HostRegistry).
class TROVA_WIN_EXPORT HostRootInterface : public TrovaInterface
{
    Q_OBJECT

public:
    HostRootInterface();
    ~HostRootInterface() override;

    TrovaAutonomous::ITrovaAutoInterface *autoInterface() override;

private:
    HostAutoInterface mAutoInterface;
};
