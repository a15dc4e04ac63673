#pragma once

#include <QList>
#include <QString>

namespace Online {

// An accident zone on one road: place, extent, lanes, time window, speed
// limit and control length, level and rescue data.
struct DynaAccidentZoneParam
{
    long id = 0;
    long roadId = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    QList<int> mlFromLaneNumber;
    QList<int> mlToLaneNumber;
    long startTime = 0;
    long duration = 0;
    bool needStayed = false;
    qreal limitSpeed = 0;
    qreal controlLength = 0;
    int level = 0;
    int needRescue = 0;
    long rescueTime = 0;
    long waitTimeBeforeRescue = 0;
};

} // namespace Online
