/*
 * Writes a creation request out as one line of text, for example for a log.
 */
#include "AutoCreateVehiReqMsg.h"

namespace TrovaAutonomous {

QString AutoCreateVehiReqMsg::toString() const
{
    // The scoped enum is cast because it does not convert to a number by itself.
    return QStringLiteral("AutoCreateVehiReqMsg(type=%1, vehiStatus=%2)")
        .arg(static_cast<int>(type))
        .arg(vehiStatus.toString());
}

} // namespace TrovaAutonomous
