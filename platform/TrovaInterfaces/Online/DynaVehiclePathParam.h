#pragma once

#include "DispatchInterval.h"
#include "DispatchTime.h"
#include "DynaVehicleWaypointParam.h"
#include "OnlineEnums.h"

#include <QList>
#include <QString>

namespace Online {

// The path of one participant of a fragment scene: its waypoints or an
// imported trajectory, how that trajectory is followed, and how the
// participant is dispatched.
struct DynaVehiclePathParam
{
    long id = 0;
    QString name;
    QString participantRef;
    QString level;
    Online::AutoParticipantKind participantKind = Online::AutoParticipantKind::Ego;
    int desiredMode = 0;
    int laneChangeMode = 0;
    bool egoAssertiveToBackground = false;
    QList<Online::DynaVehicleWaypointParam> waypoints;
    QList<Online::DynaVehicleWaypointParam> importedTrajectoryWaypoints;
    Online::TrajectoryInteractionMode trajectoryInteractionMode = Online::TrajectoryInteractionMode::SafeYield;
    Online::TrajectoryExecutionMode trajectoryExecutionMode = Online::TrajectoryExecutionMode::FollowPath;
    QString importBatchId;
    QString importSourceFileName;
    QString importObjectId;
    qreal importedLengthMeters = 0;
    qreal importedWidthMeters = 0;
    qreal importedHeightMeters = 0;
    int dispatchMode = 0;
    QList<Online::DispatchTime> dispatchTimes;
    QList<Online::DispatchInterval> dispatchIntervals;
    bool obeyRoadSpeedLimits = false;
};

} // namespace Online
