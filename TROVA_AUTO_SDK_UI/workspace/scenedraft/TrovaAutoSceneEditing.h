#pragma once

#include "TrovaAutoSceneSlice.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

struct TrovaAutoEditAnswer;

// Scene editing as the editing panels show it: the network's objects a
// scene is made of (the snapshot's scene slice), the editor data (the
// scene's basic properties and the network's run settings), and the
// summaries of the signal plans, the scene validation, the trajectory
// import and the model parameters.
class TrovaAutoSceneEditing : public QObject
{
    Q_OBJECT

public:
    TrovaAutoSceneEditing();

    const TrovaAutoSceneSlice &scene() const { return mScene; }
    // A full snapshot's scene slice; its history goes to the history.
    void takeScene(const TrovaAutoSceneSlice &scene);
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

    // True once per project (or reset of the summary) while no read of the
    // signal plans has reached the host.
    bool takeSignalPlanRequest();
    // What the edit commands answered: a read of the signal plans, an
    // external trajectory's preview or import, model parameters.
    void takeSignalPlanRead(const TrovaAutoEditAnswer &read);
    // Announced only when it differs; signalPlanSummaryTaken follows every
    // call.
    void setSignalPlanSummary(const QVariantMap &summary);
    void setParticipantTrajectoryImportSummary(const QVariantMap &summary);
    void takeModelParameterConfig(const QVariantMap &config);
    // At shutdown: everything emptied without signals.
    void clear();


signals:
    void editorDataChanged();
    void signalPlanSummaryChanged();
    void signalPlanSummaryTaken();
    void sceneValidationSummaryChanged();
    void sceneValidationFinished(bool passed);
    void participantTrajectoryImportSummaryChanged();
    void modelParameterConfigChanged();

private:
    TrovaAutoSceneSlice mScene;
    QVariantMap mEditorData;
    QVariantMap mSignalPlanSummary;
    bool mSignalPlanRequested = false;
    QVariantMap mSceneValidationSummary;
    QVariantMap mParticipantTrajectoryImportSummary;
    QVariantMap mModelParameterConfig;
};
