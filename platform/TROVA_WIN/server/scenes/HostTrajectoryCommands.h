#pragma once

#include "HostCommandArea.h"

class HostSceneChanges;

// Trajectories recorded outside, imported from CSV files into the open
// fragment draft, and removed by batch.
class HostTrajectoryCommands : private HostCommandArea
{
public:
    HostTrajectoryCommands(HostSession &session, HostSceneChanges &changes);

    void addTo(HostCommandTable &table);

private:
    QVariantMap import(const QVariantMap &payload, bool preview);
    QVariantMap remove(const QVariantMap &payload);

    HostSceneChanges &mChanges;
};
