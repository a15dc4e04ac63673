#pragma once

#include "TrovaInterfacesGlobal.h"
#include "VehiDynaStatus.h"

#include <QString>

namespace TrovaAutonomous {

// A request to move an externally driven vehicle to a new dynamic state.
struct TROVAINTERFACES_EXPORT AutoUpdateVehiReqMsg
{
    QString toString() const;

    long id = 0;
    VehiDynaStatus vehiDynaStatus;
    bool needResp = false;
};

} // namespace TrovaAutonomous
