#pragma once

#include "NetRecord.h"
#include "RoadReduceSpeedArea.h"

#include <Online/DynaReduceSpeedIntervalParam.h>
#include <Online/DynaReduceSpeedVehiTypeParam.h>
#include <algorithm>

namespace TROVA_NET {

// The records of the host API's reduce-speed interfaces as the network keeps
// them. An id of 0 or below (-1 in a new record) asks for the next free one;
// the area and interval ids in a record are not looked at: the object it is
// given to says where it goes.
namespace ReduceSpeedParams {

inline RoadReduceSpeedArea::VehicleType vehicleType(const Online::DynaReduceSpeedVehiTypeParam &param)
{
    return {std::max<qint64>(param.id, 0), param.vehicleTypeCode, param.avgSpeed, param.speedSD};
}

inline RoadReduceSpeedArea::Interval interval(const Online::DynaReduceSpeedIntervalParam &param)
{
    RoadReduceSpeedArea::Interval interval{std::max<qint64>(param.id, 0), param.startTime, param.endTime, {}};
    for (const Online::DynaReduceSpeedVehiTypeParam &type : param.mlReduceSpeedVehicleTypeParam)
        interval.vehicleTypes.append(vehicleType(type));
    return interval;
}

// The id among the items after a change that was not among them before; 0
// for none.
template<typename Item>
qint64 addedId(const QVector<Item> &before, const QVector<Item> &after)
{
    for (const Item &item : after) {
        if (!itemWithId(before, item.id))
            return item.id;
    }
    return 0;
}

} // namespace ReduceSpeedParams
} // namespace TROVA_NET
