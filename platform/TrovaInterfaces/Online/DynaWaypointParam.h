#pragma once

#include <QString>

namespace Online {

// One waypoint of a single routing: where it lies, how the vehicle should
// pass it, and whether the vehicle leaves the network there.
struct DynaWaypointParam
{
    long id = 0;
    long singleRoutingId = 0;
    long departurePointId = 0;
    QString name;
    int number = 0;
    QString type;
    long roadId = 0;
    qreal dist = 0;
    long laneId = 0;
    long toLaneId = 0;
    qreal desiredSpeed = 0;
    bool bRemoveVehi = false;
    qreal desiredTime = 0;
    int laneChangeMode = 0;
    qreal parkingTime = 0;
};

} // namespace Online
