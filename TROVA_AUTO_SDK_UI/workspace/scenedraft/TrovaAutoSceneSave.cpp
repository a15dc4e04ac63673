/*
 * Runs each action as a chain of steps that stops at the first failure, with the checks placed
 * before anything is changed. The draft has to be closed before the project file is written, and
 * it is opened again only after the write succeeded. Steps done by other objects report through
 * the shared last user message, which is read back here to explain a failure. Host answers also
 * feed the history, the editor data and the configuration, so these follow what the host has
 * accepted.
 */
#include "TrovaAutoSceneSave.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoDraftHostCalls.h"
#include "TrovaAutoEditorHostCalls.h"
#include "TrovaAutoFileCommands.h"
#include "TrovaAutoLogFlag.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneEditing.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoSceneLibraryCommands.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoWorkspaceConfiguration.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <optional>

// Saving the scene: its draft committed into the project (or dropped when
// it holds no change) and the project written to its file, after which a
// fragment scene is open for editing again; dropping the scene's unsaved
// changes; and the scene's basic properties.

using namespace TrovaAutoSceneLibraryKeys;

using namespace TrovaAutoMessageWords;

namespace {

// Keeps a failure from being shown without text or level when the step that failed left none
// behind.
QString textOr(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

// "正在绘制路径，请先完成或取消绘制后再<action>。"
QString routeDrawingBlockedText(const QString &action)
{
    return QStringLiteral("正在绘制路径，请先完成或取消绘制后再%1。").arg(action);
}

} // namespace

// The collaborators are references that this object doesn't own; they must live longer than it
// does.
TrovaAutoSceneSave::TrovaAutoSceneSave(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                       TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts,
                                       TrovaAutoSceneEditing &editing, TrovaAutoFileCommands &fileCommands,
                                       TrovaAutoWorkspaceConfiguration &configuration,
                                       TrovaAutoSceneLibraryCommands &libraryCommands)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
    , mDrafts(drafts)
    , mEditing(editing)
    , mFileCommands(fileCommands)
    , mConfiguration(configuration)
    , mLibraryCommands(libraryCommands)
{
}

// Both values are filled in with one call, so a "%1" or "%2" inside the detail is left alone.
void TrovaAutoSceneSave::logSceneSave(const QString &phase, const QString &detail) const
{
    TrovaAutoLogger::log(TrovaAutoLogLevel::Info, QStringLiteral("scene.save"),
                         QStringLiteral("phase=%1 detail=%2").arg(phase, detail));
}

// Sends one failure to the user's message, the operation log, the "scene.save" log and Qt's
// warning output. It always returns false, so a caller can return its result directly.
bool TrovaAutoSceneSave::failSceneSave(const QString &phase, const QString &message, const QString &level)
{
    mMessages.setUserMessage(message, level);
    mMessages.appendOperationLog(QStringLiteral("场景保存"), QStringLiteral("file"), QStringLiteral("失败"), message,
                                 level);
    logSceneSave(phase, message);
    qWarning("TROVA DUDA scene save failed: %s %s", qUtf8Printable(phase), qUtf8Printable(message));
    return false;
}

// True means the project file was written. A draft that can't be opened again afterwards is only
// noted in the operation log and doesn't turn the save into a failure.
bool TrovaAutoSceneSave::saveCurrentScene()
{
    qInfo("TROVA DUDA scene save requested: draftActive=%s selectedSceneId=%s",
          mContext.sceneDraftActive() ? "true" : "false", qUtf8Printable(mContext.selectedSceneId()));
    logSceneSave(QStringLiteral("request"),
                 QStringLiteral("draftActive=%1 draftDirty=%2 selectedSceneId=%3")
                     .arg(TrovaAutoLogFlag::digit(mContext.sceneDraftActive()),
                          TrovaAutoLogFlag::digit(mContext.sceneDraftDirty()), mContext.selectedSceneId()));
    // From here to the edit lock check nothing has been touched yet, so a refusal leaves the draft
    // and the file as they were.
    if (mContext.routeDrawingInProgress())
        return failSceneSave(QStringLiteral("route-draft-active"), routeDrawingBlockedText(QStringLiteral("保存场景")),
                             Warning);
    if (!mContext.projectOpen())
        return failSceneSave(QStringLiteral("project-unavailable"), QStringLiteral("请先打开真实项目，再保存场景。"),
                             Warning);
    if (!mContext.service())
        return failSceneSave(QStringLiteral("project-unavailable"),
                             QStringLiteral("项目命令服务不可用，无法保存场景。"), Error);
    if (mContext.fileCommandBusy())
        return failSceneSave(QStringLiteral("file-command-busy"),
                             QStringLiteral("文件命令处理中，请等待当前打开或保存完成后再保存场景。"), Warning);
    // An open draft is enough by itself; a selected scene is required only when there is none.
    if (!mContext.sceneDraftActive() && mContext.selectedSceneId().isEmpty())
        return failSceneSave(QStringLiteral("scene-unavailable"),
                             QStringLiteral("请先选择或新建一个真实场景，再保存场景。"), Warning);
    if (mContext.sceneEditLocked())
        return failSceneSave(QStringLiteral("scene-edit-locked"),
                             QStringLiteral("仿真运行或停止处理中不能保存场景，请先结束当前仿真。"), Warning);

    // The draft closed, the file written and the draft opened again are
    // shown once: a scene of many routes is not listed for the moments
    // between.
    std::optional<TrovaAutoProjectOpenService::SnapshotDeferral> oneSnapshot;
    // Held in an optional so that it can be ended before the final messages; an early return ends
    // it through its destructor. It needs the service, which was checked above.
    oneSnapshot.emplace(*mContext.service());
    bool changed = false;
    bool committed = false;
    // Only an unchanged draft that came from an existing scene is dropped. With source 7 and no
    // change it is dropped, with source 7 and a change it is committed, and with source 0 it is
    // committed even without a change, because no stored scene stands behind it.
    if (mContext.sceneDraftActive() && mContext.draftSourceSceneId() >= 1 && !mContext.sceneDraftDirty()) {
        if (!mDrafts.discardCleanSceneDraft(QStringLiteral("save-current-scene"), true, true))
            return failSceneSave(
                QStringLiteral("clean-draft-cancel-failed"),
                textOr(mMessages.lastUserMessage(), QStringLiteral("已有场景的空草稿取消失败，未执行保存。")),
                textOr(mMessages.lastUserMessageLevel(), Warning));
        logSceneSave(QStringLiteral("clean-draft-canceled"), QStringLiteral("已有场景空草稿已取消，跳过场景提交。"));
        changed = true;
    }
    // Asked again because the step above may just have closed the draft; in that case there is
    // nothing to commit.
    if (mContext.sceneDraftActive()) {
        if (!mDrafts.commitSceneDraftInternal(true))
            return failSceneSave(
                QStringLiteral("commit-failed"),
                textOr(mMessages.lastUserMessage(), QStringLiteral("场景草稿提交失败，当前编辑内容已保留。")),
                textOr(mMessages.lastUserMessageLevel(), Error));
        // The two flags differ on purpose: one says that the draft was closed in either way, the
        // other that its content went into the project. The second decides how a failed write is
        // described.
        changed = true;
        committed = true;
    }

    // Runs even when no draft was open, since the project can hold other changes that aren't in
    // the file yet.
    if (!mFileCommands.requestFileCommand(QStringLiteral("saveSceneNet"))) {
        // The draft is already closed at this point and isn't opened again on this path, so the
        // change of state is announced before the failure is reported.
        if (changed)
            mContext.announceSceneDraft();
        const QString message =
            textOr(mMessages.lastUserMessage(), QStringLiteral("项目文件保存失败，未收到具体错误信息。"));
        // One pass: a "%" in the file command's message is never filled in.
        const QString detail = committed ? QStringLiteral("场景内容已提交到当前项目，但项目文件写入失败：") + message
                                               + QStringLiteral(" 请处理后再次保存。")
                                         : message;
        return failSceneSave(QStringLiteral("file-save-failed"), detail,
                             textOr(mMessages.lastUserMessageLevel(), Error));
    }

    bool reopened = false;
    // Only keys with the fragment scene prefix get a draft again, and only if none is open.
    if (mContext.selectedSceneId().startsWith(QLatin1String(ScenePrefix)) && !mContext.sceneDraftActive()) {
        reopened = mDrafts.beginEditSelectedScene();
        if (reopened)
            logSceneSave(QStringLiteral("save-edit-session-restored"),
                         QStringLiteral("已恢复当前片段场景的干净编辑草稿。"));
        else
            mMessages.appendOperationLog(QStringLiteral("场景编辑恢复"), QStringLiteral("edit"),
                                         QStringLiteral("未完成"), QStringLiteral("场景已保存，但未能恢复编辑草稿。"),
                                         Warning);
    }
    // Ends the deferral once the draft has been closed and reopened, ahead of the announcement and
    // the success message.
    oneSnapshot.reset();
    // Needed when a draft was closed and none took its place; a reopened one isn't announced from
    // here.
    if (changed && !reopened)
        mContext.announceSceneDraft();
    logSceneSave(QStringLiteral("completed"), committed ? QStringLiteral("场景草稿已提交并写入项目数据库。")
                                                        : QStringLiteral("当前场景和项目修改已写入项目数据库。"));
    mMessages.appendOperationLog(QStringLiteral("保存场景"), QStringLiteral("file"), QStringLiteral("完成"),
                                 textOr(mContext.selectedScene().name, QStringLiteral("当前场景")),
                                 QStringLiteral("info"));
    mMessages.setUserMessage(QStringLiteral("场景保存成功"), QStringLiteral("info"));
    return true;
}

// Undoes from the inside out: first the open draft, then points being drawn on the canvas, then
// the changes already committed to the project but not saved. Having nothing left to drop counts
// as success.
bool TrovaAutoSceneSave::discardCurrentSceneChanges()
{
    if (mContext.sceneEditLocked()) {
        mMessages.setUserMessage(QStringLiteral("仿真未停止，不能放弃未保存场景。"), Warning);
        return false;
    }
    // If the draft can't be cancelled, the drawn points and the project's unsaved changes stay
    // untouched.
    if (mContext.sceneDraftActive() && !mDrafts.cancelSceneDraftInternal(false))
        return false;
    TrovaAutoCanvasController *canvas = mContext.canvas();
    if (canvas && canvas->routeCreationActive())
        canvas->discardRouteDraftPoints();
    // Asked only after the draft is cancelled, so it concerns what remains in the project without
    // it.
    if (!mDrafts.selectedSceneDirty()) {
        mMessages.setUserMessage(QStringLiteral("当前没有需要放弃的场景修改。"), QStringLiteral("info"));
        return true;
    }
    if (!mContext.service()) {
        mMessages.setUserMessage(QStringLiteral("当前项目服务不可用，不能放弃未保存场景。"), Warning);
        return false;
    }
    const TrovaAutoRestoreAnswer discarded = TrovaAutoDraftHostCalls::discardUnsaved(*mContext.service());
    const TrovaAutoHostAnswer &result = discarded.answer;
    // Starts as true so that a failed host answer is reported with its own message and not as a
    // configuration error.
    bool configurationWritten = true;
    if (result.success) {
        mHistory.takeAnswered(result);
        // The host has dropped the changes by now. If this write fails, the method returns false
        // although the scene's changes are gone, and the message names both facts.
        configurationWritten = mConfiguration.readEvaluationWeightsEntry(discarded.uiConfigStates);
    }
    const bool done = result.success && configurationWritten;
    const QString message =
        configurationWritten ? result.message : QStringLiteral("已取消保存场景，但关联的软件配置写入失败。");
    const QString level = done ? QStringLiteral("info") : QStringLiteral("error");
    mMessages.setUserMessage(message, level);
    mMessages.appendOperationLog(QStringLiteral("不保存场景"), QStringLiteral("edit"),
                                 done ? QStringLiteral("完成") : QStringLiteral("失败"), message, level);
    return done;
}

// Takes one of two paths by the kind of key: a continuous scene is only renamed through the
// library, any other has its properties saved by the host.
bool TrovaAutoSceneSave::saveBasicProperties(const QVariantMap &payload)
{
    QString reason;
    if (!mDrafts.sceneEditBlockReason(&reason)) {
        mMessages.setUserMessage(reason, Warning);
        return false;
    }
    if (mContext.routeDrawingInProgress()) {
        mMessages.setUserMessage(routeDrawingBlockedText(QStringLiteral("保存基本属性")), Warning);
        return false;
    }
    if (!mContext.service()) {
        mMessages.setUserMessage(QStringLiteral("项目命令服务不可用，无法保存基本属性。"), Error);
        return false;
    }
    const QString selected = mContext.selectedSceneId();
    // Only the name is taken from the payload here; the rest of it isn't used for a continuous
    // scene.
    if (selected.startsWith(QLatin1String(ContinuousPrefix)))
        return mLibraryCommands.renameScene(selected, TrovaAutoEditorHostCalls::sceneNameOf(payload));

    // The current name is passed along with the payload and the key.
    const TrovaAutoEditorAnswer saved = TrovaAutoEditorHostCalls::saveSceneProperties(
        *mContext.service(), payload, selected, mContext.selectedScene().name);
    const TrovaAutoHostAnswer &result = saved.answer;
    const QString title = QStringLiteral("基本属性保存");
    if (!result.success) {
        mMessages.setUserMessage(result.message, result.level);
        mMessages.appendOperationLog(title, QStringLiteral("edit"), QStringLiteral("失败"), result.message,
                                     result.level);
        return false;
    }
    // The editor takes over the data the host answered with, not the payload that was sent.
    mEditing.takeEditorData(saved.editorData);
    // The signal is sent only for a real change: the name must be writable, not empty and
    // different from the current one. Saving only run parameters therefore renames nothing.
    if (saved.sceneNameWritable && !saved.sceneName.isEmpty() && saved.sceneName != mContext.selectedScene().name)
        emit sceneRenamed(selected, saved.sceneName);
    mHistory.takeFromAnswer(result);
    mMessages.setUserMessage(result.message, result.level);
    mMessages.appendOperationLog(title, QStringLiteral("edit"), QStringLiteral("完成"), result.message, result.level);
    return true;
}
