#pragma once

#include "TrovaAutoSceneSlice.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

// Scene editing as the editing panels show it: the network's objects a
// scene is made of (the snapshot's scene slice), the editor data (the
// scene's basic properties and the network's run settings), the summaries
// of the signal plans, the scene validation, the trajectory import and the
// model parameters, and the network-dependency validation after an open or
// a return. The edit commands, the element tools, the external trajectories
// and the continuous scenes' segments are not offered yet: their
// invokables refuse (false, an empty text or map) and change nothing.
class TrovaAutoSceneEditing : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneEditing();

    const TrovaAutoSceneSlice &scene() const { return mScene; }
    // A full snapshot's scene slice; its history goes to the history.
    void takeScene(const TrovaAutoSceneSlice &scene) { mScene = scene; }
    void clearScene() { mScene = TrovaAutoSceneSlice(); }

    QVariantMap editorData() const { return mEditorData; }
    // The run's accuracy in hertz that the editor data gives.
    int simulationAccuracy() const;
    void takeEditorData(const QVariantMap &editorData);
    QVariantMap signalPlanSummary() const { return mSignalPlanSummary; }
    QVariantMap sceneValidationSummary() const { return mSceneValidationSummary; }
    QVariantMap participantTrajectoryImportSummary() const { return mParticipantTrajectoryImportSummary; }
    QVariantMap modelParameterConfig() const { return mModelParameterConfig; }

    // The state a project starts from.
    void resetSceneValidationSummary(const QString &reason);
    void resetSignalPlanSummary();
    void resetTrajectoryImportSummary();
    void resetBasicPropertiesData();

    // The signal plans are read once per project (or reset of the summary):
    // a host that keeps failing is not asked at every snapshot.
    void requestSignalPlanOnce();
    void requestSignalPlan();
    // The network is to be checked against its scenes; the check runs once
    // scheduled (the next full snapshot, or a return to the workbench).
    void requestNetworkDependencyValidation();
    void scheduleNetworkDependencyValidation();
    // At shutdown: everything emptied without signals.
    void clear();

    bool requestAutoHistoryCommand(const QString &commandKey);
    bool beginAutoHistoryTransaction(const QString &label);
    bool endAutoHistoryTransaction();
    bool activateEditEntry(const QString &entryKey);
    bool requestEditCommand(const QString &commandKey, const QVariantMap &payload);
    QString chooseExternalTrajectoryFile();
    bool saveExternalTrajectorySample();
    QVariantMap inspectExternalTrajectoryCsv(const QString &filePath);
    QString chooseSignalPlanFile(bool importFile);
    bool refreshEditorData();
    void reportSignalControllerLocateUnavailable();
    bool createTriggerAtCanvasPoint(double sceneX, double sceneY);
    bool removeSceneDraftParticipant(qlonglong routingId);
    bool bindStandaloneRouting(qlonglong routingId, const QString &participantKind);
    bool addContinuousDraftSegment(qlonglong fragmentSceneId);
    bool removeContinuousDraftSegment(int index);
    bool moveContinuousDraftSegment(int index, int targetIndex);
    bool updateContinuousDraftSegment(int index, const QVariantMap &payload);
    bool beginTrajectoryRouteEdit(const QVariantMap &participant);
    void handleCanvasObstacleMove(qlonglong obstacleId, double deltaX, double deltaY);

signals:
    void editorDataChanged();
    void signalPlanSummaryChanged();
    void sceneValidationSummaryChanged();
    void sceneValidationFinished(bool passed);
    void participantTrajectoryImportSummaryChanged();
    void modelParameterConfigChanged();
    void networkDependencyValidationFinished(QVariantMap summary);

private:
    void validateNetworkDependencies();

    TrovaAutoSceneSlice mScene;
    QVariantMap mEditorData;
    QVariantMap mSignalPlanSummary;
    bool mSignalPlanRequested = false;
    QVariantMap mSceneValidationSummary;
    QVariantMap mParticipantTrajectoryImportSummary;
    QVariantMap mModelParameterConfig;
    bool mValidationRequested = false;
    bool mValidationScheduled = false;
};
