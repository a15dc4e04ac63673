#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

// The speed that vehicles of one type keep within one interval of a
// reduce-speed area: a mean and its standard deviation. The interface is
// abstract.
class TROVAINTERFACES_EXPORT IReduceSpeedVehiType
{
public:
    IReduceSpeedVehiType();
    virtual ~IReduceSpeedVehiType();

    virtual long id() = 0;
    virtual long intervalId() = 0;
    virtual long reduceSpeedAreaId() = 0;
    virtual long vehiTypeCode() = 0;
    virtual qreal averageSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal speedStandardDeviation(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
};
