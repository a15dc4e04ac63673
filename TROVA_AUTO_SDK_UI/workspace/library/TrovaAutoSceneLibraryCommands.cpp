/*
 * Carries out the user's changes to the scene library. Most commands check their keys and pass the
 * host call as a function to executeProjectCommand(), which checks the workspace state, sends it,
 * saves the scene list, updates the history and reports. Renaming a scene, deleting the selected
 * scene and the batch removal have their own draft rules, so they do these steps themselves, in
 * the same order. A host call must have succeeded before persistSceneList() runs, and history and
 * selection are touched only after it returned true. Keys carry their kind as a prefix, which the
 * helpers below turn into ids and types.
 */
#include "TrovaAutoSceneLibraryCommands.h"

#include "TrovaAutoDraftHostCalls.h"
#include "TrovaAutoLibraryHostCalls.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoSceneLibrary.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoSceneRemovalOrder.h"
#include "TrovaAutoSceneSelection.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QSet>

#include <algorithm>
#include <limits>

// Changes of the scene library: folders and scenes created, renamed, moved,
// duplicated and removed. Each goes to the host as a command; after every
// change the scene list is written into the network, and when that fails
// the change is taken back, so that the library shown is the one the file
// will hold.

using namespace TrovaAutoSceneLibraryKeys;
namespace Calls = TrovaAutoLibraryHostCalls;

using namespace TrovaAutoMessageWords;

namespace {

// Serves as the name of the history transaction, the title of the log entry and the opening of a
// save failure message.
const QString BatchRemovalTitle = QStringLiteral("批量删除场景与文件夹");

bool isSceneKey(const QString &key)
{
    return key.startsWith(QLatin1String(ContinuousPrefix)) || key.startsWith(QLatin1String(ScenePrefix));
}

// Tests the prefix alone; whether such a scene exists is not checked.
bool isContinuousKey(const QString &key)
{
    return key.startsWith(QLatin1String(ContinuousPrefix));
}

// A scene of the type: "continuous" or any other type for a fragment scene.
bool isSceneKeyOfType(const QString &key, const QString &sceneType)
{
    return key.startsWith(QLatin1String(sceneType == QLatin1String(Continuous) ? ContinuousPrefix : ScenePrefix));
}

// Any key that is not continuous is read as a fragment key, so the id means something only for a
// key that isSceneKey() accepts.
qint64 sceneIdOfKey(const QString &key)
{
    return idOfKey(key, isContinuousKey(key) ? ContinuousPrefix : ScenePrefix);
}

// Callers also pass the empty key here, which they accept as the root folder.
qlonglong folderIdOfKey(const QString &key)
{
    return idOfKey(key, FolderPrefix);
}

TrovaAutoLibraryItem folderItem(const QString &folderKey)
{
    return {true, folderIdOfKey(folderKey)};
}

TrovaAutoLibraryItem sceneItem(const QString &sceneKey)
{
    return {false, sceneIdOfKey(sceneKey)};
}

// Every key without the continuous prefix counts as a fragment, so callers check isSceneKey()
// first.
QString sceneTypeOfKey(const QString &key)
{
    return QLatin1String(isContinuousKey(key) ? Continuous : Fragment);
}

// For log lines only, where an empty target would be hard to read.
QString rootOr(const QString &folderKey)
{
    return folderKey.isEmpty() ? QStringLiteral("<root>") : folderKey;
}

} // namespace

// Keeps references only; every object passed in must outlive this one.
TrovaAutoSceneLibraryCommands::TrovaAutoSceneLibraryCommands(
    TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages, TrovaAutoSceneHistory &history,
    TrovaAutoSceneDrafts &drafts, TrovaAutoSceneLibrary &library, TrovaAutoSceneSelection &selection)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
    , mDrafts(drafts)
    , mLibrary(library)
    , mSelection(selection)
{
}

// The shared path of the simple commands: true means the host made the change and the scene list
// was saved. The call is run before this method returns, so the lambdas may capture their caller's
// locals by reference.
bool TrovaAutoSceneLibraryCommands::executeProjectCommand(const std::function<TrovaAutoHostAnswer()> &call,
                                                          bool allowedWithDraft, const QString &title,
                                                          const QString &name)
{
    // The service is tested before the call is run, which is why the lambdas can dereference it
    // unchecked. Commands that leave an open draft alone, such as renaming a folder, pass
    // allowedWithDraft.
    if (!mContext.service() || mContext.sceneEditLocked() || (mContext.sceneDraftActive() && !allowedWithDraft)) {
        mMessages.setUserMessage(QStringLiteral("当前不能修改场景库，请先结束仿真或场景草稿。"), Warning);
        return false;
    }
    // Kept apart from the check above so that the user is told to wait for the save rather than to
    // end a run.
    if (mContext.fileCommandBusy()) {
        mMessages.setUserMessage(QStringLiteral("文件命令处理中，请等待当前保存完成。"), Warning);
        return false;
    }
    const TrovaAutoHostAnswer result = call();
    const QString level = result.levelOrDefault();
    if (!result.success) {
        mMessages.setUserMessage(result.message, level);
        mMessages.appendOperationLog(title, Edit, QStringLiteral("失败"), result.message, level);
        return false;
    }
    // persistSceneList() has already reported its failure and tried to undo the change, so nothing
    // is added here.
    if (!persistSceneList(title))
        return false;
    // Taken only now, because a failed save rolls the change back and this answer's history state
    // would no longer fit.
    mHistory.takeFromAnswer(result);
    mMessages.setUserMessage(result.message, level);
    // The name is used for the log alone; commands without one pass an empty string and get "完成"
    // as the detail.
    const QString detail = name.trimmed();
    mMessages.appendOperationLog(title, Edit, QStringLiteral("完成"),
                                 detail.isEmpty() ? QStringLiteral("完成") : detail, level);
    return true;
}

// Needs a service and a change the host has just made. False means the change is not in the
// network, whether or not it could be undone, and the user has been told which.
bool TrovaAutoSceneLibraryCommands::persistSceneList(const QString &title)
{
    const TrovaAutoHostAnswer save = TrovaAutoDraftHostCalls::saveSceneList(*mContext.service());
    if (save.success)
        return true;
    // The host already holds the change in memory at this point, so a failed save has to be
    // followed by an undo, or the library would differ from the file.
    const TrovaAutoHostAnswer undo = TrovaAutoDraftHostCalls::rollBack(*mContext.service(), true);
    // One pass each: a "%" in a host message is never filled in again.
    const QString message =
        undo.success
            ? QStringLiteral("%1未能写入当前路网，已撤销本次修改：%2").arg(title, save.message)
            : QStringLiteral("%1未能写入当前路网，且内存状态回滚失败：%2；%3").arg(title, save.message, undo.message);
    mMessages.setUserMessage(message, Error);
    mMessages.appendOperationLog(title, Edit, QStringLiteral("保存失败"), message, Error);
    return false;
}

// An empty parent key stands for the root; any other must be a folder key.
bool TrovaAutoSceneLibraryCommands::createSceneFolder(const QString &name, const QString &parentFolderKey)
{
    if (!parentFolderKey.isEmpty() && !isFolderKey(parentFolderKey)) {
        mMessages.setUserMessage(QStringLiteral("父文件夹标识无效。"), Error);
        return false;
    }
    // The new folder belongs to the type now shown, so no type is asked of the caller.
    const QString sceneType = mLibrary.sceneTypeFilter();
    return executeProjectCommand(
        [&] { return Calls::createFolder(*mContext.service(), sceneType, name, folderIdOfKey(parentFolderKey)); },
        false, QStringLiteral("新建场景文件夹"), name);
}

bool TrovaAutoSceneLibraryCommands::renameSceneFolder(const QString &folderKey, const QString &name)
{
    if (!isFolderKey(folderKey)) {
        mMessages.setUserMessage(QStringLiteral("待重命名文件夹标识无效。"), Error);
        return false;
    }
    // Allowed while a draft is open, unlike creating, moving or deleting a folder.
    return executeProjectCommand(
        [&] { return Calls::renameFolder(*mContext.service(), folderIdOfKey(folderKey), name); }, true,
        QStringLiteral("重命名场景文件夹"), name);
}

// targetIndex goes to the host unchanged, negative values included; moveSceneToFolder() replaces
// those.
bool TrovaAutoSceneLibraryCommands::moveSceneFolder(const QString &folderKey, const QString &parentFolderKey,
                                                    int targetIndex)
{
    if (!isFolderKey(folderKey) || (!parentFolderKey.isEmpty() && !isFolderKey(parentFolderKey))) {
        mMessages.setUserMessage(QStringLiteral("待移动文件夹标识无效。"), Error);
        return false;
    }
    return executeProjectCommand(
        [&] {
            return Calls::moveFolder(*mContext.service(), folderIdOfKey(folderKey), folderIdOfKey(parentFolderKey),
                                     targetIndex);
        },
        false, QStringLiteral("调整文件夹顺序"), QString());
}

bool TrovaAutoSceneLibraryCommands::removeSceneFolder(const QString &folderKey)
{
    if (!isFolderKey(folderKey)) {
        mMessages.setUserMessage(QStringLiteral("待删除文件夹标识无效。"), Error);
        return false;
    }
    // Read before the removal, while the folder is surely still in the list it is looked up in.
    const QString name = mLibrary.folderName(folderKey);
    if (!executeProjectCommand([&] { return Calls::removeFolder(*mContext.service(), folderIdOfKey(folderKey)); },
                               false, QStringLiteral("删除场景文件夹"), QString()))
        return false;
    // The key must not stay among the open folders once its folder is gone.
    mLibrary.forgetFolders({folderKey});
    // Replaces the host's message, which executeProjectCommand() has just shown, with one that
    // names the folder.
    mMessages.setUserMessage(
        name.isEmpty() ? QStringLiteral("当前文件夹删除成功") : QStringLiteral("“%1”文件夹删除成功").arg(name), Info);
    return true;
}

// Moves a scene into a folder, or to the root for an empty folder key. A draft may stay open
// meanwhile. Each attempt that passes the key check is logged, with its outcome.
bool TrovaAutoSceneLibraryCommands::moveSceneToFolder(const QString &sceneKey, const QString &folderKey,
                                                      int targetIndex)
{
    if (!isSceneKey(sceneKey) || (!folderKey.isEmpty() && !isFolderKey(folderKey))) {
        const QString message = QStringLiteral("待移动场景或目标文件夹标识无效。");
        mMessages.setUserMessage(message, Warning);
        mMessages.appendOperationLog(QStringLiteral("移动场景"), Edit, QStringLiteral("未执行"), message, Warning);
        return false;
    }
    // A negative index means no particular place and is sent as the largest int: -1 becomes that,
    // while 0 stays the first place.
    const int index = targetIndex < 0 ? std::numeric_limits<int>::max() : targetIndex;
    qInfo("TROVA DUDA scene library drop: scene=%s targetFolder=%s targetIndex=%d", qUtf8Printable(sceneKey),
          qUtf8Printable(rootOr(folderKey)), index);
    const bool moved = executeProjectCommand(
        [&] {
            // The type comes from the key, not from the list shown, so it fits the scene whichever
            // type is on screen.
            return Calls::moveScene(*mContext.service(), sceneTypeOfKey(sceneKey), sceneIdOfKey(sceneKey),
                                    folderIdOfKey(folderKey), index);
        },
        true, QStringLiteral("移动场景"), QString());
    qInfo("TROVA DUDA scene library drop completed: scene=%s success=%s", qUtf8Printable(sceneKey),
          moved ? "true" : "false");
    TrovaAutoLogger::log(moved ? TrovaAutoLogLevel::Info : TrovaAutoLogLevel::Warning, QStringLiteral("scene.library"),
                         QStringLiteral("scene=%1 targetFolder=%2 targetIndex=%3 success=%4")
                             .arg(sceneKey, rootOr(folderKey), QString::number(index),
                                  moved ? QStringLiteral("1") : QStringLiteral("0")));
    return moved;
}

// Does not go through executeProjectCommand(), because a draft may be open here if it is the draft
// of this very scene, and must then take on the new name.
bool TrovaAutoSceneLibraryCommands::renameScene(const QString &sceneKey, const QString &name)
{
    const bool continuous = isContinuousKey(sceneKey);
    const qint64 sceneId = sceneIdOfKey(sceneKey);
    // Type and id must both match: the ids are compared as plain numbers, so a draft of fragment 4
    // must not pass for continuous scene 4.
    const bool draftsScene = mContext.sceneDraftActive() && mContext.continuousDraftActive() == continuous
                             && sceneId == mContext.draftSourceSceneId();
    // sceneId was taken from a key not yet checked; this test has to pass before it is used in a
    // host call.
    if (!mContext.service() || (mContext.sceneDraftActive() && !draftsScene) || !isSceneKey(sceneKey)
        || mContext.sceneEditLocked()) {
        const QString message = QStringLiteral("当前不能重命名场景，请先结束仿真或场景草稿。");
        mMessages.setUserMessage(message, Warning);
        mMessages.appendOperationLog(QStringLiteral("重命名场景"), Edit, QStringLiteral("未执行"), message, Warning);
        return false;
    }
    const QString trimmed = name.trimmed();
    const TrovaAutoHostAnswer result = Calls::renameScene(*mContext.service(), continuous, sceneId, trimmed);
    const QString title = continuous ? QStringLiteral("重命名连续场景") : QStringLiteral("重命名片段式场景");
    if (!result.success) {
        mMessages.setUserMessage(result.message, result.level);
        mMessages.appendOperationLog(title, Edit, QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    if (!persistSceneList(QStringLiteral("重命名场景")))
        return false;
    // The open draft follows after the save, so a rename that was rolled back does not reach it.
    if (draftsScene)
        mDrafts.renameOpenDraft(trimmed);
    mHistory.takeFromAnswer(result);
    mMessages.setUserMessage(result.message, result.level);
    mMessages.appendOperationLog(title, Edit, QStringLiteral("完成"), trimmed, result.level);
    return true;
}

// Deletes the selected scene and, unlike a batch, gives up an open draft whether or not it was
// changed.
bool TrovaAutoSceneLibraryCommands::removeSelectedScene()
{
    // Key and name are copied first, since cancelling the draft or deleting the scene may change
    // the selection they come from.
    const QString key = mContext.selectedSceneId();
    const bool continuous = isContinuousKey(key);
    const QString name = mContext.selectedScene().name.trimmed();
    if (!mContext.service() || !isSceneKey(key) || mContext.sceneEditLocked()) {
        mMessages.setUserMessage(QStringLiteral("当前不能删除场景。"), Warning);
        return false;
    }
    const QString scope = QStringLiteral("scene");
    const QString action = QStringLiteral("delete");
    // The draft has to be closed before the host removes the scene beneath it. Request and outcome
    // are both reported, and a draft that will not close stops the deletion.
    if (mContext.sceneDraftActive()) {
        mDrafts.reportUnsavedGate(scope, action, QStringLiteral("draft-discard-request"));
        if (!mDrafts.cancelSceneDraft()) {
            mDrafts.reportUnsavedGate(scope, action, QStringLiteral("draft-discard-failed"));
            return false;
        }
        mDrafts.reportUnsavedGate(scope, action, QStringLiteral("draft-discard-succeeded"));
    }
    const TrovaAutoHostAnswer result = Calls::removeScene(*mContext.service(), continuous, sceneIdOfKey(key));
    if (!result.success) {
        mMessages.setUserMessage(result.message, result.level);
        return false;
    }
    if (!persistSceneList(QStringLiteral("删除场景")))
        return false;
    // Waits for the save: if the deletion was taken back, the scene still exists and stays
    // selected.
    mSelection.clearSceneSelection();
    mHistory.takeFromAnswer(result);
    mMessages.setUserMessage(name.isEmpty() ? QStringLiteral("当前场景删除成功")
                                            : QStringLiteral("“%1”场景删除成功").arg(name),
                             result.level);
    mMessages.appendOperationLog(continuous ? QStringLiteral("删除连续场景") : QStringLiteral("删除片段式场景"), Edit,
                                 QStringLiteral("完成"), name.isEmpty() ? QStringLiteral("当前场景") : name,
                                 result.level);
    return true;
}

// Nothing unsaved may be copied: no new or changed scene, no route being
// drawn; a clean draft of an existing scene is closed first.
bool TrovaAutoSceneLibraryCommands::duplicationAllowed()
{
    // Comes first, so that unsaved work is met with a message and not with an attempt to close the
    // draft.
    if (mDrafts.sceneWorkUnsaved()) {
        mMessages.setUserMessage(QStringLiteral("未保存的场景不能复制，请先保存或取消保存场景。"), Warning);
        return false;
    }
    // Closing the clean draft is needed for more than the copy's content: executeProjectCommand()
    // is called without allowedWithDraft by both copy commands and would refuse while it is open.
    return !mContext.sceneDraftActive() || mDrafts.discardCleanSceneDraft(QStringLiteral("duplicate"), false, false);
}

// Copies a mixed selection with one host command. Keys that do not fit are passed over in silence;
// the user is told only when nothing is left.
bool TrovaAutoSceneLibraryCommands::duplicateSceneLibraryItems(const QVariantList &sceneKeys,
                                                               const QVariantList &folderKeys,
                                                               const QString &targetFolderKey)
{
    if (!duplicationAllowed())
        return false;
    if (!targetFolderKey.isEmpty() && !isFolderKey(targetFolderKey)) {
        mMessages.setUserMessage(QStringLiteral("复制目标文件夹标识无效。"), Warning);
        return false;
    }
    // Folders before scenes, each in the order given and once.
    const QString sceneType = mLibrary.sceneTypeFilter();
    QVector<TrovaAutoLibraryItem> items;
    // Shared by both loops to drop repeats. With fragments shown, folders F1, F1 and scenes S2,
    // C3, where C3 is continuous, give the items F1, S2.
    QSet<QString> taken;
    for (const QVariant &value : folderKeys) {
        const QString key = value.toString();
        if (!isFolderKey(key) || taken.contains(key))
            continue;
        taken.insert(key);
        items.append(folderItem(key));
    }
    for (const QVariant &value : sceneKeys) {
        const QString key = value.toString();
        // The command carries a single scene type for all its items, so scenes of the other type
        // cannot go along.
        if (taken.contains(key) || !isSceneKeyOfType(key, sceneType))
            continue;
        taken.insert(key);
        items.append(sceneItem(key));
    }
    if (items.isEmpty()) {
        mMessages.setUserMessage(QStringLiteral("请至少选择一个场景或文件夹。"), Warning);
        return false;
    }
    return executeProjectCommand(
        [&] { return Calls::duplicate(*mContext.service(), sceneType, items, folderIdOfKey(targetFolderKey)); }, false,
        QStringLiteral("批量复制场景与文件夹"), QString());
}

// A folder key decides; else the scene key must be one of the type shown.
bool TrovaAutoSceneLibraryCommands::duplicateSceneLibrarySelection(const QString &sceneKey, const QString &folderKey)
{
    // Runs before the keys are looked at, as in the batch copy, since both need the draft out of
    // the way.
    if (!duplicationAllowed())
        return false;
    const QString sceneType = mLibrary.sceneTypeFilter();
    const bool folder = !folderKey.isEmpty();
    if (folder && !isFolderKey(folderKey)) {
        mMessages.setUserMessage(QStringLiteral("待复制文件夹标识无效。"), Warning);
        return false;
    }
    if (!folder && !isSceneKeyOfType(sceneKey, sceneType)) {
        mMessages.setUserMessage(QStringLiteral("请先选择当前列表中的场景或文件夹。"), Warning);
        return false;
    }
    // No target is given: the copy goes beside the item, so the key alone is enough.
    const TrovaAutoLibraryItem item = folder ? folderItem(folderKey) : sceneItem(sceneKey);
    return executeProjectCommand([&] { return Calls::duplicateOne(*mContext.service(), sceneType, item); }, false,
                                 folder ? QStringLiteral("复制场景文件夹") : QStringLiteral("复制场景"), QString());
}

// The batch with no folders, so multiple scenes get the same checks, single transaction and undo.
bool TrovaAutoSceneLibraryCommands::removeScenes(const QVariantList &sceneKeys)
{
    return removeSceneLibraryItems(sceneKeys, {});
}

// Everything is checked before the first command; then one history
// transaction removes the scenes, then the folders deepest first, and is
// taken back when a command fails.
bool TrovaAutoSceneLibraryCommands::removeSceneLibraryItems(const QVariantList &sceneKeys,
                                                            const QVariantList &folderSelections)
{
    if (!mContext.service() || mContext.sceneEditLocked() || (sceneKeys.isEmpty() && folderSelections.isEmpty())) {
        mMessages.setUserMessage(QStringLiteral("当前不能删除所选场景或文件夹。"), Warning);
        return false;
    }
    // Collects each key once, in the order first met; a second removal of the same scene would
    // fail in the host and undo the whole batch.
    QStringList scenes;
    for (const QVariant &value : sceneKeys) {
        const QString key = value.toString();
        if (!scenes.contains(key))
            scenes.append(key);
    }
    QStringList folders;
    // Each entry names a folder and a scope: "folderOnly" adds that folder alone, "withScenes"
    // adds its subfolders and their scenes too. Any other scope stops the batch.
    for (const QVariant &value : folderSelections) {
        const QVariantMap selection = value.toMap();
        const QString folderKey = selection.value(QStringLiteral("folderKey")).toString();
        const QString scope = selection.value(QStringLiteral("scope")).toString();
        // Worked out anew from the current library instead of trusting figures the panel may have
        // shown earlier. An unknown folder gives an empty map, so "valid" reads as false.
        const QVariantMap info = mLibrary.sceneFolderDeleteInfo(folderKey);
        const bool withScenes = scope == QLatin1String("withScenes");
        if (!info.value(QStringLiteral("valid")).toBool() || (!withScenes && scope != QLatin1String("folderOnly"))) {
            mMessages.setUserMessage(QStringLiteral("待删除文件夹或删除范围无效。"), Error);
            return false;
        }
        if (!withScenes) {
            if (!folders.contains(folderKey))
                folders.append(folderKey);
            continue;
        }
        // One blocked scene refuses the folder's whole deletion, rather than leaving part of its
        // content behind.
        const QVariantList blocked = info.value(QStringLiteral("blockedSceneItems")).toList();
        if (!blocked.isEmpty()) {
            mMessages.setUserMessage(
                QStringLiteral("文件夹“%1”中有 %2 个场景不能删除，请改为仅删除文件夹。")
                    .arg(info.value(QStringLiteral("name")).toString(), QString::number(blocked.size())),
                Warning);
            return false;
        }
        // Selections may overlap, such as a folder and one of its subfolders, so both lists are
        // merged without repeats.
        for (const QVariant &key : info.value(QStringLiteral("deletableSceneKeys")).toList()) {
            if (!scenes.contains(key.toString()))
                scenes.append(key.toString());
        }
        for (const QVariant &key : info.value(QStringLiteral("folderKeysDeepestFirst")).toList()) {
            if (!folders.contains(key.toString()))
                folders.append(key.toString());
        }
    }
    // Each summary is ordered by itself, but the merged list need not be. With 9 in 7 and 7 in 5,
    // choosing 5 as folderOnly and then 7 withScenes collects 5, 9, 7, and 5 would go before its
    // content.
    folders = foldersDeepestFirst(folders, mLibrary.library().sceneFolderItems);

    const QVector<TrovaAutoWorkspaceListItem> &rows = mLibrary.sceneRows();
    // Covers the keys passed in directly as well, which no folder summary has checked. The rows
    // hold both scene types, so a key of the type not shown is found too.
    for (const QString &key : qAsConst(scenes)) {
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&key](const auto &r) { return r.id == key; });
        if (row == rows.cend()) {
            mMessages.setUserMessage(QStringLiteral("待删除场景已不存在，请刷新后重试。"), Warning);
            return false;
        }
        // The row's own reason is preferred, as it names the continuous scenes that use the
        // fragment.
        if (!row->deletable) {
            mMessages.setUserMessage(row->deleteBlockedReason.isEmpty()
                                         ? QStringLiteral("场景“%1”当前不能删除。").arg(row->name)
                                         : row->deleteBlockedReason,
                                     Warning);
            return false;
        }
    }

    // A changed draft may only go together with its own scene.
    if (mContext.sceneDraftActive()) {
        // A clean draft of any scene may be closed without loss; a changed one is given up only
        // when its scene is deleted anyway.
        if (mContext.sceneDraftDirty() && !scenes.contains(mContext.draftSceneKey())) {
            mMessages.setUserMessage(QStringLiteral("请先保存或取消当前场景修改，再批量删除其他场景。"), Warning);
            return false;
        }
        // Placed after all other checks, so that a refused batch leaves the draft open, and before
        // the transaction, so that its closing is not part of it.
        if (!mDrafts.cancelSceneDraft())
            return false;
    }
    return runRemovalBatch(scenes, folders);
}

// Sends the checked batch. The caller has made sure of the service, the order of the folders and a
// closed draft; none of that is tested again here.
bool TrovaAutoSceneLibraryCommands::runRemovalBatch(const QStringList &scenes, const QStringList &folders)
{
    TrovaAutoProjectOpenService &service = *mContext.service();
    // Without a transaction the removals would be separate history steps that one rollBack() could
    // not take back, so nothing is sent if it fails to open.
    const TrovaAutoHostAnswer begin = TrovaAutoDraftHostCalls::beginTransaction(service, BatchRemovalTitle);
    if (!begin.success) {
        mMessages.setUserMessage(begin.message, begin.level);
        return false;
    }
    // The counts fill the final message and, after a failure, tell whether there is anything to
    // undo.
    int removedScenes = 0;
    int removedFolders = 0;
    TrovaAutoHostAnswer failure;
    bool failed = false;
    // Stops at the first failure and keeps its answer, whose message is the one the user needs.
    for (const QString &key : scenes) {
        const TrovaAutoHostAnswer result = Calls::removeScene(service, isContinuousKey(key), sceneIdOfKey(key));
        if (!result.success) {
            failure = result;
            failed = true;
            break;
        }
        ++removedScenes;
    }
    // The test of failed keeps the folders untouched when a scene could not be removed.
    for (int i = 0; !failed && i < folders.size(); ++i) {
        const TrovaAutoHostAnswer result = Calls::removeFolder(service, folderIdOfKey(folders[i]));
        if (!result.success) {
            failure = result;
            failed = true;
            break;
        }
        ++removedFolders;
    }
    // Ended after a failure too: the transaction must be closed before rollBack() can take the
    // batch back as one step.
    const TrovaAutoHostAnswer end = TrovaAutoDraftHostCalls::endTransaction(service);

    if (!failed && end.success) {
        // The list is saved once for the whole batch, after the transaction is closed, so a failed
        // save undoes all the removals together.
        if (!persistSceneList(BatchRemovalTitle))
            return false;
        // A selection outside the batch is kept.
        if (scenes.contains(mContext.selectedSceneId()))
            mSelection.clearSceneSelection();
        mLibrary.forgetFolders(folders);
        // The history state comes from the closing answer, as the single removals were only parts
        // of this transaction.
        mHistory.takeFromAnswer(end);
        const QString message = QStringLiteral("已删除 %1 个场景、%2 个文件夹。")
                                    .arg(QString::number(removedScenes), QString::number(removedFolders));
        mMessages.setUserMessage(message, Info);
        mMessages.appendOperationLog(BatchRemovalTitle, Edit, QStringLiteral("完成"), message, Info);
        return true;
    }

    QString message;
    if (!end.success) {
        // With the transaction in an unknown state an undo could take back
        // an earlier step of the user's instead; none is sent.
        message = failed ? QStringLiteral("批量删除失败：%1；历史事务未能结束，删除前状态未能恢复：%2")
                               .arg(failure.message, end.message)
                         : QStringLiteral("批量删除的历史事务未能结束，删除前状态未能恢复：%1").arg(end.message);
    } else if (removedScenes > 0 || removedFolders > 0) {
        // One call takes back the whole transaction: if two scenes were removed and the third
        // failed, a single undo restores both.
        const TrovaAutoHostAnswer undo = TrovaAutoDraftHostCalls::rollBack(service);
        message = undo.success ? failure.message
                               : QStringLiteral("批量删除失败：%1；回滚也失败，删除前状态未能恢复：%2")
                                     .arg(failure.message, undo.message);
    } else {
        // The first command already failed, so nothing was changed; an undo here could reach an
        // earlier step.
        message = failure.message;
    }
    // The host may fail without a text of its own; a general message then stands in, so the user
    // does not see an empty one.
    mMessages.setUserMessage(message.isEmpty() ? QStringLiteral("批量删除失败，已恢复删除前状态。") : message, Error);
    return false;
}
