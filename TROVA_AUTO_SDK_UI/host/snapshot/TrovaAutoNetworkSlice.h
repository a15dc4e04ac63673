#pragma once

#include "TrovaAutoSnapshotFields.h"

#include <QRectF>
#include <QVariantList>
#include <QVariantMap>

// The road network's counts and extent, and its walkable areas, from the
// full snapshot. Read by the project's summary and by route drawing.
struct TrovaAutoNetworkSlice
{
    int linkCount = 0;
    int laneCount = 0;
    int connectorCount = 0;
    int laneConnectorCount = 0;
    int signalLampCount = 0;
    int autoScriptCount = 0;
    int singleRoutingCount = 0;
    int obstacleCount = 0;
    QRectF roadBounds;
    bool roadBoundsValid = false;
    QVariantList pedestrianAreaItems;
};

template<>
TrovaAutoSnapshotFields::Table<TrovaAutoNetworkSlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoNetworkSlice>();
