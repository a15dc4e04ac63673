/*
 * Runs one undo or redo on the host and counts the transactions the workbench has opened there. A
 * step passes the refusal checks, closes an open draft, runs on the host, passes the answer to the
 * history and the configuration, and then opens the draft again. The message and log entry follow
 * once the snapshot deferral has ended. Transactions share only the history with this path and
 * report nothing to the user.
 */
#include "TrovaAutoHistoryCommands.h"

#include "TrovaAutoDraftHostCalls.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

using namespace TrovaAutoMessageWords;
namespace Calls = TrovaAutoDraftHostCalls;

namespace {

const QString Operation = QStringLiteral("operation");

// The step's own words: the host's label without its "撤销：" or "重做：".
QString stepLabel(const QString &label)
{
    // U+FF1A is the full-width colon. Only the text up to the first one is cut, so "撤销：移动：A" gives
    // "移动：A", and a label without a colon is kept whole.
    const int colon = label.indexOf(QChar(0xFF1A));
    return (colon < 0 ? label : label.mid(colon + 1)).trimmed();
}

} // namespace

TrovaAutoHistoryCommands::TrovaAutoHistoryCommands(TrovaAutoWorkspaceContext &context,
                                                   TrovaAutoWorkspaceMessages &messages,
                                                   TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                                                   TrovaAutoWorkspaceConfiguration &configuration)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
    , mDrafts(drafts)
    , mConfiguration(configuration)
{
}

// Returns false in every case, so a caller can report and leave in one statement.
bool TrovaAutoHistoryCommands::refuse(const QString &title, const QString &result, const QString &message)
{
    mMessages.setUserMessage(message, Warning);
    mMessages.appendOperationLog(title, Operation, result, message, Warning);
    return false;
}

bool TrovaAutoHistoryCommands::requestAutoHistoryCommand(const QString &commandKey)
{
    // The comparison is exact and case-sensitive: "Undo" ends in the unknown-command refusal.
    const bool undo = commandKey == QLatin1String("undo");
    if (!undo && commandKey != QLatin1String("redo"))
        return refuse(QStringLiteral("历史命令失败"), QStringLiteral("失败"),
                      QStringLiteral("未知 TROVA DUDA 历史命令：") + commandKey);
    const QString action = undo ? QStringLiteral("撤销") : QStringLiteral("恢复");
    if (!mContext.service() || !mContext.projectOpen())
        return refuse(action, QStringLiteral("未执行"), QStringLiteral("请先打开真实项目，再执行 DUDA %1。").arg(action));
    // The step closes the draft, so a dirty one is refused here, before anything is touched.
    if (mContext.routeDrawingInProgress() || mContext.sceneEditLocked() || mContext.sceneDraftDirty())
        return refuse(action, QStringLiteral("未执行"),
                      QStringLiteral("当前有未落历史的草稿修改、路径绘制或仿真未停止，不能执行 DUDA %1。").arg(action));

    // Remembered before the close, because it decides after the step whether a draft has to be
    // opened again.
    const bool draftWasOpen = mContext.sceneDraftActive();
    QString label;
    QString level;
    QString message;
    bool succeeded = false;
    {
        // The draft closed, the step and the draft opened again are shown
        // once: a scene of many routes is not listed for the moments
        // between.
        const TrovaAutoProjectOpenService::SnapshotDeferral oneSnapshot(*mContext.service());
        // Nothing has been sent to the host yet, so leaving here takes no step. The deferral ends
        // with the scope on this path too.
        if (draftWasOpen && !mDrafts.closeForHostStep()) {
            mMessages.setUserMessage(QStringLiteral("当前干净编辑草稿未能暂时关闭，不能执行 DUDA %1。").arg(action),
                                     Error);
            return false;
        }
        // Read before the step: once mHistory takes the answer, its labels may name other steps.
        label = stepLabel(undo ? mHistory.undoLabel() : mHistory.redoLabel());
        const TrovaAutoRestoreAnswer step = Calls::step(*mContext.service(), undo);
        const TrovaAutoHostAnswer &result = step.answer;
        level = result.levelOrDefault();
        message = result.message;
        succeeded = result.success;
        if (result.success) {
            mHistory.takeAnswered(result);
            // The step itself stands even when the settings cannot be written. Raising the level
            // to Error is what makes the command return false in that case.
            if (!mConfiguration.readEvaluationWeightsEntry(step.uiConfigStates)) {
                level = Error;
                // One pass: a "%" in the host's message is never filled in.
                message = result.message + QStringLiteral("，但关联的软件配置写入失败。");
            }
        }
        // Runs after a failed step as well, since the draft was closed either way, and stays
        // inside the scope so that the deferral covers it.
        if (draftWasOpen)
            mDrafts.reopenAfterHostStep();
    }
    mMessages.setUserMessage(message, level);
    const bool done = succeeded && level != Error;
    if (done)
        mMessages.appendOperationLog(undo ? QStringLiteral("撤销已完成") : QStringLiteral("重做已完成"), Operation,
                                     QStringLiteral("完成"), label, level);
    else
        mMessages.appendOperationLog(action, Operation, QStringLiteral("失败"), message, level);
    return done;
}

bool TrovaAutoHistoryCommands::beginAutoHistoryTransaction(const QString &label)
{
    if (!mContext.service() || !mContext.projectOpen())
        return false;
    const TrovaAutoHostAnswer begun = Calls::beginTransaction(*mContext.service(), label.trimmed());
    if (!begun.success)
        return false;
    // Counted only once the host has taken the begin. Two successful begins give 2 and allow two
    // ends.
    ++mOpenTransactions;
    mHistory.takeAnswered(begun);
    return true;
}

bool TrovaAutoHistoryCommands::endAutoHistoryTransaction()
{
    if (!mContext.service() || !mContext.projectOpen() || mOpenTransactions == 0)
        return false;
    // Lowered before the call and not raised again on failure: with one open transaction a refused
    // end leaves 0, and a further end returns false without reaching the host.
    --mOpenTransactions;
    const TrovaAutoHostAnswer ended = Calls::endTransaction(*mContext.service());
    if (ended.success)
        mHistory.takeAnswered(ended);
    return ended.success;
}
