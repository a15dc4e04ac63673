#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoSceneDrafts;
class TrovaAutoSceneEditing;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspacePanels;
class TrovaAutoWorkspaceProject;

// Drawing a participant's route on the canvas: the canvas's route draft
// started for a kind and level, with the route's default name and vehicle
// type, and the points the user asks for, which the host first places on
// the network where the route must be drivable. Points are in workbench
// coordinates (scene x, negated scene y).
class TrovaAutoRouteDrawing : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRouteDrawing(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                          TrovaAutoSceneDrafts &drafts, const TrovaAutoSceneEditing &editing,
                          const TrovaAutoWorkspaceProject &project, TrovaAutoWorkspacePanels &panels);

    // The prefix, the separator and one more than the highest number that
    // follows the prefix in the items' names.
    static QString nextAvailableItemName(const QString &prefix, const QVariantList &items, const QString &separator);

    bool startParticipantRouteCreation(const QString &participantKind, const QString &routeLevel);
    // Arms the canvas's drawing tool; `report` tells the user why not.
    bool startRouteCreation(const QString &participantKind, const QString &routeLevel, bool report);
    // Arms the canvas to draw an obstacle's polygon (an empty map, or id
    // 0: a new obstacle; else the obstacle's new polygon), or a signal
    // lamp's point for a phase of the scene's signal plan.
    bool startObstacleCreation(const QVariantMap &obstacle, bool report);
    bool startSignalLampCreation(const QVariantMap &lamp);
    // The base and a number above those of the items' names; a name that
    // begins "DUDA " counts without it.
    static QString nextElementName(const QString &base, const QVariantList &items);
    void handleCanvasRoutePoint(double sceneX, double sceneY);
    void handleCanvasRoutePointRejected(const QString &message);
    void selectWorkspaceObject(const QString &objectId, const QString &objectType);

private:
    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneDrafts &mDrafts;
    const TrovaAutoSceneEditing &mEditing;
    const TrovaAutoWorkspaceProject &mProject;
    TrovaAutoWorkspacePanels &mPanels;
};
