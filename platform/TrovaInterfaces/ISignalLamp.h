#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

class ILaneObject;
class ISignalPhase;
class ISignalPlan;

// A signal lamp standing on a lane or a lane connector, at a distance from
// its start; it shows the colour of its signal phase. One made elsewhere
// than in a network is empty: it answers 0, empty or null and changes
// nothing.
class TROVAINTERFACES_EXPORT ISignalLamp
{
public:
    ISignalLamp();
    virtual ~ISignalLamp();

    virtual long id();
    virtual void setSignalPhase(ISignalPhase *pPhase);
    virtual void setPhaseNumber(int num);
    virtual void setLampColor(QString colorStr);
    virtual QString color();
    virtual QString name();
    virtual void setName(QString name);
    virtual void setDistToStart(qreal dist, UnitOfMeasure unit = UnitOfMeasure::Default);
    virtual ISignalPlan *signalPlan();
    virtual ISignalPhase *signalPhase();
    // Every phase it follows.
    virtual QList<ISignalPhase *> lsignalPhases();
    virtual ILaneObject *laneObject();
    virtual QPolygonF polygon();
    virtual qreal angle();
    virtual QPointF centerPoint();
};
