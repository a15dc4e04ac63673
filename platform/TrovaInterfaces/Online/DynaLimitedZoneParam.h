#pragma once

#include <QList>
#include <QString>

namespace Online {

// A limited zone on one road: place, extent, speed limit, the lanes it takes
// and its duration.
struct DynaLimitedZoneParam
{
    long id = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    qreal limitSpeed = 0;
    long roadId = 0;
    QString roadType;
    QList<int> mlFromLaneNumber;
    QList<int> mlToLaneNumber;
    long duration = 0;
};

} // namespace Online
