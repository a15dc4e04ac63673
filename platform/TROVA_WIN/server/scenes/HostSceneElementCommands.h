#pragma once

#include "HostCommandArea.h"

class HostSceneChanges;

// What a scene holds besides its routes' lines: obstacles, signal lamps,
// triggers, and the removal and binding of participants.
class HostSceneElementCommands : private HostCommandArea
{
public:
    HostSceneElementCommands(HostSession &session, HostSceneChanges &changes);

    void addTo(HostCommandTable &table);

private:
    qint64 sceneOfObstacle(qint64 obstacleId) const;
    QVariantMap saveObstacle(const QVariantMap &payload, bool create);
    QVariantMap removeObstacle(const QVariantMap &payload);
    QVariantMap createLamp(const QVariantMap &payload);
    QVariantMap updateTrigger(const QVariantMap &payload);
    QVariantMap removeTrigger(const QVariantMap &payload);
    QVariantMap removeParticipant(const QVariantMap &payload);
    QVariantMap bindRouting(const QVariantMap &payload);

    HostSceneChanges &mChanges;
};
