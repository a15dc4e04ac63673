#pragma once

#include "TrovaAutoHostAnswer.h"

#include <QString>
#include <QVector>

class TrovaAutoProjectOpenService;

// A folder or a scene of the library, as a copy names it.
struct TrovaAutoLibraryItem
{
    bool folder = false;
    qlonglong id = 0;
};

// The scene-library commands of the host, each built from the protocol's
// names. Scene types are "fragment" and "continuous"; folder id 0 is the
// root.
namespace TrovaAutoLibraryHostCalls {

TrovaAutoHostAnswer createFolder(TrovaAutoProjectOpenService &service, const QString &sceneType, const QString &name,
                                 qlonglong parentFolderId);
TrovaAutoHostAnswer renameFolder(TrovaAutoProjectOpenService &service, qlonglong folderId, const QString &name);
TrovaAutoHostAnswer moveFolder(TrovaAutoProjectOpenService &service, qlonglong folderId, qlonglong parentFolderId,
                               int targetIndex);
TrovaAutoHostAnswer removeFolder(TrovaAutoProjectOpenService &service, qlonglong folderId);
TrovaAutoHostAnswer moveScene(TrovaAutoProjectOpenService &service, const QString &sceneType, qlonglong sceneId,
                              qlonglong folderId, int targetIndex);
TrovaAutoHostAnswer renameScene(TrovaAutoProjectOpenService &service, bool continuous, qlonglong sceneId,
                                const QString &name);
TrovaAutoHostAnswer removeScene(TrovaAutoProjectOpenService &service, bool continuous, qlonglong sceneId);
// Copies the items, folders with what they hold, into the target folder.
TrovaAutoHostAnswer duplicate(TrovaAutoProjectOpenService &service, const QString &sceneType,
                              const QVector<TrovaAutoLibraryItem> &items, qlonglong targetFolderId);
// Copies one item beside itself.
TrovaAutoHostAnswer duplicateOne(TrovaAutoProjectOpenService &service, const QString &sceneType,
                                 const TrovaAutoLibraryItem &item);

} // namespace TrovaAutoLibraryHostCalls
