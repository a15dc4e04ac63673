#pragma once

#include "TrovaInterfacesGlobal.h"
#include "Vector3D.h"

#include <QString>

namespace TrovaAutonomous {

// The dynamic state of an externally driven vehicle: where it is (also on the
// network: section, lanes, distance), how fast it moves and which routing it
// follows.
struct TROVAINTERFACES_EXPORT VehiDynaStatus
{
    VehiDynaStatus();
    VehiDynaStatus(const VehiDynaStatus &other);
    VehiDynaStatus(double x_, double y_, double z_, double angle_, qint64 sectionId_, int laneNum_, int toLaneNum_,
                   double dist_, double speed_, double acce_, long routingId_, long singleRoutingId_,
                   Vector3D euler_, int traceType_);
    VehiDynaStatus &operator=(const VehiDynaStatus &other);

    QString toString() const;

    double x = 0;
    double y = 0;
    double z = 0;
    double angle = 0;
    qint64 sectionId = 0;
    int laneNum = 0;
    int toLaneNum = 0;
    double dist = 0;
    double speed = 0;
    double acce = 0;
    long routingId = 0;
    long singleRoutingId = 0;
    Vector3D euler;
    int traceType = 0;
};

} // namespace TrovaAutonomous
