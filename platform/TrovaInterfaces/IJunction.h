#pragma once

#include "Online/Junction/TurnningBaseInfo.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

class IConnector;
class ILink;

// A junction of the road network: the links and connectors inside it and
// its turning movements. The host's network owns every junction; the
// interface is abstract.
class TROVAINTERFACES_EXPORT IJunction
{
public:
    IJunction();
    virtual ~IJunction();

    virtual long getId() = 0;
    virtual QString name() = 0;
    virtual void setName(QString strName) = 0;
    virtual QList<ILink *> getJunctionLinks() = 0;
    virtual QList<IConnector *> getJunctionConnectors() = 0;
    virtual QList<Online::Junction::TurnningBaseInfo> getAllTurningInfo() = 0;
    virtual Online::Junction::TurnningBaseInfo getTurningInfo(long turningId) = 0;
};
