#pragma once

#include "DynaRoutingUnitParam.h"

#include <QList>
#include <QString>

namespace Online {

// A single routing: its waypoints by identifier and its routing units,
// grouped in lists.
struct DynaSingleRoutingParam
{
    long id = 0;
    QString level;
    QString name;
    QList<long> lWaypointId;
    QList<QList<Online::DynaRoutingUnitParam>> llRoutingUnitParam;
    int desiredMode = 0;
    int laneChangeMode = 0;
};

} // namespace Online
