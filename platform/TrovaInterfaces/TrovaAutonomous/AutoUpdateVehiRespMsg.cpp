/*
 * Builds and copies the answer to an update request; a default-built one has zero numbers and an
 * empty error text.
 */
#include "AutoUpdateVehiRespMsg.h"

#include <utility>

namespace TrovaAutonomous {

AutoUpdateVehiRespMsg::AutoUpdateVehiRespMsg() = default;

AutoUpdateVehiRespMsg::AutoUpdateVehiRespMsg(const AutoUpdateVehiRespMsg &other) = default;

// id and batchNum are both long, so swapping them still compiles.
AutoUpdateVehiRespMsg::AutoUpdateVehiRespMsg(long id, QString err, long batchNum, qint64 timestamps)
    : id(id), err(std::move(err)), batchNum(batchNum), timestamps(timestamps)
{
}

AutoUpdateVehiRespMsg &AutoUpdateVehiRespMsg::operator=(const AutoUpdateVehiRespMsg &other) = default;

AutoUpdateVehiRespMsg::~AutoUpdateVehiRespMsg() = default;

} // namespace TrovaAutonomous
