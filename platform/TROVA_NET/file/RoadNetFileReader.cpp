/*
 * Reads a network file in stages: the file on disk is checked, then its meta table and the tables
 * of its schema version, and then the rows are loaded into a fresh RoadNet, which replaces the
 * caller's only once it has passed its checks. A file of an older schema is first copied into
 * memory and upgraded there. The sections hand their queries to forEachRow, which turns a refused
 * row into an error naming the file. Points and heights are collected by owner id before their
 * owners are read; what no owner takes is refused.
 */
#include "RoadNetFileReader.h"

#include "RegularFile.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetSchema.h"
#include "RoadSignalLamp.h"
#include "SqlRowReader.h"
#include "SqliteConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector3D>

#include <cerrno>
#include <limits>
#include <memory>
#include <utility>
#include <sqlite3.h>

namespace TROVA_NET {
namespace {

// The explicit length keeps the zero byte that ends the header: 15 characters and the zero make 16
// bytes. Without it QByteArray would stop at the zero and hold only 15.
const QByteArray SqliteHeader("SQLite format 3\0", 16);
const QString MetaTable = QStringLiteral("meta");

// Asks SQLite to give up once it has run `maxSteps` steps of its virtual
// machine on the connection, for as long as it lives.
class WorkBound
{
public:
    // SQLite keeps the raw `this` pointer, so the object has to stay where it is while the handler
    // is set. With a null handle no handler is set and nothing is bounded.
    WorkBound(sqlite3 *database, qint64 maxSteps)
        : mDatabase(database)
        , mMaxCalls(maxSteps / StepsPerCall)
    {
        if (mDatabase)
            sqlite3_progress_handler(mDatabase, StepsPerCall, &WorkBound::onProgress, this);
    }

    // Takes the handler away again, as SQLite would otherwise go on calling onProgress with a
    // pointer to a dead object.
    ~WorkBound()
    {
        if (mDatabase)
            sqlite3_progress_handler(mDatabase, 0, nullptr, nullptr);
    }

    // A copy would remove the handler when it is destroyed, while the first object still counts on
    // it.
    WorkBound(const WorkBound &) = delete;
    WorkBound &operator=(const WorkBound &) = delete;

    // Tells a read that was given up from one that failed for another reason: the count passes the
    // limit only in the call that asks SQLite to stop.
    bool exceeded() const { return mCalls > mMaxCalls; }

private:
    // SQLite counts in portions of this size, so the limit is rounded down: 250 steps allow 2
    // calls, and the third one stops the work.
    static constexpr int StepsPerCall = 100;

    // A result other than 0 makes SQLite interrupt the running statement. The count is not reset
    // between statements, so the limit holds for their sum and not for each one.
    static int onProgress(void *self)
    {
        auto *bound = static_cast<WorkBound *>(self);
        return ++bound->mCalls > bound->mMaxCalls ? 1 : 0;
    }

    sqlite3 *mDatabase;
    qint64 mMaxCalls;
    qint64 mCalls = 0;
};

// The network being read is thrown away on any fault, so values may go
// straight into it.
void readSection(SqlRowReader &row, RoadSection &section)
{
    // The caller's query has to select these four columns. Faults are only noted in the row, so
    // the caller tests row.ok() afterwards.
    section.setName(row.text("name"));
    section.setSpeedLimit(row.number("speed_limit_kmh"));
    section.setMinSpeed(row.number("min_speed_kmh"));
    section.setOtherAttrs(row.jsonObject("other_attrs"));
}

} // namespace

RoadNetFileReader::RoadNetFileReader(const QString &path, qint64 stepsPerByte)
    : mPath(QFileInfo(path).absoluteFilePath())
    , mStepsPerByte(stepsPerByte)
{
}

bool RoadNetFileReader::read(RoadNet &net, QString *error)
{
    if (!checkFile(error))
        return false;
    int version = 0;
    {
        // The inner block closes this connection before readUpgraded opens its own.
        SqliteConnection connection(mPath, SqliteConnection::Mode::ReadOnly);
        QString reason;
        if (!connection.open(&reason))
            return fail(error, unreadable(reason));
        const QSqlDatabase database = connection.database();
        const bool read = bounded(connection, error, [&] {
            // The order matters: meta must be known to be a stored table before it is queried, and
            // the version it gives decides which other tables are looked for. For an older version
            // the chain ends in true without having read the network.
            return checkTable(database, MetaTable, error) && checkMeta(database, &version, error)
                   && checkTables(database, version, error)
                   && (version < RoadNetSchema::currentVersion() || readNetwork(database, net, error));
        });
        // Only a file that passed the checks and has an older version goes on to the upgrade.
        if (!read || version == RoadNetSchema::currentVersion())
            return read;
    }
    return readUpgraded(version, net, error);
}

bool RoadNetFileReader::readUpgraded(int version, RoadNet &net, QString *error) const
{
    // The steps run on a copy in memory: the file itself stays as it is, and
    // a read cut short (the process killed) leaves nothing behind.
    SqliteConnection file(mPath, SqliteConnection::Mode::ReadOnly);
    // The copy has to be writable because the upgrade steps change it.
    SqliteConnection copy(QStringLiteral(":memory:"), SqliteConnection::Mode::ReadWrite);
    QString reason;
    if (!file.open(&reason) || !copy.open(&reason) || !copyInto(file, copy, &reason))
        return fail(error, unreadable(reason));
    QSqlDatabase database = copy.database();
    // The bound is set on the copy and covers the upgrade and the reading together, though its
    // size still comes from the file on disk.
    return bounded(copy, error, [&] {
        return RoadNetSchema::upgrade(database, version, &reason) ? readNetwork(database, net, error)
                                                                  : fail(error, unreadable(reason));
    });
}

bool RoadNetFileReader::copyInto(const SqliteConnection &from, const SqliteConnection &to, QString *error)
{
    sqlite3_backup *backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (backup) {
        // The -1 asks for all pages in one call. sqlite3_backup_finish must follow whatever this
        // step returns, as it frees the backup object.
        sqlite3_backup_step(backup, -1);
        if (sqlite3_backup_finish(backup) == SQLITE_OK)
            return true;
    }
    // SQLite leaves the errors of a backup in the destination connection, so the reason is taken
    // from `to`, not `from`.
    return fail(error, SqliteConnection::reasonOf(to.handle()));
}

bool RoadNetFileReader::bounded(const SqliteConnection &connection, QString *error,
                                const std::function<bool()> &work) const
{
    // With 16 steps per byte, a file of 8192 bytes may use 131072 steps, which makes 1310 calls of
    // the handler. The object has to outlive `work`, and its destructor lifts the bound again on
    // each way out.
    const WorkBound bound(connection.handle(), QFileInfo(mPath).size() * mStepsPerByte);
    if (work())
        return true;
    // The interrupted statement has already left SQLite's own message in `error`; this one
    // replaces it, as it tells the user more.
    if (bound.exceeded())
        *error =
            unreadable(tr("it takes far more work to read than a network file of its size; reading was given up."));
    return false;
}

bool RoadNetFileReader::readNetwork(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Everything is read into a local network, so that a fault halfway through leaves the caller's
    // as it was.
    RoadNet loaded;
    if (!readContent(database, loaded, error))
        return false;
    QString reason;
    // Looks at the network as a whole once all sections are in, beyond what each add call could
    // test for its own row.
    if (!loaded.check(&reason))
        return fail(error, damaged(reason));
    if (!waypointDetailsOwned(database, error))
        return false;
    loaded.setFilePath(mPath);
    // Nothing after this can fail, so the caller sees either the complete network, path included,
    // or no change.
    net = std::move(loaded);
    return true;
}

// The kind of the file is settled before it is opened, and its header is compared before SQLite
// sees it, so that common mistakes get a plain message.
bool RoadNetFileReader::checkFile(QString *error) const
{
    const QFileInfo info(mPath);
    if (!info.exists())
        return fail(error, tr("The file \"%1\" does not exist.").arg(mPath));
    if (info.isDir())
        return fail(error, tr("\"%1\" is a folder, not a network file.").arg(mPath));
    // Opening a named pipe would block for good, and a device is no network.
    const QString kind = RegularFile::otherKind(mPath);
    if (!kind.isEmpty())
        return fail(error, tr("\"%1\" is %2, not a network file.").arg(mPath, kind));
    QFile file(mPath);
    // Opening can fail without setting errno, and an old value would then give a false reason.
    // Cleared first, a 0 afterwards means that Qt's own text has to serve.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const QString reason = errno ? RegularFile::systemError(errno) : file.errorString();
        return fail(error, tr("The file \"%1\" cannot be read: %2").arg(mPath, reason));
    }
    // A file shorter than 16 bytes, even an empty one, returns fewer bytes and so fails the
    // comparison too.
    if (file.read(SqliteHeader.size()) != SqliteHeader)
        return fail(error, notNetwork(tr("it is not an SQLite database.")));
    return true;
}

// The tables of the file's schema version, besides meta.
bool RoadNetFileReader::checkTables(QSqlDatabase database, int version, QString *error) const
{
    // The list is that of the file's own version, so an older file is not blamed for tables that
    // came later. The meta table is left out because read() has checked it already.
    const QStringList tables = RoadNetSchema::tables(version);
    for (const QString &table : tables) {
        if (table != MetaTable && !checkTable(database, table, error))
            return false;
    }
    return true;
}

bool RoadNetFileReader::checkTable(QSqlDatabase database, const QString &table, QString *error) const
{
    QSqlQuery query(database);
    // SQLite takes table names without regard to case, so a table created as "Meta" answers to
    // meta and has to be found here as well.
    if (!query.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ? COLLATE NOCASE")))
        return fail(error, unreadable(SqliteConnection::reasonOf(query.lastError())));
    query.addBindValue(table);
    if (!query.exec())
        return fail(error, unreadable(SqliteConnection::reasonOf(query.lastError())));
    if (!query.next()) {
        // Without a meta table the file belongs to some other program; with it, a missing table
        // means a damaged network.
        return fail(error, table == MetaTable ? notNetwork(tr("it has no meta table."))
                                              : damaged(tr("the %1 table is missing.").arg(table)));
    }
    const QString type = query.value(0).toString();
    if (type == QLatin1String("view"))
        return fail(error, notNetwork(tr("\"%1\" is a view, not a table.").arg(table)));
    if (type != QLatin1String("table"))
        return fail(error, notNetwork(tr("\"%1\" is not a table but of the type \"%2\".").arg(table, type)));
    // sqlite_master gives virtual tables the type "table" as well, so only the text of the CREATE
    // statement tells them apart.
    if (query.value(1).toString().trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
        return fail(error, notNetwork(tr("\"%1\" is a virtual table, not a stored one.").arg(table)));

    // table_xinfo also lists hidden and generated columns, which table_info leaves out, and marks
    // them with a `hidden` value other than 0. One such column is enough to refuse the table.
    if (!query.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden <> 0")))
        return fail(error, unreadable(SqliteConnection::reasonOf(query.lastError())));
    query.addBindValue(table);
    if (!query.exec())
        return fail(error, unreadable(SqliteConnection::reasonOf(query.lastError())));
    if (query.next()) {
        return fail(error, notNetwork(tr("the column \"%1\" of \"%2\" is computed, not stored.")
                                          .arg(query.value(0).toString(), table)));
    }
    return true;
}

// On success `version` lies between 1 and the current version, which read() relies on when it
// chooses between reading directly and upgrading.
bool RoadNetFileReader::checkMeta(QSqlDatabase database, int *version, QString *error) const
{
    QSqlQuery query(database);
    QHash<QString, QVariant> meta;
    if (!query.exec(QStringLiteral("SELECT key, value FROM meta")))
        return fail(error, unreadable(SqliteConnection::reasonOf(query.lastError())));
    while (query.next()) {
        const QString key = query.value(0).toString();
        // The key is the table's primary key: a second row is no version of ours.
        if (meta.contains(key))
            return fail(error, damaged(tr("the meta table has more than one \"%1\" row.").arg(key)));
        meta.insert(key, query.value(1));
    }

    const QString format = meta.value(QStringLiteral("format")).toString();
    if (format != RoadNetSchema::formatName())
        return fail(error, notNetwork(tr("its meta table gives the format \"%1\".").arg(format)));
    // A missing row gives an empty text, which toInt refuses just as it does "2x"; 0 and negative
    // numbers fail the range test that follows.
    const QString versionText = meta.value(QStringLiteral("schema_version")).toString();
    bool isNumber = false;
    *version = versionText.toInt(&isNumber);
    if (!isNumber || *version < 1)
        return fail(error, tr("The file \"%1\" has an unknown schema version \"%2\".").arg(mPath, versionText));
    if (*version > RoadNetSchema::currentVersion())
        return fail(error, tr("The file \"%1\" has schema version %2, from a newer version of the program; "
                              "this one reads up to version %3.")
                               .arg(mPath)
                               .arg(*version)
                               .arg(RoadNetSchema::currentVersion()));
    return true;
}

bool RoadNetFileReader::readContent(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // The order follows the references: lanes are added to links, connectors join links, lane
    // connectors need a connector and two lanes, and lamps stand on lanes or lane connectors. The
    // chain stops at the first section that fails, so `error` keeps that section's reason.
    return readAttributes(database, net, error) && readLinks(database, net, error) && readLanes(database, net, error)
           && readConnectors(database, net, error) && readLaneConnectors(database, net, error)
           && readSignalLamps(database, net, error) && readLaneDetails(database, net, error)
           && readVehicleTypes(database, net, error) && readVehicleCompositions(database, net, error)
           && readDecisionPoints(database, net, error) && readRoutings(database, net, error)
           && readFlows(database, net, error) && readSignalPlans(database, net, error)
           && readSceneLibrary(database, net, error) && readRunSettings(database, net, error)
           && readFacilities(database, net, error) && readControl(database, net, error)
           && readPedestrians(database, net, error) && readExternalEgos(database, net, error)
           && readSceneControl(database, net, error)
           && readTollParking(database, net, error) && readSceneTrajectories(database, net, error)
           && readScenePedestrianRoutes(database, net, error)
           && readJunctionAreas(database, net, error);
}

bool RoadNetFileReader::readAttributes(QSqlDatabase database, RoadNet &net, QString *error) const
{
    int rows = 0;
    const bool read = forEachRow(
        database, QStringLiteral("network"),
        QStringLiteral("SELECT name, source_type, center_x, center_y, background_url, other_attrs FROM network"),
        [&](SqlRowReader &row, QString *) {
            ++rows;
            net.setName(row.text("name"));
            net.setSourceType(row.text("source_type"));
            net.setCenterPoint(QPointF(row.number("center_x"), row.number("center_y")));
            net.setBackgroundUrl(row.text("background_url"));
            net.setOtherAttrs(row.jsonObject("other_attrs"));
            return row.ok();
        },
        error);
    // The handler overwrites the same attributes for each row, so the count is what catches a
    // second row, and also an empty table, for which the handler never runs.
    if (read && rows != 1)
        return fail(error, damaged(tr("the network table has %1 rows instead of one.").arg(rows)));
    return read;
}

bool RoadNetFileReader::readLinks(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // Points and heights are read before the links, because addLink wants the whole center line at
    // once.
    QHash<qint64, QVector<QPointF>> centerLines;
    const bool pointsRead = readInner<QPointF>(
        database, QStringLiteral("link_point"),
        QStringLiteral("SELECT link_id, x, y FROM link_point ORDER BY link_id, seq"), "link_id",
        [](SqlRowReader &row) { return QPointF(row.number("x"), row.number("y")); }, &centerLines, error);
    QHash<qint64, QVector<qreal>> heights;
    const bool heightsRead = readInner<qreal>(
        database, QStringLiteral("link_point_height"),
        QStringLiteral("SELECT link_id, z FROM link_point_height ORDER BY link_id, seq"), "link_id",
        [](SqlRowReader &row) { return row.number("z"); }, &heights, error);
    if (!pointsRead || !heightsRead)
        return false;

    const bool linksRead = forEachRow(
        database, QStringLiteral("link"),
        QStringLiteral("SELECT id, name, speed_limit_kmh, min_speed_kmh, other_attrs, link_type FROM link ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 id = row.id("id");
            // take() removes the points from the map, so that those still there at the end belong
            // to no link. The row is tested here for its id and again at the end, since the other
            // columns are read only once the link exists.
            RoadLink *link = row.ok() ? net.addLink(centerLines.take(id), id, reason) : nullptr;
            if (link) {
                readSection(row, *link);
                link->setLinkType(row.text("link_type"));
                const QVector<qreal> linkHeights = heights.take(id);
                // Heights are optional: a link without rows in link_point_height is left alone.
                // When setHeights refuses, the message gives both counts, such as 3 heights for 4
                // points.
                if (!linkHeights.isEmpty() && !link->setHeights(linkHeights))
                    return fail(reason, tr("link %1 has %2 heights for %3 points.")
                                            .arg(id)
                                            .arg(linkHeights.size())
                                            .arg(link->centerLine().size()));
            }
            return link && row.ok();
        },
        error);
    // A point whose link_id is 99 is still in the map here if there is no link 99, and the file is
    // refused rather than the point dropped.
    return linksRead && noneLeft(centerLines, QStringLiteral("link_point"), tr("points"), tr("link"), error)
           && noneLeft(heights, QStringLiteral("link_point_height"), tr("heights"), tr("link"), error);
}

// The lane number only sorts the rows and is not handed to addLane, so the order of the calls is
// what carries the order of the lanes within a link. The id settles equal numbers, which keeps the
// result the same from one read to the next.
bool RoadNetFileReader::readLanes(QSqlDatabase database, RoadNet &net, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("lane"),
        QStringLiteral("SELECT id, link_id, width, action_type, emergency FROM lane ORDER BY link_id, number, id"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 id = row.id("id");
            const qint64 linkId = row.id("link_id");
            const qreal width = row.number("width");
            RoadLane *lane = row.ok() ? net.addLane(linkId, width, id, reason) : nullptr;
            if (lane) {
                lane->setActionType(row.text("action_type"));
                // Each number other than 0 counts as true.
                lane->setEmergencyLane(row.wholeNumber("emergency") != 0);
            }
            return lane && row.ok();
        },
        error);
}

bool RoadNetFileReader::readConnectors(QSqlDatabase database, RoadNet &net, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("connector"),
        QStringLiteral("SELECT id, name, speed_limit_kmh, min_speed_kmh, other_attrs, from_link_id, to_link_id"
                       " FROM connector ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 id = row.id("id");
            const qint64 fromLinkId = row.id("from_link_id");
            const qint64 toLinkId = row.id("to_link_id");
            // The ids are read into locals first, so that row.ok() covers all three before the
            // network is asked to join the links.
            RoadConnector *connector = row.ok() ? net.addConnector(fromLinkId, toLinkId, id, reason) : nullptr;
            if (connector)
                readSection(row, *connector);
            return connector && row.ok();
        },
        error);
}

bool RoadNetFileReader::readLaneConnectors(QSqlDatabase database, RoadNet &net, QString *error) const
{
    // The points given to lane connectors, by lane connector: the line
    // (0 center, 1 left, 2 right) and the point.
    QHash<qint64, QVector<std::pair<int, QVector3D>>> points;
    const QStringList lines{QStringLiteral("center"), QStringLiteral("left"), QStringLiteral("right")};
    const bool pointsRead = readInner<std::pair<int, QVector3D>>(
        database, QStringLiteral("lane_connector_point"),
        QStringLiteral("SELECT lane_connector_id, line, x, y, z FROM lane_connector_point"
                       " ORDER BY lane_connector_id, line, seq"),
        "lane_connector_id",
        [&](SqlRowReader &row) {
            // The line is kept as its position in `lines`, and the coordinates are narrowed to
            // float because QVector3D holds floats.
            return std::pair{int(lines.indexOf(row.text("line"))),
                             QVector3D(float(row.number("x")), float(row.number("y")), float(row.number("z")))};
        },
        &points, error);
    return pointsRead
           && forEachRow(
               database, QStringLiteral("lane_connector"),
               QStringLiteral("SELECT id, connector_id, from_lane_id, to_lane_id FROM lane_connector ORDER BY id"),
               [&](SqlRowReader &row, QString *reason) {
                   const qint64 id = row.id("id");
                   const qint64 connectorId = row.id("connector_id");
                   const qint64 fromLaneId = row.id("from_lane_id");
                   const qint64 toLaneId = row.id("to_lane_id");
                   RoadLaneConnector *made =
                       row.ok() ? net.addLaneConnector(connectorId, fromLaneId, toLaneId, id, reason) : nullptr;
                   // Leaves `reason` as addLaneConnector set it; if the row itself was at fault,
                   // forEachRow reports that instead.
                   if (!made)
                       return false;
                   RoadLaneConnectorShape shape;
                   // The points arrive sorted by line and seq, so appending keeps each line's
                   // order. Points (0, a), (0, b), (1, c) give the center a, b and the left c,
                   // while the right stays empty. A lane connector without points gets an empty
                   // shape.
                   for (const auto &[line, point] : points.take(id))
                       (line == 0 ? shape.center : line == 1 ? shape.left : shape.right).append(point);
                   QString fault;
                   if (!made->setShape(shape, &fault))
                       return fail(reason, tr("lane connector %1: %2").arg(id).arg(fault));
                   return true;
               },
               error)
           && noneLeft(points, QStringLiteral("lane_connector_point"), tr("points"), tr("lane connector"), error);
}

bool RoadNetFileReader::readSignalLamps(QSqlDatabase database, RoadNet &net, QString *error) const
{
    return forEachRow(
        database, QStringLiteral("signal_lamp"),
        QStringLiteral("SELECT id, name, lane_id, lane_connector_id, distance FROM signal_lamp ORDER BY id"),
        [&](SqlRowReader &row, QString *reason) {
            const qint64 id = row.id("id");
            const QString name = row.text("name");
            const qint64 laneId = row.optionalId("lane_id");
            const qint64 laneConnectorId = row.optionalId("lane_connector_id");
            const qreal distance = row.number("distance");
            // Tested before the ids are compared, so that a faulty value is reported as such and
            // not as a wrong choice of place.
            if (!row.ok())
                return false;
            // An id of 0 stands for none. Lane 5 with lane connector 0 compares false with true
            // and passes; 5 with 8, or 0 with 0, gives equal sides and is refused.
            if ((laneId == 0) == (laneConnectorId == 0))
                return fail(reason, tr("Signal lamp %1 must stand on either a lane or a lane connector.").arg(id));
            // Just one of the ids is set by now, so laneId alone decides which call is made.
            RoadSignalLamp *lamp = laneId ? net.addSignalLampOnLane(laneId, distance, id, reason)
                                          : net.addSignalLampOnLaneConnector(laneConnectorId, distance, id, reason);
            if (lamp)
                lamp->setName(name);
            return lamp != nullptr;
        },
        error);
}

bool RoadNetFileReader::forEachRow(QSqlDatabase database, const QString &table, const QString &sql,
                                   const RowHandler &handle, QString *error) const
{
    // Straight through SQLite: a network has hundreds of thousands of rows.
    sqlite3 *connection = SqliteConnection::handleOf(database);
    sqlite3_stmt *statement = nullptr;
    if (!connection || sqlite3_prepare_v2(connection, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return fail(error, unreadable(connection ? SqliteConnection::reasonOf(connection)
                                                 : tr("the SQLite driver gives no handle")));
    // Finalizes the statement on each return below, also when a handler refuses a row halfway
    // through the result; an open statement would keep the connection from closing.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finalizer(statement, sqlite3_finalize);
    // The names are the same for the whole result, so they are looked up once and shared by the
    // readers of all its rows.
    const SqlRowReader::ColumnNames columns = SqlRowReader::columnNames(statement);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // The reader looks into the statement's current row, so a handler must not keep it beyond
        // its call.
        SqlRowReader row(statement, columns, table);
        QString reason;
        // A faulty value comes before the handler's own reason, because a handler that sees
        // row.ok() fail returns false without giving one.
        if (!handle(row, &reason))
            return fail(error, damaged(row.ok() ? reason : row.fault()));
    }
    // The loop also ends when SQLite is interrupted by the work bound or meets a damaged page.
    // Without this test the rows read so far would pass for the whole table.
    if (step != SQLITE_DONE)
        return fail(error, unreadable(SqliteConnection::reasonOf(connection)));
    return true;
}

bool RoadNetFileReader::noneUnowned(QSqlDatabase database, const QString &table, const QString &column,
                                    const QString &ownerTable, const QString &ownerKind, QString *error) const
{
    return forEachRow(
        database, table,
        QStringLiteral("SELECT t.%1 AS owner FROM %2 t LEFT JOIN %3 o ON o.id = t.%1 WHERE o.id IS NULL LIMIT 1")
            .arg(column, table, ownerTable),
        [&](SqlRowReader &row, QString *reason) {
            // The handler refuses each row it gets, so the check succeeds only when the query
            // finds none.
            return fail(reason,
                        tr("the %1 table names the unknown %2 %3.").arg(table, ownerKind).arg(row.wholeNumber("owner")));
        },
        error);
}

// Returns false so that a check can report and leave in one statement. `error` must not be null, a
// condition that holds for the methods that pass their own `error` on to it.
bool RoadNetFileReader::fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

bool RoadNetFileReader::toInt(qint64 value, int *number)
{
    // Compared as 64-bit values before the cast: 3000000000 is above 2147483647, so the result is
    // false and `number` keeps its old value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *number = int(value);
    return true;
}

QString RoadNetFileReader::notNetwork(const QString &reason) const
{
    // Both arguments go into one arg() call, so a path that happens to contain "%2" is not taken
    // for a placeholder.
    return tr("The file \"%1\" is not a TROVA road network: %2").arg(mPath, reason);
}

// For files that are recognized as road networks but whose content is at fault, as opposed to
// notNetwork.
QString RoadNetFileReader::damaged(const QString &reason) const
{
    return tr("The network in \"%1\" is damaged: %2").arg(mPath, reason);
}

// For failures reported by SQLite or its driver, and for reads that were given up or could not be
// upgraded.
QString RoadNetFileReader::unreadable(const QString &reason) const
{
    return tr("Cannot read \"%1\": %2").arg(mPath, reason);
}

} // namespace TROVA_NET
