/*
 * Turns the library lists of a snapshot into flat scene rows and those into the rows of
 * sceneModel. takeLibrary() stores the slice, rebuildSceneRows() derives mSceneRows from it, and
 * rebuildSceneLibraryTree() passes both, with the type, search text and open folders, to the tree
 * builder. They must run in that order, since each step reads what the one before it stored. The
 * setters change one of those inputs and rebuild the tree, while the reset and forget methods drop
 * state and leave the rebuild to their caller. Folder summaries are worked out from the slice and
 * mSceneRows on each call, so nothing there needs refreshing.
 */
#include "TrovaAutoSceneLibrary.h"

#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoSceneLibraryTree.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"

#include <QHash>

#include <algorithm>

// The scene library as QML reads and steers it: the scene rows of the last
// full snapshot, the tree rows of sceneModel, the type shown, the search,
// folders opened and closed, and the key lists and folder summaries the
// panel's selection modes need.

using namespace TrovaAutoSceneLibraryKeys;

namespace {

// Builds the list row of a fragment scene. usedBy holds the names of the continuous scenes that
// play it. The node type is left at the item's default, which sceneKeys() later compares with
// SceneNodeType.
TrovaAutoWorkspaceListItem fragmentRow(const QVariantMap &scene, const QStringList &usedBy)
{
    TrovaAutoWorkspaceListItem row;
    row.id = itemValue(scene, Item::Id).toString();
    row.name = itemValue(scene, Item::Name).toString();
    row.type = QLatin1String(Fragment);
    row.status = QStringLiteral("可运行");
    row.summary = QStringLiteral("1 主车 / %1 背景").arg(itemValue(scene, Item::ParticipantCount).toInt());
    row.warningLevel = QStringLiteral("info");
    // A fragment still in use is blocked here, and both sceneFolderDeleteInfo() and the batch
    // removal rely on these two fields. Used by A and B, it gives the reason with “A、B” in it.
    if (!usedBy.isEmpty()) {
        row.deletable = false;
        row.deleteBlockedReason = QStringLiteral("被连续场景“%1”引用").arg(usedBy.join(QStringLiteral("、")));
    }
    return row;
}

// A broken continuous scene still gets a row, marked as an error, so that it can be found and
// repaired. No deletion block is set here, so the item's default holds.
TrovaAutoWorkspaceListItem continuousRow(const QVariantMap &scene)
{
    const bool valid = itemValue(scene, Item::Valid).toBool();
    // The loop count is read only when the endless flag is off: a count of 3 shows as "循环 3 次".
    const QString loop = itemValue(scene, Item::InfiniteLoop).toBool()
                             ? QStringLiteral("无限循环")
                             : QStringLiteral("循环 %1 次").arg(itemValue(scene, Item::LoopCount).toInt());
    TrovaAutoWorkspaceListItem row;
    row.id = itemValue(scene, Item::Id).toString();
    row.name = itemValue(scene, Item::Name).toString();
    row.type = QLatin1String(Continuous);
    row.status = valid ? QStringLiteral("可运行") : QStringLiteral("待修复");
    row.summary =
        QStringLiteral("%1 个片段 / %2").arg(QString::number(itemValue(scene, Item::SegmentCount).toInt()), loop);
    row.warningLevel = valid ? QStringLiteral("info") : QStringLiteral("error");
    return row;
}

} // namespace

// The four collaborators are held by reference and must outlive the library.
TrovaAutoSceneLibrary::TrovaAutoSceneLibrary(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                             TrovaAutoWorkspacePanels &panels, TrovaAutoSceneDrafts &drafts)
    : mContext(context)
    , mMessages(messages)
    , mPanels(panels)
    , mDrafts(drafts)
{
    // A new scene's draft may have been listed.
    connect(&drafts, &TrovaAutoSceneDrafts::draftCancelled, this, [this](bool, bool newScene) {
        // Only the draft of a new scene asks for a rebuild here; the first flag of the signal is
        // not used.
        if (newScene)
            rebuildSceneLibraryTree(false);
    });
}

// Builds the whole tree from the current members and hands it to the model. It does not refresh
// mSceneRows, so after a new slice rebuildSceneRows() has to come first.
void TrovaAutoSceneLibrary::rebuildSceneLibraryTree(bool incremental)
{
    TrovaAutoSceneLibraryTree::Input input;
    input.folderItems = mLibrary.sceneFolderItems;
    input.placementItems = mLibrary.scenePlacementItems;
    input.sceneRows = mSceneRows;
    input.sceneType = mSceneTypeFilter;
    input.searchText = mSceneSearchText;
    input.expandedFolderKeys = mExpandedFolderKeys;
    const TrovaAutoSceneLibraryTree::Result tree = TrovaAutoSceneLibraryTree::build(input);

    // The counts are stored and announced before the model changes, and only when one of them
    // differs, so a folder toggle that leaves them alone raises no signal.
    if (tree.matchCount != mSceneSearchResultCount || tree.totalCount != mSceneSearchTotalCount) {
        mSceneSearchResultCount = tree.matchCount;
        mSceneSearchTotalCount = tree.totalCount;
        emit sceneSearchCountsChanged();
    }
    // Incremental updates keep the rows the view already has, which suits a folder toggle; a new
    // type or search text replaces the list.
    if (incremental)
        mSceneModel.updateItems(tree.rows);
    else
        mSceneModel.setItems(tree.rows);
    // Sent on every rebuild, even one that yields the same rows, and only after the model holds
    // them, so a listener can look rows up at once.
    emit treeRebuilt();
}

// The signal goes out before the tree is rebuilt, so a slot on it still finds the rows of the
// previous search; treeRebuilt() marks the new ones.
void TrovaAutoSceneLibrary::setSceneSearchText(const QString &sceneSearchText)
{
    if (sceneSearchText == mSceneSearchText)
        return;
    mSceneSearchText = sceneSearchText;
    emit sceneSearchTextChanged();
    rebuildSceneLibraryTree(false);
}

// Runs through its refusals in order and changes the type only when all are passed. It returns
// nothing, so a caller that needs the outcome compares sceneTypeFilter() afterwards, as
// setContinuousSceneFeatureEnabled() does.
void TrovaAutoSceneLibrary::setSceneTypeFilter(const QString &sceneTypeFilter)
{
    const bool continuous = sceneTypeFilter == QLatin1String(Continuous);
    if (!continuous && sceneTypeFilter != QLatin1String(Fragment)) {
        qWarning("Invalid TROVA DUDA scene type filter: %s", qUtf8Printable(sceneTypeFilter));
        return;
    }
    if (continuous && !mContinuousSceneFeatureEnabled) {
        mMessages.setUserMessage(QStringLiteral("请先在软件配置中开启连续式场景。"), QStringLiteral("warning"));
        return;
    }
    // Tested before the run lock and the draft, so choosing the type already shown during a run
    // neither warns nor closes a draft.
    if (sceneTypeFilter == mSceneTypeFilter)
        return;
    if (refuseSceneSwitchDuringRun())
        return;
    // An open draft belongs to a scene of the old list. If the drafts object will not give it up,
    // the type stays as it is.
    if (mContext.sceneDraftActive()
        && !mDrafts.discardCleanSceneDraft(QStringLiteral("switch-scene-type"), false, false))
        return;
    if (mContext.routeDrawingInProgress()) {
        mMessages.setUserMessage(QStringLiteral("正在绘制路径时不能切换场景类型。"), QStringLiteral("warning"));
        return;
    }
    // The type is set before the tab and the signal, so whoever reacts to either already reads the
    // new one.
    mSceneTypeFilter = sceneTypeFilter;
    mPanels.setRightTab(continuous ? QStringLiteral("chain") : QStringLiteral("participants"));
    emit sceneTypeFilterChanged();
    rebuildSceneLibraryTree(false);
    qInfo("TROVA DUDA scene type filter changed: %s right tab %s", qUtf8Printable(mSceneTypeFilter),
          qUtf8Printable(mPanels.rightTab()));
}

// QSet::remove() tells whether the key was there: an open folder is closed by it, and a closed one
// falls through to the insert.
void TrovaAutoSceneLibrary::toggleSceneFolder(const QString &folderKey)
{
    if (!isFolderKey(folderKey))
        return;
    if (!mExpandedFolderKeys.remove(folderKey))
        mExpandedFolderKeys.insert(folderKey);
    rebuildSceneLibraryTree(true);
}

// Reads mSceneRows rather than the model, so neither the search text nor a closed folder narrows
// the keys: "select all" covers the whole type.
QVariantList TrovaAutoSceneLibrary::sceneKeys() const
{
    QVariantList keys;
    for (const TrovaAutoWorkspaceListItem &row : mSceneRows) {
        if (row.type == mSceneTypeFilter && row.nodeType == QLatin1String(SceneNodeType))
            keys.append(row.id);
    }
    return keys;
}

// As sceneKeys(), less the scenes whose row is blocked, such as a fragment used by a continuous
// scene.
QVariantList TrovaAutoSceneLibrary::deletableSceneKeys() const
{
    QVariantList keys;
    for (const TrovaAutoWorkspaceListItem &row : mSceneRows) {
        if (row.type == mSceneTypeFilter && row.nodeType == QLatin1String(SceneNodeType) && row.deletable)
            keys.append(row.id);
    }
    return keys;
}

// Sums up what deleting the folder with its subtree would touch. An empty map, which has no
// "valid" entry, stands for a key that is malformed, unknown, or of the scene type not shown;
// removeSceneLibraryItems() tests for that.
QVariantMap TrovaAutoSceneLibrary::sceneFolderDeleteInfo(const QString &folderKey) const
{
    if (!isFolderKey(folderKey))
        return {};
    const qint64 folderId = idOfKey(folderKey, FolderPrefix);
    QString name;
    for (const QVariant &value : mLibrary.sceneFolderItems) {
        const QVariantMap folder = value.toMap();
        if (itemValue(folder, Item::Id).toString() == folderKey
            && itemValue(folder, Item::SceneType).toString() == mSceneTypeFilter) {
            name = itemValue(folder, Item::Name).toString();
            break;
        }
    }
    // The name doubles as the mark that the folder was found, so an empty one ends the summary
    // here.
    if (name.isEmpty())
        return {};

    // The subtree, breadth first, from one pass over the folders (QML asks
    // this for every folder row shown, and libraries nest thousands deep);
    // the visited ids make parent cycles harmless.
    QHash<qint64, QList<qint64>> children;
    // Maps each parent id to its direct children, for the shown type only, so the walk below needs
    // no further search through the folder list.
    for (const QVariant &value : mLibrary.sceneFolderItems) {
        const QVariantMap folder = value.toMap();
        if (itemValue(folder, Item::SceneType).toString() == mSceneTypeFilter)
            children[itemValue(folder, Item::ParentFolderId).toLongLong()].append(
                itemValue(folder, Item::RawId).toLongLong());
    }
    // Nothing is taken off the queue, so after the walk it holds the whole subtree, the folder
    // itself included. With 7 inside 5 and 9 inside 7, folder 5 gives the queue 5, 7, 9 and the
    // depths 0, 1, 2.
    QList<qint64> queue{folderId};
    QHash<qint64, int> depths{{folderId, 0}};
    // Walked by index because the loop body appends to the queue, which would invalidate
    // iterators.
    for (int next = 0; next < queue.size(); ++next) {
        const qint64 parent = queue.at(next);
        for (const qint64 child : children.value(parent)) {
            if (child > 0 && !depths.contains(child)) {
                depths.insert(child, depths.value(parent) + 1);
                queue.append(child);
            }
        }
    }
    // Points into mSceneRows, which stays unchanged during this const call; the first row wins if
    // an id occurs twice.
    QHash<QString, const TrovaAutoWorkspaceListItem *> rows;
    for (const TrovaAutoWorkspaceListItem &row : mSceneRows) {
        if (!rows.contains(row.id))
            rows.insert(row.id, &row);
    }

    QVariantList keys;
    QVariantList deletableKeys;
    QVariantList blocked;
    // A placement says which folder holds which scene. Scene ids are numbers, so the type has to
    // match as well before the key is formed.
    for (const QVariant &value : mLibrary.scenePlacementItems) {
        const QVariantMap placement = value.toMap();
        if (!depths.contains(itemValue(placement, Item::FolderId).toLongLong())
            || itemValue(placement, Item::SceneType).toString() != mSceneTypeFilter)
            continue;
        const QString key = sceneKey(mSceneTypeFilter, itemValue(placement, Item::SceneId).toLongLong());
        const TrovaAutoWorkspaceListItem *row = rows.value(key);
        // A placement whose scene has no row is left out of every list and count.
        if (!row)
            continue;
        keys.append(key);
        if (row->deletable)
            deletableKeys.append(key);
        else
            blocked.append(QVariantMap{{QStringLiteral("sceneKey"), key},
                                       {QStringLiteral("name"), row->name},
                                       {QStringLiteral("reason"), row->deleteBlockedReason}});
    }

    // Deepest first, so a folder comes after all folders inside it. Equal depths fall back to the
    // greater id, which keeps the order the same on each call: 5 holding 7 and 8, with 9 in 7,
    // gives 9, 8, 7, 5.
    QList<qint64> folders = queue;
    std::sort(folders.begin(), folders.end(), [&depths](qint64 a, qint64 b) {
        const int depthA = depths.value(a);
        const int depthB = depths.value(b);
        return depthA != depthB ? depthA > depthB : a > b;
    });
    QVariantList folderKeys;
    for (qint64 id : qAsConst(folders))
        folderKeys.append(QLatin1String(FolderPrefix) + QString::number(id));

    // folderCount includes the folder asked about, and sceneCount is the deletable and the blocked
    // scenes together.
    return {{QStringLiteral("valid"), true},
            {QStringLiteral("folderKey"), folderKey},
            {QStringLiteral("name"), name},
            {QStringLiteral("sceneKeys"), keys},
            {QStringLiteral("deletableSceneKeys"), deletableKeys},
            {QStringLiteral("blockedSceneItems"), blocked},
            {QStringLiteral("folderKeysDeepestFirst"), folderKeys},
            {QStringLiteral("folderCount"), folderKeys.size()},
            {QStringLiteral("sceneCount"), keys.size()},
            {QStringLiteral("blockedSceneCount"), blocked.size()}};
}

// True means refused, with the user already told and the log written, so the caller just returns.
bool TrovaAutoSceneLibrary::refuseSceneSwitchDuringRun()
{
    if (!mContext.sceneEditLocked())
        return false;
    const QString message = QStringLiteral("仿真进行中，不能切换场景，请先停止仿真");
    mMessages.setUserMessage(message, QStringLiteral("warning"));
    mMessages.appendOperationLog(QStringLiteral("场景切换阻止"), QStringLiteral("operation"), QStringLiteral("未执行"),
                                 message, QStringLiteral("warning"));
    return true;
}

// Returns whether the wanted state now holds, which is also true when nothing had to change.
bool TrovaAutoSceneLibrary::setContinuousSceneFeatureEnabled(bool enabled)
{
    if (enabled == mContinuousSceneFeatureEnabled)
        return true;
    // The continuous list may not stay on screen once the feature is off, so the type goes back
    // first. A run or a draft can refuse that; the flag then stays on and false is returned.
    if (!enabled && mSceneTypeFilter == QLatin1String(Continuous)) {
        setSceneTypeFilter(QLatin1String(Fragment));
        if (mSceneTypeFilter != QLatin1String(Fragment))
            return false;
    }
    mContinuousSceneFeatureEnabled = enabled;
    emit continuousSceneFeatureEnabledChanged();
    qInfo("TROVA DUDA continuous scene feature changed for current process: %s", enabled ? "true" : "false");
    return true;
}

TrovaAutoWorkspaceListItem TrovaAutoSceneLibrary::treeRow(const QString &key, bool *found) const
{
    return mSceneModel.itemById(key, found);
}

// Compares exactly, by case and spaces, and against the rows of the model rather than all of
// mSceneRows.
bool TrovaAutoSceneLibrary::treeHasSceneNamed(const QString &name) const
{
    const QVector<TrovaAutoWorkspaceListItem> &rows = mSceneModel.items();
    return std::any_of(rows.cbegin(), rows.cend(), [&name](const auto &row) {
        return row.nodeType == QLatin1String(SceneNodeType) && row.name == name;
    });
}

// Looks through the folders of both types. An unknown key and a blank name both give an empty
// string.
QString TrovaAutoSceneLibrary::folderName(const QString &folderKey) const
{
    for (const QVariant &value : mLibrary.sceneFolderItems) {
        const QVariantMap folder = value.toMap();
        if (itemValue(folder, Item::Id).toString() == folderKey)
            return itemValue(folder, Item::Name).toString().trimmed();
    }
    return {};
}

// Hands out the snapshot's own map, with its segments, which the list row does not carry; empty
// when the key is unknown.
QVariantMap TrovaAutoSceneLibrary::continuousSceneMap(const QString &key) const
{
    for (const QVariant &value : mLibrary.continuousSceneItems) {
        const QVariantMap scene = value.toMap();
        if (itemValue(scene, Item::Id).toString() == key)
            return scene;
    }
    return {};
}

// Stores the slice and rebuilds nothing. Folders opened or closed by the user survive a new
// snapshot, unless forgetRows() has asked for all to start open.
void TrovaAutoSceneLibrary::takeLibrary(const TrovaAutoLibrarySlice &library)
{
    mLibrary = library;
    if (!mExpandAllFolders)
        return;
    mExpandedFolderKeys.clear();
    for (const QVariant &value : qAsConst(mLibrary.sceneFolderItems)) {
        const QVariantMap folder = value.toMap();
        const QString key = itemValue(folder, Item::Id).toString();
        // Opens the folders of the type shown at this moment; those of the other type start
        // closed.
        if (itemValue(folder, Item::SceneType).toString() == mSceneTypeFilter && !key.isEmpty())
            mExpandedFolderKeys.insert(key);
    }
    // Used up by the first slice, so that later snapshots do not reopen what the user has closed.
    mExpandAllFolders = false;
}

// Derives the rows of both types from the stored slice, fragments first. Continuous scenes are
// read beforehand, as they decide which fragments may be deleted. The model shows the result after
// the next rebuildSceneLibraryTree().
void TrovaAutoSceneLibrary::rebuildSceneRows()
{
    QHash<qint64, QStringList> usedBy;
    for (const QVariant &value : qAsConst(mLibrary.continuousSceneItems)) {
        const QVariantMap scene = value.toMap();
        const QString name = itemValue(scene, Item::Name).toString();
        for (const QVariant &segment : itemValue(scene, Item::Segments).toList()) {
            const qint64 fragmentId = itemValue(segment.toMap(), Item::FragmentSceneId).toLongLong();
            if (fragmentId <= 0)
                continue;
            // A scene that plays a fragment several times is named once: "A" with the segments 3,
            // 3, 4 gives 3 → A and 4 → A.
            QStringList &names = usedBy[fragmentId];
            if (!names.contains(name))
                names.append(name);
        }
    }
    QVector<TrovaAutoWorkspaceListItem> rows;
    for (const QVariant &value : qAsConst(mLibrary.fragmentSceneItems)) {
        const QVariantMap scene = value.toMap();
        const qint64 fragmentId = idOfKey(itemValue(scene, Item::Id).toString(), ScenePrefix);
        const TrovaAutoWorkspaceListItem row = fragmentRow(scene, usedBy.value(fragmentId));
        // A row without an id could be neither selected nor addressed by a command, so it is
        // dropped.
        if (!row.id.isEmpty())
            rows.append(row);
    }
    for (const QVariant &value : qAsConst(mLibrary.continuousSceneItems)) {
        const TrovaAutoWorkspaceListItem row = continuousRow(value.toMap());
        if (!row.id.isEmpty())
            rows.append(row);
    }
    mSceneRows = rows;
}

// Logs once per project, as resetForProject() clears the flag. The count comes from mSceneRows, so
// the rows must be built before this call.
void TrovaAutoSceneLibrary::noteRead()
{
    if (mSceneLibraryRead)
        return;
    mMessages.appendOperationLog(QStringLiteral("读取场景库"), QStringLiteral("operation"), QStringLiteral("完成"),
                                 QStringLiteral("%1 条场景").arg(mSceneRows.size()), QStringLiteral("info"));
    mSceneLibraryRead = true;
}

// Writes the fields directly instead of using the setters, so no refusal can stop it and no tree
// is built. Rows and open folders are left to forgetRows().
void TrovaAutoSceneLibrary::resetForProject()
{
    if (mSceneTypeFilter != QLatin1String(Fragment)) {
        mSceneTypeFilter = QLatin1String(Fragment);
        emit sceneTypeFilterChanged();
    }
    if (!mSceneSearchText.isEmpty()) {
        mSceneSearchText.clear();
        emit sceneSearchTextChanged();
    }
    mSceneLibraryRead = false;
}

// Drops the slice alone; mSceneRows, the model and the open folders stay until something else
// replaces them.
void TrovaAutoSceneLibrary::clearLists()
{
    mLibrary = TrovaAutoLibrarySlice();
}

// Empties rows, slice and open folders, and arms mExpandAllFolders so that the next takeLibrary()
// opens every folder of the shown type.
void TrovaAutoSceneLibrary::forgetRows()
{
    mSceneRows.clear();
    mSceneModel.resetItems(mSceneRows);
    mLibrary = TrovaAutoLibrarySlice();
    mExpandedFolderKeys.clear();
    mExpandAllFolders = true;
}

// Leaves the tree as it is; the caller sees to a rebuild.
void TrovaAutoSceneLibrary::forgetFolders(const QStringList &folderKeys)
{
    for (const QString &key : folderKeys)
        mExpandedFolderKeys.remove(key);
}

// Patches the row in place. The slice keeps the old name, so running rebuildSceneRows() on the
// same slice would bring it back.
void TrovaAutoSceneLibrary::renameSceneRow(const QString &sceneKey, const QString &name)
{
    for (TrovaAutoWorkspaceListItem &row : mSceneRows) {
        if (row.id == sceneKey)
            row.name = name;
    }
    rebuildSceneLibraryTree(false);
}

// Like forgetRows(), but without arming the opening of all folders, and with none of this class's
// own signals.
void TrovaAutoSceneLibrary::clear()
{
    mLibrary = TrovaAutoLibrarySlice();
    mExpandedFolderKeys.clear();
    mSceneRows.clear();
    mSceneModel.resetItems({});
}
