/*
 * Builds and prints the fixed part of a vehicle's state.
 */
#include "VehiStableStatus.h"

namespace TrovaAutonomous {

// Two arguments speak of a type: the first is the enum kind, while vehiTypeCode is a separate
// plain number. Length, width and height follow in that order.
VehiStableStatus::VehiStableStatus(AutoVehiType type, qint64 vehiId, int vehiTypeCode, double vehiLength,
                                   double vehiWidth, double vehiHeight)
    : autoType(type), id(vehiId), typeCode(vehiTypeCode), length(vehiLength), width(vehiWidth), height(vehiHeight)
{
}

QString VehiStableStatus::toString() const
{
    return QStringLiteral("VehiStableStatus(autoType=%1, id=%2, typeCode=%3, length=%4, width=%5, height=%6)")
        .arg(static_cast<int>(autoType))
        .arg(id)
        .arg(typeCode)
        .arg(length)
        .arg(width)
        .arg(height);
}

} // namespace TrovaAutonomous
