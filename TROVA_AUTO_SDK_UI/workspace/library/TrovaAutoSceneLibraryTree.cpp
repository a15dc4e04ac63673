/*
 * Builds the library tree in one pass of fixed phases over shared hash maps that are keyed by
 * folder key, with the empty string standing for the root. Folders are collected first, then given
 * parents whose chains end in the root, and only then can scenes be filed under them. Sorting
 * comes next, because the last two phases read the lists as they stand: one sums counts and
 * matches from the leaves up, the other writes the rows from the root down. Both walks use a stack
 * of their own instead of recursion, so deep nesting costs no call depth.
 */
#include "TrovaAutoSceneLibraryTree.h"

#include "TrovaAutoSceneLibraryKeys.h"

#include <QHash>

#include <algorithm>

using namespace TrovaAutoSceneLibraryKeys;

namespace {

using Rows = QVector<TrovaAutoWorkspaceListItem>;

// A value that is no number reads as 0, so such a folder sorts with those of order 0, whereas a
// scene without an order goes last.
int folderOrder(const QVariantMap &folder)
{
    return itemValue(folder, Item::OrderIndex).toInt();
}

// Good for one build: the phases add to the members and nothing resets them. The input is held by
// reference and must outlive the builder.
class TreeBuilder
{
public:
    explicit TreeBuilder(const TrovaAutoSceneLibraryTree::Input &input)
        : mInput(input)
        , mSearch(input.searchText.trimmed())
    {
    }

    TrovaAutoSceneLibraryTree::Result build()
    {
        collectFolders();
        resolveParents();
        collectScenes();
        sortLists();
        summarise();
        emitRows();
        return mResult;
    }

private:
    // An empty search matches each row, and since the search text is trimmed, one of blanks alone
    // counts as empty.
    bool matches(const TrovaAutoWorkspaceListItem &row) const
    {
        return mSearch.isEmpty() || row.name.contains(mSearch, Qt::CaseInsensitive);
    }

    void collectFolders()
    {
        for (const QVariant &value : mInput.folderItems) {
            const QVariantMap folder = value.toMap();
            if (itemValue(folder, Item::SceneType).toString() != mInput.sceneType)
                continue;
            // The empty key is the root's in mParents, mChildren and mScenes, so a folder must not
            // carry it.
            const QString key = itemValue(folder, Item::Id).toString();
            if (key.isEmpty())
                continue;
            // A repeated key is listed once; twice in mFolderKeys would hang the folder twice
            // under its parent and draw it twice.
            if (!mFolders.contains(key))
                mFolderKeys.append(key);
            mFolders.insert(key, folder);
        }
    }

    // The parent each listed folder hangs under: its own, unless that is not
    // listed or the chain of parents comes back to where it started.
    void resolveParents()
    {
        // This needs the complete mFolders, as a child may be listed before its parent.
        for (const QString &key : qAsConst(mFolderKeys)) {
            const QString parent = parentKey(itemValue(mFolders.value(key), Item::ParentFolderId).toLongLong());
            mParents.insert(key, mFolders.contains(parent) ? parent : QString());
        }
        // Folders whose chain is known to end in the root; a walk stops at them, so no folder is
        // walked twice.
        QSet<QString> settled;
        for (const QString &start : qAsConst(mFolderKeys)) {
            QStringList path;
            QHash<QString, int> onPath;
            QString key = start;
            while (!key.isEmpty() && !settled.contains(key)) {
                // With a under b, b under c and c under b, the walk from a gives the path a, b, c
                // and meets b again at index 1. The loop is b, c; its smallest key b moves to the
                // root, c stays under b and a under b. Keys compare as strings, not by their
                // numbers.
                if (onPath.contains(key)) {
                    const auto loopStart = path.cbegin() + onPath.value(key);
                    mParents.insert(*std::min_element(loopStart, path.cend()), QString());
                    break;
                }
                onPath.insert(key, path.size());
                path.append(key);
                key = mParents.value(key);
            }
            for (const QString &walked : qAsConst(path))
                settled.insert(walked);
        }
        // Built after the cuts, since the walks below start at the root and would never reach a
        // loop left whole.
        for (const QString &key : qAsConst(mFolderKeys))
            mChildren[mParents.value(key)].append(key);
    }

    void collectScenes()
    {
        // The key made here must equal the scene row's id for the placement to be found; of two
        // placements with the same key the later one holds.
        QHash<QString, QVariantMap> placements;
        for (const QVariant &value : mInput.placementItems) {
            const QVariantMap placement = value.toMap();
            placements.insert(sceneKey(itemValue(placement, Item::SceneType).toString(),
                                       itemValue(placement, Item::SceneId).toLongLong()),
                              placement);
        }
        for (const TrovaAutoWorkspaceListItem &row : mInput.sceneRows) {
            if (row.type != mInput.sceneType)
                continue;
            // Counted before any folder is looked at, so scenes in collapsed folders are in both
            // totals.
            ++mResult.totalCount;
            if (matches(row))
                ++mResult.matchCount;
            TrovaAutoWorkspaceListItem scene = row;
            const QVariantMap placement = placements.value(row.id);
            const QString folder = parentKey(itemValue(placement, Item::FolderId).toLongLong());
            scene.folderId = mFolders.contains(folder) ? folder : QString();
            // Looking the entry up tells a missing order from an order of 0: the first puts the
            // scene last, the second puts it ahead of positive orders.
            const auto order = placement.constFind(QLatin1String(Item::OrderIndex));
            scene.orderIndex = order != placement.cend() ? order->toInt() : TrovaAutoSceneLibraryTree::UnplacedOrder;
            mScenes[scene.folderId].append(scene);
        }
    }

    void sortLists()
    {
        for (Rows &scenes : mScenes) {
            // The tie by id gives equal orders a fixed sequence, which std::sort alone does not
            // promise.
            std::sort(scenes.begin(), scenes.end(), [](const auto &a, const auto &b) {
                return a.orderIndex != b.orderIndex ? a.orderIndex < b.orderIndex : a.id < b.id;
            });
        }
        for (QStringList &children : mChildren) {
            std::sort(children.begin(), children.end(), [this](const QString &a, const QString &b) {
                const int orderA = folderOrder(mFolders.value(a));
                const int orderB = folderOrder(mFolders.value(b));
                return orderA != orderB ? orderA < orderB : a < b;
            });
        }
    }

    // Every folder's scene count and whether a matching scene lies below it,
    // children before parents.
    void summarise()
    {
        QStringList preorder;
        QStringList stack(mChildren.value(QString()));
        while (!stack.isEmpty()) {
            const QString key = stack.takeLast();
            preorder.append(key);
            stack.append(mChildren.value(key));
        }
        // Reversing the preorder puts each child ahead of its parent. With b and c inside a, the
        // stack yields a, c, b, so the sums run b, c, a: 2 scenes in b, 1 in c and 3 of its own
        // give a the count 6. The count ignores the search.
        for (auto it = preorder.crbegin(); it != preorder.crend(); ++it) {
            const Rows scenes = mScenes.value(*it);
            int count = scenes.size();
            bool match = std::any_of(scenes.cbegin(), scenes.cend(), [this](const auto &s) { return matches(s); });
            for (const QString &child : mChildren.value(*it)) {
                count += mSceneCounts.value(child);
                match = match || mMatches.value(child);
            }
            mSceneCounts.insert(*it, count);
            mMatches.insert(*it, match);
        }
    }

    void appendScenes(const QString &folderKey, int depth)
    {
        for (TrovaAutoWorkspaceListItem scene : mScenes.value(folderKey)) {
            if (!matches(scene))
                continue;
            scene.depth = depth;
            mResult.rows.append(scene);
        }
    }

    void emitRows()
    {
        appendScenes(QString(), 0);
        struct Pending
        {
            QString key;
            int depth;
        };
        QVector<Pending> stack;
        const auto push = [&stack, this](const QString &parent, int depth) {
            const QStringList children = mChildren.value(parent);
            // Pushed in reverse, because the stack gives back the last element first and the first
            // child must be drawn first.
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                stack.append({*it, depth});
        };
        push(QString(), 0);
        while (!stack.isEmpty()) {
            const Pending next = stack.takeLast();
            // Skipping a folder drops its whole subtree, which loses no match, as mMatches covers
            // the scenes of its subfolders too.
            if (!mSearch.isEmpty() && !mMatches.value(next.key))
                continue;
            const QVariantMap folder = mFolders.value(next.key);
            TrovaAutoWorkspaceListItem row;
            row.id = next.key;
            row.name = itemValue(folder, Item::Name).toString();
            row.type = mInput.sceneType;
            row.status = QStringLiteral("文件夹");
            row.summary = QStringLiteral("%1 个场景").arg(mSceneCounts.value(next.key));
            row.warningLevel = QStringLiteral("info");
            row.nodeType = QLatin1String(FolderNodeType);
            row.folderId = mParents.value(next.key);
            row.depth = next.depth;
            // A search opens folders for this result alone; the caller's set of expanded keys is
            // not changed.
            row.expanded = !mSearch.isEmpty() || mInput.expandedFolderKeys.contains(next.key);
            row.orderIndex = folderOrder(folder);
            mResult.rows.append(row);
            // The folder's scenes are written at once while its subfolders wait on the stack, so
            // scenes come first. The subfolders of a collapsed folder are never pushed.
            if (row.expanded) {
                appendScenes(next.key, next.depth + 1);
                push(next.key, next.depth + 1);
            }
        }
    }

    const TrovaAutoSceneLibraryTree::Input &mInput;
    const QString mSearch;
    TrovaAutoSceneLibraryTree::Result mResult;
    // Folders of the type by key (the last element of a key wins), in the
    // order they are first listed.
    QHash<QString, QVariantMap> mFolders;
    QStringList mFolderKeys;
    QHash<QString, QString> mParents;
    QHash<QString, QStringList> mChildren;
    QHash<QString, Rows> mScenes;
    QHash<QString, int> mSceneCounts;
    QHash<QString, bool> mMatches;
};

} // namespace

TrovaAutoSceneLibraryTree::Result TrovaAutoSceneLibraryTree::build(const Input &input)
{
    return TreeBuilder(input).build();
}
