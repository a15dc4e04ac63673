#pragma once

#include <QObject>
#include <QString>

class TrovaAutoRouteDrawing;
class TrovaAutoSceneDrafts;
class TrovaAutoSceneEditing;
class TrovaAutoSceneHistory;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// Committing what was drawn on the canvas: the host makes the object of the
// scene draft (a participant's route, a signal lamp, an obstacle, each kind
// a row of one table) or takes an edited trajectory's new anchors; the
// canvas shows what was made and the same tool is ready for the next one.
class TrovaAutoRouteCommit : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRouteCommit(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                         TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                         const TrovaAutoSceneEditing &editing, TrovaAutoRouteDrawing &drawing);

    bool commitRouteDraft();

signals:
    // A signal lamp was made: the signal plans are to be read again.
    void signalPlanWanted();

private:
    bool commitTrajectoryEdit(qlonglong routingId);
    bool commitNewRoute();
    // Writes down whether the last snapshot shows the route just made.
    void logDraftOverlay(const QString &kind, qlonglong id, bool routing) const;

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    TrovaAutoSceneDrafts &mDrafts;
    const TrovaAutoSceneEditing &mEditing;
    TrovaAutoRouteDrawing &mDrawing;
};
