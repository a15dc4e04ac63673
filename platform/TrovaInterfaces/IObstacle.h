#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QPolygonF>
#include <QString>

// An obstacle of an autonomous-driving scene: an outline that blocks the
// road from its start time to its end time. The destructor is virtual so
// that freeing one made in Python runs its wrapper's destructor.
class TROVAINTERFACES_EXPORT IObstacle
{
public:
    IObstacle();
    virtual ~IObstacle();

    virtual long id() = 0;
    virtual QString name() = 0;
    virtual int type() = 0;
    virtual bool isStatic() = 0;
    virtual long targetObjectId() = 0;
    virtual long startTime() = 0;
    virtual long endTime() = 0;
    virtual QPolygonF polygon() = 0;
};
