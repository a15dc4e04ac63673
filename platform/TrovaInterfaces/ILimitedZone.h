#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class ILaneObject;

// A stretch of one section of the network where a lower speed limit holds on
// some of its lanes. The host's network owns every zone; the interface is
// abstract.
class TROVAINTERFACES_EXPORT ILimitedZone
{
public:
    ILimitedZone();
    virtual ~ILimitedZone();

    virtual long id() = 0;
    virtual QString name() = 0;
    virtual qreal location(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal zoneLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal limitSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual long sectionId() = 0;
    virtual QString sectionName() = 0;
    virtual QString sectionType() = 0;
    virtual QList<ILaneObject *> laneObjects() = 0;
    virtual long duration() = 0;
};
