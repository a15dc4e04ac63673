#pragma once

#include "TrovaAutoStateWords.h"

#include <QObject>
#include <QString>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The panels of the workspace page: the right panel's tab, the monitor's
// tab, the participant and element tabs of scene editing, and the canvas's
// signal-lamp binding, which follows the open panel. A run that begins
// shows the monitor; one that ends shows the scene's panel again.
class TrovaAutoWorkspacePanels : public QObject
{
    Q_OBJECT

public:
    TrovaAutoWorkspacePanels(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages);

    QString rightTab() const { return mRightTab; }
    QString monitorTab() const { return mMonitorTab; }
    QString participantSubTab() const { return mParticipantSubTab; }
    QString elementSubTab() const { return mElementSubTab; }

    // Refused while a route is being drawn and the tab would leave the
    // participants; an armed drawing tool without points gives way.
    void setRightTab(const QString &rightTab);
    void setMonitorTab(const QString &monitorTab);
    void setParticipantSubTab(const QString &participantSubTab);
    void setElementSubTab(const QString &elementSubTab);
    // The tab of a scene just selected: its chain for a continuous scene,
    // else its participants.
    void showSceneTab(const QString &sceneType);
    // The monitor, on the given tab.
    void showMonitor(const QString &monitorTab);

    // Right clicks bind signal lamps while the signal elements are open.
    void updateSignalLampBindingMode();

signals:
    void rightTabChanged();
    void monitorTabChanged();
    void participantSubTabChanged();
    void elementSubTabChanged();

private:
    void followRunState(TrovaAutoStateWords::Run previous, TrovaAutoStateWords::Run current);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    QString mRightTab = QStringLiteral("participants");
    QString mMonitorTab = QStringLiteral("metrics");
    QString mParticipantSubTab = QStringLiteral("ego");
    QString mElementSubTab = QStringLiteral("signal");
};
