#pragma once

#include "NetRecord.h"
#include "RoadReduceSpeedArea.h"

#include <IReduceSpeedVehiType.h>

namespace TROVA_NET {

// The setting of one vehicle type within an interval of a reduce-speed area
// as the host API's IReduceSpeedVehiType; the vehicle type code is the
// vehicle type's id. Once its interval has it no more, it answers 0.
class NetReduceSpeedVehiType : public NetRecord<IReduceSpeedVehiType>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    long intervalId() override;
    long reduceSpeedAreaId() override;
    long vehiTypeCode() override;
    qreal averageSpeed(UnitOfMeasure unit) override;
    qreal speedStandardDeviation(UnitOfMeasure unit) override;

private:
    // The interval that holds it; null once none does.
    const RoadReduceSpeedArea::Interval *interval() const;
    // What the setting says, or an empty one.
    RoadReduceSpeedArea::VehicleType setting() const;
};

} // namespace TROVA_NET
