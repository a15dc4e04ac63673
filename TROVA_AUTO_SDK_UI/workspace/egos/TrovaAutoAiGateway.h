#pragma once

#include <QObject>
#include <QVariantMap>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The host's local service for agents ("智能体接入"): switched on or off on
// a port, and its status as the host last reported it.
class TrovaAutoAiGateway : public QObject
{
    Q_OBJECT

public:
    TrovaAutoAiGateway(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages);

    QVariantMap status() const { return mStatus; }
    // A port outside 1..65535 is refused before the host is asked.
    bool configure(bool enabled, int port);
    bool refresh();
    void clear() { mStatus.clear(); }

signals:
    void statusChanged();

private:
    void take(const QVariantMap &status);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    QVariantMap mStatus;
};
