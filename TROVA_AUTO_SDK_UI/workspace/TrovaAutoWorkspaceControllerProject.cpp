/*
 * Keeps the workspace in step with the project the host has open. A switch resets scene, log, run
 * and simulation state, while an identity refresh only takes over the path and name and drops the
 * dirty mark. Both compare absolute paths and reload the path-bound configuration only when the
 * path differs. Shutdown empties the stored data and the list models and withdraws a pending
 * validation request.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// The project the host has open: switching one in, following its path, the
// dirty mark, its folder, and clearing everything at shutdown.

namespace RunMode = TrovaAutoHostProtocol::RunMode;

void TrovaAutoWorkspaceController::setProjectOpenService(TrovaAutoProjectOpenService *service)
{
    if (mProjectOpenService == service)
        return;
    // The lambda below is connected with this as its context, so it is removed here along with the
    // other connections from the old service.
    if (mProjectOpenService)
        disconnect(mProjectOpenService, nullptr, this, nullptr);
    mProjectOpenService = service;
    if (!service)
        return;
    connect(service, &TrovaAutoProjectOpenService::workspaceNetworkOpenStarted, this,
            [this] { setFileCommandBusyText(QStringLiteral("正在打开路网")); });
}

// Sets the project identity first, then the path-bound settings, then scene and run state, and the
// simulation mode and speed last. Opening the same file again skips only the path-bound part.
void TrovaAutoWorkspaceController::handleProjectSwitched(const QString &projectPath)
{
    const QString absolutePath = QFileInfo(projectPath).absoluteFilePath();
    const QString fileName = QFileInfo(absolutePath).fileName();
    // Compared before the field is overwritten, because the signal and the path-bound block
    // further down both depend on the answer.
    const bool pathChanged = mCurrentProjectPath != absolutePath;
    mCurrentProjectPath = absolutePath;
    if (pathChanged)
        emit currentProjectPathChanged();
    mProjectDirty = false;
    clearSceneChangeBaseline();
    // Only records the request; the validation is queued by the next call to
    // scheduleNetworkDependencyValidation, which does nothing while this flag is off.
    mValidationRequested = true;
    applyAutoHistoryState(QVariantMap());
    if (mCanvasController)
        mCanvasController->beginWorkspaceLoading(projectPath);
    mProjectSessionToken = 0;
    mRunGeneration = 0;
    setManualDriveState(QVariantMap());
    setProjectState(QStringLiteral("ProjectOpen"));
    if (mCurrentProjectName != fileName) {
        mCurrentProjectName = fileName;
        emit currentProjectNameChanged();
    }

    // Skipped when the same file is opened again, so the result output settings and the last run
    // result are not reset at this point.
    if (pathChanged) {
        mSimulationStartPending = false;
        resetResultOutputConfig();
        loadSimulationConfig();
        rebuildEvaluationArchiveList();
        mLastRunResult.clear();
        setEvaluationCalculating(false);
        mEvaluationArchiveSelected = false;
        setEvaluationResult(QVariantMap());
    }

    clearSceneSelection();
    // Written directly because setSceneTypeFilter can leave the filter unchanged, as
    // setContinuousSceneFeatureEnabled allows for; a new project has to start on fragment.
    if (mSceneTypeFilter != QLatin1String("fragment")) {
        mSceneTypeFilter = QStringLiteral("fragment");
        emit sceneTypeFilterChanged();
    }
    if (!mSceneSearchText.isEmpty()) {
        mSceneSearchText.clear();
        emit sceneSearchTextChanged();
    }
    mSceneLibraryRead = false;

    resetValidationState(QString());
    resetSignalPlanSummary();
    resetTrajectoryImportSummary();
    resetEgoConfigSummary();
    resetEgoExternalControlSummary();
    resetBasicPropertiesData();
    resetRunData();
    resetEventLog();
    mLastLoggedSimulationState = QStringLiteral("SimIdle");
    clearRunTimeline();
    resetReplayState(QStringLiteral("项目已切换，回放缓存已清空。"));

    // Rows and model are separate, so the model is reset from the emptied list to keep the two
    // equal.
    mSceneRows.clear();
    mSceneModel.resetItems(mSceneRows);
    clearSnapshotLists();
    // No folder choice of the previous project is carried over; the new tree starts with the
    // expand-all flag on.
    mExpandedFolderKeys.clear();
    mExpandAllFolders = true;
    emit workspaceSnapshotChanged();

    mProjectSummary = QStringLiteral("项目已打开，等待只读快照生成场景摘要。");
    emit projectSummaryChanged();
    // Negative times are raised to 0, and a missing service also gives 0. Dividing by 1000.0 keeps
    // the fraction: 1234 ms is logged as 1.234s.
    const qint64 elapsedMs = mProjectOpenService ? qMax<qint64>(0, mProjectOpenService->lastOpenElapsedMs()) : 0;
    appendOperationLog(QStringLiteral("打开路网"), QStringLiteral("operation"), QStringLiteral("完成"),
                       QStringLiteral("%1，耗时 %2s").arg(fileName, QString::number(elapsedMs / 1000.0, 'f', 3)),
                       QStringLiteral("info"));
    setUserMessage(QStringLiteral("已成功打开路网"), QStringLiteral("info"));

    setSimulationBusy(false);
    setSimulationState(QStringLiteral("SimIdle"));
    // Mode and speed each signal their own change, so simulationControlsChanged can go out twice
    // in one switch and listeners must accept the repeat.
    if (mSimulationMode != QLatin1String(RunMode::Preview)) {
        mSimulationMode = QLatin1String(RunMode::Preview);
        emit simulationModeChanged();
        emit simulationControlsChanged();
    }
    if (mSimulationFps != 0 || mSimulationMultiplier != 1 || mPreviewSpeedMultiplier != 1) {
        mSimulationFps = 0;
        mSimulationMultiplier = 1;
        mPreviewSpeedMultiplier = 1;
        emit simulationControlsChanged();
    }
    // Tested first because starting a running timer would begin its interval again;
    // clearProjectState stops it.
    if (!mCommunicationStatusTimer.isActive())
        mCommunicationStatusTimer.start();
}

// Unlike handleProjectSwitched, this leaves the scene rows, logs and run data in place. It returns
// the state to ProjectOpen even when the path is the same, which undoes markProjectDirty.
void TrovaAutoWorkspaceController::handleProjectIdentityRefreshed(const QString &projectPath)
{
    const QString absolutePath = QFileInfo(projectPath).absoluteFilePath();
    const QString fileName = QFileInfo(absolutePath).fileName();
    const bool pathChanged = mCurrentProjectPath != absolutePath;
    mCurrentProjectPath = absolutePath;
    // Cleared before the path signal, so directly connected slots see the new path and the dropped
    // mark together.
    mProjectDirty = false;
    if (pathChanged)
        emit currentProjectPathChanged();
    // An empty name is ignored and the previous one stays.
    if (!fileName.isEmpty() && fileName != mCurrentProjectName) {
        mCurrentProjectName = fileName;
        emit currentProjectNameChanged();
    }
    setProjectState(QStringLiteral("ProjectOpen"));
    if (pathChanged) {
        resetResultOutputConfig();
        loadSimulationConfig();
        rebuildEvaluationArchiveList();
    }
}

void TrovaAutoWorkspaceController::markProjectDirty()
{
    mProjectDirty = true;
    setProjectState(QStringLiteral("ProjectDirty"));
}

// Gives an absolute path without dot segments: "/data/a/../b.net" becomes "/data/b.net". Empty
// means that no project is set.
QString TrovaAutoWorkspaceController::normalizedProjectPath() const
{
    if (mCurrentProjectPath.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(mCurrentProjectPath).absoluteFilePath());
}

// Opens the folder, yet requires the file itself to exist, so a deleted network file is refused
// even if its folder remains. True means the desktop accepted the request, not that a window
// appeared.
bool TrovaAutoWorkspaceController::openCurrentProjectDirectory()
{
    const QString path = normalizedProjectPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        setUserMessage(QStringLiteral("当前没有可打开的路网文件。"), QStringLiteral("warning"));
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        setUserMessage(QStringLiteral("路网文件所在文件夹不存在。"), QStringLiteral("warning"));
        return false;
    }
    // A plain path read as a URL would take the C of "C:/nets" for the scheme; fromLocalFile
    // builds a proper file URL.
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    if (!opened)
        setUserMessage(QStringLiteral("系统无法打开路网文件所在文件夹。"), QStringLiteral("error"));
    return opened;
}

// Clears fields directly and leaves the project name and simulation mode alone, so it cannot stand
// in for handleProjectSwitched.
void TrovaAutoWorkspaceController::clearProjectState()
{
    mSceneDraftData.clear();
    mEditorData.clear();
    mAutoHistory.clear();
    mModelParameterConfig.clear();
    clearSceneChangeBaseline();
    mSignalPlanSummary.clear();
    mSceneValidationSummary.clear();
    mParticipantTrajectoryImportSummary.clear();
    mEgoConfigSummary.clear();
    mEgoExternalControlSummary.clear();
    mAiGatewayStatus.clear();
    mSelectedRuntimeEventDetail.clear();
    mSelectedVehicleMetricSummary.clear();
    // Passing an empty snapshot replaces the lists taken from the last one.
    takeFullSnapshotLists(TrovaAutoWorkspaceSnapshot());
    mContinuousRuntimeData.clear();
    mTriggerTtcItems.clear();
    mExpandedFolderKeys.clear();
    mSceneRows.clear();
    mOperationLogRows.clear();
    mEventLogRows.clear();
    // Clearing the row lists above does not change what the models show, so each model is emptied
    // as well.
    for (TrovaAutoWorkspaceListModel *model :
         {&mSceneModel, &mOperationLogModel, &mMetricModel, &mEvaluationMetricModel, &mVehicleMetricModel,
          &mEventLogModel, &mRuntimeEventModel, &mResultArchiveModel})
        model->resetItems({});
    mCommunicationStatusTimer.stop();
    clearRunTimeline();
    // A second call finds the path empty and sends no signal.
    if (!mCurrentProjectPath.isEmpty()) {
        mCurrentProjectPath.clear();
        emit currentProjectPathChanged();
    }
    // With the request withdrawn, later scheduling calls return at once until a project switch or
    // a platform return asks again.
    mValidationRequested = false;
    mValidationScheduled = false;
}
