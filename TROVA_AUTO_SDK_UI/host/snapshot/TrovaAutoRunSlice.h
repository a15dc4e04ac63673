#pragma once

#include "TrovaAutoSnapshotFields.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The run as a snapshot reports it: its state, mode, speed and clock, the
// run generation, the vehicles under test and manual driving. Read by the
// workspace's runs.
struct TrovaAutoRunSlice
{
    QString simulationMode;
    QString simulationSource;
    quint64 runGeneration = 0;
    qint64 simulationTimeMs = 0;
    qint64 simulationBatchNumber = 0;
    qint64 developerSimulationElapsedMs = -1;
    int simulationFps = 0;
    int simulationMultiplier = 1;
    bool simulationRunning = false;
    bool simulationPaused = false;
    bool developerSimulationTimingEnabled = false;
    QVariantList runtimeWarnings;
    QVariantMap continuousRuntime;
    QVariantMap manualDrive;
    // Runtime, but the full one stays while the runtime list is empty.
    QVariantList externalEgoItems;

    // Running or paused.
    bool active() const { return simulationRunning || simulationPaused; }
};

template<>
TrovaAutoSnapshotFields::Table<TrovaAutoRunSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoRunSlice>();
