#pragma once

#include "Online/DynaReduceSpeedVehiTypeParam.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>

class IReduceSpeedVehiType;

// A time interval of a reduce-speed area (seconds from the start of a run)
// and the speed each vehicle type keeps in it. The interface is abstract.
class TROVAINTERFACES_EXPORT IReduceSpeedInterval
{
public:
    IReduceSpeedInterval();
    virtual ~IReduceSpeedInterval();

    virtual long id() = 0;
    virtual long reduceSpeedAreaId() = 0;
    virtual long intervalStartTime() = 0;
    virtual long intervalEndTime() = 0;
    // The new setting, or null when it was refused.
    virtual IReduceSpeedVehiType *addReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param) = 0;
    virtual void removeReduceSpeedVehiType(long id) = 0;
    // Changes the setting of the param's id.
    virtual bool updateReduceSpeedVehiType(Online::DynaReduceSpeedVehiTypeParam param) = 0;
    virtual QList<IReduceSpeedVehiType *> reduceSpeedVehiTypes() = 0;
    virtual IReduceSpeedVehiType *findReduceSpeedVehiTypeById(long id) = 0;
    virtual IReduceSpeedVehiType *findReduceSpeedVehiTypeByCode(long vehicleTypeCode) = 0;
};
