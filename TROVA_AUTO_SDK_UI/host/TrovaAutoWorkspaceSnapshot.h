#pragma once

#include "TrovaAutoRuntimeEventItems.h"

#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The read-only picture of the host's state that the workbench works from,
// built by the project-open service from the host's snapshot maps. Members
// marked "full" come from the full snapshot only: a refresh tick copies them
// from the last full one. A new member gets a row in the table of
// TrovaAutoWorkspaceSnapshot.cpp, which reads and copies it.
struct TrovaAutoWorkspaceSnapshot
{
    bool valid = false;
    bool runtimeRefresh = false;
    QString projectPath;
    QString sourceNetPath;
    QString errorText;
    QString simulationMode;
    QString simulationSource;
    quint64 projectSessionToken = 0;
    quint64 runGeneration = 0;
    qint64 snapshotBatch = 0;
    qint64 snapshotTimestampMs = 0;
    qint64 simulationTimeMs = 0;
    qint64 simulationBatchNumber = 0;
    qint64 developerSimulationElapsedMs = -1;
    int simulationFps = 0;
    int simulationMultiplier = 1;
    bool simulationRunning = false;
    bool simulationPaused = false;
    bool developerSimulationTimingEnabled = false;
    QVariantList runtimeWarnings;
    int snapshotRefreshIntervalMs = 0;

    // Network counts (full).
    int linkCount = 0;
    int laneCount = 0;
    int connectorCount = 0;
    int laneConnectorCount = 0;
    int signalLampCount = 0;
    int autoScriptCount = 0;
    int fragmentSceneCount = 0;
    int continuousSceneCount = 0;
    int singleRoutingCount = 0;
    int obstacleCount = 0;

    // Run counts.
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

    QRectF roadBounds;          // full
    bool roadBoundsValid = false; // full

    QVariantList vehicleItems;
    QVariantList triggerTtcItems;
    QVariantList dispatchProgressItems;
    // Scene library and network lists (full).
    QVariantList signalItems;
    QVariantList obstacleItems;
    QVariantList pedestrianAreaItems;
    QVariantList scriptRouteItems;
    QVariantList fragmentSceneItems;
    QVariantList sceneFolderItems;
    QVariantList scenePlacementItems;
    QVariantList fragmentRevisionItems;
    QVariantList continuousSceneItems;
    QVariantList sceneSectionTypeItems;
    QVariantMap continuousRuntime;
    QVariantMap autoHistory; // full
    // Runtime, but the full one stays while the runtime list is empty.
    QVariantList externalEgoItems;
    QVariantList externalTrajectoryItems;       // full
    QVariantList externalTrajectoryTargetItems; // full
    QVariantList standaloneRouteItems;          // full
    QVariantList trajectoryItems;
    QVariantMap manualDrive;

    // Events and results.
    int evaluationContractVersion = 0;
    TrovaAutoRuntimeEventItems runtimeEventItems;
    QVariantList evaluationItems;
    int resultContractVersion = 0;
    QString resultState;
    QString resultMessage;
    QString resultRunId;
    QString resultSceneName;
    QString resultArchivePath;
    qint64 resultSimulationStartUtcMs = 0;
    qint64 resultSimulationEndUtcMs = 0;
    quint64 resultProjectSessionToken = 0;
    quint64 resultRunGeneration = 0;
    QVariantMap resultQuality;
    QVariantMap evaluationSummary;
    QVariantList evaluationVehicleItems;
    QVariantList evaluationDimensionItems;
    QVariantList evaluationEventItems;
    QVariantList evaluationInteractionItems;
    QVariantList evaluationSceneItems;

    // Reads every member but valid, errorText and runtimeRefresh from a
    // host snapshot map, by the table of members in the source file. A
    // missing key gives the member's default, a value that does not convert
    // its zero; projectPath is replaced only by a non-empty text. Runtime
    // events arrive as a TrovaAutoRuntimeEventItems value in a runtime
    // snapshot (typedRuntimeEvents) and as a list of maps in a full one.
    void readHostMap(const QVariantMap &map, bool typedRuntimeEvents);

    // Takes the members of the full snapshot from `full`: what a runtime
    // snapshot does not carry.
    void copyFullMembersFrom(const TrovaAutoWorkspaceSnapshot &full);

    // The network file the host reports: sourceNetPath, else projectPath.
    QString reportedNetPath() const { return sourceNetPath.isEmpty() ? projectPath : sourceNetPath; }
};

Q_DECLARE_METATYPE(TrovaAutoWorkspaceSnapshot)
