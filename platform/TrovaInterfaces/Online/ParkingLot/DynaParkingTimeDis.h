#pragma once

#include "DynaParkingParkTime.h"

#include <QList>
#include <QString>

namespace Online::ParkingLot {

// A named parking-time distribution.
struct DynaParkingTimeDis
{
    long id = 0;
    QString name;
    QList<Online::ParkingLot::DynaParkingParkTime> parkingTimeList;
};

} // namespace Online::ParkingLot
