#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class ILaneObject;

// Road works on one section of the network: the lanes they close over their
// length, the speed limit there and the areas around them. The host's network
// owns every zone; the interface is abstract.
class TROVAINTERFACES_EXPORT IRoadWorkZone
{
public:
    IRoadWorkZone();
    virtual ~IRoadWorkZone();

    virtual long id() = 0;
    virtual QString name() = 0;
    virtual qreal location(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal zoneLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal limitSpeed(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual long sectionId() = 0;
    virtual QString sectionName() = 0;
    virtual QString sectionType() = 0;
    virtual QList<ILaneObject *> laneObjects() = 0;
    virtual QList<long> laneObjectIds() = 0;
    virtual qreal upCautionLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal upTransitionLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal upBufferLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal downTransitionLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual qreal downTerminationLength(UnitOfMeasure unit = UnitOfMeasure::Default) = 0;
    virtual QList<int> logoIndexs() = 0;
    virtual qint64 createCPUTime() = 0;
    virtual long duration() = 0;
    virtual bool isBorrowed() = 0;
    virtual void setBorrowed(bool b) = 0;
};
