#include "HostSceneItems.h"

#include "HostContinuousScenes.h"
#include "HostLastTwo.h"
#include "HostSceneFlows.h"
#include "HostSceneSignals.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoSlicedRelease.h"

#include <QHash>
#include <QMutex>
#include <QPair>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace {

// The map's finite number under `name`; a missing one is `fallback` when
// one is given.
bool readNumber(const QVariantMap &map, const char *name, qreal *number, const qreal *fallback = nullptr)
{
    const QVariant value = map.value(key(name));
    if (!value.isValid() && fallback) {
        *number = *fallback;
        return true;
    }
    return HostValues::finiteNumber(value, number);
}

using TrovaAutoProtocolKeys::MapMaker;

// A point's item: its position, and a waypoint's settings.
using PointMaker = MapMaker<RoutePoint::X, RoutePoint::Y, RoutePoint::DesiredSpeedKmh, RoutePoint::StopTimeSec,
                            RoutePoint::HasIncomingControl, RoutePoint::IncomingControlX, RoutePoint::IncomingControlY,
                            RoutePoint::HasOutgoingControl, RoutePoint::OutgoingControlX, RoutePoint::OutgoingControlY,
                            RoutePoint::SmoothControl, RoutePoint::Id>;

// The thread's own: a maker holds the values being set. The maps it hands
// out are copies parted from the ones it keeps, so no thread writes to
// what another reads.
PointMaker &pointMaker()
{
    thread_local PointMaker maker;
    return maker;
}

// A position goes to the workbench with y upwards: the scene's y negated.
template<const char *XName = RoutePoint::X, const char *YName = RoutePoint::Y>
void setPosition(PointMaker &m, QPointF scenePoint)
{
    m.set<XName>(scenePoint.x());
    m.set<YName>(-scenePoint.y());
}

} // namespace

QVariantMap HostSceneItems::pointItem(QPointF scenePoint)
{
    PointMaker &m = pointMaker();
    setPosition(m, scenePoint);
    return m.take();
}

QVariantList HostSceneItems::lineItems(const QVector<QPointF> &sceneLine)
{
    QVariantList items;
    items.reserve(sceneLine.size());
    for (const QPointF &point : sceneLine)
        items << pointItem(point);
    return items;
}

// A recorded line as drawn: at most ShownPoints of its points, spread
// evenly, its ends kept. A file of a million points stays with the host.
QVector<QPointF> HostSceneItems::shownLine(const QVector<QPointF> &line)
{
    const int n = line.size();
    if (n <= ShownPoints)
        return line;
    QVector<QPointF> shown;
    shown.reserve(ShownPoints);
    for (int i = 0; i < ShownPoints; ++i)
        shown.append(line[int(qint64(i) * (n - 1) / (ShownPoints - 1))]);
    return shown;
}

namespace {

// What routes of one list have in common, made once: the departures of
// routes that depart alike, and their batch's id text (an import's routes
// mostly start together and are of one batch). A route item maker holds
// one for its pass over a list of routes.
class SharedRouteValues
{
public:
    // A background route without flow intervals departs once; a flow has
    // no single departures.
    const QVariant &departures(const RoadSceneRoute &route)
    {
        if (route.kind == RoadParticipantKind::Ego || !route.dispatchIntervals.isEmpty())
            return mNone;
        // By the time's bits: a departure at -0 s stays one.
        qint64 time = 0;
        static_assert(sizeof time == sizeof route.dispatchTimeSec, "a time is 64 bits");
        std::memcpy(&time, &route.dispatchTimeSec, sizeof time);
        QVariant &made = mDepartureLists[qMakePair(time, route.vehicleTypeId)];
        if (!made.isValid()) {
            mDeparture.set<Departure::Time>(route.dispatchTimeSec);
            mDeparture.set<Departure::VehicleTypeCode>(route.vehicleTypeId);
            mDeparture.set<Departure::LaneNumber>(0);
            made = QVariantList{mDeparture.take()};
        }
        return made;
    }

    const QVariant &batchId(const RoadSceneRoute &route)
    {
        if (route.import.batchId != mBatchId || !mBatchText.isValid()) {
            mBatchId = route.import.batchId;
            mBatchText = QString::number(mBatchId);
        }
        return mBatchText;
    }

private:
    const QVariant mNone = QVariantList();
    qint64 mBatchId = 0;
    QVariant mBatchText;
    QHash<QPair<qint64, qint64>, QVariant> mDepartureLists;
    MapMaker<Departure::Time, Departure::VehicleTypeCode, Departure::LaneNumber> mDeparture;
};

// A route's item, made for many routes in a row: the names are sorted once
// and the words every route shares are made once (see MapMaker); its points
// are pointItem's.
class RouteItemMaker
{
public:
    RouteItemMaker(qint64 sceneId, const QString &bindingState, HostSceneItems::RouteShape shape)
        : mShape(shape)
        , mSceneId(sceneId)
        , mBindingState(bindingState)
    {
    }

    // Made in its shape, not cut from the whole item: a scene of many
    // routes that is only listed or drawn never holds the whole items
    // besides. `choices`: what a draft's background route's flow may draw
    // from (compositions, types), or null.
    QVariantMap make(const RoadSceneRoute &route, const QVariantList *choices = nullptr)
    {
        using HostSceneItems::RouteShape;
        auto &m = mRoute;
        m.set<RouteItem::Id>(QStringLiteral("singleRouting:%1").arg(route.id));
        m.set<RouteItem::RoutingId>(route.id);
        m.set<RouteItem::RawId>(route.id);
        m.set<RouteItem::SceneId>(mSceneId);
        m.set<RouteItem::FragmentSceneId>(mSceneId);
        m.set<RouteItem::Scope>(mScope);
        m.set<RouteItem::RouteRole>(route.kind == RoadParticipantKind::Ego ? mExecutive : mBackground);
        m.set<RouteItem::BindingState>(mBindingState);
        m.set<RouteItem::ParticipantKind>(mKinds[int(route.kind)]);
        m.set<RouteItem::RouteLevel>(mLevels[int(route.level)]);
        const QVariant name(route.name);
        m.set<RouteItem::Name>(name);
        m.set<RouteItem::RoutingName>(name);
        if (route.kind == RoadParticipantKind::Pedestrian)
            m.set<RouteItem::MobilityModel>(mVehicle);
        m.set<RouteItem::VehicleTypeCode>(route.vehicleTypeId);
        m.set<RouteItem::DispatchTimeSec>(route.dispatchTimeSec);
        m.set<RouteItem::TrajectoryInteractionMode>(route.interactionMode);
        m.set<RouteItem::ForcePass>(route.forcePass);
        m.set<RouteItem::ObeyRoadSpeedLimits>(route.obeyRoadSpeedLimits);
        m.set<RouteItem::EgoAssertiveToBackground>(route.egoAssertiveToBackground);
        if (mShape != RouteShape::Listed) {
            QVariantList waypoints;
            waypoints.reserve(route.waypoints.size());
            for (const RoadSceneWaypoint &waypoint : route.waypoints) {
                if (mShape == RouteShape::Drawn)
                    waypoints << HostSceneItems::pointItem(waypoint.position);
                else
                    waypoints << this->waypoint(waypoint, waypoints.size() + 1);
            }
            m.set<RouteItem::Waypoints>(waypoints);
            m.set<RouteItem::Points>(HostSceneItems::lineItems(
                route.import.isImported() ? HostSceneItems::shownLine(route.path) : route.path));
        }
        m.set<RouteItem::WaypointCount>(route.waypoints.size());
        m.set<RouteItem::DispatchMode>(route.dispatchIntervals.isEmpty() ? 0 : 1);
        m.set<RouteItem::DispatchTimes>(mValues.departures(route));
        m.set<RouteItem::DispatchIntervals>(HostSceneFlows::intervalItems(route.dispatchIntervals));
        if (route.import.isImported()) {
            m.set<RouteItem::ImportBatchId>(mValues.batchId(route));
            m.set<RouteItem::ImportSourceFileName>(route.import.sourceFileName);
            m.set<RouteItem::ImportObjectId>(route.import.objectId);
            m.set<RouteItem::TrajectoryExecutionMode>(route.import.executionMode);
        } else {
            m.set<RouteItem::TrajectoryExecutionMode>(0);
        }
        const RoadSceneTrigger &trigger = route.trigger;
        m.set<RouteItem::ScriptType>(trigger.scriptType);
        if (trigger.scriptType > 0) {
            m.set<RouteItem::TriggerName>(trigger.name);
            m.set<RouteItem::ExecutiveRoutingId>(trigger.executiveRoutingId);
            m.set<RouteItem::DesiredParamValue>(trigger.targetTtcSec);
            m.set<RouteItem::ProtectThirdParties>(trigger.protectThirdParties);
            // Every trigger starts with the scene.
            m.set<RouteItem::TriggerType>(0);
            m.set<RouteItem::DetailTriggerType>(101);
            m.set<RouteItem::TriggerValue>(0.0);
        }
        if (choices && route.kind != RoadParticipantKind::Ego) {
            const int kind = int(route.kind) - int(RoadParticipantKind::Motor);
            m.set<FlowInterval::AvailableVehicleCompositions>(choices->at(2 * kind));
            m.set<FlowInterval::AvailableVehicleTypes>(choices->at(2 * kind + 1));
        }
        return m.take();
    }

private:
    QVariantMap waypoint(const RoadSceneWaypoint &waypoint, int id)
    {
        PointMaker &m = pointMaker();
        setPosition(m, waypoint.position);
        m.set<RoutePoint::DesiredSpeedKmh>(waypoint.desiredSpeedKmh);
        m.set<RoutePoint::StopTimeSec>(waypoint.stopTimeSec);
        if (waypoint.hasIncomingControl) {
            m.set<RoutePoint::HasIncomingControl>(true);
            setPosition<RoutePoint::IncomingControlX, RoutePoint::IncomingControlY>(m, waypoint.incomingControl);
        }
        if (waypoint.hasOutgoingControl) {
            m.set<RoutePoint::HasOutgoingControl>(true);
            setPosition<RoutePoint::OutgoingControlX, RoutePoint::OutgoingControlY>(m, waypoint.outgoingControl);
        }
        if (waypoint.smoothControl)
            m.set<RoutePoint::SmoothControl>(true);
        m.set<RoutePoint::Id>(id);
        return m.take();
    }

    HostSceneItems::RouteShape mShape;
    QVariant mSceneId;
    QVariant mBindingState;
    SharedRouteValues mValues;
    const QVariant mScope = QString(QLatin1String(RouteWord::Scene));
    const QVariant mExecutive = QString(QLatin1String(RouteWord::Executive));
    const QVariant mBackground = QString(QLatin1String(RouteWord::Background));
    const QVariant mVehicle = QString(QLatin1String(RouteWord::Vehicle));
    const QVariant mKinds[4] = {RoadSceneRouteWords::kindName(RoadParticipantKind::Ego),
                                RoadSceneRouteWords::kindName(RoadParticipantKind::Motor),
                                RoadSceneRouteWords::kindName(RoadParticipantKind::NonMotor),
                                RoadSceneRouteWords::kindName(RoadParticipantKind::Pedestrian)};
    const QVariant mLevels[3] = {RoadSceneRouteWords::levelName(RoadRouteLevel::Link),
                                 RoadSceneRouteWords::levelName(RoadRouteLevel::Lane),
                                 RoadSceneRouteWords::levelName(RoadRouteLevel::Trajectory)};
    MapMaker<RouteItem::Id, RouteItem::RoutingId, RouteItem::RawId, RouteItem::SceneId, RouteItem::FragmentSceneId,
             RouteItem::Scope, RouteItem::RouteRole, RouteItem::BindingState, RouteItem::ParticipantKind,
             RouteItem::RouteLevel, RouteItem::Name, RouteItem::RoutingName, RouteItem::MobilityModel,
             RouteItem::VehicleTypeCode, RouteItem::DispatchTimeSec, RouteItem::TrajectoryInteractionMode,
             RouteItem::ForcePass, RouteItem::ObeyRoadSpeedLimits, RouteItem::EgoAssertiveToBackground,
             RouteItem::Waypoints, RouteItem::Points, RouteItem::WaypointCount, RouteItem::DispatchMode,
             RouteItem::DispatchTimes, RouteItem::DispatchIntervals, RouteItem::ImportBatchId,
             RouteItem::ImportSourceFileName, RouteItem::ImportObjectId, RouteItem::TrajectoryExecutionMode,
             RouteItem::ScriptType, RouteItem::TriggerName, RouteItem::ExecutiveRoutingId, RouteItem::DesiredParamValue,
             RouteItem::ProtectThirdParties, RouteItem::TriggerType, RouteItem::DetailTriggerType,
             RouteItem::TriggerValue, FlowInterval::AvailableVehicleCompositions, FlowInterval::AvailableVehicleTypes>
        mRoute;
};

// The route items made, by scene, route and binding, with the route each
// was made of. A route's lists share their storage with the copy kept here
// until the route changes, so comparing a kept route costs little, and a
// scene of a thousand long routes is turned into items once per change,
// not once per snapshot.
struct RouteItemKey
{
    qint64 sceneId;
    qint64 routeId;
    QString bindingState;
    HostSceneItems::RouteShape shape;
};

bool operator==(const RouteItemKey &a, const RouteItemKey &b)
{
    return a.sceneId == b.sceneId && a.routeId == b.routeId && a.bindingState == b.bindingState
           && a.shape == b.shape;
}

uint qHash(const RouteItemKey &key, uint seed = 0)
{
    return ::qHash(key.sceneId, seed) ^ ::qHash(key.routeId, seed) ^ ::qHash(key.bindingState, seed)
           ^ ::qHash(int(key.shape), seed);
}

struct RouteItemEntry
{
    RoadSceneRoute route;
    QVariantMap item;
    bool used = true;
};

QMutex routeItemsLock;
QHash<RouteItemKey, RouteItemEntry> routeItems;

// A list's items, with the list they were made of: while the entry holds
// it, a change to the scene's list copies it to new storage, so the same
// storage means the same routes.
// The lists are kept by scene, binding and shape; a draft's record (with
// what a flow may draw from) apart.
struct RouteListKey
{
    qint64 sceneId;
    QString bindingState;
    HostSceneItems::RouteShape shape;
    bool draftRecord;
};

bool operator==(const RouteListKey &a, const RouteListKey &b)
{
    return a.sceneId == b.sceneId && a.bindingState == b.bindingState && a.shape == b.shape
           && a.draftRecord == b.draftRecord;
}

uint qHash(const RouteListKey &key, uint seed = 0)
{
    return ::qHash(key.sceneId, seed) ^ ::qHash(key.bindingState, seed) ^ ::qHash(int(key.shape), seed)
           ^ ::qHash(key.draftRecord, seed);
}

// `context`: what else the items were made of.
struct RouteListEntry
{
    QVector<RoadSceneRoute> routes;
    QVariantList context;
    HostSceneItems::RouteItemLists lists;
    bool used = true;

    bool madeOf(const QVector<RoadSceneRoute> &other, const QVariantList &otherContext) const
    {
        return routes.isSharedWith(other) && context == otherContext;
    }
};

using RouteListPair = HostLastTwo<RouteListEntry>;
QHash<RouteListKey, RouteListPair> routeLists;

using ItemMaker = std::function<QVariantMap(const RoadSceneRoute &)>;

// A list of items asked for: its key, what else its items are made of, and
// how an item is made; optionally another list whose lists, once made of
// these very routes, serve as they are.
struct ListRequest
{
    RouteListKey key;
    QVariantList context;
    ItemMaker make;
    std::optional<RouteListKey> takenFrom = std::nullopt;
};

// The lists kept under `key` made of these very routes, if any: the
// current ones or those they replaced.
std::optional<HostSceneItems::RouteItemLists> keptListsOf(const RouteListKey &key,
                                                          const QVector<RoadSceneRoute> &routes)
{
    const auto kept = routeLists.constFind(key);
    if (kept == routeLists.cend())
        return std::nullopt;
    for (const RouteListEntry *entry : {&kept->current(), &kept->replaced()}) {
        if (entry->routes.isSharedWith(routes))
            return entry->lists;
    }
    return std::nullopt;
}

// The ego routes' items and the others', as putListedParticipants lists them; a
// list without egos shares its storage with the others'.
void split(HostSceneItems::RouteItemLists &lists, const QVector<RoadSceneRoute> &routes)
{
    const bool anyEgo = std::any_of(routes.cbegin(), routes.cend(),
                                    [](const RoadSceneRoute &r) { return r.kind == RoadParticipantKind::Ego; });
    if (!anyEgo) {
        lists.others = lists.all;
        return;
    }
    for (int i = 0; i < routes.size(); ++i)
        (routes.at(i).kind == RoadParticipantKind::Ego ? lists.egos : lists.others) << lists.all.at(i);
}

// Lists let go, of many routes after an import or an undo: freed a slice
// per turn on the window's thread, where a user may be waiting.
void release(std::vector<RouteListEntry> entries)
{
    for (RouteListEntry &entry : entries) {
        TrovaAutoSlicedRelease::release(std::move(entry.lists.all));
        TrovaAutoSlicedRelease::release(std::move(entry.lists.egos));
        TrovaAutoSlicedRelease::release(std::move(entry.lists.others));
    }
}

// Takes the pair out of the table into `dropped`, both its lists.
QHash<RouteListKey, RouteListPair>::iterator drop(QHash<RouteListKey, RouteListPair>::iterator pair,
                                                  std::vector<RouteListEntry> &dropped)
{
    pair->letGoOfAll(dropped);
    return routeLists.erase(pair);
}

// The lists kept for `routes`, or made anew: a route as it stood at the
// same place of the list before keeps its item, so changing one route of
// many makes one item.
HostSceneItems::RouteItemLists keptLists(const ListRequest &request, const QVector<RoadSceneRoute> &routes)
{
    RouteListEntry before;
    std::optional<HostSceneItems::RouteItemLists> taken;
    {
        QMutexLocker locker(&routeItemsLock);
        if (request.takenFrom)
            taken = keptListsOf(*request.takenFrom, routes);
        const auto kept = routeLists.find(request.key);
        if (kept != routeLists.end()) {
            kept->takeBack([&](const RouteListEntry &entry) { return entry.madeOf(routes, request.context); });
            RouteListEntry &current = kept->current();
            if (current.context == request.context) {
                current.used = true;
                // The other list's, where there are, take the place of
                // these routes' own.
                if (current.routes.isSharedWith(routes) && (!taken || current.lists.all.isSharedWith(taken->all)))
                    return current.lists;
                before = current;
            }
        }
    }
    HostSceneItems::RouteItemLists lists;
    if (taken) {
        lists = *taken;
    } else {
        lists.all.reserve(routes.size());
        for (int i = 0; i < routes.size(); ++i) {
            const RoadSceneRoute &route = routes.at(i);
            lists.all << (i < before.routes.size() && before.routes.at(i) == route ? before.lists.all.at(i)
                                                                                   : QVariant(request.make(route)));
        }
        split(lists, routes);
    }
    std::vector<RouteListEntry> letGo;
    letGo.push_back(std::move(before));
    {
        QMutexLocker locker(&routeItemsLock);
        routeLists[request.key].replace({routes, request.context, lists}, letGo);
    }
    release(std::move(letGo));
    return lists;
}

// What a flow of each background kind may draw from: the items are made
// again when the network's compositions or types change.
QVariantList flowChoices(const RoadNet &net)
{
    QVariantList choices;
    for (RoadParticipantKind kind :
         {RoadParticipantKind::Motor, RoadParticipantKind::NonMotor, RoadParticipantKind::Pedestrian})
        choices << QVariant(HostSceneFlows::compositionItems(net, kind)) << QVariant(HostSceneFlows::typeItems(net, kind));
    return choices;
}

RouteListKey draftRecordKey(qint64 sceneId)
{
    return {sceneId, QLatin1String(RouteWord::Draft), HostSceneItems::RouteShape::Whole, true};
}

// The request for a draft record's lists; only the scene drafted keeps its
// record's lists.
ListRequest draftRecordRequest(qint64 sceneId, const QVariantList &choices, RouteItemMaker &maker)
{
    std::vector<RouteListEntry> dropped;
    {
        QMutexLocker locker(&routeItemsLock);
        for (auto entry = routeLists.begin(); entry != routeLists.end();) {
            if (entry.key().draftRecord && entry.key().sceneId != sceneId)
                entry = drop(entry, dropped);
            else
                ++entry;
        }
    }
    release(std::move(dropped));
    return {draftRecordKey(sceneId), choices,
            [&maker, choices](const RoadSceneRoute &route) { return maker.make(route, &choices); }};
}

// The kept lists of the routes in one shape, made by a maker of it.
HostSceneItems::RouteItemLists shapedLists(const QVector<RoadSceneRoute> &routes, qint64 sceneId,
                                           const QString &bindingState, HostSceneItems::RouteShape shape,
                                           std::optional<RouteListKey> takenFrom)
{
    RouteItemMaker maker(sceneId, bindingState, shape);
    return keptLists({{sceneId, bindingState, shape, false},
                      {},
                      [&maker](const RoadSceneRoute &route) { return maker.make(route); },
                      std::move(takenFrom)},
                     routes);
}

} // namespace

QVariantMap HostSceneItems::routeItem(const RoadSceneRoute &route, qint64 sceneId, const QString &bindingState,
                                      RouteShape shape)
{
    const RouteItemKey itemKey{sceneId, route.id, bindingState, shape};
    {
        QMutexLocker locker(&routeItemsLock);
        const auto kept = routeItems.find(itemKey);
        if (kept != routeItems.end() && kept->route == route) {
            kept->used = true;
            return kept->item;
        }
    }
    const QVariantMap item = RouteItemMaker(sceneId, bindingState, shape).make(route);
    QMutexLocker locker(&routeItemsLock);
    routeItems.insert(itemKey, RouteItemEntry{route, item, true});
    return item;
}

HostSceneItems::RouteItemLists HostSceneItems::routeItemLists(const QVector<RoadSceneRoute> &routes, qint64 sceneId,
                                                              const QString &bindingState, RouteShape shape)
{
    return shapedLists(routes, sceneId, bindingState, shape, std::nullopt);
}

// A draft record's lists are not asked for by snapshots: they stay while
// their scene is the one drafted.
void HostSceneItems::forgetUnusedRouteItems()
{
    std::vector<RouteListEntry> dropped;
    QMutexLocker locker(&routeItemsLock);
    for (auto entry = routeItems.begin(); entry != routeItems.end();) {
        if (entry->used) {
            entry->used = false;
            ++entry;
        } else {
            entry = routeItems.erase(entry);
        }
    }
    for (auto entry = routeLists.begin(); entry != routeLists.end();) {
        if (entry.key().draftRecord) {
            ++entry;
        } else if (entry->current().used) {
            entry->current().used = false;
            ++entry;
        } else {
            entry = drop(entry, dropped);
        }
    }
    locker.unlock();
    release(std::move(dropped));
}

void HostSceneItems::forgetReplacedRouteItems()
{
    std::vector<RouteListEntry> dropped;
    QMutexLocker locker(&routeItemsLock);
    for (auto entry = routeLists.begin(); entry != routeLists.end();) {
        if (entry.key().draftRecord) {
            entry = drop(entry, dropped);
        } else {
            entry->forgetReplaced(dropped);
            ++entry;
        }
    }
    locker.unlock();
    release(std::move(dropped));
}

QVariantMap HostSceneItems::pedestrianRouteItem(const RoadScenePedestrianRoute &route, qint64 sceneId,
                                                const QString &bindingState)
{
    QVariantList waypoints;
    PointMaker &m = pointMaker();
    for (const QPointF &position : route.waypoints) {
        setPosition(m, position);
        m.set<RoutePoint::Id>(waypoints.size() + 1);
        waypoints << m.take();
    }
    QVariantMap item;
    put(item, RouteItem::Id, QStringLiteral("pedestrianPath:%1").arg(route.id));
    put(item, RouteItem::PathId, route.id);
    put(item, RouteItem::SceneId, sceneId);
    put(item, RouteItem::FragmentSceneId, sceneId);
    put(item, RouteItem::Scope, QLatin1String(RouteWord::Scene));
    put(item, RouteItem::RouteRole, QLatin1String(RouteWord::Background));
    put(item, RouteItem::BindingState, bindingState);
    put(item, RouteItem::ParticipantKind, RoadSceneRouteWords::kindName(RoadParticipantKind::Pedestrian));
    put(item, RouteItem::RouteLevel, RoadSceneRouteWords::levelName(RoadRouteLevel::Lane));
    put(item, RouteItem::MobilityModel, QLatin1String(RouteWord::PedestrianFlow));
    put(item, RouteItem::Name, route.name);
    put(item, RouteItem::RoutingName, route.name);
    put(item, RouteItem::Waypoints, waypoints);
    put(item, RouteItem::Points, waypoints);
    put(item, RouteItem::PointCount, waypoints.size());
    put(item, RouteItem::RouteGeometry, lineItems(route.path));
    put(item, RouteItem::DurationSec, route.durationSec);
    put(item, RouteItem::PedestrianCount, route.pedestrianCount);
    put(item, RouteItem::CompositionCode, route.compositionId);
    put(item, RouteItem::StartTimeMs, 0);
    put(item, RouteItem::PedestrianTypeId, 0);
    put(item, RouteItem::ReadOnly, false);
    return item;
}

QVariantMap HostSceneItems::obstacleItem(const RoadSceneObstacle &obstacle, qint64 sceneId,
                                         const QString &bindingState)
{
    QVariantMap item;
    put(item, RouteItem::Id, QStringLiteral("obstacle:%1").arg(obstacle.id));
    put(item, RouteItem::RawId, obstacle.id);
    put(item, RouteItem::Name, obstacle.name);
    put(item, RouteItem::ParticipantKind, QStringLiteral("obstacle"));
    put(item, RouteItem::Scope, QLatin1String(RouteWord::Scene));
    put(item, RouteItem::SceneId, sceneId);
    put(item, RouteItem::FragmentSceneId, sceneId);
    put(item, RouteItem::BindingState, bindingState);
    put(item, RouteItem::Points, lineItems(obstacle.polygon));
    put(item, ObstacleItem::ObstacleType, obstacle.obstacleType);
    put(item, ObstacleItem::IsStatic, obstacle.isStatic);
    put(item, ObstacleItem::StartTime, obstacle.startTimeSec);
    put(item, ObstacleItem::EndTime, obstacle.endTimeSec);
    return item;
}

namespace {

void putSplit(QVariantMap &map, const QVariantList &egos, const QVariantList &others,
              const QVector<RoadScenePedestrianRoute> &pedestrianRoutes, qint64 sceneId, const QString &bindingState)
{
    QVariantList pedestrians;
    for (const RoadScenePedestrianRoute &route : pedestrianRoutes)
        pedestrians << HostSceneItems::pedestrianRouteItem(route, sceneId, bindingState);
    put(map, SceneDraft::Egos, egos);
    put(map, SceneDraft::Participants, others);
    put(map, SceneDraft::Pedestrians, pedestrians);
}

} // namespace

HostSceneItems::RouteItemLists HostSceneItems::listedRouteItems(const QVector<RoadSceneRoute> &routes, qint64 sceneId)
{
    return shapedLists(routes, sceneId, QLatin1String(RouteWord::Scene), RouteShape::Listed, draftRecordKey(sceneId));
}

void HostSceneItems::putListedParticipants(QVariantMap &map, const QVector<RoadSceneRoute> &routes,
                                           const QVector<RoadScenePedestrianRoute> &pedestrianRoutes, qint64 sceneId)
{
    const RouteItemLists lists = listedRouteItems(routes, sceneId);
    putSplit(map, lists.egos, lists.others, pedestrianRoutes, sceneId, QLatin1String(RouteWord::Scene));
}

HostSceneItems::RouteItemLists HostSceneItems::draftRouteItems(const QVector<RoadSceneRoute> &routes,
                                                               const RoadNet &net, qint64 sceneId)
{
    RouteItemMaker maker(sceneId, QLatin1String(RouteWord::Draft), RouteShape::Whole);
    return keptLists(draftRecordRequest(sceneId, flowChoices(net), maker), routes);
}

QVariantMap HostSceneItems::draftRecord(const HostSceneDraft &draft, const RoadNet &net)
{
    if (draft.continuous())
        return HostContinuousScenes::draftRecord(draft, net.sceneLibrary());
    const RoadFragmentScene *scene = net.sceneLibrary().fragmentScene(draft.sceneId());
    const bool hasEgo = std::any_of(draft.routes().cbegin(), draft.routes().cend(),
                                    [](const RoadSceneRoute &r) { return r.kind == RoadParticipantKind::Ego; });
    QVariantList issues;
    if (!hasEgo) {
        QVariantMap issue;
        put(issue, SceneDraft::IssueMessage, QStringLiteral("场景还没有主车路径，请先绘制主车路径。"));
        issues << issue;
    }
    QVariantMap signalControl;
    put(signalControl, SceneDraft::SourceControllerMappings, HostSceneSignals::sourceMappings(draft.signalControl()));

    QVariantMap record;
    put(record, SceneDraft::Active, true);
    put(record, SceneDraft::Dirty, draft.differsFrom(net.sceneLibrary()));
    put(record, SceneDraft::DraftType, QLatin1String(SceneLibraryWord::Fragment));
    put(record, SceneDraft::SourceSceneId, draft.sceneId());
    put(record, SceneDraft::Name, scene ? scene->name : QString());
    // Made for the draft, and still as made: once routes were checkpointed
    // into it, it has changes of its own to save.
    put(record, SceneDraft::NewlyCreated,
        draft.newlyCreated() && scene && scene->routes.isEmpty() && scene->pedestrianRoutes.isEmpty()
            && draft.routes().isEmpty() && draft.pedestrianRoutes().isEmpty());
    put(record, SceneDraft::Valid, issues.isEmpty());
    put(record, SceneDraft::Issues, issues);
    const RouteItemLists routes = draftRouteItems(draft.routes(), net, draft.sceneId());
    putSplit(record, routes.egos, routes.others, draft.pedestrianRoutes(), draft.sceneId(),
             QLatin1String(RouteWord::Draft));
    putTypeChoices(record, net);
    put(record, SceneDraft::SignalControlConfig, signalControl);
    return record;
}

void HostSceneItems::putTypeChoices(QVariantMap &map, const RoadNet &net)
{
    put(map, SceneDraft::MotorVehicleTypes, HostSceneFlows::typeItems(net, RoadVehicleType::Category::Motor));
    put(map, SceneDraft::NonmotorVehicleTypes, HostSceneFlows::typeItems(net, RoadVehicleType::Category::NonMotor));
    // Trajectory pedestrians are no vehicles here; area routes send the
    // network's pedestrian compositions.
    put(map, SceneDraft::PedestrianVehicleTypes, QVariantList());
    QVariantList compositions;
    for (const RoadPedestrianComposition &composition : net.pedestrians().compositions()) {
        QVariantMap item;
        put(item, SceneDraft::TypeCode, composition.id);
        put(item, SceneDraft::TypeName, composition.name);
        compositions << item;
    }
    put(map, SceneDraft::PedestrianCompositions, compositions);
}

bool HostSceneItems::readWaypoint(const QVariant &value, int index, RoadSceneWaypoint *waypoint, QString *reason)
{
    const auto refuse = [&](const QString &what) {
        *reason = QStringLiteral("第 %1 个路径点%2。").arg(index + 1).arg(what);
        return false;
    };
    if (value.userType() != QMetaType::QVariantMap)
        return refuse(QStringLiteral("不是点的映射"));
    const QVariantMap map = value.toMap();
    const qreal zero = 0;
    qreal x = 0;
    qreal y = 0;
    RoadSceneWaypoint point;
    if (!readNumber(map, RoutePoint::X, &x) || !readNumber(map, RoutePoint::Y, &y))
        return refuse(QStringLiteral("缺少有限的坐标"));
    point.position = QPointF(x, -y);
    if (!readNumber(map, RoutePoint::DesiredSpeedKmh, &point.desiredSpeedKmh, &zero) || point.desiredSpeedKmh < 0
        || !readNumber(map, RoutePoint::StopTimeSec, &point.stopTimeSec, &zero) || point.stopTimeSec < 0)
        return refuse(QStringLiteral("的期望速度或停车时间不是不小于 0 的有限数值"));
    point.hasIncomingControl = map.value(key(RoutePoint::HasIncomingControl)).toBool();
    point.hasOutgoingControl = map.value(key(RoutePoint::HasOutgoingControl)).toBool();
    point.smoothControl = map.value(key(RoutePoint::SmoothControl)).toBool();
    if (point.hasIncomingControl) {
        if (!readNumber(map, RoutePoint::IncomingControlX, &x) || !readNumber(map, RoutePoint::IncomingControlY, &y))
            return refuse(QStringLiteral("的入向控制点缺少有限的坐标"));
        point.incomingControl = QPointF(x, -y);
    }
    if (point.hasOutgoingControl) {
        if (!readNumber(map, RoutePoint::OutgoingControlX, &x) || !readNumber(map, RoutePoint::OutgoingControlY, &y))
            return refuse(QStringLiteral("的出向控制点缺少有限的坐标"));
        point.outgoingControl = QPointF(x, -y);
    }
    *waypoint = point;
    return true;
}

bool HostSceneItems::readWaypoints(const QVariant &value, QVector<RoadSceneWaypoint> *waypoints, QString *reason)
{
    if (value.userType() != QMetaType::QVariantList) {
        *reason = QStringLiteral("路径点必须是点的列表。");
        return false;
    }
    const QVariantList items = value.toList();
    waypoints->clear();
    for (int i = 0; i < items.size(); ++i) {
        RoadSceneWaypoint waypoint;
        if (!readWaypoint(items.at(i), i, &waypoint, reason))
            return false;
        waypoints->append(waypoint);
    }
    return true;
}
