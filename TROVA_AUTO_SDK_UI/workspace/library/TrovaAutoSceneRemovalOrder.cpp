/*
 * Counts each folder's ancestors in the host's list and sorts by that count, so that a child,
 * being one level deeper, comes before its parent.
 */
#include "TrovaAutoSceneRemovalOrder.h"

#include "TrovaAutoSceneLibraryKeys.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace TrovaAutoSceneLibraryKeys;

QStringList foldersDeepestFirst(const QStringList &folderKeys, const QVariantList &folderItems)
{
    QHash<QString, QString> parents;
    for (const QVariant &value : folderItems) {
        const QVariantMap folder = value.toMap();
        parents.insert(itemValue(folder, Item::Id).toString(),
                       parentKey(itemValue(folder, Item::ParentFolderId).toLongLong()));
    }
    QHash<QString, int> depths;
    for (const QString &key : folderKeys) {
        int depth = 0;
        // The folder itself counts as visited, so a loop ends: with a under b and b under a, the
        // walk from a counts b, meets a and stops at depth 1.
        QSet<QString> visited{key};
        for (QString parent = parents.value(key); !parent.isEmpty() && !visited.contains(parent);
             parent = parents.value(parent)) {
            visited.insert(parent);
            ++depth;
        }
        depths.insert(key, depth);
    }
    QStringList ordered = folderKeys;
    std::stable_sort(ordered.begin(), ordered.end(), [&depths](const QString &a, const QString &b) {
        const int depthA = depths.value(a);
        const int depthB = depths.value(b);
        return depthA != depthB ? depthA > depthB : a > b;
    });
    return ordered;
}
