/*
 * Joins the fixed and the dynamic state into one value and prints both.
 */
#include "VehiStatus.h"

#include <utility>

namespace TrovaAutonomous {

VehiStatus::VehiStatus(VehiStableStatus stableStatus, VehiDynaStatus dynaStatus)
    : vehiStableStatus(std::move(stableStatus)), vehiDynaStatus(std::move(dynaStatus))
{
}

QString VehiStatus::toString() const
{
    // Each part brings its own type name, so none is added here.
    return QStringLiteral("VehiStatus(%1, %2)").arg(vehiStableStatus.toString(), vehiDynaStatus.toString());
}

} // namespace TrovaAutonomous
