/*
 * Edits scenes through the window's single draft, mDraft, which stays apart from the network's
 * library until a checkpoint or commit. A begin command opens it, updates change only the draft,
 * and takeDraftIntoLibrary writes it to the library and records one history step from the document
 * states before and after. Commit and cancel close it. The refusal methods run first, so the code
 * after them can rely on an open network and, for updates, checkpoints and commits, an open draft
 * of the right kind. Discarding unsaved changes and followLibrary start from the library instead.
 */
#include "HostMainWindow.h"

#include "HostContinuousScenes.h"
#include "HostRoutePlanner.h"
#include "HostRouteSettings.h"
#include "HostSceneFlows.h"
#include "HostSceneItems.h"
#include "HostSceneLibraryEditor.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>

using namespace TrovaAutoHostProtocol;
using TrovaAutoProtocolKeys::key;
using TROVA_NET::RoadContinuousScene;
using TROVA_NET::RoadContinuousSegment;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadSceneLibrary;
using TROVA_NET::RoadSceneRoute;

namespace {

// The route's switch a draft update names; null for any other field.
bool *switchOf(const QString &field, RoadSceneRoute *route)
{
    // The pointer leads into the given route, so writing through it changes that route.
    // updateRouteCommand passes its working copy, not the draft's route.
    if (field == QLatin1String(RouteItem::ForcePass))
        return &route->forcePass;
    if (field == QLatin1String(RouteItem::ObeyRoadSpeedLimits))
        return &route->obeyRoadSpeedLimits;
    if (field == QLatin1String(RouteItem::EgoAssertiveToBackground))
        return &route->egoAssertiveToBackground;
    return nullptr;
}

// Sets the content (routes, pedestrian area routes, obstacles, lamps) of every scene of `library`
// listed in `contents` (by scene id), first emptying them all, so that no
// id is taken for a moment.
QString setContents(RoadSceneLibrary &library, const QHash<qint64, RoadFragmentScene> &contents)
{
    QString error;
    // Pass 0 writes empty content and pass 1 the real one. Suppose route 5 moves from scene A to
    // scene B: filling B while A still has the route would put id 5 in both. With both emptied
    // first, the arbitrary order of the hash does not matter. An error returns at once and leaves
    // the library partly changed, so the caller works on a copy.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = contents.cbegin(); it != contents.cend(); ++it) {
            // Each key must be the id of a scene in this library. Starting from the stored scene
            // keeps whatever is not content, such as its name.
            RoadFragmentScene scene = *library.fragmentScene(it.key());
            const RoadFragmentScene content = pass == 0 ? RoadFragmentScene() : it.value();
            scene.routes = content.routes;
            scene.pedestrianRoutes = content.pedestrianRoutes;
            scene.obstacles = content.obstacles;
            scene.lamps = content.lamps;
            scene.signalControl = content.signalControl;
            if (!library.updateFragmentScene(scene, &error))
                return error;
        }
    }
    return {};
}

} // namespace

void HostMainWindow::registerDraftCommands()
{
    mCommands.add(Command::SceneDraftBegin, [this](const QVariantMap &p) { return beginDraftCommand(p); });
    mCommands.add(Command::ContinuousDraftBegin,
                  [this](const QVariantMap &p) { return beginContinuousDraftCommand(p); });
    // Both kinds share the same methods. Each lambda holds its kind by value, and draftRefusal
    // uses it to turn down a draft of the other kind.
    for (const DraftKind kind : {DraftKind::Fragment, DraftKind::Continuous}) {
        const bool continuous = kind == DraftKind::Continuous;
        mCommands.add(continuous ? Command::ContinuousDraftUpdate : Command::SceneDraftUpdate,
                      [this, kind](const QVariantMap &p) { return updateDraftCommand(p, kind); });
        mCommands.add(continuous ? Command::ContinuousDraftCheckpoint : Command::SceneDraftCheckpoint,
                      [this, kind](const QVariantMap &p) { return checkpointDraftCommand(p, kind); });
        mCommands.add(continuous ? Command::ContinuousDraftCommit : Command::SceneDraftCommit,
                      [this, kind](const QVariantMap &) { return commitDraftCommand(kind); });
        mCommands.add(continuous ? Command::ContinuousDraftCancel : Command::SceneDraftCancel,
                      [this, kind](const QVariantMap &) { return cancelDraftCommand(kind); });
    }
    // Reads either kind of draft.
    mCommands.add(Command::SceneDraftRead, [this](const QVariantMap &) {
        // Passing false allows reading while the simulation runs or is paused.
        const QString refusal = draftRefusal(false, DraftKind::Any);
        return refusal.isEmpty() ? draftAnswer(QStringLiteral("已读取场景草稿。")) : fail(refusal);
    });
    mCommands.add(Command::ContinuousDraftRead, [this](const QVariantMap &) {
        const QString refusal = draftRefusal(false, DraftKind::Continuous);
        return refusal.isEmpty() ? draftAnswer(QStringLiteral("已读取连续场景草稿。")) : fail(refusal);
    });
    mCommands.add(Command::HistoryDiscardUnsaved, [this](const QVariantMap &) { return discardUnsavedCommand(); });
}

// Gives the first reason against a draft command, or an empty string when it may go ahead. The
// order matters: the kind is asked only once a draft is known to be open. DraftKind::Any passes
// both kind checks, and only commands that pass changes as true are held back by an active
// simulation.
QString HostMainWindow::draftRefusal(bool changes, DraftKind kind) const
{
    if (!mNetOpen)
        return QStringLiteral("当前没有打开的路网。");
    if (!mDraft.isOpen())
        return QStringLiteral("当前没有打开的场景草稿。");
    if (kind == DraftKind::Fragment && mDraft.continuous())
        return QStringLiteral("当前打开的是连续场景草稿，不是片段式场景草稿。");
    if (kind == DraftKind::Continuous && !mDraft.continuous())
        return QStringLiteral("当前打开的是片段式场景草稿，不是连续场景草稿。");
    if (changes && mSimulation.active())
        return QStringLiteral("仿真运行或暂停期间不能修改场景。");
    return {};
}

// Packs the draft as it stands now, so call it after the change it reports and while the draft is
// still open.
QVariantMap HostMainWindow::draftAnswer(const QString &message) const
{
    return HostCommandTable::answer(true, message, historyData(HostSceneItems::draftRecord(mDraft, mNet)), true);
}

QString HostMainWindow::beginRefusal() const
{
    if (!mNetOpen)
        return QStringLiteral("当前没有打开的路网。");
    if (mSimulation.active())
        return QStringLiteral("仿真运行或暂停期间不能开始场景编辑。");
    // There is one draft at a time, and a second begin must not replace work that has not been
    // committed.
    if (mDraft.isOpen())
        return QStringLiteral("已有打开的场景草稿，请先提交或取消。");
    return {};
}

// The folder of a new scene's payload (missing: the root); false when it
// names none.
bool HostMainWindow::readFolderId(const QVariantMap &payload, qint64 *folderId, QString *reason) const
{
    const QVariant folder = payload.value(key(Payload::FolderId));
    // Starts as true because the conversion that sets it runs only when a folder was given, so a
    // missing one passes as 0. The text "abc" clears it and is refused, and so is -1. Whether the
    // folder exists is not checked here.
    bool isNumber = true;
    *folderId = folder.isValid() ? folder.toLongLong(&isNumber) : 0;
    if (isNumber && *folderId >= 0)
        return true;
    *reason = QStringLiteral("“%1”不是有效的场景文件夹标识。").arg(folder.toString());
    return false;
}

// A draft of a stored scene (the payload's scene key), or of a new empty
// scene made for it (the payload's name and folder).
QVariantMap HostMainWindow::beginDraftCommand(const QVariantMap &payload)
{
    const QString refusal = beginRefusal();
    if (!refusal.isEmpty())
        return fail(refusal);
    // The presence of the key decides the case: with it a stored scene is edited, without it a new
    // one is made. A key that is present but unusable is refused and does not fall through to
    // making a scene.
    const QVariant sceneKey = payload.value(key(Payload::SceneKey));
    if (sceneKey.isValid()) {
        const qint64 id = TrovaAutoProtocolKeys::fragmentSceneId(sceneKey.toString());
        // An id of 0 stands for a key that could not be read, so no stored scene can be reached
        // under 0.
        if (id == 0)
            return fail(QStringLiteral("“%1”不是片段式场景的标识。").arg(sceneKey.toString()));
        const RoadFragmentScene *scene = mNet.sceneLibrary().fragmentScene(id);
        if (!scene)
            return fail(QStringLiteral("片段式场景 %1 不存在。").arg(id));
        mDraft.open(*scene, false);
        return draftAnswer(QStringLiteral("已开始编辑场景“%1”。").arg(scene->name));
    }

    qint64 folderId = 0;
    QString reason;
    if (!readFolderId(payload, &folderId, &reason))
        return fail(reason);
    const QString name = payload.value(key(Payload::Name)).toString();
    qint64 id = 0;
    // The new fragment scene enters the library now, before its draft opens, whereas a new
    // continuous scene waits. cancelDraftCommand removes nothing from the library. The editor
    // writes the new id through the captured variable, which is then used to look the scene up.
    const QVariantMap created = changeLibrary(
        QStringLiteral("新建片段式场景"),
        [&](HostSceneLibraryEditor &editor) { return editor.createFragmentScene(name, folderId, &id); }, QString());
    if (!created.value(key(Answer::Success)).toBool())
        return created;
    mDraft.open(*mNet.sceneLibrary().fragmentScene(id), true);
    return draftAnswer(QStringLiteral("已新建片段式场景“%1”，请绘制参与者路径。").arg(name.trimmed()));
}

// A draft of a stored continuous scene (the payload's selected scene key),
// or of a new one, which is made in the library at its first checkpoint or
// its commit; its name and folder are checked now.
QVariantMap HostMainWindow::beginContinuousDraftCommand(const QVariantMap &payload)
{
    const QString refusal = beginRefusal();
    if (!refusal.isEmpty())
        return fail(refusal);
    const QVariant sceneKey = payload.value(key(Payload::SelectedSceneId));
    if (sceneKey.isValid()) {
        const qint64 id = TrovaAutoProtocolKeys::sceneId(sceneKey.toString(), SceneLibraryWord::ContinuousPrefix);
        if (id == 0)
            return fail(QStringLiteral("“%1”不是连续场景的标识。").arg(sceneKey.toString()));
        const RoadContinuousScene *scene = mNet.sceneLibrary().continuousScene(id);
        if (!scene)
            return fail(QStringLiteral("连续场景 %1 不存在。").arg(id));
        mDraft.openContinuous(*scene, false);
        return draftAnswer(QStringLiteral("已开始编辑连续场景“%1”。").arg(scene->name));
    }

    qint64 folderId = 0;
    QString reason;
    if (!readFolderId(payload, &folderId, &reason))
        return fail(reason);
    // The scene is created in a copy of the library, so the editor's own checks of name and folder
    // apply while the real library stays as it is.
    RoadSceneLibrary trial = mNet.sceneLibrary();
    RoadContinuousScene scene;
    qint64 id = 0;
    reason = HostSceneLibraryEditor(trial).createContinuousScene(payload.value(key(Payload::Name)).toString(),
                                                                 folderId, scene, &id);
    if (!reason.isEmpty())
        return fail(reason);
    // Takes the scene back as the editor stored it, so the draft starts with the accepted name and
    // folder and not with the raw payload.
    scene = *trial.continuousScene(id);
    // The id belongs to the discarded copy. Zero marks a draft that has no scene in the library
    // yet: takeDraftIntoLibrary then creates one, and followLibrary leaves the draft alone.
    scene.id = 0;
    mDraft.openContinuous(scene, true);
    return draftAnswer(QStringLiteral("已新建连续场景草稿“%1”，请加入片段式场景。").arg(scene.name));
}

QVariantMap HostMainWindow::updateDraftCommand(const QVariantMap &payload, DraftKind kind)
{
    // Updates pass true, so they are refused while the simulation is active.
    const QString refusal = draftRefusal(true, kind);
    if (!refusal.isEmpty())
        return fail(refusal);
    if (kind == DraftKind::Continuous) {
        const QString reason =
            HostContinuousScenes::applyUpdate(payload, mNet.sceneLibrary(), &mDraft.continuousScene());
        return reason.isEmpty() ? draftAnswer(QStringLiteral("连续场景草稿已更新。")) : fail(reason);
    }
    // Past this point the draft is a fragment scene, which is changed one route at a time.
    return updateRouteCommand(payload);
}

// Changes one route of the draft, named by the payload's routingId: its
// name, a trajectory's anchors, its interaction mode, its waypoints' speeds
// and stops, its single departure or flow, its switches (a lane-level
// route's line is planned again when forcePass changes). Any other key is
// refused rather than left unread.
QVariantMap HostMainWindow::updateRouteCommand(const QVariantMap &payload)
{
    bool isNumber = false;
    // A missing id fails the conversion just as text does, so missing, non-numeric and below 1 all
    // end in the same refusal.
    const qint64 routingId = payload.value(key(Payload::RoutingId)).toLongLong(&isNumber);
    if (!isNumber || routingId < 1)
        return fail(QStringLiteral("场景草稿的修改需要指明要修改的路径。"));
    RoadSceneRoute *route = mDraft.route(routingId);
    if (!route)
        return fail(QStringLiteral("场景草稿中没有路径 %1。").arg(routingId));
    // All fields are applied to a copy, which replaces the draft's route only at the end. A
    // payload with a good name and a bad set of anchors therefore changes nothing, and any branch
    // may return early without undoing work.
    RoadSceneRoute changed = *route;
    // QVariantMap visits its keys in sorted order, not in the order the caller wrote them, so a
    // branch sees only the changes made by keys that sort before its own.
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        const QString &field = it.key();
        // The id has been used already and the refresh flag is no field of a route; without this
        // skip both would reach the last branch and be refused.
        if (field == QLatin1String(Payload::RoutingId) || field == QLatin1String(Payload::DeferSnapshotRefresh))
            continue;
        if (field == QLatin1String(Payload::Name)) {
            changed.name = it.value().toString().trimmed();
            if (changed.name.isEmpty())
                return fail(QStringLiteral("路径名称不能为空。"));
        } else if (field == QLatin1String(Payload::TrajectoryAnchors)) {
            if (changed.level != TROVA_NET::RoadRouteLevel::Trajectory)
                return fail(QStringLiteral("只有轨迹级路径可以修改轨迹锚点。"));
            QString reason;
            if (!HostSceneItems::readWaypoints(it.value(), &changed.waypoints, &reason))
                return fail(reason);
            // A single anchor gives no line to follow.
            if (changed.waypoints.size() < 2)
                return fail(QStringLiteral("轨迹至少需要两个锚点。"));
            // The old waypoints are read from the draft's route, which still holds them because
            // only the copy has been overwritten.
            HostRouteSettings::keepScriptDetails(route->waypoints, &changed.waypoints);
            // The path is derived from the anchors, so it has to be computed again whenever they
            // change.
            changed.path = HostRoutePlanner::trajectoryPath(changed.waypoints);
        } else if (field == QLatin1String(Payload::DispatchIntervals)) {
            QString reason;
            if (!HostSceneFlows::readIntervals(it.value(), mNet, changed.kind, &changed.dispatchIntervals, &reason))
                return fail(reason);
        } else if (field == QLatin1String(RouteItem::DispatchMode)) {
            // The intervals say whether the route runs a flow.
            continue;
        } else if (field == QLatin1String(RouteItem::DispatchTimes)) {
            const QString reason = HostRouteSettings::applyDepartures(it.value(), mNet, &changed);
            if (!reason.isEmpty())
                return fail(reason);
        } else if (field == QLatin1String(RouteItem::WaypointSettings)) {
            const QString reason = HostRouteSettings::applyWaypointSettings(it.value(), &changed);
            if (!reason.isEmpty())
                return fail(reason);
        } else if (field == QLatin1String(Payload::TrajectoryInteractionMode)) {
            const int mode = it.value().toInt(&isNumber);
            // A failed conversion yields 0, which is itself a valid mode, so isNumber must be
            // tested along with the value: the text "fast" would otherwise pass as mode 0.
            if (!isNumber || (mode != 0 && mode != 1))
                return fail(QStringLiteral("轨迹交互模式必须是 0 或 1。"));
            changed.interactionMode = mode;
        } else if (field == QLatin1String(RouteItem::DispatchSelection)) {
            const QString reason = HostRouteSettings::applyDispatchSelection(it.value(), &changed);
            if (!reason.isEmpty())
                return fail(reason);
        } else if (bool *flag = switchOf(field, &changed)) {
            // flag points into the copy, so the switch is written there directly.
            const QString reason = HostRouteSettings::readSwitch(it.value(), field, flag);
            if (!reason.isEmpty())
                return fail(reason);
            // Comparing addresses tells which switch was set. The copy already has the new value
            // by now, but returning here drops the copy.
            if (flag == &changed.egoAssertiveToBackground && changed.kind != TROVA_NET::RoadParticipantKind::Ego)
                return fail(QStringLiteral("只有主车路径可以设置背景车交互模式。"));
        } else if (field == QLatin1String(RouteItem::TrajectoryExecutionMode)) {
            const int mode = it.value().toInt(&isNumber);
            // Checked before the number, so a route that was not imported is refused with this
            // reason whatever the value is.
            if (!changed.import.isImported())
                return fail(QStringLiteral("只有导入的外部轨迹可以选择轨迹控制方式。"));
            if (!isNumber || (mode != 0 && mode != 1))
                return fail(QStringLiteral("轨迹控制方式必须是 0 或 1。"));
            changed.import.executionMode = mode;
        } else {
            return fail(QStringLiteral("场景草稿不支持修改“%1”。").arg(field));
        }
    }
    // Waits until the loop is done, so planning sees every accepted field and runs at most once.
    // The comparison is with the draft's route: sending the forcePass value it already has plans
    // nothing. A failed plan still leaves the draft's route unchanged.
    if (changed.forcePass != route->forcePass && changed.level == TROVA_NET::RoadRouteLevel::Lane) {
        const QString reason = HostRoutePlanner(mNet).replan(&changed);
        if (!reason.isEmpty())
            return fail(reason);
    }
    *route = changed;
    return draftAnswer(QStringLiteral("路径“%1”已更新。").arg(changed.name));
}

// Puts the draft's present content into the library as one history step and keeps the draft open
// for further editing. A missing or blank label gets a general one.
QVariantMap HostMainWindow::checkpointDraftCommand(const QVariantMap &payload, DraftKind kind)
{
    const QString refusal = draftRefusal(false, kind);
    if (!refusal.isEmpty())
        return fail(refusal);
    QString label = payload.value(key(Payload::HistoryLabel)).toString().trimmed();
    if (label.isEmpty())
        label = QStringLiteral("场景内修改");
    // A draft equal to the library records no step, so undo does not meet one that changes
    // nothing.
    if (!mDraft.differsFrom(mNet.sceneLibrary()))
        return draftAnswer(QStringLiteral("场景草稿没有新的修改。"));
    const QString error = takeDraftIntoLibrary(label);
    return error.isEmpty() ? draftAnswer(QStringLiteral("已记入撤销历史：%1").arg(label)) : fail(error);
}

// A new continuous scene is made in the library; a stored scene takes the
// draft's content.
QString HostMainWindow::takeDraftIntoLibrary(const QString &label)
{
    // Must be taken before the library is touched, because the history step is the pair of this
    // state and the one after. The error returns below all come before record, so a failed attempt
    // adds no step.
    const HostDocumentState before = documentState();
    RoadSceneLibrary &library = mNet.sceneLibrary();
    QString error;
    if (mDraft.continuous()) {
        RoadContinuousScene &draft = mDraft.continuousScene();
        if (draft.id == 0) {
            // The scene is created in a copy that replaces the library only on success, so a
            // refused creation leaves the real library as it was.
            RoadSceneLibrary changed = library;
            qint64 id = 0;
            error = HostSceneLibraryEditor(changed).createContinuousScene(draft.name, draft.folderId, draft, &id);
            if (!error.isEmpty())
                return error;
            library = changed;
            // draft refers to the scene inside mDraft, so this gives the open draft its real id.
            // Without it the next checkpoint would find 0 again and create a second scene.
            draft = *library.continuousScene(id);
        } else {
            // Begins with the stored scene and takes over only loop settings and segments, so a
            // name or folder changed in the library while the draft was open is kept.
            RoadContinuousScene scene = *library.continuousScene(draft.id);
            scene.infiniteLoop = draft.infiniteLoop;
            scene.loopCount = draft.loopCount;
            scene.segments = draft.segments;
            if (!library.updateContinuousScene(scene, &error))
                return error;
        }
    } else {
        // The stored scene is likewise the base here, with the draft's content laid over it.
        const RoadFragmentScene scene = mDraft.withContent(*library.fragmentScene(mDraft.sceneId()));
        if (!library.updateFragmentScene(scene, &error))
            return error;
    }
    mHistory.record(label, before, documentState());
    return {};
}

QVariantMap HostMainWindow::commitDraftCommand(DraftKind kind)
{
    const QString refusal = draftRefusal(true, kind);
    if (!refusal.isEmpty())
        return fail(refusal);
    const QString word = mDraft.continuous() ? QStringLiteral("连续场景") : QStringLiteral("场景");
    // An id of 0 means the continuous scene was never put into the library, so it must be taken in
    // even if no difference is reported. A draft whose last checkpoint holds everything skips this
    // and adds no step.
    if (mDraft.differsFrom(mNet.sceneLibrary()) || mDraft.sceneId() == 0) {
        // Only a continuous draft can lack a stored scene, so its name comes from the draft
        // itself; a fragment draft's scene is in the library from the start.
        const QString name = mDraft.continuous() ? mDraft.continuousScene().name
                                                 : mNet.sceneLibrary().fragmentScene(mDraft.sceneId())->name;
        const QString error = takeDraftIntoLibrary(QStringLiteral("提交%1“%2”").arg(word, name));
        if (!error.isEmpty())
            return fail(error);
    }
    // Read after the step above, which may just have given the draft its id, and before close ends
    // the draft. From here on the scene is in the library in either case, so both names are looked
    // up there.
    const qint64 sceneId = mDraft.sceneId();
    const QString name = mDraft.continuous() ? mNet.sceneLibrary().continuousScene(sceneId)->name
                                             : mNet.sceneLibrary().fragmentScene(sceneId)->name;
    mDraft.close();
    return HostCommandTable::answer(true, QStringLiteral("%1“%2”已提交。").arg(word, name),
                                    historyData({{key(AnswerData::SceneId), sceneId}}), true);
}

// A draft of the other kind stays open: the workbench asked for another.
QVariantMap HostMainWindow::cancelDraftCommand(DraftKind kind)
{
    // Cancelling without a draft succeeds, so a caller may cancel without asking first.
    if (!mDraft.isOpen())
        return HostCommandTable::answer(true, QStringLiteral("没有打开的场景草稿，无需取消。"));
    // This can fail only on the network or the kind, as false leaves the simulation out. The
    // answer then carries the record of the draft that stays open.
    const QString refusal = draftRefusal(false, kind);
    if (!refusal.isEmpty())
        return HostCommandTable::answer(false, refusal, HostSceneItems::draftRecord(mDraft, mNet));
    // Drops only what was not yet taken over; earlier checkpoints stay in the library and in the
    // history.
    mDraft.close();
    return HostCommandTable::answer(true, QStringLiteral("已取消场景草稿。"), historyData(), true);
}

// Every scene goes back to what the file holds, as one step of the
// history; the workbench's settings stay.
QVariantMap HostMainWindow::discardUnsavedCommand()
{
    if (!mNetOpen)
        return fail(QStringLiteral("当前没有打开的路网。"));
    // An open draft is based on a scene whose stored content is about to be replaced, so it has to
    // be ended first.
    if (mDraft.isOpen())
        return fail(QStringLiteral("请先提交或取消场景草稿，再放弃未保存的场景修改。"));
    const QVariantMap settings{{key(AnswerData::UiConfigStates), QVariantList()}};
    const RoadSceneLibrary saved = libraryWithSavedContent();
    // Nothing to discard still counts as success, but records no step.
    if (saved == mNet.sceneLibrary())
        return HostCommandTable::answer(true, QStringLiteral("当前没有需要放弃的场景修改。"), historyData(settings));
    // Captured before the assignment, so one undo can bring back all the discarded changes
    // together.
    const HostDocumentState before = documentState();
    mNet.sceneLibrary() = saved;
    mHistory.record(QStringLiteral("放弃未保存的场景修改"), before, documentState());
    return HostCommandTable::answer(true, QStringLiteral("已放弃未保存的场景修改。"), historyData(settings), true);
}

// A scene the file lacks has no routes and runs nothing; a saved segment
// whose fragment scene is gone since is left out.
RoadSceneLibrary HostMainWindow::libraryWithSavedContent() const
{
    const RoadSceneLibrary &saved = mHistory.savedState().library;
    // Starts from the current library, so its scenes, names and folders stay and only content
    // comes from the saved state. Say the file holds A and B, and since then A was edited, B
    // deleted and C added: the result has A with its saved content, C empty, and no B.
    RoadSceneLibrary library = mNet.sceneLibrary();
    QHash<qint64, RoadFragmentScene> contents;
    for (const RoadFragmentScene &scene : library.fragmentScenes()) {
        const RoadFragmentScene *savedScene = saved.fragmentScene(scene.id);
        const RoadFragmentScene savedContent = savedScene ? *savedScene : RoadFragmentScene();
        // Only scenes that differ are listed, so setContents empties and refills no others.
        if (!savedContent.sameContent(scene))
            contents.insert(scene.id, savedContent);
    }
    // The saved contents were consistent among themselves, so this holds.
    QString error = setContents(library, contents);
    Q_ASSERT(error.isEmpty());
    // scene is a copy, so the changes below take effect only through updateContinuousScene.
    for (RoadContinuousScene scene : library.continuousScenes()) {
        const RoadContinuousScene *savedScene = saved.continuousScene(scene.id);
        const RoadContinuousScene run = savedScene ? *savedScene : RoadContinuousScene();
        scene.infiniteLoop = run.infiniteLoop;
        scene.loopCount = run.loopCount;
        scene.segments.clear();
        for (const RoadContinuousSegment &segment : run.segments) {
            // Saved segments for scenes 3, 5 and 3 become 3 and 3 when scene 5 has been deleted;
            // the order of the rest is kept.
            if (library.fragmentScene(segment.fragmentSceneId))
                scene.segments << segment;
        }
        library.updateContinuousScene(scene, &error);
        Q_ASSERT(error.isEmpty());
    }
    return library;
}

// Brings an open draft in line after the library has changed around it. If its scene is gone the
// draft closes, as there is nothing left to write back to. Otherwise reload decides: true reads
// the scene's content again, false leaves the draft as it is.
void HostMainWindow::followLibrary(bool reload)
{
    // A new continuous draft with id 0 has no scene in the library to compare with; without this
    // test it would be taken for deleted and closed.
    if (!mDraft.isOpen() || mDraft.sceneId() == 0)
        return;
    const RoadSceneLibrary &library = mNet.sceneLibrary();
    const bool gone = mDraft.continuous() ? !library.continuousScene(mDraft.sceneId())
                                          : !library.fragmentScene(mDraft.sceneId());
    if (gone)
        mDraft.close();
    else if (reload)
        mDraft.reload(library);
}
