#pragma once

#include "Online/DynaReconstructionParam.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

// A reconstruction: road works that borrow lanes of another road, joined to
// that road by a passageway with a speed limit of its own. It names its
// road-work zone and the limited zone of the borrowed lanes. The host's
// network owns every reconstruction; the interface is abstract.
class TROVAINTERFACES_EXPORT IReconstruction
{
public:
    IReconstruction();
    virtual ~IReconstruction();

    virtual long id() = 0;
    virtual long roadWorkZoneId() = 0;
    virtual long limitedZoneId() = 0;
    virtual qreal passagewayLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual long duration() = 0;
    virtual int borrowedNum() = 0;
    virtual qreal passagewayLimitedSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qint64 createCPUTime() = 0;
    virtual Online::DynaReconstructionParam dynaReconstructionParam() = 0;
};
