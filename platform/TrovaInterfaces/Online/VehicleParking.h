#pragma once

#include <QString>
#include <QVector3D>

namespace Online {

// One parked vehicle: where and since when it parks.
struct VehicleParking
{
    long vehiId = 0;
    long mrStartParkTime = 0;
    QVector3D mPoint;
    qreal mrDistToEnd = 0;
    long mrStartParkBatchNumber = 0;
    long mrRoadId = 0;
    long mrLaneId = 0;
    long mrToLaneId = 0;
    QString roadType;
    long mrLaneNumber = 0;
    long mrParkingCount = 0;
};

} // namespace Online
