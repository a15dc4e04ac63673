#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QPointF>
#include <QString>

// Records and objects of the host's network that scripts do not reach:
// NetInterface takes and returns them only in virtuals the scripting module
// leaves out.

// A driving-information collector as a record.
struct _VehicleDrivInfoCollector
{
    long id = 0;
    QString name;
    long laneId = 0;
    long laneConnectorId = 0;
    qreal distance = 0;
};

// A queue counter as a record.
struct _VehicleQueueCounter
{
    long id = 0;
    QString name;
    long laneId = 0;
    long laneConnectorId = 0;
    qreal distance = 0;
};

namespace Online {
// Which of two turnings at a junction gives way to the other.
struct IntersectionRelationshipParam
{
    long junctionId = 0;
    long fromTurningId = 0;
    long toTurningId = 0;
    int relationship = 0;
};
} // namespace Online

// An area of the network whose traffic is evaluated.
class TROVAINTERFACES_EXPORT IEvaluateArea
{
public:
    virtual ~IEvaluateArea();
    virtual long id();
    virtual QString name();
};
