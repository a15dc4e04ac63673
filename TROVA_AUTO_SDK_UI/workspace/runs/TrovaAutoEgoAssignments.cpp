/*
 * Pairs the main-vehicle routes of the selected scene with vehicles under test for one run. rows
 * builds the proposal from the scene library, the vehicles on offer and the choices remembered per
 * project and mode; check rebuilds those rows and tests the caller's assignments against them,
 * yielding either a refusal or the confirmed list. That confirmed list is the form remember and
 * setLiveRunEgoRecord read. The live record then feeds liveCommunicationItems until the run state
 * returns to idle. Throughout, a positive vehicle id is a user vehicle, a negative one is built
 * in, and 0 means none chosen.
 */
#include "TrovaAutoEgoAssignments.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoSceneLibrary.h"
#include "TrovaAutoVehiclesUnderTest.h"
#include "TrovaAutoWorkspaceContext.h"

namespace RunMode = TrovaAutoHostProtocol::RunMode;
namespace Word = TrovaAutoHostProtocol::SceneLibraryWord;

namespace {

// These keys name the fields of the rows built here and are also used to read the library's items
// and the caller's assignments, so a changed text has to change on those sides too.
const QString FragmentSceneId = QStringLiteral("fragmentSceneId");
const QString FragmentSceneName = QStringLiteral("fragmentSceneName");
const QString RoutingId = QStringLiteral("routingId");
const QString RoutingName = QStringLiteral("routingName");
const QString ExternalEgoId = QStringLiteral("externalEgoId");
const QString UnnamedRoute = QStringLiteral("未命名主车路径");

// Choices are kept and checked for these two modes alone; other mode words are turned away by the
// callers of this test.
bool runMode(const QString &mode)
{
    return mode == QLatin1String(RunMode::Preview) || mode == QLatin1String(RunMode::Live);
}

// A remembered vehicle wins only while it is still on offer; otherwise -1 is proposed if offered,
// else 0. If route 12 remembers vehicle 5 and the offer is {-1, -2}, the result is -1.
qint64 defaultEgo(qint64 routingId, const QSet<qint64> &offered, const QHash<qint64, qint64> &remembered)
{
    const auto chosen = remembered.constFind(routingId);
    if (chosen != remembered.cend() && offered.contains(*chosen))
        return *chosen;
    return offered.contains(-1) ? -1 : 0;
}

QVariantMap row(qint64 fragmentSceneId, const QString &fragmentSceneName, qint64 routingId,
                const QString &routingName, qint64 externalEgoId)
{
    return {{FragmentSceneId, fragmentSceneId},
            {FragmentSceneName, fragmentSceneName},
            {RoutingId, routingId},
            {RoutingName, routingName},
            {ExternalEgoId, externalEgoId}};
}

// An empty map stands for "not found", which callers test with isEmpty. With several matches the
// first in list order wins.
QVariantMap firstWith(const QVariantList &items, const QString &key, const QVariant &value)
{
    for (const QVariant &item : items) {
        const QVariantMap map = item.toMap();
        if (map.value(key) == value)
            return map;
    }
    return {};
}

// The confirmed list is not filled here, so assignments accepted before a later one fails do not
// reach the caller.
TrovaAutoEgoAssignmentCheck refused(const QString &refusal, bool logged)
{
    TrovaAutoEgoAssignmentCheck check;
    check.refusal = refusal;
    check.logged = logged;
    return check;
}

} // namespace

TrovaAutoEgoAssignments::TrovaAutoEgoAssignments(TrovaAutoWorkspaceContext &context,
                                                 const TrovaAutoSceneLibrary &library,
                                                 const TrovaAutoVehiclesUnderTest &vehicles)
    : mContext(context)
    , mLibrary(library)
    , mVehicles(vehicles)
{
    connect(&context, &TrovaAutoWorkspaceContext::runStateChanged, this, &TrovaAutoEgoAssignments::followRunState);
}

// Live offers user and built-in vehicles, any other mode built-in ones only. From the ids -1, 0
// and 7, Live gives {-1, 7} and Preview gives {-1}.
QSet<qint64> TrovaAutoEgoAssignments::offeredEgos(const QString &mode) const
{
    QSet<qint64> offered;
    for (const QVariant &item : mVehicles.externalEgoItems()) {
        const qint64 id = item.toMap().value(QStringLiteral("id")).toLongLong();
        if (id != 0 && (mode == QLatin1String(RunMode::Live) || id < 0))
            offered.insert(id);
    }
    return offered;
}

// Reads with value() instead of operator[], so asking for an unknown project or mode yields an
// empty hash and adds no entry.
QHash<qint64, qint64> TrovaAutoEgoAssignments::rememberedEgos(const QString &mode) const
{
    const QString path = mContext.normalizedProjectPath();
    if (path.isEmpty() || !runMode(mode))
        return {};
    return mRemembered.value(path).value(mode);
}

// The prefix of the selected scene's id decides the kind of scene. A selection with neither prefix
// has no rows, which check later refuses.
QVariantList TrovaAutoEgoAssignments::rows(const QString &mode) const
{
    const QSet<qint64> offered = offeredEgos(mode);
    const QHash<qint64, qint64> remembered = rememberedEgos(mode);
    const QString key = mContext.selectedSceneId();
    // The number after the prefix is the fragment's raw id. Text that is no number converts to 0,
    // and fragmentRows answers that with an empty list.
    if (key.startsWith(QLatin1String(Word::ScenePrefix)))
        return fragmentRows(key.mid(int(qstrlen(Word::ScenePrefix))).toLongLong(), offered, remembered);
    if (key.startsWith(QLatin1String(Word::ContinuousPrefix)))
        return continuousRows(key, offered, remembered);
    return {};
}

QVariantList TrovaAutoEgoAssignments::fragmentRows(qint64 fragmentSceneId, const QSet<qint64> &offered,
                                                   const QHash<qint64, qint64> &remembered) const
{
    if (fragmentSceneId <= 0)
        return {};
    const QVariantMap scene =
        firstWith(mLibrary.library().fragmentSceneItems, QStringLiteral("rawId"), QVariant(fragmentSceneId));
    if (scene.isEmpty())
        return {};
    QString sceneName = scene.value(QStringLiteral("name")).toString().trimmed();
    if (sceneName.isEmpty())
        sceneName = QStringLiteral("未命名片段");
    QVariantList rows;
    for (const QVariant &ego : scene.value(QStringLiteral("egos")).toList()) {
        const QVariantMap map = ego.toMap();
        const qint64 routingId = map.value(RoutingId).toLongLong();
        // An entry without a positive route id is left out here, whereas a continuous scene keeps
        // such a row so that it can be named in a refusal.
        if (routingId <= 0)
            continue;
        QString routingName = map.value(QStringLiteral("name")).toString().trimmed();
        if (routingName.isEmpty())
            routingName = UnnamedRoute;
        rows << row(fragmentSceneId, sceneName, routingId, routingName, defaultEgo(routingId, offered, remembered));
    }
    return rows;
}

// Every segment gives a row, also one without a route: the check of the
// start names it.
QVariantList TrovaAutoEgoAssignments::continuousRows(const QString &sceneKey, const QSet<qint64> &offered,
                                                     const QHash<qint64, qint64> &remembered) const
{
    const TrovaAutoLibrarySlice &library = mLibrary.library();
    QVariantMap scene;
    // Unlike a fragment, a continuous scene is looked up by its whole key, prefix included.
    for (const QVariant &item : library.continuousSceneItems) {
        if (item.toMap().value(QStringLiteral("id")).toString() == sceneKey) {
            scene = item.toMap();
            break;
        }
    }
    if (scene.isEmpty())
        return {};
    const QVariantList segments = scene.value(QStringLiteral("segments")).toList();
    const qint64 firstRoute =
        segments.isEmpty() ? 0 : segments.first().toMap().value(QStringLiteral("executiveRoutingId")).toLongLong();
    // One vehicle drives the whole continuous scene, so the first segment's route decides the
    // proposal for all rows. With routes 11 and 12 and vehicle -2 remembered for 11, both rows
    // propose -2 if it is on offer, whatever is remembered for 12.
    const qint64 ego = defaultEgo(firstRoute, offered, remembered);
    QVariantList rows;
    for (const QVariant &item : segments) {
        const QVariantMap segment = item.toMap();
        const qint64 fragmentSceneId = segment.value(FragmentSceneId).toLongLong();
        const qint64 routingId = segment.value(QStringLiteral("executiveRoutingId")).toLongLong();
        QVariantMap made = row(fragmentSceneId, segment.value(QStringLiteral("fragmentName")).toString(), routingId,
                               UnnamedRoute, ego);
        const QVariantMap revision =
            firstWith(library.fragmentRevisionItems, QStringLiteral("sceneId"), QVariant(fragmentSceneId));
        // The names in the fragment's revision replace the segment's own name and the placeholder
        // route name. Without a revision, or without this route in it, those stand.
        if (!revision.isEmpty()) {
            made.insert(FragmentSceneName, revision.value(QStringLiteral("name")));
            const QVariantMap route = firstWith(revision.value(QStringLiteral("executiveRoutingItems")).toList(),
                                                QStringLiteral("value"), QVariant(routingId));
            if (!route.isEmpty())
                made.insert(RoutingName, route.value(QStringLiteral("name")));
        }
        rows << made;
    }
    return rows;
}

// Fragment rows need no test, as fragmentRows has already dropped those without a positive scene
// or route id.
bool TrovaAutoEgoAssignments::rowReady(const QVariantMap &row, bool continuous)
{
    return !continuous || (row.value(RoutingId).toLongLong() >= 1 && row.value(FragmentSceneId).toLongLong() >= 1);
}

QString TrovaAutoEgoAssignments::routelessRowRefusal(const QVariantMap &row)
{
    QString name = row.value(FragmentSceneName).toString().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("未命名片段");
    return QStringLiteral("连续场景的片段“%1”没有主车路径，请先在连续场景中为它选择主车路径。").arg(name);
}

// The tests run from the scene as a whole to the single assignment and then to the set of
// vehicles, and the first failure decides the message. The rows are built afresh from the current
// selection, so assignments made for another scene do not pass.
TrovaAutoEgoAssignmentCheck TrovaAutoEgoAssignments::check(const QVariantList &assignments, const QString &mode) const
{
    const QVariantList rowList = rows(mode);
    const bool continuous = mContext.selectedSceneId().startsWith(QLatin1String(Word::ContinuousPrefix));
    // Assignments are compared with the rows by position further down, so the counts have to agree
    // first. A continuous scene without segments passes this with an empty list and is refused by
    // the next test.
    if (continuous && assignments.size() != rowList.size())
        return refused(QStringLiteral("连续场景主车关联必须覆盖每个已保存片段。"), false);
    if (!runMode(mode) || rowList.isEmpty())
        return refused(QStringLiteral("当前仿真范围没有可关联的主车路径。"), true);
    // A segment without a route can never run: say which, not that the
    // vehicles differ.
    if (continuous) {
        for (const QVariant &item : rowList) {
            if (!rowReady(item.toMap(), true))
                return refused(routelessRowRefusal(item.toMap()), true);
        }
    }

    // Keyed by route, these let an assignment be checked in whatever order the caller lists it,
    // and supply the route name from the library's rows, not from the caller.
    QHash<qint64, qint64> sceneOfRoute;
    QHash<qint64, QString> nameOfRoute;
    for (const QVariant &item : rowList) {
        const QVariantMap map = item.toMap();
        sceneOfRoute.insert(map.value(RoutingId).toLongLong(), map.value(FragmentSceneId).toLongLong());
        nameOfRoute.insert(map.value(RoutingId).toLongLong(), map.value(RoutingName).toString());
    }
    QSet<qint64> known;
    QSet<qint64> multiple;
    QSet<qint64> readyUsers;
    for (const QVariant &item : mVehicles.externalEgoItems()) {
        const QVariantMap map = item.toMap();
        const qint64 id = map.value(QStringLiteral("id")).toLongLong();
        // Leaving 0 out of the known ids is what makes an assignment with no vehicle chosen fail
        // below.
        if (id == 0)
            continue;
        known.insert(id);
        if (map.value(QStringLiteral("selectableMultiple")).toBool())
            multiple.insert(id);
        // A user vehicle is ready only when its communication is connected and its algorithm is
        // online; built-in vehicles are not entered, as the live test asks about user vehicles
        // alone.
        if (id > 0 && map.value(QStringLiteral("communicationConnected")).toBool()
            && map.value(QStringLiteral("algorithmOnline")).toBool())
            readyUsers.insert(id);
    }

    const QString invalid = QStringLiteral("主车路径与被测车辆的本次运行关联无效，用户被测车辆和手动驾驶内置车辆不能重复选择。");
    TrovaAutoEgoAssignmentCheck result;
    QSet<qint64> usedRoutes;
    QSet<qint64> usedEgos;
    QSet<qint64> userEgos;
    for (int index = 0; index < assignments.size(); ++index) {
        const QVariantMap assignment = assignments.at(index).toMap();
        const qint64 fragmentSceneId = assignment.value(FragmentSceneId).toLongLong();
        const qint64 routingId = assignment.value(RoutingId).toLongLong();
        const qint64 ego = assignment.value(ExternalEgoId).toLongLong();
        // A continuous scene must list its segments in the saved order and give each the vehicle
        // of the first. With vehicle 7 at index 0, a -1 at index 1 is refused.
        if (continuous) {
            const QVariantMap expected = rowList.value(index).toMap();
            const bool same = routingId >= 1 && fragmentSceneId >= 1
                              && routingId == expected.value(RoutingId).toLongLong()
                              && fragmentSceneId == expected.value(FragmentSceneId).toLongLong()
                              && (index == 0 || ego == assignments.first().toMap().value(ExternalEgoId).toLongLong());
            if (!same)
                return refused(QStringLiteral("连续场景须为各片段式场景的已选主车路径关联同一辆车。"), false);
        }
        // Tested before the general checks, so that a user vehicle in Preview gets this specific
        // message and not the general one.
        if (mode == QLatin1String(RunMode::Preview) && ego > 0)
            return refused(QStringLiteral("虚拟仿真只能选择四个内置车型，用户实车仅用于实车仿真。"), true);
        // A vehicle may serve a second route only if it is marked selectableMultiple. Continuous
        // scenes are exempt, as they have just been required to repeat one vehicle.
        const bool reused = !continuous && !multiple.contains(ego) && usedEgos.contains(ego);
        if (!sceneOfRoute.contains(routingId) || sceneOfRoute.value(routingId) != fragmentSceneId
            || usedRoutes.contains(routingId) || !known.contains(ego) || reused)
            return refused(invalid, true);
        usedRoutes.insert(routingId);
        if (!multiple.contains(ego))
            usedEgos.insert(ego);
        if (ego > 0)
            userEgos.insert(ego);
        result.confirmed << QVariantMap{{FragmentSceneId, fragmentSceneId},
                                        {RoutingId, routingId},
                                        {RoutingName, nameOfRoute.value(routingId)},
                                        {ExternalEgoId, ego}};
    }
    // Each route counted here is a distinct one from the rows, so a smaller number means some were
    // left out: two assignments for three fragment rows end here.
    if (usedRoutes.size() < rowList.size())
        return refused(QStringLiteral("请为本次仿真范围内的每条主车路径选择被测车辆。"), true);
    // Built-in vehicles may fill up a live run but not make up all of it. Vehicles 7 and -1
    // together pass if 7 is ready, while -1 alone is refused.
    if (mode == QLatin1String(RunMode::Live)) {
        if (userEgos.isEmpty())
            return refused(QStringLiteral("实车仿真至少需要选择一个用户被测车辆，不能全部使用内置被测车辆。"), true);
        for (qint64 ego : qAsConst(userEgos)) {
            if (!readyUsers.contains(ego))
                return refused(
                    QStringLiteral("选择的主车未连接，请先在“被测车辆配置”中完成连接后再开始实车仿真。"), true);
        }
    }
    return result;
}

// Merges into what is stored: routes missing from the confirmed list keep their earlier choice,
// and Preview and Live do not overwrite each other.
void TrovaAutoEgoAssignments::remember(const QVariantList &confirmed, const QString &mode)
{
    const QString path = mContext.normalizedProjectPath();
    if (path.isEmpty() || !runMode(mode))
        return;
    // Here operator[] is wanted, as it creates the project's and the mode's entry on first use;
    // the reference makes the inserts below land in mRemembered itself.
    QHash<qint64, qint64> &choices = mRemembered[path][mode];
    for (const QVariant &item : confirmed) {
        const QVariantMap map = item.toMap();
        const qint64 routingId = map.value(RoutingId).toLongLong();
        const qint64 ego = map.value(ExternalEgoId).toLongLong();
        if (routingId > 0 && ego != 0)
            choices.insert(routingId, ego);
    }
}

// Collects the user vehicles with the names of the routes they drive. Vehicle 7 on routes A, B and
// A again is held as "A / B".
void TrovaAutoEgoAssignments::setLiveRunEgoRecord(const QVariantList &confirmed)
{
    QSet<qint64> ids;
    QMap<qint64, QString> names;
    for (const QVariant &item : confirmed) {
        const QVariantMap map = item.toMap();
        const qint64 ego = map.value(ExternalEgoId).toLongLong();
        if (ego <= 0)
            continue;
        // Entered before the name is looked at, so a vehicle whose route has no name is still part
        // of the live run.
        ids.insert(ego);
        const QString routingName = map.value(RoutingName).toString().trimmed();
        if (routingName.isEmpty())
            continue;
        const QString held = names.value(ego);
        if (held.isEmpty())
            names.insert(ego, routingName);
        else if (!held.split(QStringLiteral(" / ")).contains(routingName))
            names.insert(ego, held + QStringLiteral(" / ") + routingName);
    }
    // Recording the same vehicles and names again sends no signal.
    if (ids == mLiveRunEgoIds && names == mLiveRunRoutingNames)
        return;
    mLiveRunEgoIds = ids;
    mLiveRunRoutingNames = names;
    emit liveRunEgosChanged();
}

// Takes the vehicles' present items on each call and adds the recorded route names to copies of
// them, so connection values are current. A recorded vehicle no longer in that list gives no item.
QVariantList TrovaAutoEgoAssignments::liveCommunicationItems() const
{
    QVariantList items;
    for (const QVariant &item : mVehicles.externalEgoItems()) {
        QVariantMap map = item.toMap();
        const qint64 id = map.value(QStringLiteral("id")).toLongLong();
        if (!mLiveRunEgoIds.contains(id))
            continue;
        map.insert(RoutingName, mLiveRunRoutingNames.value(id));
        items << map;
    }
    return items;
}

// Sends no signal itself; followRunState does so after calling it.
void TrovaAutoEgoAssignments::clearLiveRunEgoRecord()
{
    mLiveRunEgoIds.clear();
    mLiveRunRoutingNames.clear();
}

void TrovaAutoEgoAssignments::followRunState(TrovaAutoStateWords::Run previous, TrovaAutoStateWords::Run current)
{
    // Only the change from a non-idle state to idle ends the record; a start, or a step between
    // two running states, keeps it.
    if (previous == TrovaAutoStateWords::Run::SimIdle || current != TrovaAutoStateWords::Run::SimIdle)
        return;
    // A run that recorded no user vehicle has nothing to clear, so listeners are not woken.
    if (mLiveRunEgoIds.isEmpty() && mLiveRunRoutingNames.isEmpty())
        return;
    // Cleared before the signal, so a slot that asks for liveCommunicationItems gets the empty
    // record.
    clearLiveRunEgoRecord();
    emit liveRunEgosChanged();
}
