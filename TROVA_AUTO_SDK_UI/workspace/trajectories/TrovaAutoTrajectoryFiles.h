#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class TrovaAutoSceneDrafts;
class TrovaAutoWorkspaceMessages;

// The workbench's own part of a trajectory import: choosing the CSV file,
// reading its header line for the wizard's field mapping, and saving the
// sample file for the user. The dialogs are Qt's file dialogs unless a
// test gives one of its own, so that no test waits in a modal dialog.
class TrovaAutoTrajectoryFiles : public QObject
{
    Q_OBJECT

public:
    // Opens (openFile) or saves a file: the path chosen, empty when the
    // user cancelled. `suggested` is the folder, or the proposed file.
    using FileDialog = std::function<QString(bool openFile, const QString &caption, const QString &suggested,
                                             const QString &filter)>;

    static constexpr char SampleResource[] = ":/TrovaAutoUi/samples/external_trajectory_sample.csv";

    TrovaAutoTrajectoryFiles(const TrovaAutoSceneDrafts &drafts, TrovaAutoWorkspaceMessages &messages);

    void setFileDialog(FileDialog dialog) { mFileDialog = std::move(dialog); }
    // Where the sample comes from (a test's unreadable one).
    void setSampleResource(const QString &path) { mSampleResource = path; }

    QString chooseExternalTrajectoryFile();
    // {valid, columns, message}; no guard, no message, no log.
    static QVariantMap inspectExternalTrajectoryCsv(const QString &filePath);
    // True when saved. A save tells the user how it went (sampleReported);
    // a cancelled dialog says nothing.
    bool saveExternalTrajectorySample();

signals:
    // The sample's save was written or failed, and the user message says so.
    void sampleReported();

private:
    QString startFolder() const;
    void reportSample(bool saved, const QString &message, const QString &detail);

    const TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoWorkspaceMessages &mMessages;
    FileDialog mFileDialog;
    QString mSampleResource = QLatin1String(SampleResource);
    // The folder of the last chosen file or saved sample.
    QString mLastFolder;
};
