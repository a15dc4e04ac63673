#include "TrovaAutoWorkspaceController.h"

// Changes of the scene library (folders and scenes created, renamed, moved,
// duplicated and removed) and the file commands. They go to the host as
// commands, which the workbench does not send yet: each refuses (false) and
// changes nothing.

bool TrovaAutoWorkspaceController::removeSelectedScene()
{
    return false;
}

bool TrovaAutoWorkspaceController::removeScenes(const QVariantList &)
{
    return false;
}

bool TrovaAutoWorkspaceController::removeSceneLibraryItems(const QVariantList &, const QVariantList &)
{
    return false;
}

bool TrovaAutoWorkspaceController::renameScene(const QString &, const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::createSceneFolder(const QString &, const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::renameSceneFolder(const QString &, const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::removeSceneFolder(const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::moveSceneFolder(const QString &, const QString &, int)
{
    return false;
}

bool TrovaAutoWorkspaceController::moveSceneToFolder(const QString &, const QString &, int)
{
    return false;
}

bool TrovaAutoWorkspaceController::duplicateSceneLibraryItems(const QVariantList &, const QVariantList &,
                                                              const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::duplicateSceneLibrarySelection(const QString &, const QString &)
{
    return false;
}

bool TrovaAutoWorkspaceController::requestFileCommand(const QString &)
{
    return false;
}
