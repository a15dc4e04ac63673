#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

// A routing that a script gives one vehicle. Its destructor is virtual, so
// that freeing a routing made in Python through this class runs its
// wrapper's destructor too. Its waypoint and road operations come with the
// scenario objects.
class TROVAINTERFACES_EXPORT ISingleRouting
{
public:
    ISingleRouting();
    virtual ~ISingleRouting();

    virtual long id() = 0;
    virtual QString name() = 0;
    virtual void setName(QString name) = 0;
    virtual QString level() = 0;
    virtual int desiredMode() = 0;
    virtual int laneChangeMode() = 0;
    virtual void setDesiredMode(int desiredMode) = 0;
    virtual void setLaneChangeMode(int laneChangeMode) = 0;
};
