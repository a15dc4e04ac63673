#pragma once

#include "TrovaAutoFileHostCalls.h"

#include <QObject>
#include <QString>

class TrovaAutoSceneDrafts;
class TrovaAutoSceneHistory;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The file commands of the open project: open another network, make a new
// one, save it, save it under another name, and save it with a scene. The
// host does the work and shows its own file dialogs; the workbench guards,
// sends and reports, and says what a command is busy with.
class TrovaAutoFileCommands : public QObject
{
    Q_OBJECT

public:
    TrovaAutoFileCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                          TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts);

    QString fileCommandBusyText() const { return mFileCommandBusyText; }
    void setFileCommandBusyText(const QString &text);

    bool requestFileCommand(const QString &commandKey);
    // The network holds changes its file lacks, or has no file of its own
    // yet: a save would write something.
    bool networkUnsaved() const;
    // Saves the network while file commands wait; a success takes the host's
    // history and leaves the project saved.
    TrovaAutoFileAnswer saveNetwork();

signals:
    void fileCommandBusyTextChanged();
    // A network was opened or made: the workspace takes its snapshot.
    void networkOpened(const QString &projectPath);
    // The new network is to be drawn in the simulator's own window.
    void newNetworkMade();
    // The network is in its file: what scene changes count from starts anew.
    void networkSaved();

private:
    TrovaAutoFileAnswer saveNetwork(const char *hostCommand, bool recordSceneSave);

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    TrovaAutoSceneDrafts &mDrafts;
    QString mFileCommandBusyText;
};
