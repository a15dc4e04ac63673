#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class ISignalPhase;

// A named timing group of signal phases: a period and a time window. Only a
// script makes one (the host's network hands none out); the base class is
// empty: it answers 0 or empty and changes nothing.
class TROVAINTERFACES_EXPORT ISignalGroup
{
public:
    ISignalGroup();
    virtual ~ISignalGroup();

    virtual long id();
    virtual QString groupName();
    virtual int periodTime();
    virtual long fromTime();
    virtual long toTime();
    virtual QList<ISignalPhase *> phases();
    virtual void setName(QString name);
    virtual void setPeriodTime(int period);
    virtual void setFromTime(long time);
    virtual void setToTime(long time);
};
