#pragma once

#include "AutoVehiType.h"
#include "TrovaInterfacesGlobal.h"
#include "VehiStatus.h"

#include <QString>

namespace TrovaAutonomous {

// A request to create an externally driven vehicle.
struct TROVAINTERFACES_EXPORT AutoCreateVehiReqMsg
{
    QString toString() const;

    AutoVehiType type = AutoVehiType::Null;
    VehiStatus vehiStatus;
};

} // namespace TrovaAutonomous
