#pragma once

#include "VehiComposition.h"

#include <QList>
#include <QString>

namespace Online {

// One vehicle composition of the network: its code, name and vehicle types
// with their shares.
struct VehicleCompositionList
{
    long vehicleConsCode = 0;
    QString name;
    QList<Online::VehiComposition> lVehiComposition;
};

} // namespace Online
