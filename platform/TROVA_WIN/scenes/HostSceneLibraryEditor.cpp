/*
 * Applies edits to a scene library held by reference and answers each with a text that is empty on
 * success. A public edit checks its input, writes the changed or added records, then renumbers the
 * lists where needed so positions run from 0 without gaps. folderChildren and folderScenes turn
 * stored positions into ordered id lists, and changeScene hides the difference between the two
 * scene record types. Id 0 stands for the root when it names a parent, and for a record not yet
 * added when it is a record's own id.
 */
#include "HostSceneLibraryEditor.h"

#include <QHash>

#include <algorithm>

using TROVA_NET::RoadContinuousScene;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadSceneFolder;

namespace {

using SceneType = TROVA_NET::RoadSceneType;

// Counts Unicode code points, not QChars: a character outside the basic plane takes two QChars but
// counts once against the name limit.
int characterCount(const QString &text)
{
    return text.toUcs4().size();
}

// The first `count` characters, never half of one.
QString leftCharacters(const QString &text, int count)
{
    // Cutting the UCS-4 form keeps surrogate pairs whole; qMin leaves a text shorter than `count`
    // as it is.
    const QVector<uint> characters = text.toUcs4();
    return QString::fromUcs4(characters.constData(), qMin(count, characters.size()));
}

// Sorts ids by position, and equal positions by the key the workbench shows
// them under, as its tree does.
void sortByPlace(QVector<qint64> &ids, const QString &prefix, const std::function<int(qint64)> &orderIndex)
{
    // std::sort is not stable, so the second key is what makes the order repeatable. It compares
    // as text: at equal positions ids 9 and 10 come out as 10, 9, because "folder:10" sorts before
    // "folder:9".
    std::sort(ids.begin(), ids.end(), [&](qint64 a, qint64 b) {
        const int orderA = orderIndex(a);
        const int orderB = orderIndex(b);
        return orderA != orderB ? orderA < orderB : prefix + QString::number(a) < prefix + QString::number(b);
    });
}

QString scenePrefix(SceneType type)
{
    return type == SceneType::Continuous ? QStringLiteral("continuous:") : QStringLiteral("scene:");
}

// In a list of three, index -1 lands at 0 and 99 at 3, the end. The id must not be in the list
// already, or renumbering would visit it twice.
void insertClamped(QVector<qint64> &order, int index, qint64 id)
{
    order.insert(qBound(0, index, order.size()), id);
}

// The id of an added record; 0 when it was refused.
template<typename Record>
qint64 idOf(const Record *record)
{
    return record ? record->id : 0;
}

} // namespace

HostSceneLibraryEditor::HostSceneLibraryEditor(TROVA_NET::RoadSceneLibrary &library)
    : mLibrary(library)
{
}

// Only what changes is stored again.
template<typename Change>
QString HostSceneLibraryEditor::changeScene(SceneType type, qint64 id, Change change)
{
    QString error;
    // The change is made on a copy, and operator== against the untouched `before` decides whether
    // the library is written. The lambda is generic because the two scene types have separate
    // records, so `change` must accept either.
    const auto changed = [&change](auto scene) {
        const auto before = scene;
        change(scene);
        return std::make_pair(scene, !(scene == before));
    };
    // The id must name an existing scene of this type. moveScene and renameScene establish that
    // first; the renumbering passes ids it got from folderScenes or copyScene.
    if (type == SceneType::Continuous) {
        const auto [scene, differs] = changed(*mLibrary.continuousScene(id));
        if (differs && !mLibrary.updateContinuousScene(scene, &error))
            return error;
    } else {
        const auto [scene, differs] = changed(*mLibrary.fragmentScene(id));
        if (differs && !mLibrary.updateFragmentScene(scene, &error))
            return error;
    }
    return {};
}

QString HostSceneLibraryEditor::typeWord(SceneType type)
{
    return type == SceneType::Continuous ? QStringLiteral("连续场景") : QStringLiteral("片段式场景");
}

QString HostSceneLibraryEditor::createFolder(SceneType type, const QString &name, qint64 parentId, qint64 *id)
{
    QString trimmed;
    QString error = checkName(name, &trimmed);
    // The parent is looked at only when the name is usable, so the user gets one reason at a time.
    if (error.isEmpty())
        error = checkTarget(type, parentId);
    if (!error.isEmpty())
        return error;
    if (folderNameTaken(type, parentId, trimmed, 0))
        return QStringLiteral("同一位置已有名为“%1”的文件夹。").arg(trimmed);
    // Read before the folder is added, so its size is the new position: three folders give the new
    // one position 3. The id is then appended once, and renumbering also closes gaps left among
    // the older ones.
    QVector<qint64> order = folderChildren(type, parentId);
    const RoadSceneFolder *folder = mLibrary.addFolder({0, type, trimmed, parentId, order.size()}, &error);
    if (!folder)
        return error;
    *id = folder->id;
    order.append(folder->id);
    return renumberFolders(order);
}

QString HostSceneLibraryEditor::renameFolder(qint64 id, const QString &name)
{
    const RoadSceneFolder *folder = mLibrary.folder(id);
    if (!folder)
        return QStringLiteral("场景文件夹 %1 不存在。").arg(id);
    QString trimmed;
    QString error = checkName(name, &trimmed);
    if (!error.isEmpty())
        return error;
    // Passing the folder's own id keeps it from clashing with itself, for instance when the new
    // name equals the old one after trimming.
    if (folderNameTaken(folder->sceneType, folder->parentId, trimmed, id))
        return QStringLiteral("同一位置已有名为“%1”的文件夹。").arg(trimmed);
    RoadSceneFolder renamed = *folder;
    renamed.name = trimmed;
    mLibrary.updateFolder(renamed, &error);
    return error;
}

QString HostSceneLibraryEditor::moveFolder(qint64 id, qint64 parentId, int targetIndex)
{
    const RoadSceneFolder *folder = mLibrary.folder(id);
    if (!folder)
        return QStringLiteral("场景文件夹 %1 不存在。").arg(id);
    const SceneType type = folder->sceneType;
    QString error = checkTarget(type, parentId);
    if (!error.isEmpty())
        return error;
    // Climbs from the new parent to the root. Moving folder 3 into 8, where 8 lies in 5 and 5 in
    // 3, visits 8, 5, 3 and is refused. Without this the parents would form a ring, and a climb
    // like this one would never end.
    for (qint64 ancestor = parentId; ancestor; ancestor = mLibrary.folder(ancestor)->parentId) {
        if (ancestor == id)
            return QStringLiteral("不能把文件夹“%1”移入它自己或它里面的文件夹。").arg(folder->name);
    }
    // With its own id excluded, a folder can be reordered within the parent it already has.
    if (folderNameTaken(type, parentId, folder->name, id))
        return QStringLiteral("目标位置已有名为“%1”的文件夹。").arg(folder->name);
    // Noted before the update, since the stored record holds the new parent afterwards.
    const qint64 oldParentId = folder->parentId;
    RoadSceneFolder moved = *folder;
    moved.parentId = parentId;
    if (!mLibrary.updateFolder(moved, &error))
        return error;
    // Read after the update, so the folder is already in the list. It is taken out first, which
    // makes targetIndex count among the other folders: from A, B, C, moving A to 1 gives B, A, C.
    QVector<qint64> order = folderChildren(type, parentId);
    order.removeOne(id);
    insertClamped(order, targetIndex, id);
    error = renumberFolders(order);
    // Closes the gap in the folder it left; within one parent the list has just been numbered.
    if (error.isEmpty() && oldParentId != parentId)
        error = renumberFolders(folderChildren(type, oldParentId));
    return error;
}

QString HostSceneLibraryEditor::removeFolder(qint64 id)
{
    const RoadSceneFolder *folder = mLibrary.folder(id);
    if (!folder)
        return QStringLiteral("场景文件夹 %1 不存在。").arg(id);
    const SceneType type = folder->sceneType;
    const qint64 parentId = folder->parentId;
    // What the folder holds moves up, after what its parent holds.
    QVector<qint64> folders = folderChildren(type, parentId);
    // Taken out now because the final renumbering runs after the record is gone and looks up each
    // id in this list.
    folders.removeOne(id);
    // The range is one list taken before the loop, so moving children out does not shorten it
    // underway.
    for (qint64 child : folderChildren(type, id)) {
        RoadSceneFolder moved = *mLibrary.folder(child);
        // Excluding `id` lets a child carry the same name as the folder being removed, which is
        // about to free it.
        if (folderNameTaken(type, parentId, moved.name, id))
            return QStringLiteral("文件夹“%1”中的文件夹“%2”与上一级中的文件夹重名，请先重命名。")
                .arg(folder->name, moved.name);
        // Only the parent changes here; the child keeps its old position number until
        // renumberFolders at the end.
        moved.parentId = parentId;
        QString error;
        if (!mLibrary.updateFolder(moved, &error))
            return error;
        folders.append(child);
    }
    // This list only supplies the target index: with two scenes in the parent, the first one moved
    // goes to 2, the next to 3. moveScene itself stores them and renumbers both folders.
    QVector<qint64> scenes = folderScenes(type, parentId);
    for (qint64 scene : folderScenes(type, id)) {
        const QString error = moveScene(type, scene, parentId, scenes.size());
        if (!error.isEmpty())
            return error;
        scenes.append(scene);
    }
    QString error;
    // Comes after both loops, when no folder or scene names this one as its parent any longer.
    if (!mLibrary.removeFolder(id, &error))
        return error;
    return renumberFolders(folders);
}

QString HostSceneLibraryEditor::checkNewScene(SceneType type, const QString &name, qint64 folderId,
                                              QString *trimmed) const
{
    QString error = checkName(name, trimmed);
    if (error.isEmpty())
        error = checkTarget(type, folderId);
    // Evaluated only after checkName has filled `trimmed`. The clash is sought across all folders
    // of the type, while a folder's name is compared with its siblings only.
    if (error.isEmpty() && sceneNameTaken(type, *trimmed, 0))
        error = QStringLiteral("已有名为“%1”的%2。").arg(*trimmed, typeWord(type));
    return error;
}

QString HostSceneLibraryEditor::createFragmentScene(const QString &name, qint64 folderId, qint64 *id)
{
    QString trimmed;
    QString error = checkNewScene(SceneType::Fragment, name, folderId, &trimmed);
    if (!error.isEmpty())
        return error;
    // The number of scenes present is the index of the end: none gives 0, four give 4. The
    // existing scenes keep their numbers, so no renumbering follows.
    const QVector<qint64> order = folderScenes(SceneType::Fragment, folderId);
    const RoadFragmentScene *scene =
        mLibrary.addFragmentScene(RoadFragmentScene::draft(trimmed, folderId, order.size()), &error);
    if (!scene)
        return error;
    *id = scene->id;
    return {};
}

QString HostSceneLibraryEditor::createContinuousScene(const QString &name, qint64 folderId,
                                                      const RoadContinuousScene &content, qint64 *id)
{
    QString trimmed;
    QString error = checkNewScene(SceneType::Continuous, name, folderId, &trimmed);
    if (!error.isEmpty())
        return error;
    // Starts from the content so that what it runs is carried over, then replaces identity and
    // place. A stored scene can therefore serve as content without its id, name or position
    // leaking into the new one.
    RoadContinuousScene scene = content;
    scene.id = 0;
    scene.name = trimmed;
    scene.folderId = folderId;
    scene.orderIndex = folderScenes(SceneType::Continuous, folderId).size();
    const RoadContinuousScene *added = mLibrary.addContinuousScene(scene, &error);
    if (!added)
        return error;
    *id = added->id;
    return {};
}

QString HostSceneLibraryEditor::moveScene(SceneType type, qint64 id, qint64 folderId, int targetIndex)
{
    qint64 oldFolderId = 0;
    int oldIndex = 0;
    // Serves as the existence check and also notes the old folder, which the change below
    // overwrites.
    if (!scenePlace(type, id, &oldFolderId, &oldIndex))
        return QStringLiteral("%1 %2 不存在。").arg(typeWord(type)).arg(id);
    QString error = checkTarget(type, folderId);
    if (!error.isEmpty())
        return error;
    // No name check is needed, because scene names are unique per type across all folders. When
    // the folder stays the same the records compare equal and nothing is stored here.
    error = changeScene(type, id, [folderId](auto &scene) { scene.folderId = folderId; });
    if (!error.isEmpty())
        return error;
    // As with folders, the scene is lifted out before it is put back, so targetIndex counts among
    // the other scenes.
    QVector<qint64> order = folderScenes(type, folderId);
    order.removeOne(id);
    insertClamped(order, targetIndex, id);
    error = renumberScenes(type, order);
    if (error.isEmpty() && oldFolderId != folderId)
        error = renumberScenes(type, folderScenes(type, oldFolderId));
    return error;
}

QString HostSceneLibraryEditor::renameScene(SceneType type, qint64 id, const QString &name)
{
    // Tests for null because that is how sceneName reports a missing scene; an empty name that is
    // not null would still count as existing.
    if (sceneName(type, id).isNull())
        return QStringLiteral("%1 %2 不存在。").arg(typeWord(type)).arg(id);
    QString trimmed;
    QString error = checkName(name, &trimmed);
    if (!error.isEmpty())
        return error;
    if (sceneNameTaken(type, trimmed, id))
        return QStringLiteral("已有名为“%1”的%2。").arg(trimmed, typeWord(type));
    return changeScene(type, id, [&trimmed](auto &scene) { scene.name = trimmed; });
}

QString HostSceneLibraryEditor::removeScene(SceneType type, qint64 id)
{
    // The folder must be read while the scene still exists. Removing the middle of positions 0, 1,
    // 2 leaves 0, 2, which the last line turns into 0, 1.
    qint64 folderId = 0;
    int index = 0;
    if (!scenePlace(type, id, &folderId, &index))
        return QStringLiteral("%1 %2 不存在。").arg(typeWord(type)).arg(id);
    QString error;
    if (type == SceneType::Continuous) {
        mLibrary.removeContinuousScene(id, &error);
    } else {
        // Segments refer to fragment scenes by id, so removing one in use would leave a segment
        // with nothing to run. The message names the first user found.
        for (const RoadContinuousScene &scene : mLibrary.continuousScenes()) {
            if (scene.runsFragment(id))
                return QStringLiteral("片段式场景“%1”被连续场景“%2”使用，不能删除。")
                    .arg(sceneName(type, id), scene.name);
        }
        mLibrary.removeFragmentScene(id, &error);
    }
    if (!error.isEmpty())
        return error;
    return renumberScenes(type, folderScenes(type, folderId));
}

QString HostSceneLibraryEditor::duplicateFolder(qint64 id)
{
    const RoadSceneFolder *folder = mLibrary.folder(id);
    if (!folder)
        return QStringLiteral("场景文件夹 %1 不存在。").arg(id);
    // Held by value, as its fields are still needed while copies are being added to the library.
    const RoadSceneFolder original = *folder;
    // Read before copying, so the copy is not in it yet and goes in exactly once. An original at
    // position 2 gives the copy 3, and the siblings after it move down by one.
    QVector<qint64> order = folderChildren(original.sceneType, original.parentId);
    const int index = order.indexOf(id) + 1;
    const QString name = copyName(original.name, [&](const QString &candidate) {
        return folderNameTaken(original.sceneType, original.parentId, candidate, 0);
    });
    qint64 copyId = 0;
    const QString error = copyFolder(id, original.parentId, name, index, &copyId);
    if (!error.isEmpty())
        return error;
    insertClamped(order, index, copyId);
    return renumberFolders(order);
}

QString HostSceneLibraryEditor::duplicateScene(SceneType type, qint64 id, qint64 folderId, int targetIndex)
{
    if (sceneName(type, id).isNull())
        return QStringLiteral("%1 %2 不存在。").arg(typeWord(type)).arg(id);
    QString error = checkTarget(type, folderId);
    if (!error.isEmpty())
        return error;
    // Read before copyScene adds to the same folder. The copy is first stored at the end and gets
    // its real position from the renumbering.
    QVector<qint64> order = folderScenes(type, folderId);
    qint64 copyId = 0;
    error = copyScene(type, id, folderId, order.size(), &copyId);
    if (!error.isEmpty())
        return error;
    insertClamped(order, targetIndex, copyId);
    return renumberScenes(type, order);
}

// The outputs are written only when the scene exists. The index is the place in the sorted list,
// not the stored orderIndex, so it is right even where stored numbers have gaps or repeat.
bool HostSceneLibraryEditor::scenePlace(SceneType type, qint64 id, qint64 *folderId, int *index) const
{
    if (type == SceneType::Continuous) {
        const RoadContinuousScene *scene = mLibrary.continuousScene(id);
        if (!scene)
            return false;
        *folderId = scene->folderId;
    } else {
        const RoadFragmentScene *scene = mLibrary.fragmentScene(id);
        if (!scene)
            return false;
        *folderId = scene->folderId;
    }
    *index = folderScenes(type, *folderId).indexOf(id);
    return true;
}

QVector<qint64> HostSceneLibraryEditor::folderChildren(SceneType type, qint64 parentId) const
{
    QVector<qint64> ids;
    for (const RoadSceneFolder &folder : mLibrary.folders()) {
        if (folder.sceneType == type && folder.parentId == parentId)
            ids.append(folder.id);
    }
    // The sort looks positions up by id; each id was just collected from the library, so the
    // lookup finds its record.
    sortByPlace(ids, QStringLiteral("folder:"), [this](qint64 id) { return mLibrary.folder(id)->orderIndex; });
    return ids;
}

QVector<qint64> HostSceneLibraryEditor::folderScenes(SceneType type, qint64 folderId) const
{
    QVector<qint64> ids;
    if (type == SceneType::Continuous) {
        for (const RoadContinuousScene &scene : mLibrary.continuousScenes()) {
            if (scene.folderId == folderId)
                ids.append(scene.id);
        }
        sortByPlace(ids, scenePrefix(type), [this](qint64 id) { return mLibrary.continuousScene(id)->orderIndex; });
    } else {
        for (const RoadFragmentScene &scene : mLibrary.fragmentScenes()) {
            if (scene.folderId == folderId)
                ids.append(scene.id);
        }
        sortByPlace(ids, scenePrefix(type), [this](qint64 id) { return mLibrary.fragmentScene(id)->orderIndex; });
    }
    return ids;
}

QString HostSceneLibraryEditor::renumberFolders(const QVector<qint64> &order)
{
    QString error;
    for (int index = 0; index < order.size(); ++index) {
        RoadSceneFolder folder = *mLibrary.folder(order[index]);
        // Skipping folders already in place keeps an append or a small move from rewriting the
        // whole list.
        if (folder.orderIndex == index)
            continue;
        folder.orderIndex = index;
        if (!mLibrary.updateFolder(folder, &error))
            return error;
    }
    return {};
}

QString HostSceneLibraryEditor::renumberScenes(SceneType type, const QVector<qint64> &order)
{
    for (int index = 0; index < order.size(); ++index) {
        // changeScene stores only scenes whose position really differs, so no check is needed
        // here.
        const QString error = changeScene(type, order[index], [index](auto &scene) { scene.orderIndex = index; });
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString HostSceneLibraryEditor::checkName(const QString &name, QString *trimmed)
{
    *trimmed = name.trimmed();
    // Trimming came first, so a name of blanks alone is refused here, while a line break at either
    // end is simply dropped and never reaches the control check.
    if (trimmed->isEmpty())
        return QStringLiteral("名称不能为空。");
    if (characterCount(*trimmed) > MaximumNameLength)
        return QStringLiteral("名称不能超过 %1 个字符。").arg(MaximumNameLength);
    // The line and paragraph separators, U+2028 and U+2029, have Unicode categories of their own
    // and are not control characters, so they are tested by value.
    const bool control = std::any_of(trimmed->cbegin(), trimmed->cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (control)
        return QStringLiteral("名称不能包含换行或其他控制字符。");
    return {};
}

QString HostSceneLibraryEditor::checkTarget(SceneType type, qint64 folderId) const
{
    // The root has no record to look up and takes folders and scenes of both types.
    if (folderId == 0)
        return {};
    const RoadSceneFolder *folder = mLibrary.folder(folderId);
    if (!folder)
        return QStringLiteral("场景文件夹 %1 不存在。").arg(folderId);
    if (folder->sceneType != type)
        return QStringLiteral("文件夹“%1”存放%2，不能放入%3。")
            .arg(folder->name, typeWord(folder->sceneType), typeWord(type));
    return {};
}

bool HostSceneLibraryEditor::folderNameTaken(SceneType type, qint64 parentId, const QString &name, qint64 except) const
{
    // `except` leaves out the folder that already owns the name; callers pass 0 when the name is
    // for a new one. The comparison is case-sensitive.
    const QVector<RoadSceneFolder> folders = mLibrary.folders();
    return std::any_of(folders.cbegin(), folders.cend(), [&](const RoadSceneFolder &folder) {
        return folder.id != except && folder.sceneType == type && folder.parentId == parentId && folder.name == name;
    });
}

bool HostSceneLibraryEditor::sceneNameTaken(SceneType type, const QString &name, qint64 except) const
{
    if (type == SceneType::Continuous) {
        const QVector<RoadContinuousScene> scenes = mLibrary.continuousScenes();
        return std::any_of(scenes.cbegin(), scenes.cend(),
                           [&](const auto &scene) { return scene.id != except && scene.name == name; });
    }
    const QVector<RoadFragmentScene> scenes = mLibrary.fragmentScenes();
    return std::any_of(scenes.cbegin(), scenes.cend(),
                       [&](const auto &scene) { return scene.id != except && scene.name == name; });
}

// A null text when there is no such scene.
QString HostSceneLibraryEditor::sceneName(SceneType type, qint64 id) const
{
    if (type == SceneType::Continuous) {
        const RoadContinuousScene *scene = mLibrary.continuousScene(id);
        return scene ? scene->name : QString();
    }
    const RoadFragmentScene *scene = mLibrary.fragmentScene(id);
    return scene ? scene->name : QString();
}

QString HostSceneLibraryEditor::copyName(const QString &name, const std::function<bool(const QString &)> &taken) const
{
    // A free name is kept unchanged.
    if (!taken(name))
        return name;
    for (int number = 1;; ++number) {
        // The first suffix carries no number and the next is 2: copies of “A” become “A 副本”, “A 副本
        // 2”, “A 副本 3”.
        const QString suffix = number == 1 ? QStringLiteral(" 副本") : QStringLiteral(" 副本 %1").arg(number);
        // Shortens the base rather than the suffix, so the result stays within the limit and
        // candidates still differ. “ 副本” is 3 characters, leaving 61 for the base; “ 副本 2” is 5,
        // leaving 59. Trimming avoids a double blank where the cut falls behind a space.
        const QString base = leftCharacters(name, MaximumNameLength - characterCount(suffix)).trimmed();
        const QString candidate = base + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

QString HostSceneLibraryEditor::copyFolder(qint64 id, qint64 parentId, const QString &name, int index, qint64 *copyId)
{
    // The record and both lists are taken before anything is added, so the copying works from the
    // folder as it was.
    const RoadSceneFolder original = *mLibrary.folder(id);
    const QVector<qint64> children = folderChildren(original.sceneType, id);
    const QVector<qint64> scenes = folderScenes(original.sceneType, id);
    QString error;
    const RoadSceneFolder *copy = mLibrary.addFolder({0, original.sceneType, name, parentId, index}, &error);
    if (!copy)
        return error;
    *copyId = copy->id;
    for (int i = 0; i < children.size(); ++i) {
        qint64 childCopy = 0;
        // Subfolders keep their names, since their parent is new and holds only copies of siblings
        // whose names already differed. Passing `i` numbers them 0, 1, … at once, so the copy
        // needs no renumbering.
        error = copyFolder(children[i], *copyId, mLibrary.folder(children[i])->name, i, &childCopy);
        if (!error.isEmpty())
            return error;
    }
    for (int i = 0; i < scenes.size(); ++i) {
        qint64 sceneCopy = 0;
        // Scenes do get new names, because theirs must be unique across the whole type and the
        // originals remain.
        error = copyScene(original.sceneType, scenes[i], *copyId, i, &sceneCopy);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString HostSceneLibraryEditor::copyScene(SceneType type, qint64 id, qint64 folderId, int index, qint64 *copyId)
{
    // The original itself occupies its name, so the copy ends up with a suffix.
    const QString name =
        copyName(sceneName(type, id), [&](const QString &candidate) { return sceneNameTaken(type, candidate, 0); });
    const auto copied = [&](auto scene) {
        scene.id = 0;
        scene.name = name;
        scene.folderId = folderId;
        scene.orderIndex = index;
        return scene;
    };
    // A fragment scene's copied routes, pedestrian area routes, obstacles and
    // lamps get ids of
    // their own; its triggers follow their ego routes to the new ids.
    const auto copiedFragment = [&](RoadFragmentScene scene) {
        // One running id serves routes, pedestrian routes, obstacles and lamps alike. Starting at
        // 40, routes 5 and 6 become 40 and 41, and an obstacle after them 42.
        qint64 next = mLibrary.nextRouteId();
        QHash<qint64, qint64> newIds;
        const auto renumber = [&](qint64 &id) {
            newIds.insert(id, next);
            id = next;
            // Once the library offers no positive id, every further element gets 0 rather than an
            // invented number.
            next = next > 0 ? next + 1 : 0;
        };
        for (TROVA_NET::RoadSceneRoute &route : scene.routes)
            renumber(route.id);
        for (TROVA_NET::RoadScenePedestrianRoute &route : scene.pedestrianRoutes)
            renumber(route.id);
        for (TROVA_NET::RoadSceneObstacle &obstacle : scene.obstacles)
            renumber(obstacle.id);
        for (TROVA_NET::RoadSceneLamp &lamp : scene.lamps)
            renumber(lamp.id);
        // A second pass, because a trigger may name a route that comes later in the list and has
        // no new id until all are renumbered. With 6 renumbered to 41, a trigger on 6 now names
        // 41; one naming an id outside this scene becomes 0.
        for (TROVA_NET::RoadSceneRoute &route : scene.routes)
            route.trigger.executiveRoutingId = newIds.value(route.trigger.executiveRoutingId, 0);
        return copied(scene);
    };
    QString error;
    const qint64 added = type == SceneType::Continuous
                             ? idOf(mLibrary.addContinuousScene(copied(*mLibrary.continuousScene(id)), &error))
                             : idOf(mLibrary.addFragmentScene(copiedFragment(*mLibrary.fragmentScene(id)), &error));
    // idOf turns a refused record into 0, so `error` holds the reason and `copyId` stays
    // untouched.
    if (!added)
        return error;
    *copyId = added;
    return {};
}
