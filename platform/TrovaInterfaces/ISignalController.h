#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class ISignalPlan;

// A signal controller (a traffic light): its timing plans, each in force
// during its time window. It only borrows the plans it is given. One made
// elsewhere than in a network is empty: it answers 0, false or empty and
// holds nothing.
class TROVAINTERFACES_EXPORT ISignalController
{
public:
    ISignalController();
    virtual ~ISignalController();

    virtual long id();
    virtual QString name();
    virtual void setName(const QString &name);
    virtual void addPlan(ISignalPlan *plan);
    virtual void removePlan(ISignalPlan *plan);
    virtual QList<ISignalPlan *> plans();
    virtual bool isValid();
};
