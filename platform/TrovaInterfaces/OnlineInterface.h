#pragma once

#include "TrovaInterfacesGlobal.h"

namespace Online {

// The host's online interface; started by the launcher once the main window
// is on screen.
class TROVAINTERFACES_EXPORT OnlineInterface
{
public:
    virtual ~OnlineInterface();
    virtual void start() = 0;
};

} // namespace Online
