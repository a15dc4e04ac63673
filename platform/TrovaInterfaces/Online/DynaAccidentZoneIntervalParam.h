#pragma once

#include <QList>

namespace Online {

// One time interval of an accident zone with the extent, speed limit,
// control length and lanes that hold during it.
struct DynaAccidentZoneIntervalParam
{
    long id = 0;
    long accidentZoneId = 0;
    long startTime = 0;
    long endTime = 0;
    qreal length = 0;
    qreal location = 0;
    qreal limitedSpeed = 0;
    qreal controlLength = 0;
    QList<int> mlFromLaneNumber;
};

} // namespace Online
