#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QLineF>
#include <QPolygonF>
#include <QString>

class ILane;
class ILink;

// A bus station: a stretch of one lane of one link where buses stop. One
// made elsewhere than in a network is empty: it answers 0, empty or null,
// and its setters change nothing.
class TROVAINTERFACES_EXPORT IBusStation
{
public:
    IBusStation();
    virtual ~IBusStation();

    virtual long id();
    virtual QString name();
    virtual int laneNumber();
    // From the start of its lane to the start of the station.
    virtual qreal distance(UnitOfMeasure unit = UnitOfMeasure::Default);
    // Where it lies: the middle of the station.
    virtual qreal x(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal y(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual qreal length(UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual int stationType();
    virtual ILink *link();
    virtual ILane *lane();
    virtual void setName(QString name);
    virtual void setDistToStart(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setLength(qreal length, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual void setType(int type);
    virtual QPolygonF polygon();
    // From its start to its end, the way buses drive.
    virtual QLineF directionLine();
};
