#pragma once

#include "Online/OnlineEnums.h"
#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QPolygonF>

class ILane;

// A direction arrow painted on a lane before its end. One made elsewhere
// than in a network is empty: it answers 0, null or Straight.
class TROVAINTERFACES_EXPORT IGuidArrow
{
public:
    IGuidArrow();
    virtual ~IGuidArrow();

    virtual long id();
    virtual ILane *lane();
    virtual qreal length(UnitOfMeasure unit = UnitOfMeasure::Default);
    // From the arrow's end to the end of its lane.
    virtual qreal distToTerminal(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual Online::GuideArrowType arrowType();
    virtual QPolygonF polygon();
};
