#pragma once

#include "SurroundingVehi.h"
#include "TrovaInterfacesGlobal.h"
#include "VehiDynaStatus.h"

#include <QString>
#include <QVector>

namespace TrovaAutonomous {

// The answer to a synchronisation request: the vehicle's state and the
// vehicles around it, as of one simulation batch and time.
struct TROVAINTERFACES_EXPORT AutoSyncVehisRespMsg
{
    AutoSyncVehisRespMsg();
    AutoSyncVehisRespMsg(const AutoSyncVehisRespMsg &other);
    AutoSyncVehisRespMsg(long id, QString err, long batchNum, qint64 timestamps, VehiDynaStatus vehiDynaStatus,
                         QVector<SurroundingVehi> surroundingVehis);
    AutoSyncVehisRespMsg &operator=(const AutoSyncVehisRespMsg &other);
    ~AutoSyncVehisRespMsg();

    long id = 0;
    QString err;
    long batchNum = 0;
    qint64 timestamps = 0;
    VehiDynaStatus vehiDynaStatus;
    QVector<SurroundingVehi> surroundingVehis;
};

} // namespace TrovaAutonomous
