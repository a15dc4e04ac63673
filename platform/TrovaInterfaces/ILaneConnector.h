#pragma once

#include "ILaneObject.h"
#include "TrovaInterfacesGlobal.h"

// The lane object inside a connector that joins a lane of one link to a lane
// of the next.
class TROVAINTERFACES_EXPORT ILaneConnector : public ILaneObject
{
public:
    ILaneConnector();
    ~ILaneConnector() override;
};
