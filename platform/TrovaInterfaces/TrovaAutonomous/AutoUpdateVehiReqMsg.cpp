/*
 * Writes an update request out as text, with the nested state in full.
 */
#include "AutoUpdateVehiReqMsg.h"

namespace TrovaAutonomous {

QString AutoUpdateVehiReqMsg::toString() const
{
    // The first arg fills %1, the second fills %2 and %3 together.
    return QStringLiteral("AutoUpdateVehiReqMsg(id=%1, vehiDynaStatus=%2, needResp=%3)")
        .arg(id)
        .arg(vehiDynaStatus.toString(), needResp ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace TrovaAutonomous
