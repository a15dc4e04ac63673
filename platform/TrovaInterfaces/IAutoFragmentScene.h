#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class IAutoScript;
class ISingleRouting;

// A fragment scene of autonomous-driving tests: the routings of its
// vehicles under test, its scripts and its pedestrians' paths.
class TROVAINTERFACES_EXPORT IAutoFragmentScene
{
public:
    IAutoFragmentScene();
    virtual ~IAutoFragmentScene();

    virtual long id() = 0;
    virtual QString name() = 0;
    virtual void setName(QString name) = 0;
    virtual QList<ISingleRouting *> executiveSingleRoutings() = 0;
    // The first of them; null when there is none.
    virtual ISingleRouting *executiveSingleRouting() = 0;
    virtual QList<IAutoScript *> autoScripts() = 0;
    virtual QList<long> pedestrianPathIds() = 0;
};
