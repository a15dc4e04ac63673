/*
 * Applies edits to the scene library and records each successful one as a single undo step. The
 * pattern is to capture the document state, change the library, bring the draft in line where
 * needed, and then record the state before and after. Refusals return their text before anything
 * is recorded. A separate path builds a library copy with the content last saved, leaving the
 * session untouched.
 */
#include "HostSceneChanges.h"

#include "HostSceneLibraryEditor.h"
#include "HostSession.h"

using TROVA_NET::RoadContinuousScene;
using TROVA_NET::RoadContinuousSegment;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadSceneLibrary;

namespace {

// Sets the content (routes, pedestrian area routes, obstacles, lamps) of every scene of `library`
// listed in `contents` (by scene id), first emptying them all, so that no
// id is taken for a moment.
QString setContents(RoadSceneLibrary &library, const QHash<qint64, RoadFragmentScene> &contents)
{
    // Say the library now has id 7 in scene 1, while the contents put it in scene 2. Filling scene
    // 2 directly could meet the 7 still in scene 1; after pass 0 neither scene holds it, and pass
    // 1 can set both in any order.
    QString error;
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
            // Each key must be a scene of the library, since the lookup is dereferenced unchecked.
            // Starting from the stored scene keeps the fields not assigned below.
            RoadFragmentScene scene = *library.fragmentScene(it.key());
            const RoadFragmentScene content = pass == 0 ? RoadFragmentScene() : it.value();
            scene.routes = content.routes;
            scene.pedestrianRoutes = content.pedestrianRoutes;
            scene.obstacles = content.obstacles;
            scene.lamps = content.lamps;
            scene.signalControl = content.signalControl;
            // A failure here can leave some scenes already emptied, so pass a library that may be
            // thrown away.
            if (!library.updateFragmentScene(scene, &error))
                return error;
        }
    }
    return {};
}

} // namespace

HostSceneChanges::HostSceneChanges(HostSession &session)
    : mSession(session)
{
}

QString HostSceneChanges::changeLibrary(const QString &label, const std::function<QString(RoadSceneLibrary &)> &edit)
{
    if (!mSession.isOpen())
        return QStringLiteral("当前没有打开的路网。");
    // Must be captured before the assignment below, or the undo step would hold the same state
    // twice.
    const HostDocumentState before = mSession.documentState();
    RoadSceneLibrary library = mSession.net().sceneLibrary();
    const QString error = edit(library);
    if (!error.isEmpty())
        return error;
    mSession.net().sceneLibrary() = library;
    // Without a reload the draft keeps its own content and closes only if its scene has gone.
    followLibrary(false);
    mSession.history().record(label, before, mSession.documentState());
    return {};
}

QString HostSceneChanges::changeSceneContent(qint64 sceneId, const QString &label,
                                             const std::function<QString(RoadFragmentScene &)> &edit)
{
    if (!mSession.isOpen())
        return QStringLiteral("当前没有打开的路网。");
    if (mSession.simulation().active())
        return QStringLiteral("仿真运行或暂停期间不能修改场景。");
    TROVA_NET::RoadNet &net = mSession.net();
    HostSceneDraft &draft = mSession.draft();
    // Points into the library that is replaced further down, so it must not be used after that
    // assignment.
    const RoadFragmentScene *stored = net.sceneLibrary().fragmentScene(sceneId);
    if (!stored)
        return QStringLiteral("片段式场景 %1 不存在。").arg(sceneId);
    // The draft's kind is checked as well as the id, because a continuous draft's id refers to a
    // continuous scene, not a fragment one.
    const bool inDraft = draft.isOpen() && !draft.continuous() && draft.sceneId() == sceneId;
    RoadFragmentScene scene = inDraft ? draft.withContent(*stored) : *stored;
    QString reason = edit(scene);
    if (!reason.isEmpty())
        return reason;
    // The edit may succeed and the library still refuse the scene; trying it on a copy leaves the
    // network as it was.
    RoadSceneLibrary changed = net.sceneLibrary();
    if (!changed.updateFragmentScene(scene, &reason))
        return reason;
    const HostDocumentState before = mSession.documentState();
    net.sceneLibrary() = changed;
    if (inDraft)
        draft.reload(net.sceneLibrary());
    mSession.history().record(label, before, mSession.documentState());
    return {};
}

// A new continuous scene is made in the library; a stored scene takes the
// draft's content.
QString HostSceneChanges::takeDraftIntoLibrary(const QString &label)
{
    // Callers need an open draft whose stored scene still exists, as neither is checked here.
    const HostDocumentState before = mSession.documentState();
    RoadSceneLibrary &library = mSession.net().sceneLibrary();
    HostSceneDraft &draft = mSession.draft();
    QString error;
    if (draft.continuous()) {
        RoadContinuousScene &scene = draft.continuousScene();
        // Id 0 marks a continuous scene that is not in the library yet.
        if (scene.id == 0) {
            RoadSceneLibrary changed = library;
            qint64 id = 0;
            error = HostSceneLibraryEditor(changed).createContinuousScene(scene.name, scene.folderId, scene, &id);
            if (!error.isEmpty())
                return error;
            library = changed;
            // `scene` refers to the draft's own scene, so this gives the draft its new id. The
            // next take then updates that scene instead of creating a second one.
            scene = *library.continuousScene(id);
        } else {
            // Only the loop settings and segments come from the draft; the rest, such as name and
            // folder, stays as the library has it.
            RoadContinuousScene stored = *library.continuousScene(scene.id);
            stored.infiniteLoop = scene.infiniteLoop;
            stored.loopCount = scene.loopCount;
            stored.segments = scene.segments;
            if (!library.updateContinuousScene(stored, &error))
                return error;
        }
    } else {
        const RoadFragmentScene scene = draft.withContent(*library.fragmentScene(draft.sceneId()));
        if (!library.updateFragmentScene(scene, &error))
            return error;
    }
    mSession.history().record(label, before, mSession.documentState());
    return {};
}

void HostSceneChanges::followLibrary(bool reload)
{
    HostSceneDraft &draft = mSession.draft();
    // A new continuous scene with id 0 has no library entry; without this test it would count as
    // gone and its draft would be closed.
    if (!draft.isOpen() || draft.sceneId() == 0)
        return;
    const RoadSceneLibrary &library = mSession.net().sceneLibrary();
    const bool gone =
        draft.continuous() ? !library.continuousScene(draft.sceneId()) : !library.fragmentScene(draft.sceneId());
    if (gone)
        draft.close();
    else if (reload)
        draft.reload(library);
}

// A scene the file lacks has no routes and runs nothing; a saved segment
// whose fragment scene is gone since is left out.
RoadSceneLibrary HostSceneChanges::libraryWithSavedContent() const
{
    const RoadSceneLibrary &saved = mSession.history().savedState().library;
    // Starts from the current library, so scenes deleted since the save stay deleted and newer
    // ones stay, with empty content.
    RoadSceneLibrary library = mSession.net().sceneLibrary();
    QHash<qint64, RoadFragmentScene> contents;
    for (const RoadFragmentScene &scene : library.fragmentScenes()) {
        const RoadFragmentScene *savedScene = saved.fragmentScene(scene.id);
        const RoadFragmentScene savedContent = savedScene ? *savedScene : RoadFragmentScene();
        // Scenes already matching the save are skipped; they hold their saved content, so they
        // need no emptying either.
        if (!savedContent.sameContent(scene))
            contents.insert(scene.id, savedContent);
    }
    // The saved contents were consistent among themselves, so this holds.
    QString error = setContents(library, contents);
    Q_ASSERT(error.isEmpty());
    for (RoadContinuousScene scene : library.continuousScenes()) {
        const RoadContinuousScene *savedScene = saved.continuousScene(scene.id);
        const RoadContinuousScene run = savedScene ? *savedScene : RoadContinuousScene();
        scene.infiniteLoop = run.infiniteLoop;
        scene.loopCount = run.loopCount;
        scene.segments.clear();
        // If the saved segments ran scenes 3, 5, 3 and scene 5 has been deleted, the result runs
        // 3, 3.
        for (const RoadContinuousSegment &segment : run.segments) {
            if (library.fragmentScene(segment.fragmentSceneId))
                scene.segments << segment;
        }
        library.updateContinuousScene(scene, &error);
        Q_ASSERT(error.isEmpty());
    }
    return library;
}
