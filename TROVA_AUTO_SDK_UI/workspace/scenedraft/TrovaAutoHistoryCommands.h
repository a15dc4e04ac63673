#pragma once

#include <QObject>
#include <QString>

class TrovaAutoSceneDrafts;
class TrovaAutoSceneHistory;
class TrovaAutoWorkspaceConfiguration;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// Undo, redo and history transactions, sent to the host whose history
// holds every step. An undo or redo closes a clean draft for the step and
// opens the selected scene again after it; the workbench settings the step
// restores are written back.
class TrovaAutoHistoryCommands : public QObject
{
    Q_OBJECT

public:
    TrovaAutoHistoryCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                             TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                             TrovaAutoWorkspaceConfiguration &configuration);

    // "undo" or "redo"; true when the step was taken and its settings
    // written.
    bool requestAutoHistoryCommand(const QString &commandKey);
    // Silent; an end is sent only for a transaction whose begin the host
    // took, so that a failed begin never closes another one early.
    bool beginAutoHistoryTransaction(const QString &label);
    bool endAutoHistoryTransaction();
    // Another host session: no transaction of the workbench is open there.
    void forgetTransactions() { mOpenTransactions = 0; }

private:
    bool refuse(const QString &title, const QString &result, const QString &message);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoWorkspaceConfiguration &mConfiguration;
    int mOpenTransactions = 0;
};
