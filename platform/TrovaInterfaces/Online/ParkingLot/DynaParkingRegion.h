#pragma once

#include "DynaParkingStall.h"

#include <QList>
#include <QString>

namespace Online::ParkingLot {

// A parking region: where it lies, how vehicles find and take a stall, and
// its stalls. A new record chooses no particular strategy or stall (-1),
// has a variance of 1, a parking speed and a join gap of 5, and ends at
// 999999.
struct DynaParkingRegion
{
    long id = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    long roadId = 0;
    int laneNumber = 0;
    int findParkingStallStrategy = -1;
    int parkingStallPos = -1;
    int arrangeType = 0;
    int firstParkingStallAttract = 0;
    int middleParkingStallAttract = 0;
    int lastParkingStallAttract = 0;
    qreal menaValue = 0;
    qreal variance = 1.0;
    qreal parkingSpeed = 5.0;
    qreal joinGap = 5.0;
    int parkingType = 0;
    int attract = 0;
    long startTime = 0;
    long endTime = 999999;
    QList<Online::ParkingLot::DynaParkingStall> parkingStalls;
};

} // namespace Online::ParkingLot
