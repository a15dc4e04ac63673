#pragma once

#include "TrovaAutoSnapshotFields.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The result of the last run as a snapshot reports it, with its
// evaluation. Read by the workspace's results.
struct TrovaAutoResultSlice
{
    int contractVersion = 0;
    QString state;
    QString message;
    QString runId;
    QString sceneName;
    QString archivePath;
    qint64 simulationStartUtcMs = 0;
    qint64 simulationEndUtcMs = 0;
    // The run the result belongs to.
    quint64 projectSessionToken = 0;
    quint64 runGeneration = 0;
    QVariantMap quality;
    QVariantMap evaluationSummary;
    QVariantList evaluationVehicleItems;
    QVariantList evaluationDimensionItems;
    QVariantList evaluationEventItems;
    QVariantList evaluationInteractionItems;
    QVariantList evaluationSceneItems;
};

template<>
TrovaAutoSnapshotFields::Table<TrovaAutoResultSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoResultSlice>();
