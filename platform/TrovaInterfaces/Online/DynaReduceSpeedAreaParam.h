#pragma once

#include "DynaReduceSpeedIntervalParam.h"
#include "TrovaInterfacesGlobal.h"

#include <QList>
#include <QString>

namespace Online {

// A reduce-speed area on one road: place, length, lanes and its intervals.
struct TROVAINTERFACES_EXPORT DynaReduceSpeedAreaParam
{
    void setReduceSpeedIntervalParams(QList<Online::DynaReduceSpeedIntervalParam> lReduceSpeedIntervalParam);

    long id = 0;
    QString name;
    qreal location = 0;
    qreal areaLength = 0;
    long roadId = 0;
    int laneNumber = 0;
    int toLaneNumber = 0;
    QList<Online::DynaReduceSpeedIntervalParam> mlReduceSpeedIntervalParam;
};

} // namespace Online
