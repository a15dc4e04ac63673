#pragma once

#include <QStringList>
#include <QVariantList>

// The order in which a batch removes folders of the scene library: every
// folder after the folders inside it. Folders are sorted by depth (the
// number of ancestors that the snapshot's folder items give them), the
// deepest first, and folders of equal depth by their keys in descending
// code-unit order. A parent that is not listed ends the count, and so does
// a chain of parents that leads back to a folder already counted.
QStringList foldersDeepestFirst(const QStringList &folderKeys, const QVariantList &folderItems);
