#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoWorkspaceContext;

// The vehicles under test: the external ego vehicles the host lists, the
// live communication with them and its status refresh, the AI gateway, the
// summaries of their configuration, and manual driving. Their commands are
// not offered yet: the invokables refuse (false) and change nothing.
class TrovaAutoVehiclesUnderTest : public QObject
{
    Q_OBJECT

public:
    explicit TrovaAutoVehiclesUnderTest(TrovaAutoWorkspaceContext &context);

    QVariantList externalEgoItems() const { return mExternalEgoItems; }
    QVariantList liveCommunicationItems() const;
    QVariantMap aiGatewayStatus() const { return mAiGatewayStatus; }
    QVariantMap egoConfigSummary() const { return mEgoConfigSummary; }
    QVariantMap egoExternalControlSummary() const { return mEgoExternalControlSummary; }
    QVariantMap manualDriveState() const { return mManualDriveState; }

    // A full snapshot's list.
    void takeExternalEgoItems(const QVariantList &items) { mExternalEgoItems = items; }
    // The state the host reports, completed with the defaults of what it
    // leaves out; the canvas's placement mode follows it.
    void setManualDriveState(const QVariantMap &manualDrive);
    void resetSummaries();
    // The status is refreshed while a project is open.
    void startStatusRefresh();
    // At shutdown: everything emptied without signals, the refresh stopped.
    void clear();

    void recordEgoConfigurationSelection(qlonglong externalEgoId, const QString &phase);
    bool requestExternalCommunicationCommand(const QString &commandKey, const QVariantMap &payload);
    bool refreshExternalCommunicationStatus();
    bool refreshAiGatewayStatus();
    bool configureAiGateway(bool enabled, int port);
    bool setCommunicationStatusRefreshSeconds(int seconds);

    // Manual driving: the canvas's placement points, keys and cancels, and
    // the panel's commands.
    void placeManualDriveVehicle(double sceneX, double sceneY, bool secondSlot);
    void sendManualDriveKey(int key, bool pressed);
    void cancelManualDriveFromCanvas();
    void neutralizeManualDriveFromCanvas();
    bool toggleManualDrivePlacement();
    bool takeOverSelectedVehicleForManualDrive(const QString &slot);

signals:
    void aiGatewayStatusChanged();
    void egoConfigSummaryChanged();
    void egoExternalControlSummaryChanged();
    void manualDriveStateChanged();

private:
    void resetEgoConfigSummary();
    void resetEgoExternalControlSummary();

    TrovaAutoWorkspaceContext &mContext;
    QVariantList mExternalEgoItems;
    QVariantMap mAiGatewayStatus;
    QVariantMap mEgoConfigSummary;
    QVariantMap mEgoExternalControlSummary;
    QVariantMap mManualDriveState;
    QTimer mCommunicationStatusTimer;
    int mCommunicationStatusRefreshSeconds = 3;
};
