/*
 * Keeps the workbench's settings in two files of the Config folder, a JSON file rewritten as a
 * whole and an INI file changed key by key. Loading takes the JSON values into the members and
 * then saves them through the same checks as a user's save, and a save that the checks refuse
 * writes no file. Each save builds its object from the members and merges the display options
 * still on disk with the host's and the canvas's. The INI functions open QSettings for one call at
 * a time and keep nothing in members.
 */
#include "TrovaAutoWorkspaceConfiguration.h"

#include "TrovaAutoAtomicFile.h"
#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoPathKind.h"
#include "TrovaAutoSimulationConfigFile.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>

#include <algorithm>

// The workbench's own files in the workspace's Config folder: the simulation
// configuration (simulation_config.json), shared by every project, and the
// acknowledged network-dependency warnings of each project and the
// continuous-scene switch (TROVA_AUTO_ui_settings.ini).

using namespace TrovaAutoMessageWords;

namespace {

const QString SaveConfig = QStringLiteral("saveConfig");
const QString ContinuousScenesKey = QStringLiteral("Features/continuousScenes");

// The canvas's own display flags, which it reads from the same file, and
// where the canvas controller keeps each.
const QPair<const char *, bool (TrovaAutoCanvasController::*)() const> CanvasFlags[] = {
    {"dispatchProgressVisible", &TrovaAutoCanvasController::runtimeDispatchProgressVisible},
    {"parkingCountdownVisible", &TrovaAutoCanvasController::runtimeParkingCountdownVisible},
    {"triggerTtcVisible", &TrovaAutoCanvasController::runtimeTriggerTtcVisible},
    {"laneRouteVisible", &TrovaAutoCanvasController::runtimeLaneRouteVisible},
    {"linkRouteVisible", &TrovaAutoCanvasController::runtimeLinkRouteVisible},
    {"trajectoryRouteVisible", &TrovaAutoCanvasController::runtimeTrajectoryRouteVisible},
    {"pedestrianAreaRouteVisible", &TrovaAutoCanvasController::runtimePedestrianAreaRouteVisible},
};

// A whole number of the object, or `fallback` when it is missing or none.
int wholeNumber(const QJsonObject &object, const QString &key, int fallback)
{
    const QJsonValue value = object.value(key);
    const double number = value.toDouble(fallback);
    // isDouble() refuses text such as "30", and the comparison refuses a fraction: 30.5 against 30
    // gives the fallback, while 40.0 gives 40.
    return value.isDouble() && number == int(number) ? int(number) : fallback;
}

bool flag(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing or non-boolean value counts as on, so a file without the key keeps the option
    // enabled.
    return value.isBool() ? value.toBool() : true;
}

QString simulationConfigPath()
{
    return joinPath(workspaceFilePath(QStringLiteral("Config")), QStringLiteral("simulation_config.json"));
}

// Empty when there is something other than a regular file: a pipe there
// would block the workbench for good.
QString uiSettingsPath()
{
    const QString path =
        joinPath(workspaceFilePath(QStringLiteral("Config")), QStringLiteral("TROVA_AUTO_ui_settings.ini"));
    // The kind is looked up afresh on each call, and the callers take an empty path as nothing
    // stored and nothing to save.
    return nonRegularPathKind(path).isEmpty() ? path : QString();
}

} // namespace

// The file's display options, overwritten by the host's and then by the
// canvas's flags (each on without a canvas controller).
QJsonObject TrovaAutoWorkspaceConfiguration::composeVisualizationOptions()
{
    // A file that cannot be read is passed over without a report, and the options then hold just
    // the host's and the canvas's entries. Keys that neither of them sets are carried over from
    // the file, so this has to run before the file is replaced.
    QJsonObject file;
    QJsonObject options;
    if (TrovaAutoSimulationConfigFile::read(simulationConfigPath(), &file, nullptr))
        options = file.value(QStringLiteral("visualizationOptions")).toObject();
    const QVariantMap kernel = kernelVisualizationOptions();
    for (auto it = kernel.cbegin(); it != kernel.cend(); ++it)
        options.insert(it.key(), QJsonValue::fromVariant(it.value()));
    for (const auto &canvasFlag : CanvasFlags)
        options.insert(QLatin1String(canvasFlag.first),
                       !mContext.canvas() || (mContext.canvas()->*(canvasFlag.second))());
    return options;
}

// With false, a failure adds no operation-log row and a success stays quiet, but a refused save
// still sets the user message.
bool TrovaAutoWorkspaceConfiguration::persistSimulationConfig(bool reportToUser)
{
    return writeSimulationConfig(reportToUser, reportToUser);
}

// The members are checked before anything is written, so a refused value neither creates the
// folder nor changes the file. True is returned only once the write has succeeded.
bool TrovaAutoWorkspaceConfiguration::writeSimulationConfig(bool failureRows, bool successReport)
{
    const QString rowTitle = QStringLiteral("保存结果输出配置");
    // Returning false lets each check below return the call itself. The row is added only when
    // both the check and the caller ask for it; the diagnostics line depends on the check alone.
    const auto refuse = [&](const QString &message, const QString &level, bool row, bool diagnose) {
        mMessages.setUserMessage(message, level);
        if (row && failureRows)
            mMessages.appendOperationLog(rowTitle, QStringLiteral("simulation"), QStringLiteral("失败"), message,
                                         level);
        if (diagnose)
            logResultArchiveAction(SaveConfig, level, message);
        return false;
    };
    // A relative folder would depend on the process's working directory, so it is refused like an
    // empty one.
    if (mResultOutputDirectory.isEmpty() || !QDir::isAbsolutePath(mResultOutputDirectory))
        return refuse(QStringLiteral("结果输出目录无效，请通过“选择目录”指定绝对路径。"), Warning, true, true);
    if (!mIncludeTrajectory && !mIncludeEvents && !mIncludeEvaluation && !mIncludeSignals && !mIncludeObstacles)
        return refuse(QStringLiteral("至少选择一种结果输出内容后再保存配置。"), Warning, false, true);
    // An empty path means no outside profile and skips the check. isFile() is false for a missing
    // path and for a folder, and the suffix may be in capitals: profile.JSON passes.
    if (!mEvaluationProfilePath.isEmpty()) {
        const QFileInfo profile(mEvaluationProfilePath);
        if (!profile.isAbsolute() || !profile.isFile()
            || profile.suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0)
            return refuse(QStringLiteral("外部评价配置必须是存在的绝对 JSON 文件。"), Warning, false, false);
    }
    const QString path = simulationConfigPath();
    if (path.isEmpty())
        return refuse(QStringLiteral("程序同级 Config 目录不可用，未写入任何文件。"), Error, false, true);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return refuse(QStringLiteral("无法访问程序同级 Config 目录：%1").arg(folder), Error, false, true);

    // The object replaces the whole file, so a top-level key not listed here is dropped, while
    // unknown entries under visualizationOptions survive through the merge. The refresh seconds
    // are written as 3 whatever the file held. The content choices and the evaluation profile
    // checked above have no key here.
    const QJsonObject object{
        {QStringLiteral("version"), TrovaAutoSimulationConfigFile::Version},
        {QStringLiteral("outputDirectory"), mResultOutputDirectory},
        {QStringLiteral("communicationStatusRefreshSeconds"), 3},
        {QStringLiteral("resultOutputEnabled"), mResultOutputEnabled},
        {QStringLiteral("runtimeMonitoringEnabled"), mRuntimeMonitoringEnabled},
        {QStringLiteral("evaluationDimensionWeights"), QJsonObject{{QStringLiteral("efficiency"), mWeights.efficiency},
                                                                   {QStringLiteral("safety"), mWeights.safety},
                                                                   {QStringLiteral("comfort"), mWeights.comfort}}},
        {QStringLiteral("visualizationOptions"), composeVisualizationOptions()},
    };
    QString error;
    if (!writeFileAtomically(path, QJsonDocument(object).toJson(QJsonDocument::Indented), &error))
        return refuse(QStringLiteral("结果输出配置原子保存失败：%1").arg(error), Error, true, true);

    if (successReport) {
        mMessages.setUserMessage(
            QStringLiteral("仿真软件配置已保存到本机，不改写 .trova 项目文件。\n%1").arg(mResultOutputDirectory), Info);
        mMessages.appendOperationLog(QStringLiteral("保存仿真软件配置"), QStringLiteral("simulation"),
                                     QStringLiteral("完成"), mResultOutputDirectory, Info);
    }
    // Logged for a quiet save too, unlike the message and the row above.
    logResultArchiveAction(SaveConfig, Info, path);
    return true;
}

// Reads the file into memory and writes it back in normal form. A file
// that cannot be taken (damaged, or from a newer version) is kept beside
// the new one first; when no copy can be made it stays as it is.
void TrovaAutoWorkspaceConfiguration::loadSimulationConfig()
{
    const QString path = simulationConfigPath();
    QJsonObject object;
    QString error;
    // There are three outcomes: a good read fills the members, a failed read with an error text
    // tries to make a copy, and a failed read without one leaves the members alone and goes on to
    // the save below.
    bool normalise = true;
    if (TrovaAutoSimulationConfigFile::read(path, &object, &error)) {
        // An empty or missing folder stays empty through cleanPath(), and the save below then
        // refuses it, which leaves the file as it was.
        mResultOutputDirectory = QDir::cleanPath(object.value(QStringLiteral("outputDirectory")).toString());
        mResultOutputEnabled = flag(object, QStringLiteral("resultOutputEnabled"));
        mRuntimeMonitoringEnabled = flag(object, QStringLiteral("runtimeMonitoringEnabled"));
        const QJsonObject weights = object.value(QStringLiteral("evaluationDimensionWeights")).toObject();
        // The fallbacks add up to 100 (30 + 40 + 30). Missing weights are filled in one by one,
        // but the three are taken together or not at all: a set that valid() rejects leaves the
        // weights in use unchanged.
        const TrovaAutoEvaluationWeights read{wholeNumber(weights, QStringLiteral("efficiency"), 30),
                                              wholeNumber(weights, QStringLiteral("safety"), 40),
                                              wholeNumber(weights, QStringLiteral("comfort"), 30)};
        if (read.valid())
            mWeights = read;
        logResultArchiveAction(QStringLiteral("loadConfig"), Info, path);
    } else if (!error.isEmpty()) {
        logResultArchiveAction(QStringLiteral("loadConfig"), Warning, error);
        QString copyError;
        const QString copy = TrovaAutoSimulationConfigFile::keepCopy(path, &copyError);
        // Without a copy the rewrite is called off, since it would destroy the only version of the
        // user's file.
        normalise = !copy.isEmpty();
        const QString detail = normalise ? QStringLiteral("%1；原文件已备份为 %2，并按当前配置重写。").arg(error, copy)
                                         : QStringLiteral("%1；原文件无法备份（%2），保持不变。").arg(error, copyError);
        logResultArchiveAction(QStringLiteral("backupConfig"), Warning, detail);
        mMessages.appendOperationLog(QStringLiteral("仿真配置文件无效"), QStringLiteral("simulation"),
                                     normalise ? QStringLiteral("已备份") : QStringLiteral("未改动"), detail, Warning);
    }
    // A failed save does not undo the load: the values read stay in the members.
    if (normalise && !persistSimulationConfig(false))
        logResultArchiveAction(QStringLiteral("normalizeConfig"), Warning,
                               QStringLiteral("统一仿真配置创建或规范化失败。"));
    // Sent on every outcome, once the members have their final values.
    emit resultOutputConfigChanged();
}

// The path is hashed because QSettings splits keys at slashes; the 64 hex digits make one group
// name of fixed length. A project at another path gets another key, and without a path the key is
// empty, which the callers take as nothing to read or store.
QString TrovaAutoWorkspaceConfiguration::networkDependencyWarningKey() const
{
    const QString path = mContext.normalizedProjectPath();
    if (path.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("NetworkDependencyWarnings/%1/issueKeys").arg(QString::fromLatin1(digest));
}

QSet<QString> TrovaAutoWorkspaceConfiguration::acknowledgedNetworkDependencyWarnings() const
{
    const QString key = networkDependencyWarningKey();
    const QString path = uiSettingsPath();
    if (key.isEmpty() || path.isEmpty())
        return {};
    QSet<QString> keys;
    // A key that was never stored gives an invalid value and so an empty list, and a single stored
    // string comes back as a list of one.
    for (const QString &issueKey : QSettings(path, QSettings::IniFormat).value(key).toStringList()) {
        // A value stored as an empty string would otherwise count as one acknowledged warning.
        if (!issueKey.isEmpty())
            keys.insert(issueKey);
    }
    return keys;
}

// Replaces the project's set rather than adding to it, so the caller passes every key that is to
// stay acknowledged.
void TrovaAutoWorkspaceConfiguration::storeAcknowledgedNetworkDependencyWarnings(const QSet<QString> &keys)
{
    const QString key = networkDependencyWarningKey();
    const QString path = uiSettingsPath();
    if (key.isEmpty() || path.isEmpty())
        return;
    QSettings settings(path, QSettings::IniFormat);
    // An empty set removes the key, so a project with nothing acknowledged leaves no entry behind.
    if (keys.isEmpty()) {
        settings.remove(key);
    } else {
        // A QSet has no fixed order; sorting makes the same set give the same entry in the file.
        QStringList sorted = keys.values();
        std::sort(sorted.begin(), sorted.end());
        settings.setValue(key, sorted);
    }
    // sync() writes now, so that status() reports on this save. A failure is only logged, and the
    // caller is not told.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning("TROVA DUDA network dependency warning settings save failed: %d", int(settings.status()));
}

bool TrovaAutoWorkspaceConfiguration::storedContinuousScenes()
{
    const QString path = uiSettingsPath();
    if (path.isEmpty())
        return false;
    const QVariant stored = QSettings(path, QSettings::IniFormat).value(ContinuousScenesKey);
    if (!stored.isValid())
        return false;
    // The text form serves both a string read from the INI file and a bool that QSettings still
    // holds in memory. Other spellings, such as 1 or True, are warned about and read as off.
    const QString text = stored.toString();
    if (text != QLatin1String("true") && text != QLatin1String("false")) {
        qWarning("TROVA DUDA continuous scene setting is neither true nor false and is taken as off: %s",
                 qUtf8Printable(text));
        return false;
    }
    return text == QLatin1String("true");
}

// Switching off stores false instead of removing the key, and the project warnings in the same
// file are left alone.
void TrovaAutoWorkspaceConfiguration::storeContinuousScenes(bool enabled)
{
    const QString path = uiSettingsPath();
    if (path.isEmpty())
        return;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(ContinuousScenesKey, enabled);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning("TROVA DUDA continuous scene setting save failed: %d", int(settings.status()));
}
