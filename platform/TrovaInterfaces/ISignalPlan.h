#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

class ISignalPhase;

// A timing plan of a signal controller: a cycle that repeats during its
// time window, shifted by the phase difference, and its phases in order.
// Times in seconds. The host says through planChanged() when the plan
// changes. One made elsewhere than in a network is empty: it answers 0,
// false or empty and changes nothing.
class TROVAINTERFACES_EXPORT ISignalPlan : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY planChanged)
    Q_PROPERTY(int cycleTime READ cycleTime WRITE setCycleTime NOTIFY planChanged)

public:
    ISignalPlan();
    ~ISignalPlan() override;

    virtual long id();
    virtual QString name();
    // The name of its controller.
    virtual QString trafficName();
    virtual int cycleTime();
    virtual long fromTime();
    virtual long toTime();
    virtual int phaseDifference();
    virtual QList<ISignalPhase *> phases();
    // Moves the phase to that place in the order; false for a phase the
    // plan does not have or a place beyond its phases.
    virtual bool movePhase(long phaseId, int targetIndex);
    virtual void setName(QString name);
    virtual void setCycleTime(int period);
    virtual void setFromTime(long time);
    virtual void setToTime(long time);
    virtual void setPhaseDifference(long time);

signals:
    void planChanged();
};
