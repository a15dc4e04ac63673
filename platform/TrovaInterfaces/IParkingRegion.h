#pragma once

#include "Online/ParkingLot/DynaParkingRegion.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QPolygonF>
#include <QString>

class IParkingStall;

// A parking region beside a lane, with its stalls. The base class answers
// 0 or empty and a default parameter record.
class TROVAINTERFACES_EXPORT IParkingRegion
{
public:
    IParkingRegion();
    virtual ~IParkingRegion();

    virtual long id() const;
    virtual QString name() const;
    virtual void setName(const QString &name);
    virtual QList<IParkingStall *> parkingStalls() const;
    virtual Online::ParkingLot::DynaParkingRegion dynaParkingRegion();
    virtual QPolygonF polygon();
};
