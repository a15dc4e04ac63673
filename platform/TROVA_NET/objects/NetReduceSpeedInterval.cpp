/*
 * Presents one interval of a reduce-speed area, found by its id through the area that holds it.
 * The interval has no update of its own: change() copies the whole area, edits this interval in
 * the copy and submits the area. Vehicle types are added, removed and updated that way, and go out
 * as interface objects from the lookup.
 */
#include "NetReduceSpeedInterval.h"

#include "ReduceSpeedParams.h"
#include "RoadNet.h"

#include <algorithm>

namespace TROVA_NET {

long NetReduceSpeedInterval::id()
{
    return long(mId);
}

long NetReduceSpeedInterval::reduceSpeedAreaId()
{
    const RoadReduceSpeedArea *area = net().reduceSpeedAreaOfInterval(mId);
    // 0 stands for an interval that no area holds any more.
    return area ? long(area->id) : 0;
}

long NetReduceSpeedInterval::intervalStartTime()
{
    return long(interval().startTime);
}

long NetReduceSpeedInterval::intervalEndTime()
{
    return long(interval().endTime);
}

IReduceSpeedVehiType *NetReduceSpeedInterval::addReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param)
{
    const QVector<RoadReduceSpeedArea::VehicleType> before = interval().vehicleTypes;
    const RoadReduceSpeedArea *kept = change([&](RoadReduceSpeedArea::Interval &changed) {
        changed.vehicleTypes.append(ReduceSpeedParams::vehicleType(param));
    });
    // interval() is read again here, after the update, so that its list includes the new type;
    // comparing it with the earlier list gives the new id.
    return kept ? mInterfaces.reduceSpeedVehiType(ReduceSpeedParams::addedId(before, interval().vehicleTypes))
                : nullptr;
}

void NetReduceSpeedInterval::removeReduceSpeedVehiType(long id)
{
    change([id](RoadReduceSpeedArea::Interval &changed) {
        if (RoadReduceSpeedArea::VehicleType *type = itemWithId(changed.vehicleTypes, id))
            changed.vehicleTypes.erase(type);
    });
}

bool NetReduceSpeedInterval::updateReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param)
{
    // Tracked apart from the update's result, because an unknown type id still submits an
    // unchanged area, which the network may accept.
    bool found = false;
    const RoadReduceSpeedArea *kept = change([&](RoadReduceSpeedArea::Interval &changed) {
        RoadReduceSpeedArea::VehicleType *type = itemWithId(changed.vehicleTypes, param.id);
        found = type != nullptr;
        if (found)
            *type = {type->id, param.vehicleTypeCode, param.avgSpeed, param.speedSD};
    });
    return found && kept;
}

QList<IReduceSpeedVehiType *> NetReduceSpeedInterval::reduceSpeedVehiTypes()
{
    QList<IReduceSpeedVehiType *> types;
    for (const RoadReduceSpeedArea::VehicleType &type : interval().vehicleTypes)
        types.append(mInterfaces.reduceSpeedVehiType(type.id));
    return types;
}

IReduceSpeedVehiType *NetReduceSpeedInterval::findReduceSpeedVehiTypeById(long id)
{
    // A named copy, since itemWithId takes its list by reference and returns a pointer into it.
    const RoadReduceSpeedArea::Interval own = interval();
    return itemWithId(own.vehicleTypes, id) ? mInterfaces.reduceSpeedVehiType(id) : nullptr;
}

IReduceSpeedVehiType *NetReduceSpeedInterval::findReduceSpeedVehiTypeByCode(long vehicleTypeCode)
{
    // Each call of interval() returns a separate copy, so begin and end must come from this one
    // list.
    const QVector<RoadReduceSpeedArea::VehicleType> types = interval().vehicleTypes;
    const auto found = std::find_if(types.begin(), types.end(), [vehicleTypeCode](const auto &type) {
        return type.vehicleTypeId == vehicleTypeCode;
    });
    return found == types.end() ? nullptr : mInterfaces.reduceSpeedVehiType(found->id);
}

RoadReduceSpeedArea::Interval NetReduceSpeedInterval::interval() const
{
    const RoadReduceSpeedArea *area = net().reduceSpeedAreaOfInterval(mId);
    const RoadReduceSpeedArea::Interval *found = area ? itemWithId(area->intervals, mId) : nullptr;
    return found ? *found : RoadReduceSpeedArea::Interval{0, 0, 0, {}};
}

// Returns the area as the network now holds it, or null if the interval is gone or the change is
// refused. When the interval is gone, the edit never runs.
template<typename Edit>
const RoadReduceSpeedArea *NetReduceSpeedInterval::change(const Edit &edit)
{
    const RoadReduceSpeedArea *area = net().reduceSpeedAreaOfInterval(mId);
    if (!area)
        return nullptr;
    RoadReduceSpeedArea changed = *area;
    // Points into the copy, so the edit cannot touch the network's record before the update
    // accepts it.
    RoadReduceSpeedArea::Interval *own = itemWithId(changed.intervals, mId);
    if (!own)
        return nullptr;
    edit(*own);
    return net().updateReduceSpeedArea(changed);
}

} // namespace TROVA_NET
