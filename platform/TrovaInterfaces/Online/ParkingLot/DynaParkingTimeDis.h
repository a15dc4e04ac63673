#pragma once

#include "DynaParkingParkTime.h"

#include <QList>
#include <QString>

namespace Online::ParkingLot {

// A named parking-time distribution; -1 is the identifier of one the host
// has not stored yet.
struct DynaParkingTimeDis
{
    long id = -1;
    QString name;
    QList<Online::ParkingLot::DynaParkingParkTime> parkingTimeList;
};

} // namespace Online::ParkingLot
