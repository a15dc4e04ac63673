#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

namespace TrovaAutonomous {

// A request for the state of an externally driven vehicle and the vehicles
// around it.
struct TROVAINTERFACES_EXPORT AutoSyncVehisReqMsg
{
    QString toString() const;

    long id = 0;
};

} // namespace TrovaAutonomous
