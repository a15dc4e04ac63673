/*
 * Holds one vehicle's size, colour, motion, place and batch as plain values with no methods. The
 * numbers start at zero, but a default QColor is invalid, so mColor has no usable colour until it
 * is set.
 */
#pragma once

#include <QColor>
#include <QString>
#include <QVector3D>

namespace Online {

// The status of one vehicle in one simulation batch.
struct VehicleStatus
{
    long vehiId = 0;
    qreal mrLength = 0;
    qreal mrWidth = 0;
    QColor mColor;
    long vehiType = 0;
    long startLinkId = 0;
    long startSimuTime = 0;
    long mrDatetime = 0;
    qreal mrSpeed = 0;
    qreal mrAcce = 0;
    qreal mrDrivDistance = 0;
    QVector3D mPoint;
    QVector3D mEuler;
    qreal mrAngle = 0;
    long mrRoadId = 0;
    QString roadType;
    long mrLaneNumber = 0;
    long mrBatchNumber = 0;
    long mrParkingCount = 0;
    qreal mrDistToLaneEnd = 0;
};

} // namespace Online
