#pragma once

#include <QString>

// One vehicle type with its size and motion distributions (mean, standard
// deviation and limit), as NetInterface::createVehicleType takes it.
struct _VehicleType
{
    long vehicleTypeCode = 0;
    QString vehicleTypeName = QString::fromUtf8("新建车型");
    qreal Length = 4.5;
    qreal lengthSD = 0.5;
    qreal width = 2.0;
    qreal widthSD = 0.2;
    qreal avgSpeed = 60.0;
    qreal speedSD = 10.0;
    qreal maxSpeed = 80.0;
    qreal avgAcce = 4.0;
    qreal acceSD = 0.5;
    qreal maxAcce = 5.5;
    qreal avgDece = 6.0;
    qreal deceSD = 0.5;
    qreal maxDece = 7.5;
    bool commercialVehicle = false;
    int maxPassengerCapacity = 1;
    int initialPassengerCount = 1;
    long vehicleTypeCodeBase = 0;
};
