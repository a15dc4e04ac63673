#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoFileCommands;
class TrovaAutoRunControl;
class TrovaAutoRunMonitors;
class TrovaAutoRunResults;
class TrovaAutoSceneDrafts;
class TrovaAutoVehiclesUnderTest;
class TrovaAutoWorkspaceConfiguration;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;
class TrovaAutoWorkspacePanels;

// The run commands of the run bar: start, pause or resume, stop and the
// result output, each checked, sent to the host while the run is marked
// busy, and reported. A start goes out only with the assignments the start
// dialog confirmed (TrovaAutoRunStart hands them in); before it the network
// is saved and a fragment scene's signal plan is put in force, and taken
// back when the start fails.
class TrovaAutoRunCommands : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRunCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                         TrovaAutoRunControl &runs, TrovaAutoRunMonitors &monitors,
                         TrovaAutoVehiclesUnderTest &vehicles, TrovaAutoSceneDrafts &drafts,
                         TrovaAutoFileCommands &fileCommands, const TrovaAutoWorkspaceConfiguration &configuration,
                         TrovaAutoWorkspacePanels &panels, TrovaAutoRunResults &results);

    bool requestSimulationCommand(const QString &commandKey);
    // The assignments a start sends; empty outside a confirmed start.
    void setEgoAssignments(const QVariantList &assignments) { mEgoAssignments = assignments; }
    // A run command's answer data, the run state first mapped as a
    // snapshot's would be.
    void applyRuntimeSnapshotState(const QVariantMap &data);
    // A stop now will have its result written and evaluated.
    bool evaluationExpectedAfterStop() const;

private:
    // Refusal with a user message and an operation-log row.
    bool refuse(const QString &title, const QString &message, const QString &level = QStringLiteral("warning"),
                const QString &result = QStringLiteral("未执行"));
    bool startChecksPass();
    bool readOpenDraft();
    bool prepareStart(bool *signalsApplied);
    bool send(const char *command, const QString &title, bool start, bool stop, bool signalsApplied);
    QVariantMap payload(bool start) const;
    QString restoreSignalsAfterFailure(const QString &message) const;

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoRunControl &mRuns;
    TrovaAutoRunMonitors &mMonitors;
    TrovaAutoVehiclesUnderTest &mVehicles;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoFileCommands &mFileCommands;
    const TrovaAutoWorkspaceConfiguration &mConfiguration;
    TrovaAutoWorkspacePanels &mPanels;
    TrovaAutoRunResults &mResults;
    QVariantList mEgoAssignments;
};
