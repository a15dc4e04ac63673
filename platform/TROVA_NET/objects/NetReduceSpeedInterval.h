#pragma once

#include "NetRecord.h"
#include "RoadReduceSpeedArea.h"

#include <IReduceSpeedInterval.h>

namespace TROVA_NET {

// An interval of a reduce-speed area as the host API's IReduceSpeedInterval.
// A vehicle type's setting is refused when the network cannot hold it: an
// unknown vehicle type, one the interval has already, or a speed that is no
// number or below 0 (the mean also 0). Once its area has it no more, it
// answers 0, null or nothing, and changes nothing.
class NetReduceSpeedInterval : public NetRecord<IReduceSpeedInterval>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    long reduceSpeedAreaId() override;
    long intervalStartTime() override;
    long intervalEndTime() override;
    IReduceSpeedVehiType *addReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param) override;
    void removeReduceSpeedVehiType(long id) override;
    // Changes the vehicle type, mean speed and deviation of the setting.
    bool updateReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param) override;
    // In vehicle-type order.
    QList<IReduceSpeedVehiType *> reduceSpeedVehiTypes() override;
    // Among its own settings only.
    IReduceSpeedVehiType *findReduceSpeedVehiTypeById(long id) override;
    IReduceSpeedVehiType *findReduceSpeedVehiTypeByCode(long vehicleTypeCode) override;

private:
    // What the interval says, or an empty one once its area has it no more.
    RoadReduceSpeedArea::Interval interval() const;
    // Hands the area, with this interval changed, to the network; the area
    // as kept, or null.
    template<typename Edit>
    const RoadReduceSpeedArea *change(const Edit &edit);
};

} // namespace TROVA_NET
