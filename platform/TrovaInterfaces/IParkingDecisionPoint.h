#pragma once

#include "Online/ParkingLot/DynaParkDisInfo.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPolygonF>
#include <QString>

class ILink;
class IParkingRouting;

// The place on a link where vehicles choose a parking region, and how they
// are spread over its parking routings. The base class answers 0, false or
// empty.
class TROVAINTERFACES_EXPORT IParkingDecisionPoint
{
public:
    IParkingDecisionPoint();
    virtual ~IParkingDecisionPoint();

    virtual long id();
    virtual QString name();
    virtual ILink *link();
    virtual qreal distance();
    virtual QList<IParkingRouting *> routings();
    virtual bool updateParkDisInfo(const QList<Online::ParkingLot::DynaParkDisInfo> &tollDisInfoList);
    virtual QList<Online::ParkingLot::DynaParkDisInfo> parkDisInfoList();
    virtual QPolygonF polygon();
};
