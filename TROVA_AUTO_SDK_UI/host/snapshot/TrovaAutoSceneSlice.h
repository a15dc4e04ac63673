#pragma once

#include "TrovaAutoSnapshotFields.h"

#include <QVariantList>
#include <QVariantMap>

// What scene editing works on, from the full snapshot: the network's signal
// lamps, obstacles and routes, the external trajectories, and the host's
// undo history. Read by the workspace's scene drafts.
struct TrovaAutoSceneSlice
{
    QVariantList signalItems;
    QVariantList obstacleItems;
    QVariantList scriptRouteItems;
    QVariantList standaloneRouteItems;
    QVariantList externalTrajectoryItems;
    QVariantList externalTrajectoryTargetItems;
    QVariantMap autoHistory;
};

template<>
TrovaAutoSnapshotFields::Table<TrovaAutoSceneSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoSceneSlice>();
