#pragma once

#include "Online/OnlineEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QString>

class ISingleRouting;
class IWaypoint;

// A script of an autonomous-driving scene: what starts it (its trigger),
// the routing it drives and the background routing it acts on. The
// destructor is virtual so that freeing one made in Python runs its
// wrapper's destructor.
class TROVAINTERFACES_EXPORT IAutoScript
{
public:
    IAutoScript();
    virtual ~IAutoScript();

    virtual long id() = 0;
    virtual Online::ScriptType scriptType() = 0;
    virtual ISingleRouting *executiveSingleRouting() = 0;
    virtual ISingleRouting *backgroundSingleRouting() = 0;
    virtual QString name() = 0;
    virtual void setName(QString name) = 0;
    virtual qreal ttc() = 0;
    virtual qreal timeInterval() = 0;
    virtual Online::TriggerType triggerType() = 0;
    virtual Online::DetailTriggerType detailTriggerType() = 0;
    virtual qreal triggerValue() = 0;
    virtual IWaypoint *dynamicConflictWaypoint() = 0;
    virtual qreal limitDistForStopChooseVehi() = 0;
    virtual void setLimitDistForStopChooseVehi(qreal dist) = 0;
};
