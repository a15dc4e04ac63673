#pragma once

#include "Online/TollStation/DynaTollLane.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class ITollPoint;

// One lane of a toll station, with its toll points. The host's network
// hands out its own lanes; the base class answers 0 or empty and changes
// nothing. Its distances pass as the network stores them: no unit.
class TROVAINTERFACES_EXPORT ITollLane
{
public:
    ITollLane();
    virtual ~ITollLane();

    virtual long id() const;
    virtual QString name() const;
    virtual qreal distance() const;
    virtual void setName(const QString &name);
    virtual void setWorkTime(long startTime, long endTime);
    virtual Online::TollStation::DynaTollLane dynaTollLane();
    virtual QList<ITollPoint *> tollPoints() const;
};
