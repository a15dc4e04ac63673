#pragma once

#include "TrovaInterfacesGlobal.h"

// A road of the network: a link or a connector. The host's network owns
// every section; the interface is abstract.
class TROVAINTERFACES_EXPORT ISection
{
public:
    ISection();
    virtual ~ISection();

    virtual long sectionId() = 0;
    virtual long id() = 0;
    // The network item type code of the section.
    virtual int gtype() = 0;
    // Whether the section is a link (and not a connector).
    virtual bool isLink() = 0;
};
