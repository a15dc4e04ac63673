#pragma once

#include "TrovaAutoTrajectoryRead.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class TrovaAutoRouteDrawing;
class TrovaAutoSceneDrafts;
class TrovaAutoSceneEditing;
class TrovaAutoSceneHistory;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
struct TrovaAutoEditAnswer;

// The edit command table: the one way in for the editing panels' changes
// and reads of the scene's content in the host (signal control, background
// pedestrians, triggers, obstacles, external egos and trajectories, vehicle
// compositions, model parameters) and for the canvas's drawing tools. Each
// key belongs to a family that says its guards, the host key and payload it
// sends, what its answer changes and how it is reported. Split into files
// by topic: the table, the dispatch and the guards here, the families in
// …Families.cpp.
class TrovaAutoEditCommands : public QObject
{
    Q_OBJECT

public:
    TrovaAutoEditCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                          TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts, TrovaAutoRouteDrawing &routes,
                          TrovaAutoSceneEditing &editing);

    // True only when the command reached the host or the tool and
    // succeeded there.
    bool requestEditCommand(const QString &commandKey, const QVariantMap &payload);

    // The selected scene's signal plans, read without telling the user; the
    // first only once per project (or reset of the plans), so that a host
    // that keeps failing is not asked at every snapshot.
    void requestSignalPlan();
    void requestSignalPlanOnce();

    // The read of a trajectory file under way, and its stop.
    TrovaAutoTrajectoryRead &trajectoryRead() { return mTrajectoryRead; }
    const TrovaAutoTrajectoryRead &trajectoryRead() const { return mTrajectoryRead; }

    enum class Family {
        VehicleComposition,
        ModelParameter,
        DrawingEntry,
        SignalRead,
        SignalExport,
        SignalPlanEdit,
        SignalAdd,
        SignalLampEdit,
        Pedestrian,
        Trigger,
        ExternalEgoList,
        ExternalEgoEdit,
        Trajectory,
        ObstacleTool,
        Obstacle,
        RetiredFlow,
        RetiredValidation,
        Unbound,
    };

    // A key of the table: its family, what the host gets (its own key
    // unless renamed) and, for a drawing entry, the participant kind.
    struct Entry
    {
        Family family = Family::Unbound;
        QString hostKey;
        QString participantKind;
        bool cardDeletion = false;
    };
    static Entry entryOf(const QString &commandKey);

private:
    QString guardRefusal(Family family) const;
    bool refuse(const QString &title, const QString &result, const QString &message);
    // The scene's draft, opened when none is; false (told) when it cannot be.
    bool ensureDraft();
    // The result's message and level to the user and one row.
    void report(const TrovaAutoEditAnswer &edit, const QString &title, bool messageToo = true);

    bool runVehicleComposition(const QString &key, const QVariantMap &payload);
    bool runModelParameter(const QString &key, const QVariantMap &payload);
    bool runSignalRead(const QVariantMap &payload);
    bool runSignalExport(const QVariantMap &payload);
    bool runSignalEdit(const QString &key, const QVariantMap &payload, bool lamp);
    bool runPedestrian(const QString &key, const QVariantMap &payload);
    bool runTrigger(const QString &key, const Entry &entry, const QVariantMap &payload);
    bool runExternal(const QString &key, const QVariantMap &payload);
    bool runObstacle(const QString &key, const Entry &entry, const QVariantMap &payload);
    bool runRetiredFlow(const QString &key);
    bool runUnbound(const QString &key);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoRouteDrawing &mRoutes;
    TrovaAutoSceneEditing &mEditing;
    TrovaAutoTrajectoryRead mTrajectoryRead{mContext};
};
