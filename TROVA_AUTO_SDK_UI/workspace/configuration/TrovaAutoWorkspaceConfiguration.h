#pragma once

#include "TrovaAutoEvaluationWeights.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>

class TrovaAutoFileCommands;
class TrovaAutoSceneDrafts;
class TrovaAutoSceneHistory;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The workbench's configuration: the result output a run is started with,
// the evaluation weights, the run's display options and the network's run
// settings, as the configuration dialogs change and save them; the
// simulation configuration file (Config/simulation_config.json) they are
// kept in, the acknowledged network-dependency warnings of each project and
// the continuous-scene switch (Config/TROVA_AUTO_ui_settings.ini). By topic:
// this class's .cpp (the options and dialogs) and …Files.cpp.
class TrovaAutoWorkspaceConfiguration : public QObject
{
    Q_OBJECT

public:
    // The system's folder chooser and open-file dialog; tests hand in their own.
    using FolderChooser = std::function<QString(const QString &caption, const QString &folder)>;
    using FileChooser = std::function<QString(const QString &caption, const QString &folder, const QString &filter)>;

    TrovaAutoWorkspaceConfiguration(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                    TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                                    TrovaAutoFileCommands &fileCommands);

    QVariantMap resultOutputConfig() const;
    // Absolute and cleaned; empty when unset.
    QString resultOutputDirectory() const { return mResultOutputDirectory; }
    // A run that ends has its results written and evaluated on their own.
    bool evaluatesAfterRun() const { return mResultOutputEnabled && mEvaluationEnabled && mAutoFinalize; }
    // The run monitors follow the vehicles and events of a run.
    bool runtimeMonitoringEnabled() const { return mRuntimeMonitoringEnabled; }
    // The network's run accuracy in hertz as the editor data gives it: the
    // trajectory output's frequency follows it.
    void followSimulationAccuracy(int hertz) { mSimulationAccuracy = hertz; }

    void setFolderChooser(FolderChooser chooser) { mFolderChooser = std::move(chooser); }
    void setFileChooser(FileChooser chooser) { mFileChooser = std::move(chooser); }

    // The file's values: at the canvas's attach. A project of another path
    // starts from the defaults again.
    void loadSimulationConfig();
    void reload();

    QString chooseResultOutputDirectory();
    void setResultOutputOption(const QString &optionKey, bool enabled);
    bool saveEvaluationDimensionWeights(int efficiencyWeight, int safetyWeight, int comfortWeight);
    bool saveResultOutputConfig();
    bool saveSimulationVisualizationConfig(const QVariantMap &kernelOptions);
    void restoreResultOutputConfig();
    bool saveSimulationConfiguration(const QVariantMap &payload, const QString &archivePath);
    QString chooseEvaluationProfile();
    void useDefaultEvaluationProfile();
    QVariantMap kernelVisualizationOptions();

    // Takes the evaluation weights of an undo or redo answer's settings and
    // rewrites the configuration file; false when that write failed.
    bool readEvaluationWeightsEntry(const QVariantList &uiConfigStates);

    // The open project's acknowledged network-dependency warnings.
    QSet<QString> acknowledgedNetworkDependencyWarnings() const;
    void storeAcknowledgedNetworkDependencyWarnings(const QSet<QString> &keys);
    // The continuous-scene switch of "软件配置" as last stored; off when
    // never stored.
    static bool storedContinuousScenes();
    static void storeContinuousScenes(bool enabled);

    // One line of the result archive's diagnostics.
    static void logResultArchiveAction(const QString &action, const QString &level, const QString &message);

signals:
    void resultOutputConfigChanged();
    // Another output folder was chosen: its results are others.
    void resultOutputDirectoryChosen();
    // The runtime monitors were switched on or off.
    void runtimeMonitoringToggled();
    // The run settings were saved; the answer is the network's editor data
    // alone, also while a scene is selected.
    void runSettingsSaved(const QVariantMap &networkEditorData);

private:
    void resetResultOutputConfig();
    bool persistSimulationConfig(bool reportToUser);
    // persistSimulationConfig with the operation-log rows of a failure and
    // the message and row of a success chosen apart.
    bool writeSimulationConfig(bool failureRows, bool successReport);
    QJsonObject composeVisualizationOptions();
    QString networkDependencyWarningKey() const;

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneHistory &mHistory;
    TrovaAutoSceneDrafts &mDrafts;
    TrovaAutoFileCommands &mFileCommands;
    int mSimulationAccuracy = 10;

    QString mResultOutputDirectory;
    bool mIncludeTrajectory = true;
    bool mIncludeEvents = true;
    bool mIncludeEvaluation = true;
    bool mIncludeSignals = true;
    bool mIncludeObstacles = true;
    bool mResultOutputEnabled = true;
    bool mRuntimeMonitoringEnabled = true;
    bool mEvaluationEnabled = true;
    bool mAutoFinalize = true;
    QString mEvaluationProfilePath;
    TrovaAutoEvaluationWeights mWeights;
    FolderChooser mFolderChooser;
    FileChooser mFileChooser;
};
