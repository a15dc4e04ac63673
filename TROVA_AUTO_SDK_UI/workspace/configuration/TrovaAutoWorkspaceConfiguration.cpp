/*
 * Holds the run configuration in memory and carries each change to the configuration file, the
 * host and its history. Setters and choosers change only the members and signal it; the save
 * methods write. Saving the run settings is a chain of file, host, history and network file, in
 * which the first failure ends the save. Saving the weights can be rolled back, since the old ones
 * are kept until the history has accepted the step. Messages pass through a shared object, and
 * several failure paths read the last one back to log or extend it, so it must be read before a
 * new one is set.
 */
#include "TrovaAutoWorkspaceConfiguration.h"

#include "TrovaAutoConfigurationHostCalls.h"
#include "TrovaAutoFileCommands.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

// The result output configuration a run is started with, the evaluation
// weights, the run's display options and the network's basic run
// parameters, as the configuration dialogs change and save them.

namespace Calls = TrovaAutoConfigurationHostCalls;

using namespace TrovaAutoMessageWords;

namespace {

const QString Simulation = QStringLiteral("simulation");
const QString RunConfigurationTitle = QStringLiteral("保存仿真运行配置");

} // namespace

TrovaAutoWorkspaceConfiguration::TrovaAutoWorkspaceConfiguration(TrovaAutoWorkspaceContext &context,
                                                                 TrovaAutoWorkspaceMessages &messages,
                                                                 TrovaAutoSceneHistory &history,
                                                                 TrovaAutoSceneDrafts &drafts,
                                                                 TrovaAutoFileCommands &fileCommands)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
    , mDrafts(drafts)
    , mFileCommands(fileCommands)
{
    // Sets the defaults only; reload is what also loads the stored configuration. The signal it
    // sends reaches nobody, as nothing can be connected during construction.
    resetResultOutputConfig();
}

// A snapshot by value: later changes of the members do not reach a map already handed out. The one
// flag mAutoFinalize is given under two keys, autoExport and autoFinalize.
QVariantMap TrovaAutoWorkspaceConfiguration::resultOutputConfig() const
{
    // Used as the trajectory frequency when it lies within 1 to 1000, otherwise 10 is given: 50
    // stays 50, while 0 and 2000 both become 10.
    const int accuracy = mSimulationAccuracy;
    return {
        {QStringLiteral("directory"), mResultOutputDirectory},
        {QStringLiteral("communicationStatusRefreshSeconds"), 3},
        {QStringLiteral("includeTrajectory"), mIncludeTrajectory},
        {QStringLiteral("includeEvents"), mIncludeEvents},
        {QStringLiteral("includeEvaluation"), mIncludeEvaluation},
        {QStringLiteral("includeSignals"), mIncludeSignals},
        {QStringLiteral("includeObstacles"), mIncludeObstacles},
        {QStringLiteral("autoExport"), mAutoFinalize},
        {QStringLiteral("enabled"), mResultOutputEnabled},
        {QStringLiteral("runtimeMonitoringEnabled"), mRuntimeMonitoringEnabled},
        {QStringLiteral("evaluationEnabled"), mEvaluationEnabled},
        {QStringLiteral("autoFinalize"), mAutoFinalize},
        {QStringLiteral("trajectoryFrequencyHz"), accuracy >= 1 && accuracy <= 1000 ? accuracy : 10},
        {QStringLiteral("evaluationProfilePath"), mEvaluationProfilePath},
        {QStringLiteral("evaluationDimensionWeights"), QVariantMap{{QStringLiteral("efficiency"), mWeights.efficiency},
                                                                   {QStringLiteral("safety"), mWeights.safety},
                                                                   {QStringLiteral("comfort"), mWeights.comfort}}},
    };
}

// Leaves mSimulationAccuracy as it is and changes memory only; nothing is written to the file
// here.
void TrovaAutoWorkspaceConfiguration::resetResultOutputConfig()
{
    // Absolute even when the workspace folder was given relative: a relative
    // output folder could never be saved.
    const QString directory = workspaceFilePath(QStringLiteral("SimuResult_AUTO"));
    // An empty path is kept empty and not handed to QFileInfo.
    mResultOutputDirectory = directory.isEmpty() ? QString() : QFileInfo(directory).absoluteFilePath();
    mIncludeTrajectory = true;
    mIncludeEvents = true;
    mIncludeEvaluation = true;
    mIncludeSignals = true;
    mIncludeObstacles = true;
    mResultOutputEnabled = true;
    mRuntimeMonitoringEnabled = true;
    mEvaluationEnabled = true;
    mAutoFinalize = true;
    mEvaluationProfilePath.clear();
    // Back to the defaults of the struct: 30, 40 and 30.
    mWeights = TrovaAutoEvaluationWeights();
    emit resultOutputConfigChanged();
}

// Looks the option up in a table of member pointers, so a new switch needs one more row here and
// its entry in resultOutputConfig. The change stays in memory until a save.
void TrovaAutoWorkspaceConfiguration::setResultOutputOption(const QString &optionKey, bool enabled)
{
    // "autoExport" and "autoFinalize" name one flag.
    static const QPair<const char *, bool TrovaAutoWorkspaceConfiguration::*> Options[] = {
        {"includeTrajectory", &TrovaAutoWorkspaceConfiguration::mIncludeTrajectory},
        {"includeEvents", &TrovaAutoWorkspaceConfiguration::mIncludeEvents},
        {"includeEvaluation", &TrovaAutoWorkspaceConfiguration::mIncludeEvaluation},
        {"includeSignals", &TrovaAutoWorkspaceConfiguration::mIncludeSignals},
        {"includeObstacles", &TrovaAutoWorkspaceConfiguration::mIncludeObstacles},
        {"enabled", &TrovaAutoWorkspaceConfiguration::mResultOutputEnabled},
        {"runtimeMonitoringEnabled", &TrovaAutoWorkspaceConfiguration::mRuntimeMonitoringEnabled},
        {"evaluationEnabled", &TrovaAutoWorkspaceConfiguration::mEvaluationEnabled},
        {"autoExport", &TrovaAutoWorkspaceConfiguration::mAutoFinalize},
        {"autoFinalize", &TrovaAutoWorkspaceConfiguration::mAutoFinalize},
    };
    // The match is exact, including upper and lower case.
    const auto option = std::find_if(std::cbegin(Options), std::cend(Options), [&optionKey](const auto &entry) {
        return optionKey == QLatin1String(entry.first);
    });
    if (option == std::cend(Options)) {
        const QString message = QStringLiteral("未知结果输出选项：%1").arg(optionKey);
        qWarning("%s", qUtf8Printable(message));
        mMessages.setUserMessage(message, Warning);
        logResultArchiveAction(QStringLiteral("setOption"), Warning, message);
        return;
    }
    // A reference to the member itself, so the assignment below changes the configuration and not
    // a copy.
    bool &flag = this->*(option->second);
    // Setting the same value again sends no signal, which keeps a bound switch from looping.
    if (flag == enabled)
        return;
    flag = enabled;
    // Sent after the flag has changed, so a listener reads the new value, and in addition to the
    // general signal.
    if (optionKey == QLatin1String("runtimeMonitoringEnabled"))
        emit runtimeMonitoringToggled();
    emit resultOutputConfigChanged();
}

// The reset comes first, so that whatever the load leaves alone has its default and not a value of
// the project before.
void TrovaAutoWorkspaceConfiguration::reload()
{
    resetResultOutputConfig();
    loadSimulationConfig();
}

void TrovaAutoWorkspaceConfiguration::restoreResultOutputConfig()
{
    // Changes that were not saved are lost here.
    reload();
    logResultArchiveAction(QStringLiteral("restoreConfig"), Info, QStringLiteral("restored persisted output snapshot"));
}

bool TrovaAutoWorkspaceConfiguration::saveResultOutputConfig()
{
    return persistSimulationConfig(true);
}

// Returns the chosen folder, or an empty string when no project is open or the dialog is
// cancelled; the configuration is then unchanged.
QString TrovaAutoWorkspaceConfiguration::chooseResultOutputDirectory()
{
    if (mContext.projectPath().isEmpty()) {
        mMessages.setUserMessage(QStringLiteral("请先打开真实项目，再选择结果输出目录。"), Warning);
        return {};
    }
    const QString caption = QStringLiteral("选择 TROVA DUDA 结果输出目录");
    // A chooser that has been set replaces the system dialog.
    const QString chosen = mFolderChooser ? mFolderChooser(caption, mResultOutputDirectory)
                                          : QFileDialog::getExistingDirectory(nullptr, caption, mResultOutputDirectory);
    if (chosen.isEmpty())
        return {};
    // Made absolute and cleaned before the comparison, so another spelling such as "/a/b/../c" for
    // "/a/c" does not count as a change.
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    // Choosing the same folder again sends no signals, yet the message and the log entries below
    // still follow.
    if (path != mResultOutputDirectory) {
        mResultOutputDirectory = path;
        emit resultOutputConfigChanged();
        emit resultOutputDirectoryChosen();
    }
    mMessages.setUserMessage(QStringLiteral("已选择结果输出目录，请保存配置后生效：%1").arg(path), Info);
    mMessages.appendOperationLog(QStringLiteral("选择结果输出目录"), Simulation, QStringLiteral("完成"), path, Info);
    logResultArchiveAction(QStringLiteral("chooseDirectory"), Info, path);
    return path;
}

QString TrovaAutoWorkspaceConfiguration::chooseEvaluationProfile()
{
    const QString caption = QStringLiteral("选择 TROVA DUDA 评价配置");
    const QString filter = QStringLiteral("评价配置 (*.json)");
    // The dialog starts beside the profile now in use, or in the output folder when there is none.
    const QString folder =
        mEvaluationProfilePath.isEmpty() ? mResultOutputDirectory : QFileInfo(mEvaluationProfilePath).absolutePath();
    const QString chosen = mFileChooser ? mFileChooser(caption, folder, filter)
                                        : QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
    if (chosen.isEmpty())
        return {};
    // Kept in memory only; it reaches the file with the next save of the configuration.
    mEvaluationProfilePath = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    emit resultOutputConfigChanged();
    return mEvaluationProfilePath;
}

void TrovaAutoWorkspaceConfiguration::useDefaultEvaluationProfile()
{
    if (mEvaluationProfilePath.isEmpty())
        return;
    mEvaluationProfilePath.clear();
    emit resultOutputConfigChanged();
}

QVariantMap TrovaAutoWorkspaceConfiguration::kernelVisualizationOptions()
{
    // The service is dereferenced below, so it has to be checked first. Without an open project
    // the host is not asked at all.
    if (!mContext.service() || mContext.projectPath().isEmpty())
        return {};
    return Calls::readVisualization(*mContext.service());
}

bool TrovaAutoWorkspaceConfiguration::saveSimulationVisualizationConfig(const QVariantMap &kernelOptions)
{
    if (!mContext.service())
        return false;
    // The host comes first: when it refuses the options, the configuration file is not written.
    const TrovaAutoHostAnswer answer = Calls::configureVisualization(*mContext.service(), kernelOptions);
    if (!answer.success) {
        mMessages.setUserMessage(answer.message, Error);
        return false;
    }
    return persistSimulationConfig(false);
}

bool TrovaAutoWorkspaceConfiguration::saveSimulationConfiguration(const QVariantMap &payload, const QString &)
{
    // Always answers false, so a guard can return it directly. The row argument decides whether
    // the refusal also gets an entry in the operation log.
    const auto refuse = [this](const QString &message, bool row) {
        mMessages.setUserMessage(message, Warning);
        if (row)
            mMessages.appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), message, Warning);
        return false;
    };
    if (!mContext.service())
        return refuse(QStringLiteral("项目命令服务不可用，无法保存仿真运行配置。"), false);
    if (!mContext.projectOpen())
        return refuse(QStringLiteral("请先打开真实项目，再保存仿真运行配置。"), false);
    if (mContext.sceneEditLocked())
        return refuse(QStringLiteral("仿真运行或停止处理中不能修改仿真运行配置。"), false);
    if (mContext.fileCommandBusy())
        return refuse(QStringLiteral("文件命令处理中，请等待当前保存完成。"), false);
    const TrovaAutoRunSettings settings = TrovaAutoRunSettings::fromDialog(payload);
    const int accuracy = settings.accuracyHz();
    // An accuracy that is no whole number arrives as -1 and is refused here too. The check comes
    // before the draft is touched or anything is written.
    if (accuracy < 1 || accuracy > 1000)
        return refuse(QStringLiteral("仿真精度必须是 1–1000 HZ 的有效整数。"), false);
    if (mContext.routeDrawingInProgress())
        return refuse(QStringLiteral("正在绘制路径，请先完成或取消绘制后再保存仿真运行配置。"), true);
    // An open draft has to be dropped before the settings are saved; if that fails, the save stops
    // with the draft's message in the log.
    if (mContext.sceneDraftActive()
        && !mDrafts.discardCleanSceneDraft(QStringLiteral("simulation-config-save"), true, false)) {
        mMessages.appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"),
                                     mMessages.lastUserMessage(), Warning);
        return false;
    }
    // The message and level logged are those the failed write left behind, so nothing may set
    // another message in between.
    if (!persistSimulationConfig(false)) {
        mMessages.appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"),
                                     mMessages.lastUserMessage(), mMessages.lastUserMessageLevel());
        return false;
    }

    // Reached only after the configuration file was written; a refusal by the host does not undo
    // that file.
    const TrovaAutoRunSettingsAnswer saved = Calls::saveRunSettings(*mContext.service(), settings);
    const QString savedLevel = saved.answer.levelOrDefault();
    if (!saved.answer.success) {
        mMessages.setUserMessage(saved.answer.message, savedLevel);
        mMessages.appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), saved.answer.message,
                                     savedLevel);
        return false;
    }
    // Sent before the network is saved, because the host has accepted the settings by now. If the
    // network save then fails, listeners still show what is in memory, which is also what the
    // message below says.
    emit runSettingsSaved(saved.editorData);
    mHistory.takeFromAnswer(saved.answer);

    const TrovaAutoHostAnswer network = mFileCommands.saveNetwork().answer;
    // The answer's own level is preferred; when it has none, success gives Info and failure gives
    // Error.
    const QString level = network.level.isEmpty() ? (network.success ? Info : Error) : network.level;
    if (!network.success) {
        const QString message = QStringLiteral("保存仿真运行配置：路网保存失败，仿真参数仅保留在当前内存中。%1")
                                    .arg(network.message.isEmpty() ? QString() : QStringLiteral(" ") + network.message);
        mMessages.setUserMessage(message, level);
        mMessages.appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), message, level);
        return false;
    }
    mMessages.setUserMessage(QStringLiteral("保存仿真运行配置：保存成功"), Info);
    mMessages.appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("完成"), QStringLiteral("保存成功"),
                                 Info);
    return true;
}

// The weights are kept in the file and recorded in the host's history; a
// failure on the way puts back the weights, in memory and in the file, and
// leaves no row that claims a save.
bool TrovaAutoWorkspaceConfiguration::saveEvaluationDimensionWeights(int efficiencyWeight, int safetyWeight,
                                                                     int comfortWeight)
{
    const TrovaAutoEvaluationWeights weights{efficiencyWeight, safetyWeight, comfortWeight};
    // For example 33, 33 and 34 pass, while 30, 30 and 30 (sum 90) or 50, 50 and 0 (a zero) are
    // refused before anything changes.
    if (!weights.valid()) {
        mMessages.setUserMessage(QStringLiteral("效率、安全、舒适三个权重必须为正整数且合计 100"), Warning);
        return false;
    }
    // A copy taken before the change: it is both the "before" of the history step and what a
    // rollback restores.
    const TrovaAutoEvaluationWeights old = mWeights;
    // Rolls back after the file already holds the new weights, so it has to write the file again.
    // It always answers false.
    const auto putBack = [&](const QString &message) {
        mWeights = old;
        QString rollback;
        // The failed write's message is read here, before setUserMessage below replaces it, and is
        // added to the cause so that the user learns of both.
        if (!writeSimulationConfig(false, false))
            rollback = QStringLiteral("；配置文件未能恢复为原权重：%1").arg(mMessages.lastUserMessage());
        emit resultOutputConfigChanged();
        mMessages.setUserMessage(message + rollback, Error);
        return false;
    };

    // The members must hold the new weights first, as the write is not given them as arguments.
    mWeights = weights;
    if (!writeSimulationConfig(true, false)) {
        // Only the memory is put back here and the file is not written a second time; the user
        // keeps the message of the failed write.
        mWeights = old;
        emit resultOutputConfigChanged();
        return false;
    }
    // From here on the file holds the new weights, so each failure has to go through putBack.
    if (!mContext.service())
        return putBack(QStringLiteral("项目命令服务不可用，评价权重未加入撤销历史。"));
    const TrovaAutoHostAnswer answer = Calls::recordWeights(*mContext.service(), old, weights);
    if (!answer.success)
        return putBack(answer.message.isEmpty() ? QStringLiteral("评价权重历史建立失败，修改已回退。")
                                                : answer.message);
    mHistory.takeFromAnswer(answer);
    // Listeners hear of the new weights only once the history has them; a failure signals the
    // restored ones instead.
    emit resultOutputConfigChanged();
    mMessages.appendOperationLog(QStringLiteral("保存仿真软件配置"), Simulation, QStringLiteral("完成"),
                                 mResultOutputDirectory, Info);
    mMessages.setUserMessage(
        QStringLiteral("评价权重已保存：效率 %1、安全 %2、舒适 %3")
            .arg(QString::number(efficiencyWeight), QString::number(safetyWeight), QString::number(comfortWeight)),
        Info);
    return true;
}

// Weights that could not have been saved (not all positive, or not adding
// up to 100) are not taken from an undo or redo either.
bool TrovaAutoWorkspaceConfiguration::readEvaluationWeightsEntry(const QVariantList &uiConfigStates)
{
    // Separates "no usable entry" from "weights taken over". With 30/40/30, 50/50/0 and 20/50/30
    // in the list, the second is skipped for its zero and the last one, 20/50/30, is what remains.
    bool matched = false;
    for (const TrovaAutoEvaluationWeights &weights : TrovaAutoEvaluationWeights::fromUiConfigStates(uiConfigStates)) {
        if (!weights.valid()) {
            qWarning("TROVA DUDA evaluation weights of the history ignored: %d %d %d", weights.efficiency,
                     weights.safety, weights.comfort);
            continue;
        }
        mWeights = weights;
        matched = true;
    }
    // An undo or redo without usable weights is no failure: nothing is signalled and the file is
    // not written.
    if (!matched)
        return true;
    emit resultOutputConfigChanged();
    // Writes the file as well, so that it follows the undo or redo; the answer is whether that
    // worked.
    return persistSimulationConfig(true);
}

// One line per action, never more: line breaks of the message become spaces.
void TrovaAutoWorkspaceConfiguration::logResultArchiveAction(const QString &action, const QString &level,
                                                             const QString &message)
{
    QString text = message;
    // Each character is replaced on its own, so a "\r\n" pair becomes two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Both texts are filled in by one call of arg, so a "%1" inside the message stays as it is.
    TrovaAutoLogger::log(TrovaAutoLogger::levelFromName(level), QStringLiteral("result.archive"),
                         QStringLiteral("action=%1 message=%2").arg(action, text));
}
