#pragma once

#include "TrovaAutoRuntimeEventItems.h"
#include "TrovaAutoRuntimeVehicleItems.h"
#include "TrovaAutoSnapshotFields.h"

#include <QVariantList>
#include <QVariantMap>

// What the run monitors and the canvas show of a run: the vehicle counts,
// the running vehicles, trigger TTC marks, dispatch progress, trajectories,
// the runtime events and the live evaluation rows.
struct TrovaAutoMonitorSlice
{
    int vehicleTotalCount = 0;
    int vehicleRunningCount = 0;
    int vehicleStatusCount = 0;
    int egoVehicleRunningCount = 0;
    int backgroundMotorVehicleRunningCount = 0;
    int backgroundNonMotorVehicleRunningCount = 0;
    int pedestrianRunningCount = 0;
    int egoVehicleCreatedCount = 0;
    int backgroundMotorVehicleCreatedCount = 0;
    int backgroundNonMotorVehicleCreatedCount = 0;
    int pedestrianCreatedCount = 0;
    TrovaAutoRuntimeVehicleItems vehicleItems;
    QVariantList triggerTtcItems;
    QVariantList dispatchProgressItems;
    QVariantList trajectoryItems;
    TrovaAutoRuntimeEventItems runtimeEventItems;
    int evaluationContractVersion = 0;
    QVariantList evaluationItems;
};

template<>
TrovaAutoSnapshotFields::Table<TrovaAutoMonitorSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoMonitorSlice>();
