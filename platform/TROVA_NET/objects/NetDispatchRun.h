#pragma once

#include "TrovaNetGlobal.h"

#include <QList>

class IVehicle;

namespace TROVA_NET {

// What a running simulation of a network says to the network's dispatch
// points (NetObjectLookup::setDispatchRun). Any thread may call it.
class TROVA_NET_EXPORT NetDispatchRun
{
public:
    virtual ~NetDispatchRun();

    // The vehicles the point sent that are still in the network, in the
    // order it sent them; none for a point the run does not know.
    virtual QList<IVehicle *> vehiclesDispatched(qint64 pointId) const = 0;
};

} // namespace TROVA_NET
