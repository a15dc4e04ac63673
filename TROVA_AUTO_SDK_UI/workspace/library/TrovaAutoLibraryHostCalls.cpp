/*
 * Builds the payload for each scene library command and sends it to the host. The functions hold
 * no state and check none of their arguments; each one fills a map under the protocol's key names
 * and ends in runPlain, which makes the call and turns the result into a TrovaAutoHostAnswer. A
 * refusal by the host therefore reaches the caller only through that answer.
 */
#include "TrovaAutoLibraryHostCalls.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QVariantList>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;

namespace {

// For commands whose result data needs no reading of its own here: the caller gets just what
// TrovaAutoHostAnswer::of takes from the result.
TrovaAutoHostAnswer runPlain(TrovaAutoProjectOpenService &service, const char *command, const QVariantMap &payload)
{
    return TrovaAutoHostAnswer::of(TrovaAutoHostCall::run(service, command, payload));
}

// An item of sceneLibrary.selection.duplicate.
QVariantMap selection(const TrovaAutoLibraryItem &item)
{
    // The type decides which key carries the id: item 7 goes out under FolderId when it is a
    // folder and under SceneId when it is a scene, never under both.
    if (item.folder)
        return {{key(Payload::SelectionType), key(SelectionType::Folder)}, {key(Payload::FolderId), item.id}};
    return {{key(Payload::SelectionType), key(SelectionType::Scene)}, {key(Payload::SceneId), item.id}};
}

} // namespace

TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::createFolder(TrovaAutoProjectOpenService &service,
                                                            const QString &sceneType, const QString &name,
                                                            qlonglong parentFolderId)
{
    return runPlain(service, Command::SceneLibraryFolderCreate,
                    {{key(Payload::SceneType), sceneType},
                     {key(Payload::Name), name},
                     {key(Payload::ParentFolderId), parentFolderId}});
}

TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::renameFolder(TrovaAutoProjectOpenService &service, qlonglong folderId,
                                                            const QString &name)
{
    return runPlain(service, Command::SceneLibraryFolderRename,
                    {{key(Payload::FolderId), folderId}, {key(Payload::Name), name}});
}

// The parent and the index travel in one command, so a move to another folder and a reordering
// within the same one take the same path.
TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::moveFolder(TrovaAutoProjectOpenService &service, qlonglong folderId,
                                                          qlonglong parentFolderId, int targetIndex)
{
    return runPlain(service, Command::SceneLibraryFolderMove,
                    {{key(Payload::FolderId), folderId},
                     {key(Payload::ParentFolderId), parentFolderId},
                     {key(Payload::TargetIndex), targetIndex}});
}

TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::removeFolder(TrovaAutoProjectOpenService &service, qlonglong folderId)
{
    return runPlain(service, Command::SceneLibraryFolderRemove, {{key(Payload::FolderId), folderId}});
}

// Unlike moveFolder, this also sends the scene type along with the id.
TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::moveScene(TrovaAutoProjectOpenService &service, const QString &sceneType,
                                                         qlonglong sceneId, qlonglong folderId, int targetIndex)
{
    return runPlain(service, Command::SceneLibrarySceneMove,
                    {{key(Payload::SceneType), sceneType},
                     {key(Payload::SceneId), sceneId},
                     {key(Payload::FolderId), folderId},
                     {key(Payload::TargetIndex), targetIndex}});
}

// Here the kind of scene is told by the choice of command and not by a SceneType entry; the
// payload is the same for both. removeScene works the same way.
TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::renameScene(TrovaAutoProjectOpenService &service, bool continuous,
                                                           qlonglong sceneId, const QString &name)
{
    return runPlain(service, continuous ? Command::ContinuousRename : Command::SceneRename,
                    {{key(Payload::SceneId), sceneId}, {key(Payload::Name), name}});
}

TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::removeScene(TrovaAutoProjectOpenService &service, bool continuous,
                                                           qlonglong sceneId)
{
    return runPlain(service, continuous ? Command::ContinuousRemove : Command::SceneRemove,
                    {{key(Payload::SceneId), sceneId}});
}

// Sends all items in one command, in the order given, with one target folder for the whole list.
// An empty list is still sent, as an empty Selections entry.
TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::duplicate(TrovaAutoProjectOpenService &service, const QString &sceneType,
                                                         const QVector<TrovaAutoLibraryItem> &items,
                                                         qlonglong targetFolderId)
{
    QVariantList selections;
    for (const TrovaAutoLibraryItem &item : items)
        selections.append(selection(item));
    return runPlain(service, Command::SceneLibrarySelectionDuplicate,
                    {{key(Payload::SceneType), sceneType},
                     {key(Payload::Selections), selections},
                     {key(Payload::TargetFolderId), targetFolderId}});
}

// Uses the same host command as duplicate but another payload shape: the item's type and id stand
// at the top level beside the scene type, with neither a Selections list nor a TargetFolderId. A
// caller that has to name the target folder must use duplicate, even for one item.
TrovaAutoHostAnswer TrovaAutoLibraryHostCalls::duplicateOne(TrovaAutoProjectOpenService &service,
                                                            const QString &sceneType, const TrovaAutoLibraryItem &item)
{
    QVariantMap payload = selection(item);
    payload.insert(key(Payload::SceneType), sceneType);
    return runPlain(service, Command::SceneLibrarySelectionDuplicate, payload);
}
