#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// Keyboard driving in a run as the host reports it: the state (completed
// with defaults for what the host leaves out, the canvas's placement and
// key modes following it), and the canvas's and panel's requests turned
// into host commands. Commands that arm, place or steer carry the run
// identifiers the host last reported (the context's), so that the host can
// refuse those meant for an earlier run.
class TrovaAutoManualDrive : public QObject
{
    Q_OBJECT

public:
    TrovaAutoManualDrive(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages);

    QVariantMap state() const { return mState; }
    void setState(const QVariantMap &state);
    // The one way commands are sent; `reported` ones tell the user.
    bool execute(const QString &commandKey, QVariantMap payload, bool reported);

    void place(double sceneX, double sceneY, bool secondSlot);
    void sendKey(int key, bool pressed);
    void cancelFromCanvas();
    void neutralizeFromCanvas();
    bool togglePlacement();
    // Needs an eligibility no vehicle summary carries yet: every request
    // that passes the slot and selection checks is refused.
    bool takeOverSelectedVehicle(const QString &slot, const QVariantMap &selectedVehicleSummary);

signals:
    void stateChanged();

private:
    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    QVariantMap mState;
};
