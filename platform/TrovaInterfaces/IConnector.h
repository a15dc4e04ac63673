#pragma once

#include "ISection.h"
#include "TrovaInterfacesGlobal.h"

// A connector of the road network: the section that joins the lanes of one
// link to those of the next.
class TROVAINTERFACES_EXPORT IConnector : public ISection
{
public:
    IConnector();
    ~IConnector() override;
};
