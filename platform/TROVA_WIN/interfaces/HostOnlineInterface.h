#pragma once

#include "OnlineInterface.h"

// The host's online interface as the launcher sees it.
class HostOnlineInterface : public Online::OnlineInterface
{
public:
    void start() override;
};
