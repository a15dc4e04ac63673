#pragma once

#include "ISection.h"
#include "TrovaInterfacesGlobal.h"

// A link of the road network: a section of one or more parallel lanes.
class TROVAINTERFACES_EXPORT ILink : public ISection
{
public:
    ILink();
    ~ILink() override;
};
