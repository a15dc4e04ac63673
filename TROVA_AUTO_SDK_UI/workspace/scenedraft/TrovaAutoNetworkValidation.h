#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

class TrovaAutoWorkspaceConfiguration;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspaceProject;

// The check of every scene of the project against the network, after the
// network may have changed: once another project is open (at its first full
// snapshot) and after each return from the simulator's own window. Warnings
// the user acknowledged for the project are left out; what remains is
// reported by networkDependencyValidationFinished.
class TrovaAutoNetworkValidation : public QObject
{
    Q_OBJECT

public:
    TrovaAutoNetworkValidation(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                               TrovaAutoWorkspaceConfiguration &configuration,
                               const TrovaAutoWorkspaceProject &project);

    // An issue's stable key: its issueKey, else its source and field path.
    static QString issueKey(const QVariantMap &issue);
    static bool isError(const QVariantMap &issue);
    // Only warnings can be acknowledged away.
    static bool keepIssue(const QSet<QString> &acknowledged, const QVariantMap &issue);
    // The summary's warnings are left out of later checks of the project.
    void acknowledgeNetworkDependencyWarnings(const QVariantMap &summary);

    // A check is due; it runs when scheduled, once the project's snapshot
    // is in and the workbench is in front.
    void requestValidation() { mPending = true; }
    // One check on the next turn of the event loop, however often asked.
    void scheduleValidation();
    void validateNetworkDependencies();
    // At shutdown.
    void clear();

signals:
    void networkDependencyValidationFinished(QVariantMap summary);

private:
    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoWorkspaceConfiguration &mConfiguration;
    const TrovaAutoWorkspaceProject &mProject;
    bool mPending = false;
    bool mScheduled = false;
};
