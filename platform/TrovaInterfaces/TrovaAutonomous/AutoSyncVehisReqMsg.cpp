/*
 * Writes a synchronisation request out as text, showing its vehicle id.
 */
#include "AutoSyncVehisReqMsg.h"

namespace TrovaAutonomous {

QString AutoSyncVehisReqMsg::toString() const
{
    return QStringLiteral("AutoSyncVehisReqMsg(id=%1)").arg(id);
}

} // namespace TrovaAutonomous
