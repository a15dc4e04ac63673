#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoFileCommands;
class TrovaAutoRunControl;
class TrovaAutoSceneDrafts;
class TrovaAutoWorkspaceConfiguration;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The run commands of the run bar: start, pause or resume, and stop, each
// checked, sent to the host while the run is marked busy, and reported. A
// start goes out only with the assignments the start dialog confirmed
// (TrovaAutoRunStart hands them in); before it unsaved changes to the
// network are saved and a fragment scene's signal plan is put in force, and
// taken back when the start fails. What an answer reports of the run (its
// state among it) goes out as runDataArrived.
class TrovaAutoRunCommands : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRunCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                         TrovaAutoRunControl &runs, TrovaAutoSceneDrafts &drafts, TrovaAutoFileCommands &fileCommands,
                         const TrovaAutoWorkspaceConfiguration &configuration);

    bool requestSimulationCommand(const QString &commandKey);
    // The start with the assignments the start dialog confirmed.
    bool startWith(const QVariantList &egoAssignments);
    // A stop now will have its result written and evaluated.
    bool evaluationExpectedAfterStop() const;

signals:
    // A run command's answer data: the run, its manual driving, a
    // continuous scene's progress and the trigger warnings, as a snapshot
    // would bring them.
    void runDataArrived(const QVariantMap &data);
    // A run command other than the stop went through: the monitor shows it.
    void monitorWanted();

private:
    // Refusal with a user message and an operation-log row.
    bool refuse(const QString &title, const QString &message, const QString &level = QStringLiteral("warning"),
                const QString &result = QStringLiteral("未执行"));
    bool startChecksPass();
    bool readOpenDraft();
    bool prepareStart(bool *signalsApplied);
    static QString unsavedStartRefusal(const QString &saveMessage);
    bool send(const char *command, const QString &title, bool start, bool stop, bool signalsApplied);
    QVariantMap payload(bool start) const;
    QString restoreSignalsAfterFailure(const QString &message) const;

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoRunControl &mRuns;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoFileCommands &mFileCommands;
    const TrovaAutoWorkspaceConfiguration &mConfiguration;
    // The assignments a start sends; empty outside a confirmed start.
    QVariantList mEgoAssignments;
};
