/*
 * Looks the setting up afresh from its id for each answer that comes from the network: first the
 * area, then the interval within it, then the setting itself. Nothing is cached, so a change or
 * removal in the network shows at the next call.
 */
#include "NetReduceSpeedVehiType.h"

#include "RoadNet.h"

namespace TROVA_NET {

long NetReduceSpeedVehiType::id()
{
    return long(mId);
}

long NetReduceSpeedVehiType::intervalId()
{
    const RoadReduceSpeedArea::Interval *holder = interval();
    return holder ? long(holder->id) : 0;
}

long NetReduceSpeedVehiType::reduceSpeedAreaId()
{
    const RoadReduceSpeedArea *area = net().reduceSpeedAreaOfVehicleType(mId);
    return area ? long(area->id) : 0;
}

long NetReduceSpeedVehiType::vehiTypeCode()
{
    return long(setting().vehicleTypeId);
}

qreal NetReduceSpeedVehiType::averageSpeed(UnitOfMeasure unit)
{
    return InterfaceUnits::speed(setting().averageSpeed, unit);
}

qreal NetReduceSpeedVehiType::speedStandardDeviation(UnitOfMeasure unit)
{
    return InterfaceUnits::speed(setting().speedDeviation, unit);
}

// The area is found by the setting's id, so the loop only has to tell which of its intervals holds
// that id. The pointer leads into the area's record and is meant for immediate use.
const RoadReduceSpeedArea::Interval *NetReduceSpeedVehiType::interval() const
{
    const RoadReduceSpeedArea *area = net().reduceSpeedAreaOfVehicleType(mId);
    if (!area)
        return nullptr;
    for (const RoadReduceSpeedArea::Interval &interval : area->intervals) {
        if (itemWithId(interval.vehicleTypes, mId))
            return &interval;
    }
    return nullptr;
}

RoadReduceSpeedArea::VehicleType NetReduceSpeedVehiType::setting() const
{
    const RoadReduceSpeedArea::Interval *holder = interval();
    const RoadReduceSpeedArea::VehicleType *found = holder ? itemWithId(holder->vehicleTypes, mId) : nullptr;
    // An all-zero setting spares the getters a null check of their own.
    return found ? *found : RoadReduceSpeedArea::VehicleType{0, 0, 0, 0};
}

} // namespace TROVA_NET
