#pragma once

#include "TrovaAutoStateWords.h"

#include <QObject>
#include <QString>
#include <QVariantList>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
struct TrovaAutoRunSlice;

// The run of the selected scene as the run bar shows and steers it: the
// state (kept in the context, where results and panels follow it), the
// mode, the speed and frame rate, the bar's texts and switches, and the
// confirmation that a started run is under way. The run commands that
// change it are TrovaAutoRunCommands'.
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
    bool simulationPauseEnabled() const;
    bool simulationStopEnabled() const;
    QVariantList simulationSpeedMultipliers() const;
    // A start was asked for and no snapshot has shown the run yet.
    bool startPending() const { return mStartPending; }
    int previewSpeedMultiplier() const { return mPreviewSpeedMultiplier; }
    static QString stateDisplayText(TrovaAutoStateWords::Run state);

    // The multiplier of the speed list nearest to the value.
    static int nearestSimulationMultiplier(int value);

    void setSimulationState(TrovaAutoStateWords::Run state);
    void setSimulationBusy(bool busy);

    // A snapshot's run: its mode, frame rate and speed; then its state word,
    // and whether it confirms a start.
    void takeRunMode(const TrovaAutoRunSlice &run);
    void takeRunState(const TrovaAutoRunSlice &run);
    // A run command's answer data: its run generation, when it names one,
    // first; then, after the other parts took theirs, the same rules as a
    // snapshot's for the keys it has.
    void takeRunGeneration(const QVariantMap &data);
    void applyRunData(const QVariantMap &data);
    // A start is sent (startSent), or a stop: what confirms a start changes.
    void beginStart();
    void dropPendingStart() { mStartPending = false; }

    // A project taken up: a pending start is forgotten (a new path), then
    // the run is idle in preview mode at the first speed.
    void forgetStart() { mStartPending = false; }
    void resetLoggedState();
    void resetForProject();

    bool setSimulationMode(const QString &simulationMode);
    bool setSimulationSpeed(int multiplier);

signals:
    void simulationStateChanged();
    void simulationModeChanged();
    void simulationBusyChanged();
    void simulationControlsChanged();
    // A start was sent; a snapshot or answer confirmed that the run started.
    void startSent();
    void simulationStartConfirmed();
    // The user chose another mode: the monitor of live links goes with live.
    void modeSwitched();
    // The mode "replay", which the results answer.
    void replayRequested(const QString &commandKey);

private:
    void confirmStarted(bool active, qint64 simulationTimeMs, quint64 runGeneration);
    // Mode, frame rate and speed as reported; whether any changed.
    bool takeMode(const QString &reportedMode, bool active);
    bool takeMultiplier(int reported);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    QString mSimulationMode = QStringLiteral("preview");
    int mPreviewSpeedMultiplier = 1;
    int mSimulationFps = 0;
    int mSimulationMultiplier = 1;
    bool mStartPending = false;
    quint64 mStartRunGeneration = 0;
    TrovaAutoStateWords::Run mLastLoggedSimulationState = TrovaAutoStateWords::Run::SimIdle;
};
