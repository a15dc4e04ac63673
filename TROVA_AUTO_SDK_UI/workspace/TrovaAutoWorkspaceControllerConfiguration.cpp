/*
 * Holds the run settings in controller members and moves them between the dialogs, a configuration
 * file and the host. The option setters and choosers change memory only and announce it with
 * resultOutputConfigChanged; writing waits for one of the save methods. Saving the run
 * configuration goes through file, host parameters and network in that order and stops at the
 * first step that fails. Evaluation weights take a path of their own, in which the file and the
 * host's undo history have to agree, and an undo brings them back in through
 * readEvaluationWeightsEntry.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

// The result output configuration a run is started with, the evaluation
// weights, the run's display options and the network's basic run
// parameters, as the configuration dialogs change and save them.

namespace Command = TrovaAutoHostProtocol::Command;
namespace Payload = TrovaAutoHostProtocol::Payload;
namespace UiConfig = TrovaAutoHostProtocol::UiConfig;

namespace {

const QString Info = QStringLiteral("info");
const QString Warning = QStringLiteral("warning");
const QString Error = QStringLiteral("error");
const QString Simulation = QStringLiteral("simulation");
const QString RunConfigurationTitle = QStringLiteral("保存仿真运行配置");

// Keyed by the same UiConfig names that readEvaluationWeightsEntry looks up, so the weights are
// written and read under one set of keys. The nested weights map in resultOutputConfig uses other,
// shorter keys.
QVariantMap weightsMap(int efficiency, int safety, int comfort)
{
    return {{QLatin1String(UiConfig::EfficiencyWeight), efficiency},
            {QLatin1String(UiConfig::SafetyWeight), safety},
            {QLatin1String(UiConfig::ComfortWeight), comfort}};
}

} // namespace

// Builds a fresh snapshot from the members on each call, so a caller has to ask again after
// resultOutputConfigChanged. Changing the returned map changes nothing in the controller.
QVariantMap TrovaAutoWorkspaceController::resultOutputConfig() const
{
    // The trajectory frequency is not a setting of its own but follows the simulation accuracy in
    // the editor data. An accuracy of 50 gives 50 Hz; a missing value gives 10, and so does text
    // that is no number, since it converts to 0 and falls outside 1 to 1000.
    const int accuracy = mEditorData.value(QLatin1String(Payload::SimulationAccuracy), 10).toInt();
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
        {QStringLiteral("evaluationDimensionWeights"), QVariantMap{{QStringLiteral("efficiency"), mEfficiencyWeight},
                                                                   {QStringLiteral("safety"), mSafetyWeight},
                                                                   {QStringLiteral("comfort"), mComfortWeight}}},
    };
}

// Puts the defaults in memory only; the configuration file is not touched here. The signal is sent
// once, after the last member is set, so that listeners don't read a half reset state.
void TrovaAutoWorkspaceController::resetResultOutputConfig()
{
    // Absolute even when the workspace folder was given relative: a relative
    // output folder could never be saved.
    const QString directory = workspaceFilePath(QStringLiteral("SimuResult_AUTO"));
    // An empty path is kept empty rather than made absolute, so that having no workspace file path
    // stays recognizable as having no output folder.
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
    mCommunicationStatusRefreshSeconds = 3;
    mEvaluationProfilePath.clear();
    // The defaults have to satisfy evaluationWeightsValid themselves: 30 + 40 + 30 is 100.
    mEfficiencyWeight = 30;
    mSafetyWeight = 40;
    mComfortWeight = 30;
    emit resultOutputConfigChanged();
}

// Looks the key up in a table of member pointers and writes through the pointer found, so a new
// switch needs one more row there and no branch. The change lives in memory until the
// configuration is saved.
void TrovaAutoWorkspaceController::setResultOutputOption(const QString &optionKey, bool enabled)
{
    // "autoExport" and "autoFinalize" name one flag.
    static const QPair<const char *, bool TrovaAutoWorkspaceController::*> Options[] = {
        {"includeTrajectory", &TrovaAutoWorkspaceController::mIncludeTrajectory},
        {"includeEvents", &TrovaAutoWorkspaceController::mIncludeEvents},
        {"includeEvaluation", &TrovaAutoWorkspaceController::mIncludeEvaluation},
        {"includeSignals", &TrovaAutoWorkspaceController::mIncludeSignals},
        {"includeObstacles", &TrovaAutoWorkspaceController::mIncludeObstacles},
        {"enabled", &TrovaAutoWorkspaceController::mResultOutputEnabled},
        {"runtimeMonitoringEnabled", &TrovaAutoWorkspaceController::mRuntimeMonitoringEnabled},
        {"evaluationEnabled", &TrovaAutoWorkspaceController::mEvaluationEnabled},
        {"autoExport", &TrovaAutoWorkspaceController::mAutoFinalize},
        {"autoFinalize", &TrovaAutoWorkspaceController::mAutoFinalize},
    };
    // The comparison is exact and case-sensitive: "includeevents" finds no row and is reported as
    // unknown.
    const auto option = std::find_if(std::cbegin(Options), std::cend(Options), [&optionKey](const auto &entry) {
        return optionKey == QLatin1String(entry.first);
    });
    // An unknown key changes no flag and sends no signal; it is only reported to the user and to
    // the logs.
    if (option == std::cend(Options)) {
        const QString message = QStringLiteral("未知结果输出选项：%1").arg(optionKey);
        qWarning("%s", qUtf8Printable(message));
        setUserMessage(message, Warning);
        logResultArchiveAction(QStringLiteral("setOption"), Warning, message);
        return;
    }
    bool &flag = this->*(option->second);
    // Setting a flag to the value it has must end here, or a repeated "runtimeMonitoringEnabled"
    // would reset the run data for nothing.
    if (flag == enabled)
        return;
    flag = enabled;
    // Switching the monitoring either way drops the run data, and does so before the signal, so
    // that listeners reading the configuration find the data already reset.
    if (optionKey == QLatin1String("runtimeMonitoringEnabled"))
        resetRunData();
    emit resultOutputConfigChanged();
}

void TrovaAutoWorkspaceController::restoreResultOutputConfig()
{
    // The defaults come first because loadSimulationConfig works on top of them: a setting it
    // doesn't fill in then has its default and not a value left from earlier.
    resetResultOutputConfig();
    loadSimulationConfig();
    logResultArchiveAction(QStringLiteral("restoreConfig"), Info, QStringLiteral("restored persisted output snapshot"));
}

bool TrovaAutoWorkspaceController::saveResultOutputConfig()
{
    return persistSimulationConfig(true);
}

// The chooser set here takes the place of the native folder dialog. Setting an empty one brings
// the native dialog back, since chooseResultOutputDirectory tests it before each use.
void TrovaAutoWorkspaceController::setFolderChooser(FolderChooser chooser)
{
    mFolderChooser = std::move(chooser);
}

void TrovaAutoWorkspaceController::setFileChooser(FileChooser chooser)
{
    mFileChooser = std::move(chooser);
}

// Returns the chosen folder as an absolute, normalized path. An empty result means that no project
// is open or that the choice was cancelled; in both cases the former folder stays.
QString TrovaAutoWorkspaceController::chooseResultOutputDirectory()
{
    if (mCurrentProjectPath.isEmpty()) {
        setUserMessage(QStringLiteral("请先打开真实项目，再选择结果输出目录。"), Warning);
        return {};
    }
    const QString caption = QStringLiteral("选择 TROVA DUDA 结果输出目录");
    const QString chosen = mFolderChooser ? mFolderChooser(caption, mResultOutputDirectory)
                                          : QFileDialog::getExistingDirectory(nullptr, caption, mResultOutputDirectory);
    if (chosen.isEmpty())
        return {};
    // Normalizing comes before the comparison so that two spellings of one folder count as equal:
    // "/data/run/../out" becomes "/data/out" and causes no change if that is the folder already
    // set.
    const QString path = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    if (path != mResultOutputDirectory) {
        mResultOutputDirectory = path;
        emit resultOutputConfigChanged();
        // The list of evaluation archives is rebuilt only when the folder really changed, and
        // after the member holds the new path. Choosing the same folder again still gives the
        // message and the log rows below.
        rebuildEvaluationArchiveList();
    }
    setUserMessage(QStringLiteral("已选择结果输出目录，请保存配置后生效：%1").arg(path), Info);
    appendOperationLog(QStringLiteral("选择结果输出目录"), Simulation, QStringLiteral("完成"), path, Info);
    logResultArchiveAction(QStringLiteral("chooseDirectory"), Info, path);
    return path;
}

// Needs no open project, unlike the choice of the output folder. A cancelled dialog returns an
// empty string and keeps the profile chosen before.
QString TrovaAutoWorkspaceController::chooseEvaluationProfile()
{
    const QString caption = QStringLiteral("选择 TROVA DUDA 评价配置");
    const QString filter = QStringLiteral("评价配置 (*.json)");
    // The dialog opens beside the current profile, or in the result folder as long as no profile
    // is set.
    const QString folder =
        mEvaluationProfilePath.isEmpty() ? mResultOutputDirectory : QFileInfo(mEvaluationProfilePath).absolutePath();
    const QString chosen = mFileChooser ? mFileChooser(caption, folder, filter)
                                        : QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
    if (chosen.isEmpty())
        return {};
    mEvaluationProfilePath = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    emit resultOutputConfigChanged();
    return mEvaluationProfilePath;
}

// An empty profile path is what stands for the default profile, so clearing it is enough; when it
// is empty already no signal is sent.
void TrovaAutoWorkspaceController::useDefaultEvaluationProfile()
{
    if (mEvaluationProfilePath.isEmpty())
        return;
    mEvaluationProfilePath.clear();
    emit resultOutputConfigChanged();
}

// The options are read from the host on each call and not kept here. An empty map is the answer
// for a missing service, for no open project and for a failed command alike, so it can't be used
// to tell these apart.
QVariantMap TrovaAutoWorkspaceController::kernelVisualizationOptions()
{
    if (!mProjectOpenService || mCurrentProjectPath.isEmpty())
        return {};
    const TrovaAutoWorkspaceCommandResult result =
        mProjectOpenService->runWorkspaceCommand(QLatin1String(Command::SimulationVisualizationRead), {});
    return result.success ? result.data : QVariantMap();
}

bool TrovaAutoWorkspaceController::saveSimulationVisualizationConfig(const QVariantMap &kernelOptions)
{
    if (!mProjectOpenService)
        return false;
    // The host goes first, so options it refuses never lead to a write of the configuration. If
    // the write fails after that, the method returns false although the host has accepted the
    // options.
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        QLatin1String(Command::SimulationVisualizationConfigure), kernelOptions);
    if (!result.success) {
        setUserMessage(result.message, Error);
        return false;
    }
    return persistSimulationConfig(false);
}

// The checks that only read state run first, so that a refusal leaves the draft, the file and the
// host as they were. Past them each step has its effect at once, and a later failure doesn't take
// the earlier ones back.
bool TrovaAutoWorkspaceController::saveSimulationConfiguration(const QVariantMap &payload, const QString &)
{
    // Gives the message and returns false, so that a check can refuse in one statement. The second
    // argument tells whether the refusal also gets a row in the operation log.
    const auto refuse = [this](const QString &message, bool row) {
        setUserMessage(message, Warning);
        if (row)
            appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), message, Warning);
        return false;
    };
    if (!mProjectOpenService)
        return refuse(QStringLiteral("项目命令服务不可用，无法保存仿真运行配置。"), false);
    if (mProjectState == QLatin1String("NoProject"))
        return refuse(QStringLiteral("请先打开真实项目，再保存仿真运行配置。"), false);
    if (sceneEditLocked())
        return refuse(QStringLiteral("仿真运行或停止处理中不能修改仿真运行配置。"), false);
    if (mFileCommandBusy)
        return refuse(QStringLiteral("文件命令处理中，请等待当前保存完成。"), false);
    bool isNumber = false;
    const int accuracy = payload.value(QLatin1String(Payload::SimulationAccuracy)).toInt(&isNumber);
    // Both limits are allowed: 1 and 1000 pass, 0 and 1001 don't. A missing value or text such as
    // "fast" is caught by isNumber rather than being taken as 0.
    if (!isNumber || accuracy < 1 || accuracy > 1000)
        return refuse(QStringLiteral("仿真精度必须是 1–1000 HZ 的有效整数。"), false);
    if (routeDrawingInProgress())
        return refuse(QStringLiteral("正在绘制路径，请先完成或取消绘制后再保存仿真运行配置。"), true);
    // Asked only with a draft open, because discardCleanSceneDraft refuses when there is no source
    // scene. It ends an unchanged draft and leaves the canvas tool running; a changed or new one
    // blocks the save.
    if (sceneDraftActive() && !discardCleanSceneDraft(QStringLiteral("simulation-config-save"), true, false)) {
        appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), mLastUserMessage, Warning);
        return false;
    }
    // Persisting reports only true or false here, so the text and level for the log row are taken
    // from the last user message.
    if (!persistSimulationConfig(false)) {
        appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), mLastUserMessage,
                           mLastUserMessageLevel);
        return false;
    }

    // The scene id goes out empty and the other values exactly as the payload holds them, not as
    // the integer checked above.
    const QVariantMap basic{
        {QLatin1String(Payload::SceneId), QString()},
        {QLatin1String(Payload::SimulationDurationSec), payload.value(QLatin1String(Payload::SimulationDurationSec))},
        {QLatin1String(Payload::SimulationAccuracy), payload.value(QLatin1String(Payload::SimulationAccuracy))},
        {QLatin1String(Payload::SimulationMultiplier), payload.value(QLatin1String(Payload::SimulationMultiplier))},
        {QLatin1String(Payload::RandomSeed), payload.value(QLatin1String(Payload::RandomSeed))},
    };
    const TrovaAutoWorkspaceCommandResult saved =
        mProjectOpenService->runWorkspaceCommand(QLatin1String(Command::EditorSaveBasic), basic);
    const QString savedLevel = saved.levelOrDefault();
    if (!saved.success) {
        setUserMessage(saved.message, savedLevel);
        appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), saved.message, savedLevel);
        return false;
    }
    // The host's answer replaces the editor data as a whole, and the signal is spared when nothing
    // differs. resultOutputConfig takes its trajectory frequency from this data.
    if (saved.data != mEditorData) {
        mEditorData = saved.data;
        emit editorDataChanged();
    }
    // The history is taken before the network is saved because the host has accepted the
    // parameters by now, and that stays true even if writing the network fails.
    applyHistoryFromCommandResult(saved);

    const TrovaAutoWorkspaceCommandResult network = saveNetwork(Command::FileSaveNet, false);
    const QString level = network.level.isEmpty() ? (network.success ? Info : Error) : network.level;
    // A failure here doesn't undo the parameters: they stay in the host's memory, which is what
    // the message tells the user. The host's own text is added only if there is one.
    if (!network.success) {
        const QString message = QStringLiteral("保存仿真运行配置：路网保存失败，仿真参数仅保留在当前内存中。%1")
                                    .arg(network.message.isEmpty() ? QString() : QStringLiteral(" ") + network.message);
        setUserMessage(message, level);
        appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("失败"), message, level);
        return false;
    }
    setUserMessage(QStringLiteral("保存仿真运行配置：保存成功"), Info);
    appendOperationLog(RunConfigurationTitle, Simulation, QStringLiteral("完成"), QStringLiteral("保存成功"), Info);
    return true;
}

// The weights are kept in the file and recorded in the host's history; a
// failure on the way puts back the weights, in memory and in the file, and
// leaves no row that claims a save.
bool TrovaAutoWorkspaceController::saveEvaluationDimensionWeights(int efficiencyWeight, int safetyWeight,
                                                                  int comfortWeight)
{
    // 50, 30 and 20 pass; 60, 40 and 0 are refused although they add up to 100, because each
    // weight has to be positive.
    if (!evaluationWeightsValid(efficiencyWeight, safetyWeight, comfortWeight)) {
        setUserMessage(QStringLiteral("效率、安全、舒适三个权重必须为正整数且合计 100"), Warning);
        return false;
    }
    // Kept before anything changes, as both the way back and the Before entry of the history need
    // them.
    const int oldEfficiency = mEfficiencyWeight;
    const int oldSafety = mSafetyWeight;
    const int oldComfort = mComfortWeight;
    // The members are restored before the file is written, since the write takes no weights as
    // arguments. The caller's message is set last, with any write failure added to it, so that it
    // is the one the user is left with.
    const auto putBack = [&](const QString &message) {
        setEvaluationWeights(oldEfficiency, oldSafety, oldComfort);
        QString rollback;
        if (!writeSimulationConfig(false, false))
            rollback = QStringLiteral("；配置文件未能恢复为原权重：%1").arg(mLastUserMessage);
        emit resultOutputConfigChanged();
        setUserMessage(message + rollback, Error);
        return false;
    };

    setEvaluationWeights(efficiencyWeight, safetyWeight, comfortWeight);
    // When this first write fails, only the members are put back; putBack with its second write
    // serves the failures that come after the file has been written.
    if (!writeSimulationConfig(true, false)) {
        setEvaluationWeights(oldEfficiency, oldSafety, oldComfort);
        emit resultOutputConfigChanged();
        return false;
    }
    if (!mProjectOpenService)
        return putBack(QStringLiteral("项目命令服务不可用，评价权重未加入撤销历史。"));
    // The host records both sets of weights, so that one step can go either way: from 30/40/30 to
    // 50/30/20 and back.
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        QLatin1String(Command::HistoryRecordUiConfig),
        {{QLatin1String(Payload::ConfigKey), QLatin1String(UiConfig::EvaluationWeights)},
         {QLatin1String(Payload::Label), QStringLiteral("评价规则权重")},
         {QLatin1String(Payload::Before), weightsMap(oldEfficiency, oldSafety, oldComfort)},
         {QLatin1String(Payload::After), weightsMap(efficiencyWeight, safetyWeight, comfortWeight)}});
    if (!result.success)
        return putBack(result.message.isEmpty() ? QStringLiteral("评价权重历史建立失败，修改已回退。")
                                                : result.message);
    // Only now are the history and the signal due, since up to here the change could still be
    // withdrawn.
    applyHistoryFromCommandResult(result);
    emit resultOutputConfigChanged();
    appendOperationLog(QStringLiteral("保存仿真软件配置"), Simulation, QStringLiteral("完成"), mResultOutputDirectory,
                       Info);
    setUserMessage(
        QStringLiteral("评价权重已保存：效率 %1、安全 %2、舒适 %3")
            .arg(QString::number(efficiencyWeight), QString::number(safetyWeight), QString::number(comfortWeight)),
        Info);
    return true;
}

// Weights that could not have been saved (not all positive, or not adding
// up to 100) are not taken from an undo or redo either.
bool TrovaAutoWorkspaceController::readEvaluationWeightsEntry(const QVariantList &uiConfigStates)
{
    // Stays false when no entry carries valid weights. That is no failure: the method then returns
    // true and writes nothing.
    bool matched = false;
    for (const QVariant &value : uiConfigStates) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QLatin1String(Payload::ConfigKey)).toString() != QLatin1String(UiConfig::EvaluationWeights))
            continue;
        // A weight missing from the entry converts to 0 and so fails the check below.
        const int efficiency = entry.value(QLatin1String(UiConfig::EfficiencyWeight)).toInt();
        const int safety = entry.value(QLatin1String(UiConfig::SafetyWeight)).toInt();
        const int comfort = entry.value(QLatin1String(UiConfig::ComfortWeight)).toInt();
        if (!evaluationWeightsValid(efficiency, safety, comfort)) {
            qWarning("TROVA DUDA evaluation weights of the history ignored: %d %d %d", efficiency, safety, comfort);
            continue;
        }
        // With several valid entries in the list the last one wins, and the file is still written
        // only once after the loop.
        setEvaluationWeights(efficiency, safety, comfort);
        matched = true;
    }
    if (!matched)
        return true;
    emit resultOutputConfigChanged();
    // The file has to follow the weights taken from the history, or the next load would bring back
    // the old ones. The result of the method is false only if this fails.
    return persistSimulationConfig(true);
}

bool TrovaAutoWorkspaceController::evaluationWeightsValid(int efficiency, int safety, int comfort)
{
    // The sum is made in 64 bits because three positive ints can exceed 32: 2147483647 +
    // 2147483647 + 102 would wrap around to exactly 100 and pass.
    return efficiency > 0 && safety > 0 && comfort > 0 && qint64(efficiency) + safety + comfort == 100;
}

// Neither checks the weights nor sends a signal. The callers check new weights first and emit
// resultOutputConfigChanged once the outcome is settled.
void TrovaAutoWorkspaceController::setEvaluationWeights(int efficiency, int safety, int comfort)
{
    mEfficiencyWeight = efficiency;
    mSafetyWeight = safety;
    mComfortWeight = comfort;
}
