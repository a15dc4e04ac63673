/*
 * Turns an import request and the objects read from a trajectory CSV into scene routes, and scene
 * routes back into the batch rows a host shows. readRequest checks the payload and fills a
 * Request, previewData sums up the objects read, and addRoutes makes one route per object, with a
 * batch id for each participant kind present. batchItems goes the other way: it groups imported
 * routes by batch id and keeps the rows per scene, under a mutex, so unchanged routes or single
 * unchanged objects are not made into rows again.
 */
#include "HostTrajectoryBatches.h"

#include "HostLastTwo.h"
#include "HostValues.h"
#include "RoadNet.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QFileInfo>
#include <QLineF>
#include <QMap>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

namespace {

// A long trajectory shows this many of its points as waypoints.
constexpr int MaxWaypoints = 50;

// These words are the first half of objectKey and the type shown in the preview, so a change here
// must also fit the words readRequest compares and stores.
const char *typeWord(RoadParticipantKind kind)
{
    switch (kind) {
    case RoadParticipantKind::NonMotor:
        return TrajectoryWord::NonMotor;
    case RoadParticipantKind::Pedestrian:
        return TrajectoryWord::Pedestrian;
    default:
        return TrajectoryWord::Motor;
    }
}

// A missing or empty value counts as 0 and succeeds; false is left for a value that is given but
// not accepted as a finite number.
bool readFinite(const QVariantMap &map, const char *name, qreal *value)
{
    const QVariant v = map.value(key(name));
    if (!v.isValid() || v.toString().isEmpty()) {
        *value = 0;
        return true;
    }
    return HostValues::finiteNumber(v, value);
}

// The first match in the net's own order wins, and 0 means that no type of the category exists.
// Any kind but NonMotor looks for a motor type, so addRoutes does not ask for pedestrians.
qint64 firstTypeOf(const RoadNet &net, RoadParticipantKind kind)
{
    const auto category =
        kind == RoadParticipantKind::NonMotor ? RoadVehicleType::Category::NonMotor : RoadVehicleType::Category::Motor;
    for (const RoadVehicleType &type : net.vehicleTypes()) {
        if (type.category == category)
            return type.id;
    }
    return 0;
}

} // namespace

// readRequest builds the keys of its modes by hand in this same form, type word, newline, object
// id. The two must stay alike, or addRoutes no longer finds an object's own mode and falls back to
// the default.
QString HostTrajectoryBatches::objectKey(RoadParticipantKind kind, const QString &objectId)
{
    return QLatin1String(typeWord(kind)) + QLatin1Char('\n') + objectId;
}

// Returns an empty string on success and otherwise the message to show. The request is filled
// field by field as the checks go on, so after a failure it is only partly set and must not be
// used.
QString HostTrajectoryBatches::readRequest(const QVariantMap &payload, Request *request)
{
    bool isNumber = false;
    // Text that is no number fails through the flag; the test below then also refuses 0 and
    // negative ids.
    request->fragmentSceneId = payload.value(key(TrajectoryImport::FragmentSceneId)).toLongLong(&isNumber);
    if (!isNumber || request->fragmentSceneId < 1)
        return QStringLiteral("外部轨迹只能导入片段式场景。");
    request->sourceFilePath = payload.value(key(TrajectoryImport::SourceFilePath)).toString();
    if (request->sourceFilePath.trimmed().isEmpty())
        return QStringLiteral("请先选择外部轨迹 CSV 文件。");
    // Without a name the batch takes the file's name up to its last dot: "north.v2.csv" gives
    // "north.v2".
    request->batchName = payload.value(key(TrajectoryImport::BatchName)).toString().trimmed();
    if (request->batchName.isEmpty())
        request->batchName = QFileInfo(request->sourceFilePath).completeBaseName();
    // Any other word, an empty one included, leaves the default kind the request came with.
    const QString kind = payload.value(key(TrajectoryImport::ParticipantKind)).toString();
    if (kind == QLatin1String(TrajectoryWord::NonMotor))
        request->csv.defaultKind = RoadParticipantKind::NonMotor;
    else if (kind == QLatin1String(TrajectoryWord::Pedestrian))
        request->csv.defaultKind = RoadParticipantKind::Pedestrian;
    const QVariantMap fieldMap = payload.value(key(TrajectoryImport::FieldMap)).toMap();
    for (const char *column :
         {TrajectoryWord::ColumnObjectId, TrajectoryWord::ColumnTime, TrajectoryWord::ColumnX, TrajectoryWord::ColumnY,
          TrajectoryWord::ColumnZ, TrajectoryWord::ColumnHeading, TrajectoryWord::ColumnSpeed,
          TrajectoryWord::ColumnParticipantType, TrajectoryWord::ColumnLength, TrajectoryWord::ColumnWidth,
          TrajectoryWord::ColumnHeight}) {
        const QString name = QLatin1String(column);
        // A column the map does not mention is looked for under its own name. One mapped to an
        // empty text stays empty and does not fall back.
        request->csv.fieldMap.insert(name, fieldMap.contains(name) ? fieldMap.value(name).toString() : name);
    }
    if (!readFinite(payload, TrajectoryImport::OffsetX, &request->csv.offsetX)
        || !readFinite(payload, TrajectoryImport::OffsetY, &request->csv.offsetY)
        || !readFinite(payload, TrajectoryImport::TimeOffsetSec, &request->csv.timeOffsetSec))
        return QStringLiteral("坐标偏移和时间偏移必须是有限数值。");
    request->csv.headingConvention = payload.value(key(TrajectoryImport::HeadingConvention)).toString();
    if (request->csv.headingConvention.isEmpty())
        request->csv.headingConvention = QLatin1String(TrajectoryWord::YAxisClockwise);
    if (!QStringList{QLatin1String(TrajectoryWord::XAxisCounterclockwise), QLatin1String(TrajectoryWord::XAxisClockwise),
                     QLatin1String(TrajectoryWord::YAxisClockwise)}
             .contains(request->csv.headingConvention))
        return QStringLiteral("未知的航向角约定“%1”。").arg(request->csv.headingConvention);
    // Gives 0 for following the trajectory, also when no word is given, and 1 for exact
    // timestamps. An unknown word returns false and leaves the mode untouched.
    const auto modeOf = [](const QString &word, int *mode) {
        if (word.isEmpty() || word == QLatin1String(TrajectoryWord::TrajectoryFollow))
            *mode = 0;
        else if (word == QLatin1String(TrajectoryWord::TimestampExact))
            *mode = 1;
        else
            return false;
        return true;
    };
    const QString defaultMode = payload.value(key(TrajectoryImport::ExecutionMode)).toString();
    if (!modeOf(defaultMode, &request->defaultMode))
        return QStringLiteral("未知的轨迹执行方式“%1”。").arg(defaultMode);
    // A row without a mode word is stored as 0, not as the request's default mode. When two rows
    // name the same object, the later one replaces the earlier.
    for (const QVariant &value : payload.value(key(TrajectoryImport::TrajectoryModes)).toList()) {
        const QVariantMap row = value.toMap();
        const QString word = row.value(key(TrajectoryImport::ExecutionMode)).toString();
        int mode = 0;
        if (!modeOf(word, &mode))
            return QStringLiteral("未知的轨迹执行方式“%1”。").arg(word);
        request->modes.insert(row.value(key(TrajectoryImport::ParticipantType)).toString() + QLatin1Char('\n')
                                  + row.value(key(TrajectoryImport::ObjectId)).toString(),
                              mode);
    }
    return {};
}

// One row per object, as the wizard shows them: what is sent grows with the
// objects, not with their points.
QVariantMap HostTrajectoryBatches::previewData(const QVector<HostTrajectoryCsv::Object> &objects)
{
    QVariantList rows;
    rows.reserve(objects.size());
    // Counts and type words are both indexed by the kind's number less one, so the kinds must run
    // from 1 to 3 in the order motor, non-motor, pedestrian. A new kind needs a further place in
    // both arrays.
    int counts[3] = {0, 0, 0};
    TrovaAutoProtocolKeys::MapMaker<TrajectoryImport::ParticipantType, TrajectoryImport::ObjectId,
                                    TrajectoryImport::PointCount, TrajectoryImport::FirstTimeMs,
                                    TrajectoryImport::LastTimeMs, TrajectoryImport::PathLengthMeters>
        row;
    // One string per kind, shared by its rows.
    const QVariant types[3] = {QString(QLatin1String(typeWord(RoadParticipantKind::Motor))),
                               QString(QLatin1String(typeWord(RoadParticipantKind::NonMotor))),
                               QString(QLatin1String(typeWord(RoadParticipantKind::Pedestrian)))};
    for (const HostTrajectoryCsv::Object &object : objects) {
        ++counts[int(object.kind) - 1];
        qreal length = 0;
        // Sums the straight pieces between neighbouring points: (0,0), (3,4), (3,10) give 5 + 6 =
        // 11. A single point gives 0.
        for (int i = 1; i < object.points.size(); ++i)
            length += QLineF(object.points[i - 1].position, object.points[i].position).length();
        row.set<TrajectoryImport::ParticipantType>(types[int(object.kind) - 1]);
        row.set<TrajectoryImport::ObjectId>(object.objectId);
        row.set<TrajectoryImport::PointCount>(object.points.size());
        // first() and last() need at least one point, so objects without points must be dropped
        // before they get here. Times are rounded to the nearest millisecond: 12.3456 s becomes
        // 12346.
        row.set<TrajectoryImport::FirstTimeMs>(qRound64(object.points.first().timeSec * 1000));
        row.set<TrajectoryImport::LastTimeMs>(qRound64(object.points.last().timeSec * 1000));
        row.set<TrajectoryImport::PathLengthMeters>(length);
        rows << row.take();
    }
    QVariantMap preview;
    put(preview, TrajectoryImport::Objects, rows);
    put(preview, TrajectoryImport::MotorObjectCount, counts[0]);
    put(preview, TrajectoryImport::NonMotorObjectCount, counts[1]);
    put(preview, TrajectoryImport::PedestrianObjectCount, counts[2]);
    return preview;
}

// Appends to `routes` and leaves those already there alone. Route ids count up from firstRouteId
// without a gap, by kind first and then in the order of the objects; the caller must pick first
// ids that are still free.
void HostTrajectoryBatches::addRoutes(const RoadNet &net, const Request &request,
                                      const QVector<HostTrajectoryCsv::Object> &objects, qint64 firstRouteId,
                                      qint64 firstBatchId, QVector<RoadSceneRoute> &routes)
{
    // Exactly: a list grown by doubling would hold up to half as many
    // routes again, unused, as long as the scene lives.
    routes.reserve(routes.size() + objects.size());
    qint64 routeId = firstRouteId;
    qint64 batchId = firstBatchId;
    const QString fileName = QFileInfo(request.sourceFilePath).fileName();
    // One string for all the routes, not a copy each.
    const QString coordinateSystem = QLatin1String(TrajectoryWord::Local);
    for (RoadParticipantKind kind : {RoadParticipantKind::Motor, RoadParticipantKind::NonMotor,
                                     RoadParticipantKind::Pedestrian}) {
        // A kind without objects uses up no batch id: with firstBatchId 5 and only motor and
        // pedestrian objects, the motor batch is 5 and the pedestrian batch 6.
        bool any = false;
        const qint64 typeId = kind == RoadParticipantKind::Pedestrian ? 0 : firstTypeOf(net, kind);
        for (const HostTrajectoryCsv::Object &object : objects) {
            if (object.kind != kind)
                continue;
            any = true;
            RoadSceneRoute route;
            route.id = routeId++;
            route.name = object.objectId;
            route.kind = kind;
            route.level = RoadRouteLevel::Trajectory;
            route.vehicleTypeId = typeId;
            // The route sets out at its first point's time, so an object must have at least one
            // point here as well.
            route.dispatchTimeSec = object.points.first().timeSec;
            const int n = object.points.size();
            const int shown = std::min(n, MaxWaypoints);
            route.waypoints.reserve(shown);
            route.path.reserve(n);
            for (int w = 0; w < shown; ++w) {
                // Spreads the waypoints evenly and keeps both ends: of 120 points, w = 0, 1 and 49
                // take points 0, 2 and 119. With 50 points or fewer each w takes its own point. A
                // single point would divide by zero, hence the test, and the product is made in 64
                // bits so that a huge n cannot overflow it.
                const RoadTimedPoint &point = object.points[shown > 1 ? int(qint64(w) * (n - 1) / (shown - 1)) : 0];
                RoadSceneWaypoint waypoint;
                waypoint.position = point.position;
                waypoint.desiredSpeedKmh = point.speedKmh;
                route.waypoints.append(waypoint);
            }
            // The path takes all the points, so thinning the waypoints does not change the shape
            // of the route.
            for (const RoadTimedPoint &point : object.points)
                route.path.append(point.position);
            // The execution mode is the object's own if the request lists one, else the default.
            // With no modes listed, no key string is built per object.
            RoadRouteImport &import = route.import;
            import.batchId = batchId;
            import.batchName = request.batchName;
            import.sourceFileName = fileName;
            import.objectId = object.objectId;
            import.coordinateSystem = coordinateSystem;
            import.executionMode = request.modes.isEmpty()
                                       ? request.defaultMode
                                       : request.modes.value(objectKey(kind, object.objectId), request.defaultMode);
            import.length = object.length;
            import.width = object.width;
            import.timeline = object.points;
            routes.append(std::move(route));
        }
        if (any)
            ++batchId;
    }
}

// Gives 0 for a list without routes. One more than the result is above every batch id in the list.
qint64 HostTrajectoryBatches::highestBatchId(const QVector<RoadSceneRoute> &routes)
{
    qint64 highest = 0;
    for (const RoadSceneRoute &route : routes)
        highest = std::max(highest, route.import.batchId);
    return highest;
}

namespace {

// The rows made of a scene's routes, with the list they were made of: the
// same storage is the same routes (a changed list is copied to new storage
// while this holds the old one), so a snapshot of an unchanged scene of
// many objects takes its rows again.
struct BatchRows
{
    QVector<RoadSceneRoute> routes;
    // One item per batch in ascending batch id, each with its object rows in route order;
    // objectsByRoute finds rows by these positions alone.
    QVariantList items;
};

// Guards batchRows. It is held for looking up and storing, not while rows are made, so a large
// scene does not hold up other callers.
QMutex batchRowsLock;
QHash<qint64, HostLastTwo<BatchRows>> batchRows;

QVariantList madeBatchItems(const QVector<RoadSceneRoute> &routes, qint64 sceneId, const BatchRows &before);

} // namespace

QVariantList HostTrajectoryBatches::batchItems(const QVector<RoadSceneRoute> &routes, qint64 sceneId)
{
    // Stays empty for a scene seen for the first time, and then every object row is made anew.
    BatchRows before;
    {
        QMutexLocker locker(&batchRowsLock);
        const auto kept = batchRows.find(sceneId);
        if (kept != batchRows.end()) {
            // Compares storage, not contents, so the test costs the same for any number of routes.
            // An equal list in other storage counts as changed, but its object rows can still be
            // reused below.
            const auto madeOfThem = [&routes](const BatchRows &rows) { return rows.routes.isSharedWith(routes); };
            kept->takeBack(madeOfThem);
            if (madeOfThem(kept->current()))
                return kept->current().items;
            // This copy shares the old routes and rows and keeps them alive after the lock is
            // released, whatever another thread does to the entry meanwhile.
            before = kept->current();
        }
    }
    const QVariantList items = madeBatchItems(routes, sceneId, before);
    // Declared before the locker and so destroyed after it: whatever replace() puts in here is
    // freed once the mutex is open again.
    std::vector<BatchRows> letGo;
    QMutexLocker locker(&batchRowsLock);
    // Looked up again because the hash may have changed while the lock was open. The reference
    // ends with the entry if that is removed below, so only the local `items` is used after that.
    HostLastTwo<BatchRows> &kept = batchRows[sceneId];
    kept.replace({routes, items}, letGo);
    // A scene without imported routes or rows before them keeps nothing.
    if (kept.current().items.isEmpty() && kept.replaced().items.isEmpty())
        batchRows.remove(sceneId);
    return items;
}

void HostTrajectoryBatches::forgetReplacedBatchItems()
{
    // Stands before the locker for the same reason as in batchItems: freeing many rows should not
    // happen under the lock.
    std::vector<BatchRows> letGo;
    QMutexLocker locker(&batchRowsLock);
    for (HostLastTwo<BatchRows> &kept : batchRows)
        kept.forgetReplaced(letGo);
}

namespace {

// The imported routes' places in `routes`, by batch.
QMap<qint64, QVector<int>> importedByBatch(const QVector<RoadSceneRoute> &routes)
{
    // The map's order by batch id sets the order of the items. A batch is entered only with its
    // first route, so its list of places is not empty.
    QMap<qint64, QVector<int>> batches;
    for (int i = 0; i < routes.size(); ++i) {
        if (routes.at(i).import.isImported())
            batches[routes.at(i).import.batchId].append(i);
    }
    return batches;
}

// The object rows of `rows` by the place of the route each was made of.
QVector<QVariant> objectsByRoute(const BatchRows &rows)
{
    // Places of routes that were not imported keep an invalid QVariant, which madeBatchItems takes
    // as having no row to reuse.
    QVector<QVariant> byRoute(rows.routes.size());
    const QMap<qint64, QVector<int>> batches = importedByBatch(rows.routes);
    int batch = 0;
    for (const QVector<int> &places : batches) {
        // Items and batches run in step because both come from importedByBatch over the same
        // routes. With route 2 in batch 4 and routes 1 and 3 in batch 5, item 0 fills place 2 and
        // item 1 fills places 1 and 3.
        const QVariantList objects = rows.items.at(batch++).toMap().value(key(TrajectoryImport::Objects)).toList();
        for (int k = 0; k < places.size(); ++k)
            byRoute[places.at(k)] = objects.at(k);
    }
    return byRoute;
}

// What an object row shows of its route.
bool sameObject(const RoadSceneRoute &a, const RoadSceneRoute &b)
{
    // Must cover every field madeBatchItems sets in an object row; a field shown there but not
    // compared here would stay stale. Of the timeline only the length counts, since the row shows
    // no more than the number of points.
    return a.id == b.id && a.name == b.name && a.import.objectId == b.import.objectId
           && a.import.timeline.size() == b.import.timeline.size();
}

// A route as it stood at the same place of the routes before keeps its
// object row, so changing one route of many makes one row.
QVariantList madeBatchItems(const QVector<RoadSceneRoute> &routes, qint64 sceneId, const BatchRows &before)
{
    const QMap<qint64, QVector<int>> batches = importedByBatch(routes);
    const QVector<QVariant> objectsBefore = objectsByRoute(before);
    QVariantList items;
    TrovaAutoProtocolKeys::MapMaker<TrajectoryImport::ObjectId, TrajectoryImport::PointCount, TrajectoryImport::Name,
                                    TrajectoryImport::RoutingId>
        object;
    for (auto it = batches.cbegin(); it != batches.cend(); ++it) {
        // Speaks for the whole batch in kind, names and coordinate system, which addRoutes sets
        // alike for all routes of a batch.
        const RoadSceneRoute &first = routes.at(it.value().first());
        QVariantList objects;
        objects.reserve(it.value().size());
        int points = 0;
        // Starting from the infinities lets the first timeline that has points set both ends.
        qreal firstTime = std::numeric_limits<qreal>::infinity();
        qreal lastTime = -firstTime;
        bool allExact = true;
        for (int place : it.value()) {
            const RoadSceneRoute &route = routes.at(place);
            const QVector<RoadTimedPoint> &timeline = route.import.timeline;
            // The totals are taken before a row may be reused, so points, times and modes cover
            // the reused objects too.
            points += timeline.size();
            if (!timeline.isEmpty()) {
                firstTime = std::min(firstTime, timeline.first().timeSec);
                lastTime = std::max(lastTime, timeline.last().timeSec);
            }
            allExact = allExact && route.import.executionMode == 1;
            // Rows are matched by place. After a route is inserted at the front, each later place
            // is compared with the neighbour that stood there, differs, and gets a new row. The
            // size test covers routes added at the end.
            if (place < objectsBefore.size() && objectsBefore.at(place).isValid()
                && sameObject(before.routes.at(place), route)) {
                objects << objectsBefore.at(place);
                continue;
            }
            object.set<TrajectoryImport::ObjectId>(route.import.objectId);
            object.set<TrajectoryImport::PointCount>(timeline.size());
            object.set<TrajectoryImport::Name>(route.name);
            object.set<TrajectoryImport::RoutingId>(route.id);
            objects << object.take();
        }
        // Without any points the times are still infinite and could not be rounded to whole
        // milliseconds.
        if (points == 0)
            firstTime = lastTime = 0;
        QVariantMap item;
        put(item, TrajectoryImport::Id, it.key());
        put(item, TrajectoryImport::FragmentSceneId, sceneId);
        put(item, TrajectoryImport::ParticipantKind, int(first.kind));
        put(item, TrajectoryImport::BatchName, first.import.batchName);
        put(item, TrajectoryImport::SourceFileName, first.import.sourceFileName);
        put(item, TrajectoryImport::ObjectCount, objects.size());
        put(item, TrajectoryImport::PointCount, points);
        put(item, TrajectoryImport::FirstTimeMs, qRound64(firstTime * 1000));
        put(item, TrajectoryImport::LastTimeMs, qRound64(lastTime * 1000));
        put(item, TrajectoryImport::CoordinateSystem, first.import.coordinateSystem);
        put(item, TrajectoryImport::PreflightText,
            QStringLiteral("预检通过：%1 个对象，%2 个轨迹点").arg(objects.size()).arg(points));
        put(item, TrajectoryImport::PreflightPassed, true);
        put(item, TrajectoryImport::PathBacked, true);
        // One route that is not exact makes the whole batch 0: modes 1, 1, 0 give 0.
        put(item, TrajectoryImport::TrajectoryExecutionMode, allExact ? 1 : 0);
        put(item, TrajectoryImport::Objects, objects);
        items << item;
    }
    return items;
}

} // namespace
