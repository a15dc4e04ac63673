/*
 * Builds and copies the answer to a synchronisation request, which owns its data by value.
 */
#include "AutoSyncVehisRespMsg.h"

#include <utility>

namespace TrovaAutonomous {

AutoSyncVehisRespMsg::AutoSyncVehisRespMsg() = default;

AutoSyncVehisRespMsg::AutoSyncVehisRespMsg(const AutoSyncVehisRespMsg &other) = default;

AutoSyncVehisRespMsg::AutoSyncVehisRespMsg(long id, QString err, long batchNum, qint64 timestamps,
                                           VehiDynaStatus vehiDynaStatus, QVector<SurroundingVehi> surroundingVehis)
    : id(id), err(std::move(err)), batchNum(batchNum), timestamps(timestamps),
      vehiDynaStatus(std::move(vehiDynaStatus)), surroundingVehis(std::move(surroundingVehis))
{
}

// The vector of surrounding vehicles is implicitly shared by Qt, so a copy stays cheap until
// either side changes its list.
AutoSyncVehisRespMsg &AutoSyncVehisRespMsg::operator=(const AutoSyncVehisRespMsg &other) = default;

AutoSyncVehisRespMsg::~AutoSyncVehisRespMsg() = default;

} // namespace TrovaAutonomous
