#pragma once

#include "TrovaAutoSnapshotFields.h"

#include <QVariantList>
#include <QVariantMap>

// The scene library of the full snapshot: the scenes of both types, their
// folders and places, revisions and section types. Read by the workspace's
// scene library.
struct TrovaAutoLibrarySlice
{
    int fragmentSceneCount = 0;
    int continuousSceneCount = 0;
    QVariantList fragmentSceneItems;
    QVariantList sceneFolderItems;
    QVariantList scenePlacementItems;
    QVariantList fragmentRevisionItems;
    QVariantList continuousSceneItems;
    QVariantList sceneSectionTypeItems;
};

template<>
TrovaAutoSnapshotFields::Table<TrovaAutoLibrarySlice> TrovaAutoSnapshotFields::fieldsOf<TrovaAutoLibrarySlice>();
