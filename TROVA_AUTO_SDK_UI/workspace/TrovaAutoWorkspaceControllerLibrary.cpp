/*
 * Turns the flat lists of folders, placements and scenes into the rows of mSceneModel and works
 * out what lies under a folder before it is deleted. A new search text, scene type or open folder
 * is stored first; rebuildSceneLibraryTree then builds the whole tree from the stored state and
 * brings the selected scene's cached details up to date. mSceneTypeFilter is shared by all of
 * this: rows, selection, key lists and folder summaries cover the scenes of that type only.
 * sceneFolderDeleteInfo reads the lists and not the tree, so neither the search nor closed folders
 * narrow its answer.
 */
#include "TrovaAutoWorkspaceController.h"

#include "TrovaAutoSceneLibraryKeys.h"
#include "TrovaAutoSceneLibraryTree.h"

#include <QHash>

#include <algorithm>

// The scene library as QML reads and steers it: the tree rows of sceneModel,
// the type shown, the search, folders opened and closed, and the key lists
// and folder summaries the panel's selection modes need.

using namespace TrovaAutoSceneLibraryKeys;

// The tree is built anew in either case; incremental only chooses how the model takes the rows.
// toggleSceneFolder asks for updateItems, while a new search text or type goes through setItems.
void TrovaAutoWorkspaceController::rebuildSceneLibraryTree(bool incremental)
{
    TrovaAutoSceneLibraryTree::Input input;
    input.folderItems = mSceneFolderItems;
    input.placementItems = mScenePlacementItems;
    input.sceneRows = mSceneRows;
    input.sceneType = mSceneTypeFilter;
    input.searchText = mSceneSearchText;
    input.expandedFolderKeys = mExpandedFolderKeys;
    const TrovaAutoSceneLibraryTree::Result tree = TrovaAutoSceneLibraryTree::build(input);

    // The counts are stored and signalled before the model changes, so whatever reacts to the new
    // rows reads counts that match them.
    if (tree.matchCount != mSceneSearchResultCount || tree.totalCount != mSceneSearchTotalCount) {
        mSceneSearchResultCount = tree.matchCount;
        mSceneSearchTotalCount = tree.totalCount;
        emit sceneSearchCountsChanged();
    }
    if (incremental)
        mSceneModel.updateItems(tree.rows);
    else
        mSceneModel.setItems(tree.rows);
    refreshSelectedSceneRow();
}

// The selected scene follows its row, found among all scene rows (a search
// that hides it keeps it selected); a scene that is gone, or of the type not
// shown, is no longer selected.
void TrovaAutoWorkspaceController::refreshSelectedSceneRow()
{
    if (mSelectedSceneId.isEmpty())
        return;
    const auto row = std::find_if(mSceneRows.cbegin(), mSceneRows.cend(), [this](const auto &r) {
        return r.id == mSelectedSceneId && r.type == mSceneTypeFilter;
    });
    if (row == mSceneRows.cend()) {
        clearSceneSelection();
        return;
    }
    // The comparisons have to come before the assignments, which would make both sides equal. A
    // new status alone raises selectedSceneChanged; a new name raises both signals, and by then
    // all the fields hold the new values.
    const bool nameChanged = mCurrentSceneName != row->name;
    const bool changed = nameChanged || mCurrentSceneType != row->type || mCurrentSceneStatus != row->status
                         || mCurrentSceneSummary != row->summary || mCurrentSceneWarningLevel != row->warningLevel;
    mCurrentSceneName = row->name;
    mCurrentSceneType = row->type;
    mCurrentSceneStatus = row->status;
    mCurrentSceneSummary = row->summary;
    mCurrentSceneWarningLevel = row->warningLevel;
    if (nameChanged)
        emit currentSceneNameChanged();
    if (changed)
        emit selectedSceneChanged();
}

// The text is compared as typed, without trimming, so one more blank counts as a new search and
// rebuilds the tree.
void TrovaAutoWorkspaceController::setSceneSearchText(const QString &sceneSearchText)
{
    if (sceneSearchText == mSceneSearchText)
        return;
    mSceneSearchText = sceneSearchText;
    emit sceneSearchTextChanged();
    rebuildSceneLibraryTree(false);
}

void TrovaAutoWorkspaceController::setSceneTypeFilter(const QString &sceneTypeFilter)
{
    const bool continuous = sceneTypeFilter == QLatin1String(Continuous);
    if (!continuous && sceneTypeFilter != QLatin1String(Fragment)) {
        qWarning("Invalid TROVA DUDA scene type filter: %s", qUtf8Printable(sceneTypeFilter));
        return;
    }
    if (continuous && !mContinuousSceneFeatureEnabled) {
        setUserMessage(QStringLiteral("请先在软件配置中开启连续式场景。"), QStringLiteral("warning"));
        return;
    }
    if (sceneTypeFilter == mSceneTypeFilter)
        return;
    if (refuseSceneSwitchDuringRun())
        return;
    // A clean draft is closed here, and one that cannot be closed stops the switch. An unknown,
    // disabled or unchanged type and a running simulation have been turned away above, so those
    // refusals leave the draft open.
    if (sceneDraftActive() && !discardCleanSceneDraft(QStringLiteral("switch-scene-type"), false, false))
        return;
    if (routeDrawingInProgress()) {
        setUserMessage(QStringLiteral("正在绘制路径时不能切换场景类型。"), QStringLiteral("warning"));
        return;
    }
    mSceneTypeFilter = sceneTypeFilter;
    setRightTab(continuous ? QStringLiteral("chain") : QStringLiteral("participants"));
    emit sceneTypeFilterChanged();
    // Has to follow the assignment of mSceneTypeFilter: refreshSelectedSceneRow compares with it,
    // and a selected scene of the former type loses its selection there.
    rebuildSceneLibraryTree(false);
    qInfo("TROVA DUDA scene type filter changed: %s right tab %s", qUtf8Printable(mSceneTypeFilter),
          qUtf8Printable(mRightTab));
}

void TrovaAutoWorkspaceController::toggleSceneFolder(const QString &folderKey)
{
    if (!isFolderKey(folderKey))
        return;
    // remove tells whether the key was in the set, so one call both tests and closes: an open
    // folder is taken out and not inserted again, a closed one is inserted.
    if (!mExpandedFolderKeys.remove(folderKey))
        mExpandedFolderKeys.insert(folderKey);
    rebuildSceneLibraryTree(true);
}

// Read from all scene rows and not from the model, so scenes hidden by the search or inside closed
// folders are included.
QVariantList TrovaAutoWorkspaceController::sceneKeys() const
{
    QVariantList keys;
    for (const TrovaAutoWorkspaceListItem &row : mSceneRows) {
        if (row.type == mSceneTypeFilter && row.nodeType == QLatin1String(SceneNodeType))
            keys.append(row.id);
    }
    return keys;
}

// The same choice as sceneKeys, cut down to rows marked deletable. removeSceneLibraryItems tests
// that mark again before it removes anything.
QVariantList TrovaAutoWorkspaceController::deletableSceneKeys() const
{
    QVariantList keys;
    for (const TrovaAutoWorkspaceListItem &row : mSceneRows) {
        if (row.type == mSceneTypeFilter && row.nodeType == QLatin1String(SceneNodeType) && row.deletable)
            keys.append(row.id);
    }
    return keys;
}

// The answer is an empty map for a key that is no folder key, an unknown folder or a folder of the
// other type. Callers test "valid" first; it is missing in that map and reads as false.
QVariantMap TrovaAutoWorkspaceController::sceneFolderDeleteInfo(const QString &folderKey) const
{
    if (!isFolderKey(folderKey))
        return {};
    const qint64 folderId = idOfKey(folderKey, FolderPrefix);
    QString name;
    for (const QVariant &value : mSceneFolderItems) {
        const QVariantMap folder = value.toMap();
        if (itemValue(folder, Item::Id).toString() == folderKey
            && itemValue(folder, Item::SceneType).toString() == mSceneTypeFilter) {
            name = itemValue(folder, Item::Name).toString();
            break;
        }
    }
    // A folder that was found but has an empty name is treated like one that was not found.
    if (name.isEmpty())
        return {};

    // The subtree, breadth first, from one pass over the folders (QML asks
    // this for every folder row shown, and libraries nest thousands deep);
    // the visited ids make parent cycles harmless.
    QHash<qint64, QList<qint64>> children;
    for (const QVariant &value : mSceneFolderItems) {
        const QVariantMap folder = value.toMap();
        if (itemValue(folder, Item::SceneType).toString() == mSceneTypeFilter)
            children[itemValue(folder, Item::ParentFolderId).toLongLong()].append(
                itemValue(folder, Item::RawId).toLongLong());
    }
    // The folder itself starts the queue at depth 0, so its own key and the scenes directly in it
    // belong to the answer.
    QList<qint64> queue{folderId};
    QHash<qint64, int> depths{{folderId, 0}};
    // The queue grows while it is walked, so its size is read again in each round. With folder 2
    // inside 1 and 3 inside 2, asking for 1 gives the queue 1, 2, 3 and the depths 0, 1, 2.
    for (int next = 0; next < queue.size(); ++next) {
        const qint64 parent = queue.at(next);
        for (const qint64 child : children.value(parent)) {
            // Ids of 0 or below are passed over. If folder 2 lies in 1 and 1 claims 2 as its
            // parent, 1 is met a second time, has a depth already and is not queued again.
            if (child > 0 && !depths.contains(child)) {
                depths.insert(child, depths.value(parent) + 1);
                queue.append(child);
            }
        }
    }
    // Looks rows up by id, the first one winning among duplicates. The pointers lead into
    // mSceneRows and hold only as long as that list is not changed, which is the case within this
    // method.
    QHash<QString, const TrovaAutoWorkspaceListItem *> rows;
    for (const TrovaAutoWorkspaceListItem &row : mSceneRows) {
        if (!rows.contains(row.id))
            rows.insert(row.id, &row);
    }

    QVariantList keys;
    QVariantList deletableKeys;
    QVariantList blocked;
    for (const QVariant &value : mScenePlacementItems) {
        const QVariantMap placement = value.toMap();
        if (!depths.contains(itemValue(placement, Item::FolderId).toLongLong())
            || itemValue(placement, Item::SceneType).toString() != mSceneTypeFilter)
            continue;
        const QString key = sceneKey(mSceneTypeFilter, itemValue(placement, Item::SceneId).toLongLong());
        const TrovaAutoWorkspaceListItem *row = rows.value(key);
        // A placement whose scene has no row is left out, so neither the key lists nor sceneCount
        // include it.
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

    QList<qint64> folders = queue;
    // The deepest folders come first, so a folder stands before its parent and can be removed
    // first; equal depths go by the larger id, which fixes the order. Folders 4, 7 and 9 at depths
    // 0, 1 and 1 come out as 9, 7, 4.
    std::sort(folders.begin(), folders.end(), [&depths](qint64 a, qint64 b) {
        const int depthA = depths.value(a);
        const int depthB = depths.value(b);
        return depthA != depthB ? depthA > depthB : a > b;
    });
    QVariantList folderKeys;
    for (qint64 id : qAsConst(folders))
        folderKeys.append(QLatin1String(FolderPrefix) + QString::number(id));

    // deletableSceneKeys and blockedSceneItems divide sceneKeys between them, so their sizes add
    // up to sceneCount.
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
