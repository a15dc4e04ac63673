#pragma once

#include "TrovaAutoAiGateway.h"
#include "TrovaAutoExternalEgoLinks.h"
#include "TrovaAutoManualDrive.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The vehicles under test: the external ego vehicles the host lists and
// the live communication with them (TrovaAutoExternalEgoLinks), the AI
// gateway (TrovaAutoAiGateway), the summaries of their configuration, and
// manual driving (TrovaAutoManualDrive).
class TrovaAutoVehiclesUnderTest : public QObject
{
    Q_OBJECT

public:
    TrovaAutoVehiclesUnderTest(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages);

    QVariantList externalEgoItems() const { return mLinks.items(); }
    QVariantMap aiGatewayStatus() const { return mGateway.status(); }
    QVariantMap egoConfigSummary() const { return mEgoConfigSummary; }
    QVariantMap egoExternalControlSummary() const { return mEgoExternalControlSummary; }
    QVariantMap manualDriveState() const { return mManualDrive.state(); }
    TrovaAutoExternalEgoLinks &links() { return mLinks; }
    TrovaAutoManualDrive &manualDrive() { return mManualDrive; }

    // A full snapshot's list.
    void takeExternalEgoItems(const QVariantList &items) { mLinks.takeItems(items); }
    // The state the host reports, completed with the defaults of what it
    // leaves out; the canvas's placement mode follows it.
    void setManualDriveState(const QVariantMap &manualDrive) { mManualDrive.setState(manualDrive); }
    // A run command's answer data: its manual driving, when it has one.
    void takeRunData(const QVariantMap &data);
    void resetSummaries();
    // The status is refreshed while a project is open.
    void startStatusRefresh() { mLinks.startStatusRefresh(); }
    // At shutdown: everything emptied without signals, the refresh stopped.
    void clear();

    void recordEgoConfigurationSelection(qlonglong externalEgoId, const QString &phase);
    bool requestExternalCommunicationCommand(const QString &commandKey, const QVariantMap &payload)
    {
        return mLinks.requestCommand(commandKey, payload);
    }
    bool refreshExternalCommunicationStatus() { return mLinks.refreshStatus(); }
    bool refreshAiGatewayStatus() { return mGateway.refresh(); }
    bool configureAiGateway(bool enabled, int port) { return mGateway.configure(enabled, port); }
    bool setCommunicationStatusRefreshSeconds(int seconds) { return mLinks.setRefreshSeconds(seconds); }

    // Manual driving: the canvas's placement points, keys and cancels, and
    // the panel's commands.
    void placeManualDriveVehicle(double sceneX, double sceneY, bool secondSlot)
    {
        mManualDrive.place(sceneX, sceneY, secondSlot);
    }
    void sendManualDriveKey(int key, bool pressed) { mManualDrive.sendKey(key, pressed); }
    void cancelManualDriveFromCanvas() { mManualDrive.cancelFromCanvas(); }
    void neutralizeManualDriveFromCanvas() { mManualDrive.neutralizeFromCanvas(); }
    bool toggleManualDrivePlacement() { return mManualDrive.togglePlacement(); }
    bool takeOverSelectedVehicleForManualDrive(const QString &slot, const QVariantMap &selectedVehicleSummary)
    {
        return mManualDrive.takeOverSelectedVehicle(slot, selectedVehicleSummary);
    }

signals:
    void aiGatewayStatusChanged();
    void egoConfigSummaryChanged();
    void egoExternalControlSummaryChanged();
    void manualDriveStateChanged();
    void externalCommunicationItemsChanged();
    void communicationRefreshSecondsAccepted();

private:
    void resetEgoConfigSummary();
    void resetEgoExternalControlSummary();

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoExternalEgoLinks mLinks;
    TrovaAutoManualDrive mManualDrive;
    TrovaAutoAiGateway mGateway;
    QVariantMap mEgoConfigSummary;
    QVariantMap mEgoExternalControlSummary;
};
