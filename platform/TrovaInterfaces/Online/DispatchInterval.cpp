/*
 * Replaces the interval's whole composition list; nothing is appended or merged.
 */
#include "DispatchInterval.h"

#include <utility>

namespace Online {

void DispatchInterval::setVehicleConsDetails(QList<Online::VehiComposition> lDetail)
{
    mlVehicleConsDetail = std::move(lDetail);
}

} // namespace Online
