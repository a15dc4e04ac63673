#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The signal plan's file chooser and the refusal of locating a controller
// that has no lamps. The dialog is Qt's file dialog unless a test gives
// one of its own, so that no test waits in a modal dialog.
class TrovaAutoSignalPlanFiles : public QObject
{
    Q_OBJECT

public:
    // Opens (openFile) or saves a file: the path chosen, empty when the
    // user cancelled.
    using FileDialog = std::function<QString(bool openFile, const QString &caption, const QString &start,
                                             const QString &filter)>;

    TrovaAutoSignalPlanFiles(const TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages);

    void setFileDialog(FileDialog dialog) { mFileDialog = std::move(dialog); }

    // Empty when refused or cancelled. Exporting is allowed during a run.
    QString chooseSignalPlanFile(bool importFile);
    void reportSignalControllerLocateUnavailable();

private:
    const TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    FileDialog mFileDialog;
};
