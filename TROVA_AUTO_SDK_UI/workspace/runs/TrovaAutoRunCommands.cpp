/*
 * Takes a run command from its key to the host and settles the result. Control passes through
 * requestSimulationCommand, which refuses what cannot run, then for a start through prepareStart,
 * and then through send, which makes the host call and brings the shared run state in mRuns and
 * mContext to its outcome. The checks of a start come before its preparation because the
 * preparation has effects: it may write the network file and put a signal plan in force. Once that
 * plan is applied, a failed start has to take it back, so prepareStart reports it and send acts on
 * it.
 */
#include "TrovaAutoRunCommands.h"

#include "TrovaAutoFileCommands.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoRunControl.h"
#include "TrovaAutoRunHostCalls.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;
using Run = TrovaAutoStateWords::Run;

namespace {

const QString Simulation = QStringLiteral("simulation");
const QString Warning = QStringLiteral("warning");
const QString NotDone = QStringLiteral("未执行");
const QString Failed = QStringLiteral("失败");
const QString StartBlocked = QStringLiteral("仿真启动阻止");
const QString CommandBlocked = QStringLiteral("仿真命令阻止");

} // namespace

TrovaAutoRunCommands::TrovaAutoRunCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                           TrovaAutoRunControl &runs, TrovaAutoSceneDrafts &drafts,
                                           TrovaAutoFileCommands &fileCommands,
                                           const TrovaAutoWorkspaceConfiguration &configuration)
    : mContext(context)
    , mMessages(messages)
    , mRuns(runs)
    , mDrafts(drafts)
    , mFileCommands(fileCommands)
    , mConfiguration(configuration)
{
}

// Returns false whatever it is given, so a check can return the refusal as its own result. The
// user message and the log row carry the same text and level.
bool TrovaAutoRunCommands::refuse(const QString &title, const QString &message, const QString &level,
                                  const QString &result)
{
    mMessages.setUserMessage(message, level);
    mMessages.appendOperationLog(title, Simulation, result, message, level);
    return false;
}

// A start's own checks run first, so a start without confirmed assignments is told about the
// dialog even when no project is open. The checks after them hold for every command and for
// unknown keys too.
bool TrovaAutoRunCommands::requestSimulationCommand(const QString &commandKey)
{
    // A command is known by its short word or by the host's key; "start" and Command::SimStart
    // lead to the same branch.
    const auto is = [&commandKey](const char *shortKey, const char *longKey) {
        return commandKey == QLatin1String(shortKey) || commandKey == QLatin1String(longKey);
    };
    const bool start = is("start", Command::SimStart);
    if (start && !startChecksPass())
        return false;
    if (!mContext.projectOpen())
        return refuse(CommandBlocked, QStringLiteral("请先打开真实项目，再使用仿真控制。"));
    if (mContext.selectedScene().state == TrovaAutoStateWords::Scene::NoScene || mContext.selectedSceneId().isEmpty())
        return refuse(CommandBlocked, QStringLiteral("请先从左侧选择场景，再开始虚拟仿真或实车仿真。"));
    if (mContext.simulationBusy())
        return refuse(CommandBlocked, QStringLiteral("仿真命令处理中，请等待当前命令完成。"));
    // prepareStart and send dereference the service without asking again, so no path may reach
    // them before this check.
    if (!mContext.service())
        return refuse(QStringLiteral("仿真命令失败"), QStringLiteral("项目命令服务不可用，无法执行主车算法仿真命令。"),
                      QStringLiteral("error"), Failed);

    const bool preview = mRuns.simulationMode() == QLatin1String(RunMode::Preview);
    if (start) {
        // Stays false unless prepareStart puts a scene's plan in force; send needs it to know
        // whether a failed start has something to take back.
        bool signalsApplied = false;
        if (!prepareStart(&signalsApplied))
            return false;
        return send(preview ? Command::SimPreviewStart : Command::SimLiveStart,
                    preview ? QStringLiteral("启动虚拟仿真") : QStringLiteral("启动实车仿真"), true, false,
                    signalsApplied);
    }
    if (is("pause", Command::SimPause)) {
        if (!preview)
            return refuse(QStringLiteral("仿真暂停阻止"),
                          QStringLiteral("实车仿真不支持暂停；如需暂停或恢复，请切换为虚拟仿真后重新开始。"));
        if (!mRuns.simulationPauseEnabled())
            return refuse(QStringLiteral("虚拟仿真暂停阻止"), QStringLiteral("当前没有可暂停或可恢复的虚拟仿真。"));
        // One key both pauses and resumes. The check above lets only PreviewRunning and
        // PreviewPaused through, so whatever is not paused here is running and gets the pause
        // command.
        const bool resume = mContext.simulationState() == Run::PreviewPaused;
        return send(resume ? Command::SimPreviewResume : Command::SimPreviewPause,
                    resume ? QStringLiteral("恢复虚拟仿真") : QStringLiteral("暂停虚拟仿真"), false, false, false);
    }
    if (is("stop", Command::SimStop)) {
        if (!mRuns.simulationStopEnabled())
            return refuse(QStringLiteral("仿真停止阻止"), QStringLiteral("当前没有正在运行或暂停的仿真，不能停止。"));
        return send(Command::SimStop, QStringLiteral("停止仿真"), false, true, false);
    }
    const QString message = QStringLiteral("未知 TROVA DUDA 仿真命令：%1").arg(commandKey);
    qWarning("%s", qUtf8Printable(message));
    return refuse(QStringLiteral("仿真命令失败"), message, Warning, Failed);
}

// The assignments travel in a member because startChecksPass and payload both read them on the
// way. They are cleared whatever the result, so a later plain "start" in live or preview mode
// finds the list empty and is refused instead of reusing an old choice.
bool TrovaAutoRunCommands::startWith(const QVariantList &egoAssignments)
{
    mEgoAssignments = egoAssignments;
    const bool started = requestSimulationCommand(QStringLiteral("start"));
    mEgoAssignments.clear();
    return started;
}

// What only a start checks before the project: no route being drawn, no
// draft with changes open, and the assignments of the start dialog.
bool TrovaAutoRunCommands::startChecksPass()
{
    if (mContext.routeDrawingInProgress())
        return refuse(StartBlocked, QStringLiteral("正在绘制路径，请先完成或取消绘制后再%1。").arg(QStringLiteral("开始仿真")));
    // readOpenDraft has already written the log row for its refusal, so none is added here.
    if (!readOpenDraft())
        return false;
    const QString mode = mRuns.simulationMode();
    if ((mode == QLatin1String(RunMode::Live) || mode == QLatin1String(RunMode::Preview)) && mEgoAssignments.isEmpty())
        return refuse(StartBlocked, QStringLiteral("请先在“被测车辆选择”弹窗中确认本次仿真的主车关联。"));
    return true;
}

// The host's open draft, read afresh: a draft without changes is put away
// for the run, one with changes stops it.
bool TrovaAutoRunCommands::readOpenDraft()
{
    // Without a service the draft held by the context stands, and the general check in
    // requestSimulationCommand reports the missing service afterwards.
    if (TrovaAutoProjectOpenService *service = mContext.service()) {
        // The kind of draft the context holds is asked for first and the other kind only when that
        // comes back empty. An empty result from both is stored as well, which clears a draft the
        // host no longer has.
        const bool continuousFirst = mContext.continuousDraftActive();
        QVariantMap draft = TrovaAutoRunHostCalls::readOpenDraft(*service, continuousFirst);
        if (draft.isEmpty())
            draft = TrovaAutoRunHostCalls::readOpenDraft(*service, !continuousFirst);
        if (draft != mContext.sceneDraft())
            mContext.setSceneDraft(draft);
    }
    // The discard is tried only while a draft is active. With no draft, or with one put away, the
    // start goes on.
    if (!mContext.sceneDraftActive()
        || mDrafts.discardCleanSceneDraft(QStringLiteral("simulation-start"), true, false))
        return true;
    // The log row repeats the last user message and falls back to a general sentence when there is
    // none.
    const QString message = mMessages.lastUserMessage();
    mMessages.appendOperationLog(StartBlocked, Simulation, NotDone,
                                 message.isEmpty()
                                     ? QStringLiteral("当前有未提交的场景草稿，请先提交或取消后再开始仿真。")
                                     : message,
                                 Warning);
    return false;
}

// Unsaved changes saved, then a fragment scene's signal plan in force. A
// network its file holds as it is needs no write: a project on storage
// that cannot be written runs.
bool TrovaAutoRunCommands::prepareStart(bool *signalsApplied)
{
    // Asked before the save, so a start that the run state forbids writes nothing.
    if (!mContext.runStartAllowed())
        return refuse(StartBlocked, QStringLiteral("当前仿真状态不是空闲，不能重复启动。"));
    // The save comes before the scene's signals. In the other order a failed save would leave the
    // scene's plan in force, since only send takes it back.
    if (mFileCommands.networkUnsaved() && !mFileCommands.requestFileCommand(QLatin1String(Command::FileSaveNet)))
        return refuse(StartBlocked, unsavedStartRefusal(mMessages.lastUserMessage()),
                      mMessages.lastUserMessageLevel());
    // A key without the scene prefix has no plan applied here; signalsApplied stays false and a
    // failed start restores nothing.
    const QString sceneKey = mContext.selectedSceneId();
    if (!sceneKey.startsWith(QLatin1String(SceneLibraryWord::ScenePrefix)))
        return true;
    const QString title = QStringLiteral("场景信控应用");
    const TrovaAutoHostAnswer applied = TrovaAutoRunHostCalls::applySceneSignals(*mContext.service(), sceneKey);
    if (!applied.success)
        return refuse(title,
                      applied.message.isEmpty() ? QStringLiteral("当前场景信控方案应用失败，仿真未启动。")
                                                : applied.message,
                      QStringLiteral("error"), Failed);
    mMessages.appendOperationLog(title, Simulation, QStringLiteral("完成"), mContext.selectedScene().name,
                                 QStringLiteral("info"));
    *signalsApplied = true;
    return true;
}

// Why the start waits and what the user can do: the changes must reach the
// file first, so elsewhere or not at all.
QString TrovaAutoRunCommands::unsavedStartRefusal(const QString &saveMessage)
{
    // The reason lands in the middle of a sentence that brings its own full stop, so all trailing
    // ones go, both "." and the ideographic one. "磁盘只读。" becomes "保存失败：磁盘只读。请用…", and an empty
    // reason leaves "保存失败。请用…" without the colon.
    QString why = saveMessage.trimmed();
    while (why.endsWith(QLatin1Char('.')) || why.endsWith(QChar(0x3002)))
        why.chop(1);
    return QStringLiteral("路网有未保存的修改，开始仿真前须先保存，但保存失败%1。"
                          "请用“另存为”把路网保存到可写的位置，或撤销未保存的修改后再开始仿真。")
        .arg(why.isEmpty() ? QString() : QStringLiteral("：") + why);
}

// Pause, resume and stop carry only the mode and the scene. The speed multiplier goes along just
// for a preview start, as a live run has a fixed rate of 1.
QVariantMap TrovaAutoRunCommands::payload(bool start) const
{
    QVariantMap payload{{key(Payload::Mode), mRuns.simulationMode()},
                        {key(Payload::SelectedSceneId), mContext.selectedSceneId()}};
    if (!start)
        return payload;
    payload.insert(key(Payload::EgoAssignments), mEgoAssignments);
    payload.insert(key(Payload::ResultOutputConfig), mConfiguration.resultOutputConfig());
    if (mRuns.simulationMode() == QLatin1String(RunMode::Preview))
        payload.insert(key(Payload::SimulationMultiplier), mRuns.previewSpeedMultiplier());
    return payload;
}

bool TrovaAutoRunCommands::send(const char *command, const QString &title, bool start, bool stop, bool signalsApplied)
{
    // Read before anything changes, as this is the state a failed command returns to.
    const Run fallback = mContext.simulationState();
    // The start is noted before the call, so that run data arriving inside the call can already
    // confirm it. A stop gives up a start still waiting, which would otherwise be announced after
    // the user has ended it.
    if (start)
        mRuns.beginStart();
    else if (stop)
        mRuns.dropPendingStart();
    mRuns.setSimulationBusy(true);
    if (stop)
        mRuns.setSimulationState(TrovaAutoStateWords::isLive(fallback) ? Run::LiveStopping : Run::PreviewStopping);
    // A snapshot published inside the call may move the state on; only the
    // word set here is taken back after a failure.
    const Run sent = mContext.simulationState();
    // The data of a failed answer is passed on too, and before the busy mark goes, so the controls
    // come back with the reported state in place.
    const TrovaAutoRunAnswer result = TrovaAutoRunHostCalls::run(*mContext.service(), command, payload(start));
    if (!result.data.isEmpty())
        emit runDataArrived(result.data);
    mRuns.setSimulationBusy(false);
    const QString level = result.answer.levelOrDefault();
    const QString hostKey = QLatin1String(command);

    if (!result.answer.success) {
        QString message = result.answer.message;
        // A start that failed must not be confirmed by a later report, and its scene plan is
        // undone only if prepareStart applied one.
        if (start) {
            mRuns.dropPendingStart();
            if (signalsApplied)
                message = restoreSignalsAfterFailure(message);
        }
        // A stop from PreviewRunning sets PreviewStopping. If the host refuses and the word is
        // still PreviewStopping, it goes back to PreviewRunning; if a report has made it SimIdle
        // meanwhile, SimIdle stays.
        if (mContext.simulationState() == sent)
            mRuns.setSimulationState(fallback);
        mMessages.setUserMessage(message, level);
        mMessages.appendOperationLog(title, Simulation, Failed, message, level);
        qWarning("TROVA DUDA simulation command failed: %s %s", qUtf8Printable(hostKey), qUtf8Printable(message));
        return false;
    }

    // A start has no branch here: its state comes with the run data, not from the mere success of
    // the command.
    if (stop)
        mRuns.setSimulationState(Run::SimIdle);
    else if (hostKey == QLatin1String(Command::SimPreviewPause))
        mRuns.setSimulationState(Run::PreviewPaused);
    else if (hostKey == QLatin1String(Command::SimPreviewResume))
        mRuns.setSimulationState(Run::PreviewRunning);
    if (!stop)
        emit monitorWanted();
    QString message = result.answer.message;
    const QVariantMap output = mConfiguration.resultOutputConfig();
    // The note about results needs both switches, as output without automatic finalizing produces
    // nothing by itself after a stop.
    if (stop && output.value(QStringLiteral("enabled")).toBool() && output.value(QStringLiteral("autoFinalize")).toBool())
        message += QStringLiteral(" 正在后台生成仿真结果与评价。");
    // A successful start shows no message yet; TrovaAutoRunControl::confirmStarted announces it
    // once simulation time has advanced.
    if (!start)
        mMessages.setUserMessage(message, level);
    const QString sceneName = mContext.selectedScene().name;
    mMessages.appendOperationLog(title, Simulation, QStringLiteral("完成"),
                                 sceneName.isEmpty() ? mRuns.simulationModeText() : sceneName, level);
    qInfo("TROVA DUDA simulation command succeeded: %s %s", qUtf8Printable(hostKey), qUtf8Printable(message));
    return true;
}

// The network's plan comes back; a failure of that is added to the
// start's own message.
QString TrovaAutoRunCommands::restoreSignalsAfterFailure(const QString &message) const
{
    const TrovaAutoHostAnswer restored = TrovaAutoRunHostCalls::restoreNetworkSignals(*mContext.service());
    if (restored.success)
        return message;
    qCritical("TROVA DUDA failed to restore signal control after start rejection: %s",
              qUtf8Printable(restored.message));
    const QString failure = QStringLiteral("恢复原路网信号配时失败：%1").arg(restored.message);
    // The start's own reason stays in front: "A" with a restore failure "B" reads
    // "A；恢复原路网信号配时失败：B".
    return message.isEmpty() ? failure : message + QStringLiteral("；") + failure;
}

bool TrovaAutoRunCommands::evaluationExpectedAfterStop() const
{
    return mConfiguration.evaluatesAfterRun();
}
