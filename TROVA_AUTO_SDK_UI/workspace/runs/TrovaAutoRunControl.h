#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
struct TrovaAutoRunSlice;

// The run of the selected scene as the run bar shows and steers it: the
// state word (kept in the context, where results and panels follow it), the
// mode, the speed and frame rate, the bar's texts and switches, and the
// confirmation that a started run is under way. The run commands are not
// offered yet: their invokables refuse (false) and change nothing.
class TrovaAutoRunControl : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRunControl(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages);

    QString simulationMode() const { return mSimulationMode; }
    QString simulationModeText() const;
    QString simulationStatusText() const;
    int simulationFps() const { return mSimulationFps; }
    int simulationMultiplier() const { return mSimulationMultiplier; }
    bool simulationStartEnabled() const;
    bool simulationPauseEnabled() const;
    bool simulationStopEnabled() const;
    QVariantList simulationSpeedMultipliers() const;
    // A start was asked for and no snapshot has shown the run yet.
    bool startPending() const { return mStartPending; }

    // The multiplier of the speed list nearest to the value.
    static int nearestSimulationMultiplier(int value);

    void setSimulationState(const QString &state);
    void setSimulationBusy(bool busy);

    // A snapshot's run: its mode, frame rate and speed; then its state word,
    // and whether it confirms a start.
    void takeRunMode(const TrovaAutoRunSlice &run);
    void takeRunState(const TrovaAutoRunSlice &run);

    // A project taken up: a pending start is forgotten (a new path), then
    // the run is idle in preview mode at the first speed.
    void forgetStart() { mStartPending = false; }
    void resetLoggedState();
    void resetForProject();

    bool setSimulationMode(const QString &simulationMode);
    bool requestSimulationCommand(const QString &commandKey);
    bool evaluationExpectedAfterStop() const;
    QVariantList liveSimulationEgoAssignmentItems() const;
    bool startLiveSimulation(const QVariantList &assignments);
    bool setSimulationSpeed(int multiplier);

signals:
    void simulationStateChanged();
    void simulationModeChanged();
    void simulationBusyChanged();
    void simulationControlsChanged();
    void simulationStartConfirmed();

private:
    void confirmStarted(const TrovaAutoRunSlice &run);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    QString mSimulationMode = QStringLiteral("preview");
    int mPreviewSpeedMultiplier = 1;
    int mSimulationFps = 0;
    int mSimulationMultiplier = 1;
    bool mStartPending = false;
    quint64 mStartRunGeneration = 0;
    QString mLastLoggedSimulationState = QStringLiteral("SimIdle");
};
