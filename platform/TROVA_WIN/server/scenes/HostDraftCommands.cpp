/*
 * Carries out the workbench's scene-editing commands on the session's one draft and, through
 * mChanges, on the scene library. The table built at start-up of this area maps each command to a
 * handler, which first checks that the session's state allows it and then answers with a failure,
 * the draft's state or the history's data. A draft is opened by one of the begin commands, altered
 * in place by updates, and copied into the library by a checkpoint, which leaves it open, or by a
 * commit, which closes it. Cancelling closes it without that copy. Discarding unsaved changes
 * works on the library itself and needs the draft closed.
 */
#include "HostDraftCommands.h"

#include "HostContinuousScenes.h"
#include "HostRoutePlanner.h"
#include "HostRouteSettings.h"
#include "HostSceneChanges.h"
#include "HostSceneFlows.h"
#include "HostSceneItems.h"
#include "HostSceneLibraryEditor.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <algorithm>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadContinuousScene;
using TROVA_NET::RoadFragmentScene;
using TROVA_NET::RoadSceneLibrary;
using TROVA_NET::RoadSceneRoute;
using TrovaAutoProtocolKeys::key;

namespace {

// The route's switch a draft update names; null for any other field.
bool *switchOf(const QString &field, RoadSceneRoute *route)
{
    // The pointer leads into the caller's route and is good only as long as that route lives.
    // updateRoute passes its working copy, so a switch written through it reaches the draft only
    // if the whole update is accepted.
    if (field == QLatin1String(RouteItem::ForcePass))
        return &route->forcePass;
    if (field == QLatin1String(RouteItem::ObeyRoadSpeedLimits))
        return &route->obeyRoadSpeedLimits;
    if (field == QLatin1String(RouteItem::EgoAssertiveToBackground))
        return &route->egoAssertiveToBackground;
    // Null lets the chain of tests in updateRoute go on to its next field.
    return nullptr;
}

// The folder of a new scene's payload (missing: the root); false when it
// names none.
bool readFolderId(const QVariantMap &payload, qint64 *folderId, QString *reason)
{
    const QVariant folder = payload.value(key(Payload::FolderId));
    *folderId = 0;
    // A missing key gives an invalid QVariant and leaves the root's 0 set above. A given value
    // must be a whole number from 0 up: 0 and 7 pass, -1 is refused. Whether folder 7 exists is
    // not asked here but left to the library editor.
    if (!folder.isValid() || (HostValues::wholeNumber(folder, folderId) && *folderId >= 0))
        return true;
    *reason = QStringLiteral("“%1”不是有效的场景文件夹标识。").arg(HostValues::quoted(folder));
    return false;
}

} // namespace

HostDraftCommands::HostDraftCommands(HostSession &session, HostSceneChanges &changes)
    : HostCommandArea(session)
    , mChanges(changes)
{
}

// The lambdas hold this object's address, so it must live as long as the table may call them.
void HostDraftCommands::addTo(HostCommandTable &table)
{
    table.add(Command::SceneDraftBegin, [this](const QVariantMap &p) { return begin(p); });
    table.add(Command::ContinuousDraftBegin, [this](const QVariantMap &p) { return beginContinuous(p); });
    // Both kinds of draft share four handlers and differ only in the kind passed on. It is
    // captured by value because the loop variable ends with each pass, long before a command runs.
    for (const DraftKind kind : {DraftKind::Fragment, DraftKind::Continuous}) {
        const bool continuous = kind == DraftKind::Continuous;
        table.add(continuous ? Command::ContinuousDraftUpdate : Command::SceneDraftUpdate,
                  [this, kind](const QVariantMap &p) { return update(p, kind); });
        table.add(continuous ? Command::ContinuousDraftCheckpoint : Command::SceneDraftCheckpoint,
                  [this, kind](const QVariantMap &p) { return checkpoint(p, kind); });
        table.add(continuous ? Command::ContinuousDraftCommit : Command::SceneDraftCommit,
                  [this, kind](const QVariantMap &) { return commit(kind); });
        table.add(continuous ? Command::ContinuousDraftCancel : Command::SceneDraftCancel,
                  [this, kind](const QVariantMap &) { return cancel(kind); });
    }
    // Reads either kind of draft.
    table.add(Command::SceneDraftRead,
              [this](const QVariantMap &) { return read(DraftKind::Any, QStringLiteral("已读取场景草稿。")); });
    table.add(Command::ContinuousDraftRead, [this](const QVariantMap &) {
        return read(DraftKind::Continuous, QStringLiteral("已读取连续场景草稿。"));
    });
    table.add(Command::HistoryDiscardUnsaved, [this](const QVariantMap &) { return discardUnsaved(); });
    table.add(Command::SceneRouteRead, [this](const QVariantMap &p) { return readRoute(p); });
}

// The waypoints of a route of a fragment scene: the open draft's own route
// while the draft edits that scene, else the stored scene's.
QVariantMap HostDraftCommands::readRoute(const QVariantMap &payload) const
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QString sceneKey = payload.value(key(Payload::SceneId)).toString();
    const qint64 sceneId = TrovaAutoProtocolKeys::fragmentSceneId(sceneKey);
    // A key that yields no positive id skips the lookup, so it ends in the same refusal as an id
    // the library does not hold.
    const RoadFragmentScene *scene = sceneId > 0 ? net().sceneLibrary().fragmentScene(sceneId) : nullptr;
    if (!scene)
        return fail(QStringLiteral("“%1”不是已有的片段式场景。").arg(HostValues::quoted(sceneKey)));
    const QVariant routingValue = payload.value(key(Payload::RoutingId));
    qint64 routingId = 0;
    // The outcome is kept and tested next to the search result, so a value that is no id gets the
    // same refusal as an unknown route. Without that test the search would run on whatever
    // routingId holds and could match by chance.
    const bool isId = HostValues::id(routingValue, &routingId);
    // The continuous() test matters: for a continuous draft sceneId() is the id of a continuous
    // scene, which belongs to another list and must not be compared with a fragment scene's.
    const bool drafted = draft().isOpen() && !draft().continuous() && draft().sceneId() == sceneId;
    const QVector<RoadSceneRoute> &routes = drafted ? draft().routes() : scene->routes;
    const auto route = std::find_if(routes.cbegin(), routes.cend(),
                                    [routingId](const RoadSceneRoute &r) { return r.id == routingId; });
    if (!isId || route == routes.cend())
        return fail(QStringLiteral("场景“%1”中没有路径 %2。").arg(scene->name, HostValues::quoted(routingValue)));
    // The whole route item is built, though only its waypoints are answered. The word passed last
    // says whether the route came from the draft or from the stored scene.
    const QVariantMap item = HostSceneItems::routeItem(
        *route, sceneId, QLatin1String(drafted ? RouteWord::Draft : RouteWord::Scene));
    return answer(true, QStringLiteral("已读取路径的途经点。"),
                  {{key(RouteItem::Waypoints), item.value(key(RouteItem::Waypoints))}});
}

// Shared by begin and beginContinuous; an empty string means a draft may be opened. Only one draft
// exists at a time, so a second begin is refused until a commit or cancel has closed the first.
QString HostDraftCommands::beginRefusal() const
{
    if (!mSession.isOpen())
        return QStringLiteral("当前没有打开的路网。");
    if (simulation().active())
        return QStringLiteral("仿真运行或暂停期间不能开始场景编辑。");
    if (draft().isOpen())
        return QStringLiteral("已有打开的场景草稿，请先提交或取消。");
    return {};
}

QVariantMap HostDraftCommands::read(DraftKind kind, const QString &done) const
{
    const QString refusal = mSession.draftRefusal(false, kind);
    return refusal.isEmpty() ? mSession.draftAnswer(done) : fail(refusal);
}

// A draft of a stored scene (the payload's scene key), or of a new empty
// scene made for it (the payload's name and folder).
QVariantMap HostDraftCommands::begin(const QVariantMap &payload)
{
    const QString refusal = beginRefusal();
    if (!refusal.isEmpty())
        return fail(refusal);
    const QVariant sceneKey = payload.value(key(Payload::SceneKey));
    // The presence of the key alone chooses the path: with it a stored scene is opened and any
    // name or folder in the payload goes unread, without it a new scene is made.
    if (sceneKey.isValid()) {
        const qint64 id = TrovaAutoProtocolKeys::fragmentSceneId(sceneKey.toString());
        if (id == 0)
            return fail(QStringLiteral("“%1”不是片段式场景的标识。").arg(sceneKey.toString()));
        const RoadFragmentScene *scene = net().sceneLibrary().fragmentScene(id);
        if (!scene)
            return fail(QStringLiteral("片段式场景 %1 不存在。").arg(id));
        // The flag tells a stored scene from one just made for the draft: false here, true for the
        // scene created below.
        draft().open(*scene, false);
        return mSession.draftAnswer(QStringLiteral("已开始编辑场景“%1”。").arg(scene->name));
    }

    qint64 folderId = 0;
    QString reason;
    if (!readFolderId(payload, &folderId, &reason))
        return fail(reason);
    const QString name = payload.value(key(Payload::Name)).toString();
    qint64 id = 0;
    // The new scene enters the library before its draft opens, under a label of its own. The
    // lambda fills in id by reference, and the lookup after it depends on that.
    const QString error = mChanges.changeLibrary(QStringLiteral("新建片段式场景"), [&](RoadSceneLibrary &library) {
        return HostSceneLibraryEditor(library).createFragmentScene(name, folderId, &id);
    });
    if (!error.isEmpty())
        return fail(error);
    // The lookup is dereferenced unchecked, so the error test above has to stay ahead of it: only
    // after a successful change does id name a scene in the library.
    draft().open(*net().sceneLibrary().fragmentScene(id), true);
    return mSession.draftAnswer(QStringLiteral("已新建片段式场景“%1”，请绘制参与者路径。").arg(name.trimmed()));
}

// A draft of a stored continuous scene (the payload's selected scene key),
// or of a new one, which is made in the library at its first checkpoint or
// its commit; its name and folder are checked now.
QVariantMap HostDraftCommands::beginContinuous(const QVariantMap &payload)
{
    const QString refusal = beginRefusal();
    if (!refusal.isEmpty())
        return fail(refusal);
    const QVariant sceneKey = payload.value(key(Payload::SelectedSceneId));
    if (sceneKey.isValid()) {
        const qint64 id = TrovaAutoProtocolKeys::sceneId(sceneKey.toString(), SceneLibraryWord::ContinuousPrefix);
        if (id == 0)
            return fail(QStringLiteral("“%1”不是连续场景的标识。").arg(sceneKey.toString()));
        const RoadContinuousScene *scene = net().sceneLibrary().continuousScene(id);
        if (!scene)
            return fail(QStringLiteral("连续场景 %1 不存在。").arg(id));
        draft().openContinuous(*scene);
        return mSession.draftAnswer(QStringLiteral("已开始编辑连续场景“%1”。").arg(scene->name));
    }

    qint64 folderId = 0;
    QString reason;
    if (!readFolderId(payload, &folderId, &reason))
        return fail(reason);
    // The scene is created in a copy of the library. The editor's checks of name and folder apply
    // as for a real creation, while the net's own library stays as it was; the copy is dropped on
    // return.
    RoadSceneLibrary trial = net().sceneLibrary();
    RoadContinuousScene scene;
    qint64 id = 0;
    reason = HostSceneLibraryEditor(trial).createContinuousScene(payload.value(key(Payload::Name)).toString(), folderId,
                                                                 scene, &id);
    if (!reason.isEmpty())
        return fail(reason);
    // Read back from the copy, so that the draft starts from the scene as the editor stored it,
    // not from the blank one handed in.
    scene = *trial.continuousScene(id);
    // The id given in the copy names nothing in the real library. Zero marks the draft as not yet
    // stored, which is what commit tests for.
    scene.id = 0;
    draft().openContinuous(scene);
    return mSession.draftAnswer(QStringLiteral("已新建连续场景草稿“%1”，请加入片段式场景。").arg(scene.name));
}

QVariantMap HostDraftCommands::update(const QVariantMap &payload, DraftKind kind)
{
    const QString refusal = mSession.draftRefusal(true, kind);
    if (!refusal.isEmpty())
        return fail(refusal);
    // The kinds take different payloads: a continuous draft is changed as one scene, with the
    // library at hand for the fragment scenes it refers to, while a fragment draft is changed one
    // route at a time.
    if (kind == DraftKind::Continuous) {
        const QString reason =
            HostContinuousScenes::applyUpdate(payload, net().sceneLibrary(), &draft().continuousScene());
        return reason.isEmpty() ? mSession.draftAnswer(QStringLiteral("连续场景草稿已更新。")) : fail(reason);
    }
    return updateRoute(payload);
}

// Changes one route of the draft, named by the payload's routingId: its
// name, a trajectory's anchors, its interaction mode, its waypoints' speeds
// and stops, its single departure or flow, its switches (a lane-level
// route's line is planned again when forcePass changes). Any other key is
// refused rather than left unread.
QVariantMap HostDraftCommands::updateRoute(const QVariantMap &payload)
{
    qint64 routingId = 0;
    if (!HostValues::id(payload.value(key(Payload::RoutingId)), &routingId))
        return fail(QStringLiteral("场景草稿的修改需要指明要修改的路径。"));
    RoadSceneRoute *route = draft().route(routingId);
    if (!route)
        return fail(QStringLiteral("场景草稿中没有路径 %1。").arg(routingId));
    // Fields are applied to a copy that replaces the draft's route only at the end. A payload with
    // a good name and a bad anchor list therefore changes nothing, not even the name. Meanwhile
    // route still shows the old state, which later steps compare with.
    RoadSceneRoute changed = *route;
    // A QVariantMap is walked in the order of its sorted keys, not in the order sent. Where two
    // fields touch the same part of the route, the key that sorts later works on what the earlier
    // one left.
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        const QString &field = it.key();
        // These two keys change nothing in the route, but must be passed over here, since the last
        // branch refuses any key it does not know.
        if (field == QLatin1String(Payload::RoutingId) || field == QLatin1String(Payload::DeferSnapshotRefresh))
            continue;
        if (field == QLatin1String(Payload::Name)) {
            // Trimming comes before the test, so a name of spaces alone counts as empty.
            changed.name = it.value().toString().trimmed();
            if (changed.name.isEmpty())
                return fail(QStringLiteral("路径名称不能为空。"));
        } else if (field == QLatin1String(Payload::TrajectoryAnchors)) {
            if (changed.level != TROVA_NET::RoadRouteLevel::Trajectory)
                return fail(QStringLiteral("只有轨迹级路径可以修改轨迹锚点。"));
            QString reason;
            if (!HostSceneItems::readWaypoints(it.value(), &changed.waypoints, &reason))
                return fail(reason);
            if (changed.waypoints.size() < 2)
                return fail(QStringLiteral("轨迹至少需要两个锚点。"));
            // The old details come from route, because the copy's waypoints have just been
            // replaced by the ones read. The path is then rebuilt, or it would still follow the
            // former anchors.
            HostRouteSettings::keepScriptDetails(route->waypoints, &changed.waypoints);
            changed.path = HostRoutePlanner::trajectoryPath(changed.waypoints);
        } else if (field == QLatin1String(Payload::DispatchIntervals)) {
            QString reason;
            if (!HostSceneFlows::readIntervals(it.value(), net(), changed.kind, &changed.dispatchIntervals, &reason))
                return fail(reason);
        } else if (field == QLatin1String(RouteItem::DispatchMode)) {
            // The intervals say whether the route runs a flow.
            continue;
        } else if (field == QLatin1String(RouteItem::DispatchTimes)) {
            const QString reason = HostRouteSettings::applyDepartures(it.value(), net(), &changed);
            if (!reason.isEmpty())
                return fail(reason);
        } else if (field == QLatin1String(RouteItem::WaypointSettings)) {
            const QString reason = HostRouteSettings::applyWaypointSettings(it.value(), &changed);
            if (!reason.isEmpty())
                return fail(reason);
        } else if (field == QLatin1String(Payload::TrajectoryInteractionMode)) {
            qint64 mode = 0;
            // The range is tested on the 64-bit number, so the cast to int below sees only 0 or 1;
            // 2, -1 or a text is refused.
            if (!HostValues::wholeNumber(it.value(), &mode) || (mode != 0 && mode != 1))
                return fail(QStringLiteral("轨迹交互模式必须是 0 或 1。"));
            changed.interactionMode = int(mode);
        } else if (field == QLatin1String(RouteItem::DispatchSelection)) {
            const QString reason = HostRouteSettings::applyDispatchSelection(it.value(), &changed);
            if (!reason.isEmpty())
                return fail(reason);
        } else if (bool *flag = switchOf(field, &changed)) {
            const QString reason = HostRouteSettings::readSwitch(it.value(), field, flag);
            if (!reason.isEmpty())
                return fail(reason);
            // Comparing addresses tells which switch was named. The value is already in the copy,
            // but returning drops the copy. The field itself is refused for other participants, so
            // sending false for one fails too.
            if (flag == &changed.egoAssertiveToBackground && changed.kind != TROVA_NET::RoadParticipantKind::Ego)
                return fail(QStringLiteral("只有主车路径可以设置背景车交互模式。"));
        } else if (field == QLatin1String(RouteItem::TrajectoryExecutionMode)) {
            qint64 mode = 0;
            if (!changed.import.isImported())
                return fail(QStringLiteral("只有导入的外部轨迹可以选择轨迹控制方式。"));
            if (!HostValues::wholeNumber(it.value(), &mode) || (mode != 0 && mode != 1))
                return fail(QStringLiteral("轨迹控制方式必须是 0 或 1。"));
            changed.import.executionMode = int(mode);
        } else {
            return fail(QStringLiteral("场景草稿不支持修改“%1”。").arg(field));
        }
    }
    // Planned after the loop, so that the line is made once and from all the fields of this
    // update. Sending the value forcePass already has plans nothing. If planning fails, the
    // draft's route keeps its old line and settings.
    if (changed.forcePass != route->forcePass && changed.level == TROVA_NET::RoadRouteLevel::Lane) {
        const QString reason = HostRoutePlanner(net()).replan(&changed);
        if (!reason.isEmpty())
            return fail(reason);
    }
    *route = changed;
    return mSession.draftAnswer(QStringLiteral("路径“%1”已更新。").arg(changed.name));
}

QVariantMap HostDraftCommands::checkpoint(const QVariantMap &payload, DraftKind kind)
{
    const QString refusal = mSession.draftRefusal(false, kind);
    if (!refusal.isEmpty())
        return fail(refusal);
    QString label = payload.value(key(Payload::HistoryLabel)).toString().trimmed();
    if (label.isEmpty())
        label = QStringLiteral("场景内修改");
    // An unchanged draft is a success, not a failure, and is not taken into the library, so
    // repeated checkpoints do not fill the history with empty steps.
    if (!draft().differsFrom(net().sceneLibrary()))
        return mSession.draftAnswer(QStringLiteral("场景草稿没有新的修改。"));
    const QString error = mChanges.takeDraftIntoLibrary(label);
    return error.isEmpty() ? mSession.draftAnswer(QStringLiteral("已记入撤销历史：%1").arg(label)) : fail(error);
}

QVariantMap HostDraftCommands::commit(DraftKind kind)
{
    const QString refusal = mSession.draftRefusal(true, kind);
    if (!refusal.isEmpty())
        return fail(refusal);
    const QString word = draft().continuous() ? QStringLiteral("连续场景") : QStringLiteral("场景");
    // A draft equal to its stored scene is closed without a further library change. The id is
    // tested as well, so that a continuous scene never stored is taken in whatever the comparison
    // says.
    if (draft().differsFrom(net().sceneLibrary()) || draft().sceneId() == 0) {
        // A new continuous scene may not be in the library yet, so its name comes from the draft.
        // A fragment scene is there from begin on and can be looked up by id.
        const QString name = draft().continuous() ? draft().continuousScene().name
                                                  : net().sceneLibrary().fragmentScene(draft().sceneId())->name;
        const QString error = mChanges.takeDraftIntoLibrary(QStringLiteral("提交%1“%2”").arg(word, name));
        if (!error.isEmpty())
            return fail(error);
    }
    // Read after the draft has gone into the library, as a new continuous scene had id 0 until
    // then, and before close() ends the draft. The name and the answer both depend on this id.
    const qint64 sceneId = draft().sceneId();
    const QString name = draft().continuous() ? net().sceneLibrary().continuousScene(sceneId)->name
                                              : net().sceneLibrary().fragmentScene(sceneId)->name;
    draft().close();
    return answer(true, QStringLiteral("%1“%2”已提交。").arg(word, name),
                  mSession.historyData({{key(AnswerData::SceneId), sceneId}}), true);
}

// A draft of the other kind stays open: the workbench asked for another.
QVariantMap HostDraftCommands::cancel(DraftKind kind)
{
    // Having nothing to cancel is a success, so a repeated cancel does no harm.
    if (!draft().isOpen())
        return answer(true, QStringLiteral("没有打开的场景草稿，无需取消。"));
    const QString refusal = mSession.draftRefusal(false, kind);
    // The refusal carries the record of the draft that is still open, so the workbench can tell
    // which one it is.
    if (!refusal.isEmpty())
        return answer(false, refusal, HostSceneItems::draftRecord(draft(), net()));
    // Closing is the only change made here: no call takes the last edits into the library, and
    // none takes back what earlier checkpoints put there.
    draft().close();
    return answer(true, QStringLiteral("已取消场景草稿。"), mSession.historyData(), true);
}

// Every scene goes back to what the file holds, as one step of the
// history; the workbench's settings stay.
QVariantMap HostDraftCommands::discardUnsaved()
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    // Replacing the library under an open draft could remove the scene it edits, and commit looks
    // that scene up by id without a check.
    if (draft().isOpen())
        return fail(QStringLiteral("请先提交或取消场景草稿，再放弃未保存的场景修改。"));
    const QVariantMap settings{{key(AnswerData::UiConfigStates), QVariantList()}};
    const RoadSceneLibrary saved = mChanges.libraryWithSavedContent();
    // Comparing first keeps a step that changes nothing out of the history.
    if (saved == net().sceneLibrary())
        return answer(true, QStringLiteral("当前没有需要放弃的场景修改。"), mSession.historyData(settings));
    // This state has to be taken before the assignment and the other one after it; taken together,
    // both would be equal and undoing the step would bring nothing back.
    const HostDocumentState before = mSession.documentState();
    net().sceneLibrary() = saved;
    history().record(QStringLiteral("放弃未保存的场景修改"), before, mSession.documentState());
    return answer(true, QStringLiteral("已放弃未保存的场景修改。"), mSession.historyData(settings), true);
}
