#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The vehicles under test as the host lists them, with the state of their
// links to the users' controller programs: the list itself, the link
// commands (test, start, stop) each followed by a report once the link had
// time to answer, and the refresh of the list every three seconds while a
// project is open. The host runs the links; this only asks and shows.
class TrovaAutoExternalEgoLinks : public QObject
{
    Q_OBJECT

public:
    TrovaAutoExternalEgoLinks(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages);

    QVariantList items() const { return mItems; }
    // A full snapshot's list (announced by the snapshot's own signal).
    void takeItems(const QVariantList &items) { mItems = items; }

    bool requestCommand(const QString &commandKey, const QVariantMap &payload);
    bool refreshStatus();
    bool setRefreshSeconds(int seconds);
    int refreshIntervalMs() const { return mStatusTimer.interval(); }

    void startStatusRefresh();
    void stopStatusRefresh() { mStatusTimer.stop(); }

    // How long after a command its report comes: the vehicle's control
    // time-out and 250 ms after a test or a start (1250 ms for a vehicle
    // not listed), 100 ms after anything else.
    int reportDelayMs(const QString &commandKey, qlonglong externalEgoId) const;

signals:
    void itemsChanged();
    // The refresh interval was asked to change (it stays 3 s).
    void refreshSecondsAccepted();

private:
    void report(qlonglong externalEgoId, const QString &title);
    void replaceItems(const QVariantList &items);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    QVariantList mItems;
    QTimer mStatusTimer;
};
