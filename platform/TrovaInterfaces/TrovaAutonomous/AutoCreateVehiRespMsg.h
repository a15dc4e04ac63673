#pragma once

#include "AutoVehiType.h"
#include "TrovaInterfacesGlobal.h"
#include "VehiStatus.h"

#include <QString>

namespace TrovaAutonomous {

// The answer to a request to create an externally driven vehicle: an error
// text (empty on success) and the vehicle as created.
struct TROVAINTERFACES_EXPORT AutoCreateVehiRespMsg
{
    AutoCreateVehiRespMsg();
    AutoCreateVehiRespMsg(QString err, AutoVehiType type, VehiStatus vehiStatus);
    AutoCreateVehiRespMsg(const AutoCreateVehiRespMsg &other);
    AutoCreateVehiRespMsg &operator=(const AutoCreateVehiRespMsg &other);
    ~AutoCreateVehiRespMsg();

    QString toString() const;

    QString err;
    AutoVehiType type = AutoVehiType::Null;
    VehiStatus vehiStatus;
};

} // namespace TrovaAutonomous
