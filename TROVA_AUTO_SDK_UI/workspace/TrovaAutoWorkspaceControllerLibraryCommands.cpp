/*
 * Sends changes of the scene library to the host in a fixed order: check keys and editing state,
 * run the command, write the scene list, then take over the history and report.
 * executeProjectCommand does this for folder commands, scene moves and duplication, while
 * renameScene and removeSelectedScene go through the steps themselves because they treat an open
 * draft differently. persistSceneList undoes the change when writing fails, so selection, open
 * folders and history are touched only after it has returned true. A batch removal collects and
 * checks its targets first and then runs as one transaction of the host's history.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProjectOpenService.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoSceneRemovalOrder.h"

#include <QSet>

#include <algorithm>
#include <limits>

// Changes of the scene library: folders and scenes created, renamed, moved,
// duplicated and removed. Each goes to the host as a command; after every
// change the scene list is written into the network, and when that fails
// the change is taken back, so that the library shown is the one the file
// will hold.

using namespace TrovaAutoSceneLibraryKeys;
namespace Command = TrovaAutoHostProtocol::Command;
namespace Payload = TrovaAutoHostProtocol::Payload;
namespace SceneDraft = TrovaAutoHostProtocol::SceneDraft;

namespace {

const QString Info = QStringLiteral("info");
const QString Warning = QStringLiteral("warning");
const QString Error = QStringLiteral("error");
const QString Edit = QStringLiteral("edit");
// Used as the label of the history transaction, as the title in the messages of persistSceneList
// and as the title in the operation log, so the three agree.
const QString BatchRemovalTitle = QStringLiteral("批量删除场景与文件夹");

bool isSceneKey(const QString &key)
{
    return key.startsWith(QLatin1String(ContinuousPrefix)) || key.startsWith(QLatin1String(ScenePrefix));
}

bool isContinuousKey(const QString &key)
{
    return key.startsWith(QLatin1String(ContinuousPrefix));
}

// A scene of the type: "continuous" or any other type for a fragment scene.
bool isSceneKeyOfType(const QString &key, const QString &sceneType)
{
    return key.startsWith(QLatin1String(sceneType == QLatin1String(Continuous) ? ContinuousPrefix : ScenePrefix));
}

// Whatever is not continuous is read with the fragment prefix, so the number means something only
// for a key that passes isSceneKey.
qint64 sceneIdOfKey(const QString &key)
{
    return idOfKey(key, isContinuousKey(key) ? ContinuousPrefix : ScenePrefix);
}

// Callers let an empty key through where the root is meant, and it is handed to idOfKey as it is.
qlonglong folderIdOfKey(const QString &key)
{
    return idOfKey(key, FolderPrefix);
}

// Whatever is not continuous counts as a fragment scene, so the key must have passed isSceneKey
// before.
QString sceneTypeOfKey(const QString &key)
{
    return QLatin1String(isContinuousKey(key) ? Continuous : Fragment);
}

// For log texts only; the commands themselves carry the folder id.
QString rootOr(const QString &folderKey)
{
    return folderKey.isEmpty() ? QStringLiteral("<root>") : folderKey;
}

// The items of sceneLibrary.selection.duplicate.
QVariantMap folderSelection(const QString &folderKey)
{
    // The kind travels with the id, since the bare number would not tell a folder from a scene.
    // The same two entries serve as an item of a list and, merged in, as part of a payload.
    return {{QLatin1String(Payload::SelectionType), QLatin1String(TrovaAutoHostProtocol::SelectionType::Folder)},
            {QLatin1String(Payload::FolderId), folderIdOfKey(folderKey)}};
}

QVariantMap sceneSelection(const QString &sceneKey)
{
    return {{QLatin1String(Payload::SelectionType), QLatin1String(TrovaAutoHostProtocol::SelectionType::Scene)},
            {QLatin1String(Payload::SceneId), qlonglong(sceneIdOfKey(sceneKey))}};
}

} // namespace

// True means that the command succeeded and the scene list was written. Each refusal and failure
// has set a user message by the time false is returned, so callers need none of their own.
bool TrovaAutoWorkspaceController::executeProjectCommand(const QString &commandKey, const QVariantMap &payload,
                                                         const QString &title)
{
    // Moving a scene and renaming a folder may run beside an open draft; the other commands that
    // come through here are refused while one is open. Another command meant to work beside a
    // draft has to be named here.
    const bool allowedWithDraft = commandKey == QLatin1String(Command::SceneLibrarySceneMove)
                                  || commandKey == QLatin1String(Command::SceneLibraryFolderRename);
    // The service is tested first because it is used below and in persistSceneList, which makes no
    // test of its own.
    if (!mProjectOpenService || sceneEditLocked() || (sceneDraftActive() && !allowedWithDraft)) {
        setUserMessage(QStringLiteral("当前不能修改场景库，请先结束仿真或场景草稿。"), Warning);
        return false;
    }
    // Each change ends with a file command in persistSceneList, so none may start while another
    // file command is under way.
    if (mFileCommandBusy) {
        setUserMessage(QStringLiteral("文件命令处理中，请等待当前保存完成。"), Warning);
        return false;
    }
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(commandKey, payload);
    const QString level = result.levelOrDefault();
    if (!result.success) {
        setUserMessage(result.message, level);
        appendOperationLog(title, Edit, QStringLiteral("失败"), result.message, level);
        return false;
    }
    // Comes before the history is taken over: a failed write undoes the command, and the history
    // answered with it would then describe a step that is gone.
    if (!persistSceneList(title))
        return false;
    applyHistoryFromCommandResult(result);
    setUserMessage(result.message, level);
    // Only the log uses the trimmed name. A payload without a name, such as that of a move, is
    // logged with the general word for completion.
    const QString name = payload.value(QLatin1String(Payload::Name)).toString().trimmed();
    appendOperationLog(title, Edit, QStringLiteral("完成"), name.isEmpty() ? QStringLiteral("完成") : name, level);
    return true;
}

// Expects that the change to keep is the latest step of the host's history, since a failed write
// is answered with a single undo. It must therefore run directly after the command or the end of
// the transaction, with nothing in between.
bool TrovaAutoWorkspaceController::persistSceneList(const QString &title)
{
    const TrovaAutoWorkspaceCommandResult save =
        mProjectOpenService->runWorkspaceCommand(QLatin1String(Command::FileSaveSceneList), {});
    if (save.success)
        return true;
    // The payload asks the host to undo even with a scene draft open, which is the case after a
    // scene move, a folder rename or a rename of the drafted scene itself.
    const TrovaAutoWorkspaceCommandResult undo = mProjectOpenService->runWorkspaceCommand(
        QLatin1String(Command::HistoryUndo), {{QLatin1String(Payload::AllowActiveSceneDraft), true}});
    // One pass each: a "%" in a host message is never filled in again.
    const QString message =
        undo.success
            ? QStringLiteral("%1未能写入当前路网，已撤销本次修改：%2").arg(title, save.message)
            : QStringLiteral("%1未能写入当前路网，且内存状态回滚失败：%2；%3").arg(title, save.message, undo.message);
    setUserMessage(message, Error);
    appendOperationLog(title, Edit, QStringLiteral("保存失败"), message, Error);
    // False even when the undo went well, because the change the caller asked for does not stand
    // then.
    return false;
}

// An empty parent key places the folder at the root. A key that is neither empty nor a folder key
// is refused and not taken for the root. The name goes to the host as it was typed.
bool TrovaAutoWorkspaceController::createSceneFolder(const QString &name, const QString &parentFolderKey)
{
    if (!parentFolderKey.isEmpty() && !isFolderKey(parentFolderKey)) {
        setUserMessage(QStringLiteral("父文件夹标识无效。"), Error);
        return false;
    }
    return executeProjectCommand(QLatin1String(Command::SceneLibraryFolderCreate),
                                 {{QLatin1String(Payload::SceneType), mSceneTypeFilter},
                                  {QLatin1String(Payload::Name), name},
                                  {QLatin1String(Payload::ParentFolderId), folderIdOfKey(parentFolderKey)}},
                                 QStringLiteral("新建场景文件夹"));
}

// One of the two commands that executeProjectCommand lets through beside an open draft. The name
// is not tested here; an objection of the host reaches the user as the message of the failed
// result.
bool TrovaAutoWorkspaceController::renameSceneFolder(const QString &folderKey, const QString &name)
{
    if (!isFolderKey(folderKey)) {
        setUserMessage(QStringLiteral("待重命名文件夹标识无效。"), Error);
        return false;
    }
    return executeProjectCommand(
        QLatin1String(Command::SceneLibraryFolderRename),
        {{QLatin1String(Payload::FolderId), folderIdOfKey(folderKey)}, {QLatin1String(Payload::Name), name}},
        QStringLiteral("重命名场景文件夹"));
}

// targetIndex goes to the host unchanged, while moveSceneToFolder converts a negative one. Unlike
// the move of a scene, this is refused while a draft is open.
bool TrovaAutoWorkspaceController::moveSceneFolder(const QString &folderKey, const QString &parentFolderKey,
                                                   int targetIndex)
{
    if (!isFolderKey(folderKey) || (!parentFolderKey.isEmpty() && !isFolderKey(parentFolderKey))) {
        setUserMessage(QStringLiteral("待移动文件夹标识无效。"), Error);
        return false;
    }
    return executeProjectCommand(QLatin1String(Command::SceneLibraryFolderMove),
                                 {{QLatin1String(Payload::FolderId), folderIdOfKey(folderKey)},
                                  {QLatin1String(Payload::ParentFolderId), folderIdOfKey(parentFolderKey)},
                                  {QLatin1String(Payload::TargetIndex), targetIndex}},
                                 QStringLiteral("调整文件夹顺序"));
}

bool TrovaAutoWorkspaceController::removeSceneFolder(const QString &folderKey)
{
    if (!isFolderKey(folderKey)) {
        setUserMessage(QStringLiteral("待删除文件夹标识无效。"), Error);
        return false;
    }
    // Looked up before the command runs, because the folder may be gone from mSceneFolderItems
    // afterwards.
    QString name;
    for (const QVariant &value : qAsConst(mSceneFolderItems)) {
        const QVariantMap folder = value.toMap();
        if (itemValue(folder, Item::Id).toString() == folderKey) {
            name = itemValue(folder, Item::Name).toString().trimmed();
            break;
        }
    }
    if (!executeProjectCommand(QLatin1String(Command::SceneLibraryFolderRemove),
                               {{QLatin1String(Payload::FolderId), folderIdOfKey(folderKey)}},
                               QStringLiteral("删除场景文件夹")))
        return false;
    // Done only after success, so a removal that was refused or undone leaves the folder open in
    // the tree.
    mExpandedFolderKeys.remove(folderKey);
    // Follows the host's message, which executeProjectCommand has already set, with one that names
    // the folder.
    setUserMessage(
        name.isEmpty() ? QStringLiteral("当前文件夹删除成功") : QStringLiteral("“%1”文件夹删除成功").arg(name), Info);
    return true;
}

bool TrovaAutoWorkspaceController::moveSceneToFolder(const QString &sceneKey, const QString &folderKey, int targetIndex)
{
    if (!isSceneKey(sceneKey) || (!folderKey.isEmpty() && !isFolderKey(folderKey))) {
        const QString message = QStringLiteral("待移动场景或目标文件夹标识无效。");
        setUserMessage(message, Warning);
        appendOperationLog(QStringLiteral("移动场景"), Edit, QStringLiteral("未执行"), message, Warning);
        return false;
    }
    // A negative index stands for the end of the folder: -1 becomes 2147483647, which lies beyond
    // any real position, while 0 and above pass unchanged.
    const int index = targetIndex < 0 ? std::numeric_limits<int>::max() : targetIndex;
    qInfo("TROVA DUDA scene library drop: scene=%s targetFolder=%s targetIndex=%d", qUtf8Printable(sceneKey),
          qUtf8Printable(rootOr(folderKey)), index);
    // The type is taken from the key and not from mSceneTypeFilter, so the payload fits the scene
    // whatever type is shown.
    const bool moved = executeProjectCommand(QLatin1String(Command::SceneLibrarySceneMove),
                                             {{QLatin1String(Payload::SceneType), sceneTypeOfKey(sceneKey)},
                                              {QLatin1String(Payload::SceneId), qlonglong(sceneIdOfKey(sceneKey))},
                                              {QLatin1String(Payload::FolderId), folderIdOfKey(folderKey)},
                                              {QLatin1String(Payload::TargetIndex), index}},
                                             QStringLiteral("移动场景"));
    qInfo("TROVA DUDA scene library drop completed: scene=%s success=%s", qUtf8Printable(sceneKey),
          moved ? "true" : "false");
    // Written for a failed move as well, then as a warning. The index in it is the converted one,
    // not the one passed in.
    TrovaAutoLogger::log(moved ? TrovaAutoLogLevel::Info : TrovaAutoLogLevel::Warning, QStringLiteral("scene.library"),
                         QStringLiteral("scene=%1 targetFolder=%2 targetIndex=%3 success=%4")
                             .arg(sceneKey, rootOr(folderKey), QString::number(index),
                                  moved ? QStringLiteral("1") : QStringLiteral("0")));
    return moved;
}

bool TrovaAutoWorkspaceController::renameScene(const QString &sceneKey, const QString &name)
{
    const bool continuous = isContinuousKey(sceneKey);
    const qint64 sceneId = sceneIdOfKey(sceneKey);
    // A draft may stay open only if it is the draft of the scene being renamed. Kind and id must
    // both agree, since the id alone does not tell a continuous scene from a fragment one.
    const bool draftsScene = sceneDraftActive() && continuousDraftActive() == continuous
                             && sceneId == draftSourceSceneId();
    // The key is tested only here, after kind and id were read from it. For a key that is no scene
    // key those two values are not used any further than this refusal.
    if (!mProjectOpenService || (sceneDraftActive() && !draftsScene) || !isSceneKey(sceneKey) || sceneEditLocked()) {
        const QString message = QStringLiteral("当前不能重命名场景，请先结束仿真或场景草稿。");
        setUserMessage(message, Warning);
        appendOperationLog(QStringLiteral("重命名场景"), Edit, QStringLiteral("未执行"), message, Warning);
        return false;
    }
    const QString trimmed = name.trimmed();
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        QLatin1String(continuous ? Command::ContinuousRename : Command::SceneRename),
        {{QLatin1String(Payload::SceneId), qlonglong(sceneId)}, {QLatin1String(Payload::Name), trimmed}});
    const QString title = continuous ? QStringLiteral("重命名连续场景") : QStringLiteral("重命名片段式场景");
    if (!result.success) {
        setUserMessage(result.message, result.level);
        appendOperationLog(title, Edit, QStringLiteral("失败"), result.message, result.level);
        return false;
    }
    // When the write fails the rename has been undone, so returning here keeps the old name in the
    // draft as well.
    if (!persistSceneList(QStringLiteral("重命名场景")))
        return false;
    // The open draft holds its own copy of the name and would go on carrying the old one. It gets
    // the same trimmed text that was sent to the host.
    if (draftsScene) {
        mSceneDraftData.insert(QLatin1String(SceneDraft::Name), trimmed);
        emit sceneDraftChanged();
    }
    applyHistoryFromCommandResult(result);
    setUserMessage(result.message, result.level);
    appendOperationLog(title, Edit, QStringLiteral("完成"), trimmed, result.level);
    return true;
}

bool TrovaAutoWorkspaceController::removeSelectedScene()
{
    // Key and name are copied before cancelSceneDraft and clearSceneSelection run, as these may
    // change the members they come from. The name is still needed for the last message.
    const QString key = mSelectedSceneId;
    const bool continuous = isContinuousKey(key);
    const QString name = mCurrentSceneName.trimmed();
    if (!mProjectOpenService || !isSceneKey(key) || sceneEditLocked()) {
        setUserMessage(QStringLiteral("当前不能删除场景。"), Warning);
        return false;
    }
    const QString scope = QStringLiteral("scene");
    const QString action = QStringLiteral("delete");
    // An open draft is given up first, changed or not, and when that fails the scene stays. The
    // draft is not brought back if the removal itself fails later. Request and outcome are both
    // reported to the gate.
    if (sceneDraftActive()) {
        reportUnsavedGate(scope, action, QStringLiteral("draft-discard-request"));
        if (!cancelSceneDraft()) {
            reportUnsavedGate(scope, action, QStringLiteral("draft-discard-failed"));
            return false;
        }
        reportUnsavedGate(scope, action, QStringLiteral("draft-discard-succeeded"));
    }
    const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
        QLatin1String(continuous ? Command::ContinuousRemove : Command::SceneRemove),
        {{QLatin1String(Payload::SceneId), qlonglong(sceneIdOfKey(key))}});
    if (!result.success) {
        setUserMessage(result.message, result.level);
        return false;
    }
    if (!persistSceneList(QStringLiteral("删除场景")))
        return false;
    // Cleared only now that the removal is written. Until then the undo in persistSceneList could
    // bring the scene back, and the selection would still be right.
    clearSceneSelection();
    applyHistoryFromCommandResult(result);
    setUserMessage(name.isEmpty() ? QStringLiteral("当前场景删除成功") : QStringLiteral("“%1”场景删除成功").arg(name),
                   result.level);
    appendOperationLog(continuous ? QStringLiteral("删除连续场景") : QStringLiteral("删除片段式场景"), Edit,
                       QStringLiteral("完成"), name.isEmpty() ? QStringLiteral("当前场景") : name, result.level);
    return true;
}

// Nothing unsaved may be copied: no new or changed scene, no route being
// drawn; a clean draft of an existing scene is closed first.
bool TrovaAutoWorkspaceController::duplicationAllowed()
{
    if (sceneWorkUnsaved()) {
        setUserMessage(QStringLiteral("未保存的场景不能复制，请先保存或取消保存场景。"), Warning);
        return false;
    }
    // Without a draft the answer is yes at once; otherwise it depends on whether the clean draft
    // could be closed. The draft has to be gone before executeProjectCommand runs, which refuses
    // duplication beside an open one.
    return !sceneDraftActive() || discardCleanSceneDraft(QStringLiteral("duplicate"), false, false);
}

// Keys that are invalid or repeated are skipped in silence, so one stale entry does not stop the
// rest. It is an error only when nothing remains.
bool TrovaAutoWorkspaceController::duplicateSceneLibraryItems(const QVariantList &sceneKeys,
                                                              const QVariantList &folderKeys,
                                                              const QString &targetFolderKey)
{
    if (!duplicationAllowed())
        return false;
    if (!targetFolderKey.isEmpty() && !isFolderKey(targetFolderKey)) {
        setUserMessage(QStringLiteral("复制目标文件夹标识无效。"), Warning);
        return false;
    }
    // Folders before scenes, each in the order given and once.
    QVariantList selections;
    // One set serves folders and scenes. For the valid folder keys a, b, a it lets a and b through
    // in that order and drops the second a.
    QSet<QString> taken;
    for (const QVariant &value : folderKeys) {
        const QString key = value.toString();
        if (!isFolderKey(key) || taken.contains(key))
            continue;
        taken.insert(key);
        selections.append(folderSelection(key));
    }
    for (const QVariant &value : sceneKeys) {
        const QString key = value.toString();
        // Scenes of the type not shown are dropped, because the payload names a single scene type
        // for the whole selection.
        if (taken.contains(key) || !isSceneKeyOfType(key, mSceneTypeFilter))
            continue;
        taken.insert(key);
        selections.append(sceneSelection(key));
    }
    if (selections.isEmpty()) {
        setUserMessage(QStringLiteral("请至少选择一个场景或文件夹。"), Warning);
        return false;
    }
    // An empty target key has passed the check above and stands for the root.
    return executeProjectCommand(QLatin1String(Command::SceneLibrarySelectionDuplicate),
                                 {{QLatin1String(Payload::SceneType), mSceneTypeFilter},
                                  {QLatin1String(Payload::Selections), selections},
                                  {QLatin1String(Payload::TargetFolderId), folderIdOfKey(targetFolderKey)}},
                                 QStringLiteral("批量复制场景与文件夹"));
}

// A folder key decides; else the scene key must be one of the type shown.
bool TrovaAutoWorkspaceController::duplicateSceneLibrarySelection(const QString &sceneKey, const QString &folderKey)
{
    if (!duplicationAllowed())
        return false;
    // Unlike the batch form, this payload carries kind and id directly, without a list of
    // selections and without a target folder.
    QVariantMap payload{{QLatin1String(Payload::SceneType), mSceneTypeFilter}};
    const bool folder = !folderKey.isEmpty();
    if (folder) {
        if (!isFolderKey(folderKey)) {
            setUserMessage(QStringLiteral("待复制文件夹标识无效。"), Warning);
            return false;
        }
        // Merges the entries of the selection into the payload beside the scene type; their keys
        // differ, so nothing is overwritten.
        payload.insert(folderSelection(folderKey));
    } else {
        if (!isSceneKeyOfType(sceneKey, mSceneTypeFilter)) {
            setUserMessage(QStringLiteral("请先选择当前列表中的场景或文件夹。"), Warning);
            return false;
        }
        payload.insert(sceneSelection(sceneKey));
    }
    return executeProjectCommand(QLatin1String(Command::SceneLibrarySelectionDuplicate), payload,
                                 folder ? QStringLiteral("复制场景文件夹") : QStringLiteral("复制场景"));
}

// Goes through the same checks and the same single transaction as a mixed selection, just without
// folders.
bool TrovaAutoWorkspaceController::removeScenes(const QVariantList &sceneKeys)
{
    return removeSceneLibraryItems(sceneKeys, {});
}

// Everything is checked before the first command; then one history
// transaction removes the scenes, then the folders deepest first, and is
// taken back when a command fails.
bool TrovaAutoWorkspaceController::removeSceneLibraryItems(const QVariantList &sceneKeys,
                                                           const QVariantList &folderSelections)
{
    // The service is tested here because runRemovalBatch uses it without a test. An empty
    // selection is refused too, so no empty transaction gets into the history.
    if (!mProjectOpenService || sceneEditLocked() || (sceneKeys.isEmpty() && folderSelections.isEmpty())) {
        setUserMessage(QStringLiteral("当前不能删除所选场景或文件夹。"), Warning);
        return false;
    }
    // A list and not a set, because its order is the order of removal. Duplicates are kept out, as
    // a second command for the same scene would meet one that is already gone.
    QStringList scenes;
    for (const QVariant &value : sceneKeys) {
        const QString key = value.toString();
        if (!scenes.contains(key))
            scenes.append(key);
    }
    QStringList folders;
    for (const QVariant &value : folderSelections) {
        const QVariantMap selection = value.toMap();
        const QString folderKey = selection.value(QStringLiteral("folderKey")).toString();
        const QString scope = selection.value(QStringLiteral("scope")).toString();
        // An unknown folder, or one of the type not shown, gives an empty map here; its missing
        // "valid" reads as false and the whole request is refused.
        const QVariantMap info = sceneFolderDeleteInfo(folderKey);
        const bool withScenes = scope == QLatin1String("withScenes");
        if (!info.value(QStringLiteral("valid")).toBool() || (!withScenes && scope != QLatin1String("folderOnly"))) {
            setUserMessage(QStringLiteral("待删除文件夹或删除范围无效。"), Error);
            return false;
        }
        // This scope takes the key of the one folder only, without its subfolders and without its
        // scenes.
        if (!withScenes) {
            if (!folders.contains(folderKey))
                folders.append(folderKey);
            continue;
        }
        // Removing a folder with its scenes is all or nothing: one blocked scene anywhere below it
        // refuses the whole request, while no command has run yet.
        const QVariantList blocked = info.value(QStringLiteral("blockedSceneItems")).toList();
        if (!blocked.isEmpty()) {
            setUserMessage(QStringLiteral("文件夹“%1”中有 %2 个场景不能删除，请改为仅删除文件夹。")
                               .arg(info.value(QStringLiteral("name")).toString(), QString::number(blocked.size())),
                           Warning);
            return false;
        }
        // With nothing blocked, these are all the scenes found under the folder. Overlapping
        // selections, such as a folder and its parent, bring the same keys again, which the test
        // drops.
        for (const QVariant &key : info.value(QStringLiteral("deletableSceneKeys")).toList()) {
            if (!scenes.contains(key.toString()))
                scenes.append(key.toString());
        }
        for (const QVariant &key : info.value(QStringLiteral("folderKeysDeepestFirst")).toList()) {
            if (!folders.contains(key.toString()))
                folders.append(key.toString());
        }
    }
    // The lists of several selections were joined one after the other, so a parent from one may
    // stand before its child from another. The order is therefore made once more over all of them.
    folders = foldersDeepestFirst(folders, mSceneFolderItems);

    // Needed for keys that were passed in directly and have not been through
    // sceneFolderDeleteInfo. Each must still have a row, and that row must be deletable.
    for (const QString &key : qAsConst(scenes)) {
        const auto row =
            std::find_if(mSceneRows.cbegin(), mSceneRows.cend(), [&key](const auto &r) { return r.id == key; });
        if (row == mSceneRows.cend()) {
            setUserMessage(QStringLiteral("待删除场景已不存在，请刷新后重试。"), Warning);
            return false;
        }
        if (!row->deletable) {
            // The reason held by the row goes first; the general text with the scene's name is for
            // a row that has none.
            setUserMessage(row->deleteBlockedReason.isEmpty() ? QStringLiteral("场景“%1”当前不能删除。").arg(row->name)
                                                              : row->deleteBlockedReason,
                           Warning);
            return false;
        }
    }

    // A changed draft may only go together with its own scene.
    if (sceneDraftActive()) {
        // Rebuilds the library key of the draft's scene so that it can be looked up among the
        // collected keys; for a fragment draft an empty type is passed.
        const QString draftKey = sceneKey(continuousDraftActive() ? QLatin1String(Continuous) : QString(),
                                          draftSourceSceneId());
        if (sceneDraftDirty() && !scenes.contains(draftKey)) {
            setUserMessage(QStringLiteral("请先保存或取消当前场景修改，再批量删除其他场景。"), Warning);
            return false;
        }
        // Reached with a clean draft or with one whose scene is removed as well. It comes after
        // all the other checks, so a selection refused above leaves the draft open.
        if (!cancelSceneDraft())
            return false;
    }
    return runRemovalBatch(scenes, folders);
}

// Relies on removeSceneLibraryItems for keys that are distinct and deletable, for folders ordered
// deepest first and for a closed draft. True means that each removal, the end of the transaction
// and the write of the scene list succeeded.
bool TrovaAutoWorkspaceController::runRemovalBatch(const QStringList &scenes, const QStringList &folders)
{
    const TrovaAutoWorkspaceCommandResult begin = mProjectOpenService->runWorkspaceCommand(
        QLatin1String(Command::HistoryTransactionBegin), {{QLatin1String(Payload::Label), BatchRemovalTitle}});
    // Nothing has been changed and no transaction is open at this point, so neither an end nor an
    // undo is due.
    if (!begin.success) {
        setUserMessage(begin.message, begin.level);
        return false;
    }
    int removedScenes = 0;
    int removedFolders = 0;
    // Keeps the answer of the command that failed for the message below. Whether there is one is
    // told by the flag, since the message of a failure may be empty.
    TrovaAutoWorkspaceCommandResult failure;
    bool failed = false;
    for (const QString &key : scenes) {
        const TrovaAutoWorkspaceCommandResult result = mProjectOpenService->runWorkspaceCommand(
            QLatin1String(isContinuousKey(key) ? Command::ContinuousRemove : Command::SceneRemove),
            {{QLatin1String(Payload::SceneId), qlonglong(sceneIdOfKey(key))}});
        // The first failure ends the loop: the batch is going to be taken back, so further
        // removals would be of no use.
        if (!result.success) {
            failure = result;
            failed = true;
            break;
        }
        ++removedScenes;
    }
    // The flag in the condition skips the folders altogether once a scene has failed. Going
    // through the list in order keeps each folder behind the ones nested in it.
    for (int i = 0; !failed && i < folders.size(); ++i) {
        const TrovaAutoWorkspaceCommandResult result =
            mProjectOpenService->runWorkspaceCommand(QLatin1String(Command::SceneLibraryFolderRemove),
                                                     {{QLatin1String(Payload::FolderId), folderIdOfKey(folders[i])}});
        if (!result.success) {
            failure = result;
            failed = true;
            break;
        }
        ++removedFolders;
    }
    // Sent whether or not a removal failed, because the transaction opened above must be closed in
    // both cases. The undo below relies on that, as it takes the batch back as one step.
    const TrovaAutoWorkspaceCommandResult end =
        mProjectOpenService->runWorkspaceCommand(QLatin1String(Command::HistoryTransactionEnd), {});

    if (!failed && end.success) {
        // A failed write makes persistSceneList undo the latest step, which is now the closed
        // transaction with all its removals. Returning here leaves selection and open folders as
        // they were.
        if (!persistSceneList(BatchRemovalTitle))
            return false;
        if (scenes.contains(mSelectedSceneId))
            clearSceneSelection();
        for (const QString &key : folders)
            mExpandedFolderKeys.remove(key);
        // The history comes from the answer to the end command, since the answers to the single
        // removals date from inside the transaction.
        applyHistoryFromCommandResult(end);
        const QString message = QStringLiteral("已删除 %1 个场景、%2 个文件夹。")
                                    .arg(QString::number(removedScenes), QString::number(removedFolders));
        setUserMessage(message, Info);
        appendOperationLog(BatchRemovalTitle, Edit, QStringLiteral("完成"), message, Info);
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
        // At least one removal went through, so the closed transaction holds something to undo. If
        // the third of three scenes fails, removedScenes is 2 and this one undo brings both back.
        const TrovaAutoWorkspaceCommandResult undo =
            mProjectOpenService->runWorkspaceCommand(QLatin1String(Command::HistoryUndo), {});
        message = undo.success ? failure.message
                               : QStringLiteral("批量删除失败：%1；回滚也失败，删除前状态未能恢复：%2")
                                     .arg(failure.message, undo.message);
    } else {
        // The very first removal failed, so the batch changed nothing. No undo is sent, because it
        // could take back the step before the batch.
        message = failure.message;
    }
    // The message can be empty only when the host gave no text for the failure and either the undo
    // succeeded or nothing had been removed. In both cases it is true that the former state is
    // there again, as the substitute text says.
    setUserMessage(message.isEmpty() ? QStringLiteral("批量删除失败，已恢复删除前状态。") : message, Error);
    return false;
}
