/*
 * Writes the three components out as text, in the order x, y, z.
 */
#include "Vector3D.h"

namespace TrovaAutonomous {

QString Vector3D::toString() const
{
    return QStringLiteral("Vector3D(x=%1, y=%2, z=%3)").arg(x).arg(y).arg(z);
}

} // namespace TrovaAutonomous
