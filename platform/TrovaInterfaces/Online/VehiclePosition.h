#pragma once

#include <QVector3D>

namespace Online {

// One point of a vehicle's trace.
struct VehiclePosition
{
    long vehiId = 0;
    long mrDatetime = 0;
    QVector3D mPoint;
    QVector3D mEuler;
    qreal mrAngle = 0;
    long mrBatchNumber = 0;
};

} // namespace Online
