/*
 * Builds, copies and prints the answer to a creation request; a default-built one has an empty
 * error text, kind Null and a zero status.
 */
#include "AutoCreateVehiRespMsg.h"

#include <utility>

namespace TrovaAutonomous {

AutoCreateVehiRespMsg::AutoCreateVehiRespMsg() = default;

AutoCreateVehiRespMsg::AutoCreateVehiRespMsg(QString err, AutoVehiType type, VehiStatus vehiStatus)
    : err(std::move(err)), type(type), vehiStatus(std::move(vehiStatus))
{
}

AutoCreateVehiRespMsg::AutoCreateVehiRespMsg(const AutoCreateVehiRespMsg &other) = default;

AutoCreateVehiRespMsg &AutoCreateVehiRespMsg::operator=(const AutoCreateVehiRespMsg &other) = default;

AutoCreateVehiRespMsg::~AutoCreateVehiRespMsg() = default;

QString AutoCreateVehiRespMsg::toString() const
{
    // All three texts go in with one arg call, so a "%2" inside err stays as it is instead of
    // being taken for a marker.
    return QStringLiteral("AutoCreateVehiRespMsg(err=\"%1\", type=%2, vehiStatus=%3)")
        .arg(err, QString::number(static_cast<int>(type)), vehiStatus.toString());
}

} // namespace TrovaAutonomous
