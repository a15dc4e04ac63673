#pragma once

#include "AutoVehiType.h"
#include "TrovaInterfacesGlobal.h"

#include <QString>

namespace TrovaAutonomous {

// What does not change while an externally driven vehicle runs: its kind,
// identifier, vehicle type and size.
struct TROVAINTERFACES_EXPORT VehiStableStatus
{
    VehiStableStatus() = default;
    VehiStableStatus(AutoVehiType type, qint64 vehiId, int vehiTypeCode, double vehiLength, double vehiWidth,
                     double vehiHeight);
    VehiStableStatus(const VehiStableStatus &other) = default;
    VehiStableStatus &operator=(const VehiStableStatus &other) = default;

    QString toString() const;

    AutoVehiType autoType = AutoVehiType::Null;
    qint64 id = 0;
    int typeCode = 0;
    double length = 0;
    double width = 0;
    double height = 0;
};

} // namespace TrovaAutonomous
