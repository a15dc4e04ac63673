#pragma once

#include "DynaTollParkingTime.h"

#include <QList>
#include <QString>

namespace Online::TollStation {

// A named parking-time distribution, one entry per vehicle type; -1 is the
// identifier of one the host has not stored yet.
struct DynaTollParkingTimeDis
{
    long id = -1;
    QString name;
    QList<Online::TollStation::DynaTollParkingTime> parkingTimeList;
};

} // namespace Online::TollStation
