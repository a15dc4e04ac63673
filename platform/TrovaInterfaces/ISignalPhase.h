#pragma once

#include "Online/ColorInterval.h"
#include "Online/SignalPhaseColor.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class ISignalLamp;
class ISignalPlan;

// A phase of a signal plan: the colour sequence its lamps show over the
// plan's cycle, from the cycle's start, and the colour they show now. One
// made elsewhere than in a network is empty: it answers 0, empty or null and
// changes nothing.
class TROVAINTERFACES_EXPORT ISignalPhase
{
public:
    ISignalPhase();
    virtual ~ISignalPhase();

    virtual long id();
    virtual QString phaseName();
    virtual QList<Online::ColorInterval> listColor();
    virtual void setColorList(QList<Online::ColorInterval> lColor);
    // The length of its colour sequence.
    virtual int cycleTime();
    virtual Online::SignalPhaseColor phaseColor();
    virtual ISignalPlan *signalPlan();
    virtual QList<ISignalLamp *> signalLamps();
    // The ids of its lamps, as text.
    virtual QString signalLampIds();
    virtual void setPhaseName(QString name);
};
