#pragma once

#include <QJsonObject>
#include <QString>

namespace Online {

// One vehicle to create while the simulation runs: where it enters, its type,
// speed, colour and further properties.
struct DynaVehiParam
{
    QString name;
    long roadId = 0;
    long vehiTypeCode = 0;
    int laneNumber = 0;
    int toLaneNumber = 0;
    qreal dist = 0;
    qreal speed = 0;
    QString color;
    QJsonObject others;
};

} // namespace Online
