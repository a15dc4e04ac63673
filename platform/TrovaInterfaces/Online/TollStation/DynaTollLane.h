#pragma once

#include "DynaTollPoint.h"

#include <QList>
#include <QString>

namespace Online::TollStation {

// One toll lane: where it lies, its working time and its toll points.
struct DynaTollLane
{
    long id = 0;
    QString name;
    qreal location = 0;
    qreal length = 0;
    long roadId = 0;
    int laneNumber = 0;
    qreal tollPointLen = 0;
    long speedId = 0;
    long startTime = 0;
    long endTime = 0;
    QList<Online::TollStation::DynaTollPoint> tollPoint;
};

} // namespace Online::TollStation
