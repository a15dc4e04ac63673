#pragma once

#include "TrovaAutoWorkspaceListItem.h"

#include <QSet>
#include <QVariantList>
#include <QVector>

// Turns the host's folder and placement lists and the scene rows of one
// scene type into the rows of the scene library's indented tree: the root's
// scenes, then its folders, each folder followed by its own scenes and then
// its subfolders, every list in the host's order (orderIndex, ties by key).
// A search keeps the scenes whose name holds the search text, and the
// folders with such a scene somewhere below them, all drawn expanded.
//
// The host's lists may contradict themselves; every scene still gets a
// place. A scene placed in a folder that is not listed, and a folder whose
// parent is not listed, sit in the root; a chain of folders that leads back
// to itself is cut at its smallest key, which then sits in the root.
class TrovaAutoSceneLibraryTree
{
public:
    struct Input
    {
        QVariantList folderItems;
        QVariantList placementItems;
        // Rows of both scene types; only those of sceneType are used.
        QVector<TrovaAutoWorkspaceListItem> sceneRows;
        QString sceneType;
        QString searchText;
        QSet<QString> expandedFolderKeys;
    };

    struct Result
    {
        QVector<TrovaAutoWorkspaceListItem> rows;
        // Scenes of the type whose name matches the search, and all of them.
        int matchCount = 0;
        int totalCount = 0;
    };

    // The order of a scene without a placement order: after all others.
    static constexpr int UnplacedOrder = 2147483647;

    static Result build(const Input &input);
};
