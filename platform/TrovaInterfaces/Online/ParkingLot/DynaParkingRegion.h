#pragma once

#include "DynaParkingStall.h"

#include <QList>
#include <QString>

namespace Online::ParkingLot {

// A parking region: where it lies, how vehicles find and take a stall, and
// its stalls.
struct DynaParkingRegion
{
    long id = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    long roadId = 0;
    int laneNumber = 0;
    int findParkingStallStrategy = 0;
    int parkingStallPos = 0;
    int arrangeType = 0;
    int firstParkingStallAttract = 0;
    int middleParkingStallAttract = 0;
    int lastParkingStallAttract = 0;
    qreal menaValue = 0;
    qreal variance = 0;
    qreal parkingSpeed = 0;
    qreal joinGap = 0;
    int parkingType = 0;
    int attract = 0;
    long startTime = 0;
    long endTime = 0;
    QList<Online::ParkingLot::DynaParkingStall> parkingStalls;
};

} // namespace Online::ParkingLot
