#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

namespace TrovaAutonomous {

// Three components: the attitude angles of a vehicle.
struct TROVAINTERFACES_EXPORT Vector3D
{
    QString toString() const;

    double x = 0;
    double y = 0;
    double z = 0;
};

} // namespace TrovaAutonomous
