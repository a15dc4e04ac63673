/*
 * Keeps what the workspace knows of the open project and passes changes on as signals. A platform
 * switch runs through its gates, then the host service, and only then changes the active platform
 * and reports it. A failed snapshot goes to takeInvalidSnapshot. For a valid one the question
 * validSnapshotRestores must come before takeNetwork, which wipes the state it reads, and
 * finishValidSnapshot then takes the answer. The readiness queries rest on the valid flag and the
 * network slice that these calls keep.
 */
#include "TrovaAutoWorkspaceProject.h"

#include "TrovaAutoLocalOpen.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspaceSnapshot.h"

#include <QFileInfo>

// The switch between the workbench and the host's compatibility window, the
// project's summary from the snapshots, and its folder.

namespace {

// The member in the header starts with the same text written out as a literal, so a change here
// must be made there too, or the first toggle compares unlike names.
const QString AutoPlatform = QStringLiteral("AutoActive");
const QString CompatPlatform = QStringLiteral("CorvexCompatActive");

// Nine texts go into one arg call, which fills %1 to %9 in a single pass. The tenth value, the
// running vehicles, is appended behind the finished text, so the format has to end with its label
// and a blank.
QString summaryText(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    const QStringList values{QString::number(snapshot.network.linkCount),
                             QString::number(snapshot.network.laneCount),
                             QString::number(snapshot.network.connectorCount),
                             QString::number(snapshot.network.signalLampCount),
                             QString::number(snapshot.network.obstacleCount),
                             QString::number(snapshot.library.fragmentSceneCount),
                             QString::number(snapshot.library.continuousSceneCount),
                             QString::number(snapshot.network.autoScriptCount),
                             QString::number(snapshot.scene.standaloneRouteItems.size())};
    return QStringLiteral("路段 %1 / 车道 %2 / 连接段 %3 / 信号灯 %4 / 障碍物 %5 / 片段场景 %6 / 连续场景 %7 / "
                          "子剧本 %8 / 未绑定路径 %9 / 运行车辆 ")
               .arg(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8])
           + QString::number(snapshot.monitor.vehicleRunningCount);
}

} // namespace

TrovaAutoWorkspaceProject::TrovaAutoWorkspaceProject(TrovaAutoWorkspaceContext &context,
                                                     TrovaAutoWorkspaceMessages &messages, TrovaAutoSceneDrafts &drafts)
    : mContext(context)
    , mMessages(messages)
    , mDrafts(drafts)
{
}

// Gates, switch, state, messages, in that order: each early return leaves mActivePlatform as it
// was, so the shown platform changes only after a switch that worked.
void TrovaAutoWorkspaceProject::setActivePlatform(const QString &activePlatform)
{
    if (activePlatform != AutoPlatform && activePlatform != CompatPlatform) {
        qWarning("Invalid TROVA DUDA workspace platform: %s", qUtf8Printable(activePlatform));
        return;
    }
    TrovaAutoProjectOpenService *service = mContext.service();
    const bool toCompat = activePlatform == CompatPlatform;
    // The service is asked as well because its window can differ from the state kept here. With
    // AutoActive kept and requested while the compatibility window is active, true == false gives
    // out of sync, and the switch back runs instead of returning early. Without a service the kept
    // state alone decides.
    const bool inSync = !service || service->compatibilityWindowActive() == toCompat;
    if (mActivePlatform == activePlatform && inSync)
        return;

    const QString title = QStringLiteral("平台切换");
    const QString category = QStringLiteral("operation");
    // The gates guard the way out of the workbench; a return to it passes none of them.
    if (toCompat) {
        if (mContext.fileCommandBusy()) {
            const QString message = QStringLiteral("文件命令处理中，暂不能切换平台。");
            mMessages.appendOperationLog(title, category, QStringLiteral("未执行"), message, QStringLiteral("warning"));
            mMessages.setUserMessage(message, QStringLiteral("warning"));
            return;
        }
        // Unsaved scene work blocks the switch and must be tested before the discard below, which
        // is meant for a draft without changes.
        if (mDrafts.sceneWorkUnsaved()) {
            mDrafts.reportUnsavedGate(QStringLiteral("scene"), QStringLiteral("platformSwitch"),
                                      QStringLiteral("blocked-toast"));
            const QString message = QStringLiteral("未保存的场景不能切换到 CORVEX，请先保存或取消保存场景");
            mMessages.appendOperationLog(title, category, QStringLiteral("未执行"), message, QStringLiteral("warning"));
            mMessages.setUserMessage(message, QStringLiteral("warning"));
            return;
        }
        // A draft that is open but unchanged is dropped rather than blocking. If the drafts
        // refuse, the switch ends with no message from here.
        if (mContext.sceneDraftActive()
            && !mDrafts.discardCleanSceneDraft(QStringLiteral("platform-switch"), true, false))
            return;
    }

    QString error;
    bool switched = true;
    if (service) {
        // The error text can be filled even when the switch succeeds. It is then kept and turns
        // the report below into a warning; a failure without a text gets a general one.
        switched = service->switchPlatform(toCompat, &error);
        if (!switched && error.isEmpty())
            error = QStringLiteral("CORVEX 兼容窗口切换失败。");
    } else if (toCompat) {
        // Without a service the other window cannot be reached, but a return to the workbench
        // still counts as switched, since nothing has to be asked of a host.
        switched = false;
        error = QStringLiteral("CORVEX 兼容窗口服务不可用，无法切换。");
    }
    if (!switched) {
        mMessages.appendOperationLog(title, category, QStringLiteral("失败"), error, QStringLiteral("error"));
        mMessages.setUserMessage(error, QStringLiteral("error"));
        return;
    }

    // Set before the signal, so that a listener reading activePlatform() gets the new value.
    mActivePlatform = activePlatform;
    emit activePlatformChanged();

    // A return claims a save only when the service made one.
    QString message;
    if (toCompat)
        message = QStringLiteral("已切换到 CORVEX 工作台，可通过返回条或 Ctrl+Tab 回到 TROVA DUDA。");
    else if (mContext.simulationState() != TrovaAutoStateWords::Run::SimIdle)
        message = QStringLiteral("已返回 TROVA DUDA 工作台，仿真仍在运行。");
    else if (!error.isEmpty())
        message = QStringLiteral("已返回 TROVA DUDA 工作台，但部分恢复操作未完成：%1").arg(error);
    else if (service && service->networkSavedOnReturn())
        message = QStringLiteral("已返回 TROVA DUDA 工作台，路网已自动保存。");
    else
        message = QStringLiteral("已返回 TROVA DUDA 工作台。");
    const QString level = error.isEmpty() ? QStringLiteral("info") : QStringLiteral("warning");
    mMessages.appendOperationLog(title, category, error.isEmpty() ? QStringLiteral("完成") : QStringLiteral("部分完成"),
                                 message, level);
    mMessages.setUserMessage(message, level);

    // Comes last, when state, log and message already describe the workbench, so that listeners
    // refreshing the network start from the finished switch.
    if (!toCompat)
        emit workbenchReturned();
}

void TrovaAutoWorkspaceProject::togglePlatform()
{
    setActivePlatform(mActivePlatform == AutoPlatform ? CompatPlatform : AutoPlatform);
}

// Needs the project file itself to exist, not merely its folder: a path whose file was moved away
// is refused before the folder is looked at.
bool TrovaAutoWorkspaceProject::openCurrentProjectDirectory()
{
    const QString path = mContext.normalizedProjectPath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        mMessages.setUserMessage(QStringLiteral("当前没有可打开的路网文件。"), QStringLiteral("warning"));
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        mMessages.setUserMessage(QStringLiteral("路网文件所在文件夹不存在。"), QStringLiteral("warning"));
        return false;
    }
    const bool opened = TrovaAutoLocalOpen::open(folder);
    if (!opened)
        mMessages.setUserMessage(TrovaAutoLocalOpen::withLocation(QStringLiteral("系统无法打开路网文件所在文件夹。"),
                                                                  folder, QStringLiteral("workspace.project-folder")),
                                 QStringLiteral("error"));
    return opened;
}

// Sets path and dirty mark alone. Name and project state keep their former values until
// openProject, so the two calls belong together. The dirty mark goes even when the path is the
// same.
bool TrovaAutoWorkspaceProject::switchTo(const QString &projectPath)
{
    const bool pathChanged = mContext.setProjectPath(QFileInfo(projectPath).absoluteFilePath());
    mContext.setProjectDirty(false);
    return pathChanged;
}

void TrovaAutoWorkspaceProject::openProject(const QString &projectPath)
{
    mContext.setProjectState(TrovaAutoStateWords::Project::ProjectOpen);
    mContext.setProjectName(QFileInfo(QFileInfo(projectPath).absoluteFilePath()).fileName());
}

// Does in one call what switchTo and openProject do in two, for a project that stays open. A path
// that yields no file name leaves the present name standing.
bool TrovaAutoWorkspaceProject::followIdentity(const QString &projectPath)
{
    const QString absolutePath = QFileInfo(projectPath).absoluteFilePath();
    const QString fileName = QFileInfo(absolutePath).fileName();
    mContext.setProjectDirty(false);
    const bool pathChanged = mContext.setProjectPath(absolutePath);
    if (!fileName.isEmpty())
        mContext.setProjectName(fileName);
    mContext.setProjectState(TrovaAutoStateWords::Project::ProjectOpen);
    return pathChanged;
}

void TrovaAutoWorkspaceProject::announceOpened(qint64 elapsedMs)
{
    // Written directly rather than through setProjectSummary, so the signal goes out even if the
    // same placeholder is already shown. The time is given in seconds with three decimals: 1534 ms
    // reads 1.534s.
    mProjectSummary = QStringLiteral("项目已打开，等待只读快照生成场景摘要。");
    emit projectSummaryChanged();
    mMessages.appendOperationLog(
        QStringLiteral("打开路网"), QStringLiteral("operation"), QStringLiteral("完成"),
        QStringLiteral("%1，耗时 %2s").arg(mContext.projectName(), QString::number(elapsedMs / 1000.0, 'f', 3)),
        QStringLiteral("info"));
    mMessages.setUserMessage(QStringLiteral("已成功打开路网"), QStringLiteral("info"));
}

bool TrovaAutoWorkspaceProject::takeInvalidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot)
{
    const QString message =
        snapshot.errorText.isEmpty() ? QStringLiteral("只读快照不可用，场景库暂不能生成。") : snapshot.errorText;
    // Must be worked out before the lines below overwrite both fields. After a valid snapshot, a
    // runtime refresh failing with X is logged, and the same X again is not. A full snapshot then
    // failing with X is logged once more, because the network was still valid until then; after
    // that X stays silent.
    const bool news = message != mLastSnapshotError || (!snapshot.runtimeRefresh && mLastSnapshotValid);
    setProjectSummary(message);
    mLastSnapshotError = message;
    // A failed runtime refresh keeps the valid flag and the network, so routes and lamps can still
    // be drawn on the last good one. A failed full snapshot drops both, and the return value tells
    // the caller so.
    if (!snapshot.runtimeRefresh)
        forgetSnapshot(message);
    if (news)
        mMessages.appendEventLog(snapshot.runtimeRefresh ? QStringLiteral("运行快照异常") : QStringLiteral("快照异常"),
                                 QStringLiteral("snapshot"), QStringLiteral("失败"), message,
                                 QStringLiteral("warning"));
    return !snapshot.runtimeRefresh;
}

// False at the start, when no error is recorded yet, and after forgetSnapshot with an empty
// reason, so a first snapshot is not reported as a recovery. A failed runtime refresh alone leaves
// the valid flag set and does not count either.
bool TrovaAutoWorkspaceProject::validSnapshotRestores() const
{
    return !mLastSnapshotValid && !mLastSnapshotError.isEmpty();
}

void TrovaAutoWorkspaceProject::takeNetwork(const TrovaAutoNetworkSlice &network)
{
    mLastSnapshotValid = true;
    // With the error gone, the same failure counts as news when it comes back.
    mLastSnapshotError.clear();
    mNetwork = network;
}

void TrovaAutoWorkspaceProject::finishValidSnapshot(const TrovaAutoWorkspaceSnapshot &snapshot, bool restored)
{
    if (restored)
        mMessages.appendEventLog(QStringLiteral("快照恢复"), QStringLiteral("snapshot"), QStringLiteral("完成"),
                                 QStringLiteral("只读快照已恢复，指标和单车模型重新基于真实快照生成。"),
                                 QStringLiteral("info"));
    setProjectSummary(summaryText(snapshot));
}

// The fields are reset before the signal, so a listener that asks for readiness in its slot
// already gets false. The reason is kept as the last error and decides whether the next valid
// snapshot is a recovery.
void TrovaAutoWorkspaceProject::forgetSnapshot(const QString &reason)
{
    mLastSnapshotValid = false;
    mLastSnapshotError = reason;
    mNetwork = TrovaAutoNetworkSlice();
    emit snapshotForgotten(reason);
}

// Asks for links on top of what laneGeometryReady wants: a network with lanes but no link is ready
// for lamps, not for vehicle routes.
bool TrovaAutoWorkspaceProject::roadNetworkReady() const
{
    return mLastSnapshotValid && mNetwork.roadBoundsValid && mNetwork.linkCount > 0 && mNetwork.laneCount > 0;
}

bool TrovaAutoWorkspaceProject::pedestrianAreasReady() const
{
    return mLastSnapshotValid && !mNetwork.pedestrianAreaItems.isEmpty();
}

// Drops the slice and nothing else: the valid flag, the error and the summary stay, and no signal
// is sent.
void TrovaAutoWorkspaceProject::clear()
{
    mNetwork = TrovaAutoNetworkSlice();
}

void TrovaAutoWorkspaceProject::setProjectSummary(const QString &summary)
{
    // Snapshots come repeatedly; an equal text is not signalled again.
    if (mProjectSummary == summary)
        return;
    mProjectSummary = summary;
    emit projectSummaryChanged();
}
