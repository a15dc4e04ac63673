#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

namespace TrovaAutonomous {

// The answer to an update request: an error text (empty on success) and the
// simulation batch and time it was applied in.
struct TROVAINTERFACES_EXPORT AutoUpdateVehiRespMsg
{
    AutoUpdateVehiRespMsg();
    AutoUpdateVehiRespMsg(const AutoUpdateVehiRespMsg &other);
    AutoUpdateVehiRespMsg(long id, QString err, long batchNum, qint64 timestamps);
    AutoUpdateVehiRespMsg &operator=(const AutoUpdateVehiRespMsg &other);
    ~AutoUpdateVehiRespMsg();

    long id = 0;
    QString err;
    long batchNum = 0;
    qint64 timestamps = 0;
};

} // namespace TrovaAutonomous
