#pragma once

#include "ISignalLamp.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsPathItem>

class IPedestrianCrossWalkRegion;

// The lamp at one end of a crosswalk, drawn as a child of its crosswalk. Its
// signal-lamp operations have the library's implementations.
class TROVAINTERFACES_EXPORT ICrosswalkSignalLamp : public ISignalLamp, public QGraphicsPathItem
{
public:
    ICrosswalkSignalLamp(QGraphicsItem *parent);
    ~ICrosswalkSignalLamp() override;

    virtual IPedestrianCrossWalkRegion *getICrossWalk() = 0;
};
