#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class TrovaAutoEditCommands;
class TrovaAutoSceneDrafts;
class TrovaAutoSceneEditing;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspacePanels;

// What the canvas and the participant cards change in a scene's existing
// participants and elements: a participant removed with its triggers, a
// network routing taken in, a trajectory's geometry opened for editing, a
// trigger placed at a canvas point, an obstacle dragged.
class TrovaAutoSceneParticipants : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneParticipants(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                               TrovaAutoSceneDrafts &drafts, TrovaAutoWorkspacePanels &panels,
                               const TrovaAutoSceneEditing &editing, TrovaAutoEditCommands &editCommands);

    // True only when the host removed the route and its checkpoint was made.
    bool removeSceneDraftParticipant(qlonglong routingId);
    bool bindStandaloneRouting(qlonglong routingId, const QString &participantKind);
    bool beginTrajectoryRouteEdit(const QVariantMap &participant);
    void handleCanvasObstacleMove(qlonglong obstacleId, double deltaX, double deltaY);
    bool createTriggerAtCanvasPoint(double sceneX, double sceneY);
    // The trigger for the route the canvas found at the point (below 1:
    // none).
    bool createTriggerOnRoute(qlonglong hit, double sceneX, double sceneY);

private:
    // The canvas follows a removal the draft shows: the route hidden, the
    // trigger marks of the routes that lost their trigger cleared.
    void showRemoval(qlonglong routingId, const QList<qlonglong> &lostTriggers);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoWorkspacePanels &mPanels;
    const TrovaAutoSceneEditing &mEditing;
    TrovaAutoEditCommands &mEditCommands;
};
