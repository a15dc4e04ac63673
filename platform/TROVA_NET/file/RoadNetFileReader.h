#pragma once

#include "RoadSceneElements.h"
#include "RoadSceneRoute.h"
#include "RoadTollParking.h"
#include "SqlRowReader.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>

namespace TROVA_NET {

class RoadNet;
class RoadPedestrianNet;
class RoadSceneLibrary;
class SqliteConnection;

// Reads one file for RoadNetFile::load.
class RoadNetFileReader
{
    Q_DECLARE_TR_FUNCTIONS(RoadNetFileReader)

public:
    // SQLite's work on a network file (in steps of its virtual machine)
    // grows with the file's size, well below one step per byte; reading gives
    // up beyond this many, so that no file can hold the reader for good.
    static constexpr qint64 DefaultStepsPerByte = 16;

    explicit RoadNetFileReader(const QString &path, qint64 stepsPerByte = DefaultStepsPerByte);
    // The checked network of the file, or false with the reason.
    bool read(RoadNet &net, QString *error);

private:
    using RowHandler = std::function<bool(SqlRowReader &row, QString *reason)>;
    // The routes read, by the fragment scene they belong to, in their order.
    using SceneRoutes = QHash<qint64, QVector<RoadSceneRoute>>;
    // The obstacles and signal lamps read, by their fragment scene.
    struct SceneElements
    {
        QHash<qint64, QVector<RoadSceneObstacle>> obstacles;
        QHash<qint64, QVector<RoadSceneLamp>> lamps;
    };

    bool checkFile(QString *error) const;
    // Runs `work` on the connection, giving up beyond the bound of work.
    bool bounded(const SqliteConnection &connection, QString *error, const std::function<bool()> &work) const;
    // Whether `table` is a table as the writer makes it: no view, virtual
    // table or computed column, which would run a query of the file's own.
    bool checkTable(QSqlDatabase database, const QString &table, QString *error) const;
    bool checkTables(QSqlDatabase database, int version, QString *error) const;
    // The file's schema version, when it is one this reader can take.
    bool checkMeta(QSqlDatabase database, int *version, QString *error) const;
    // Reads a file of an older schema from a copy brought up to date.
    bool readUpgraded(int version, RoadNet &net, QString *error) const;
    static bool copyInto(const SqliteConnection &from, const SqliteConnection &to, QString *error);
    bool readNetwork(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readContent(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readAttributes(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readLinks(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readLanes(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readConnectors(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readLaneConnectors(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readSignalLamps(QSqlDatabase database, RoadNet &net, QString *error) const;
    // Line colours, other attributes and restrictions of lanes and lane
    // connectors.
    bool readLaneDetails(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readVehicleTypes(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readVehicleCompositions(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readDecisionPoints(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readRoutings(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readFlows(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readSignalPlans(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool phaseNumbersUnique(QSqlDatabase database, QString *error) const;
    bool readSceneLibrary(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readSceneFolders(QSqlDatabase database, RoadSceneLibrary &library, QString *error) const;
    bool readSceneRoutes(QSqlDatabase database, SceneRoutes &routes, QString *error) const;
    bool readSceneTriggers(QSqlDatabase database, QHash<qint64, QVector<RoadSceneTrigger>> *triggers,
                           QString *error) const;
    bool readSceneElements(QSqlDatabase database, SceneElements &elements, QString *error) const;
    // Takes each scene's routes and elements out of `routes` and `elements`.
    bool readFragmentScenes(QSqlDatabase database, RoadSceneLibrary &library, SceneRoutes &routes,
                            SceneElements &elements, QString *error) const;
    bool readContinuousScenes(QSqlDatabase database, RoadSceneLibrary &library, QString *error) const;
    // Refuses details of waypoints that are not there; after the network's
    // check, which names a route's missing waypoints first.
    bool waypointDetailsOwned(QSqlDatabase database, QString *error) const;
    bool readRunSettings(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readExternalEgos(QSqlDatabase database, RoadNet &net, QString *error) const;
    // The scenes' signal control and flows, and the model parameters.
    bool readSceneControl(QSqlDatabase database, RoadNet &net, QString *error) const;
    // The routes imported from trajectory files and their recorded points.
    bool readSceneTrajectories(QSqlDatabase database, RoadNet &net, QString *error) const;
    // The scenes' pedestrian area routes.
    bool readScenePedestrianRoutes(QSqlDatabase database, RoadNet &net, QString *error) const;
    // Bus lines and stations, dispatch points, guide arrows and reduce-speed
    // areas.
    bool readFacilities(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readBusLines(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readDispatchPoints(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readReduceSpeedAreas(QSqlDatabase database, RoadNet &net, QString *error) const;
    // Vehicle detectors and zones.
    bool readControl(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readZones(QSqlDatabase database, RoadNet &net, QString *error) const;
    // Junctions drawn by the user and evaluation areas.
    bool readJunctionAreas(QSqlDatabase database, RoadNet &net, QString *error) const;
    // The toll stations and car parks.
    bool readTollParking(QSqlDatabase database, RoadNet &net, QString *error) const;
    // The decision points, routings and routing links of "toll" or
    // "parking"; a routing's target is in `targetColumn`.
    bool readFacilityRoutings(QSqlDatabase database, const QString &kind, const QString &targetColumn,
                              QVector<RoadFacilityDecisionPoint> *points, QVector<RoadFacilityRouting> *routings,
                              QString *error) const;
    // The distribution lists of `table` (toll_distribution or
    // parking_distribution), one JSON array per decision point.
    template<typename Given>
    bool readDistributions(QSqlDatabase database, const QString &table, QVector<Given> *all,
                           QString *error) const;
    // What the time distributions hold beyond their means.
    bool readTimeDistributionDetails(QSqlDatabase database, QVector<RoadTollTimeDis> &all, QString *error) const;
    // The pedestrian network.
    bool readPedestrians(QSqlDatabase database, RoadNet &net, QString *error) const;
    bool readPedestrianCompositions(QSqlDatabase database, RoadPedestrianNet &pedestrians, QString *error) const;
    bool readPedestrianRegions(QSqlDatabase database, RoadPedestrianNet &pedestrians, QString *error) const;
    bool readPedestrianPaths(QSqlDatabase database, RoadPedestrianNet &pedestrians, QString *error) const;
    bool readPedestrianNodes(QSqlDatabase database, RoadPedestrianNet &pedestrians, QString *error) const;
    bool readPedestrianSettings(QSqlDatabase database, RoadPedestrianNet &pedestrians, QString *error) const;
    // Reads the rows of a table whose records lie inside those of another
    // (a bus line's stops …), grouped by the id in `ownerColumn`, in the
    // query's order.
    template<typename Item>
    bool readInner(QSqlDatabase database, const QString &table, const QString &sql, const char *ownerColumn,
                   const std::function<Item(SqlRowReader &row)> &read, QHash<qint64, QVector<Item>> *items,
                   QString *error) const;
    // Refuses the `rows` of `table` left over once their owners were read:
    // they belong to an unknown `ownerKind`.
    template<typename Item>
    bool noneLeft(const QHash<qint64, QVector<Item>> &items, const QString &table, const QString &rows,
                  const QString &ownerKind, QString *error) const;
    // Refuses a row of `table` whose `column` names no row of `ownerTable`
    // (by its id): it belongs to an unknown `ownerKind`.
    bool noneUnowned(QSqlDatabase database, const QString &table, const QString &column, const QString &ownerTable,
                     const QString &ownerKind, QString *error) const;
    // Runs the query and hands each row to `handle` until one fails.
    bool forEachRow(QSqlDatabase database, const QString &table, const QString &sql, const RowHandler &handle,
                    QString *error) const;
    static bool fail(QString *error, const QString &text);
    // Whether the value read fits an int, which then takes it.
    static bool toInt(qint64 value, int *number);
    QString notNetwork(const QString &reason) const;
    QString damaged(const QString &reason) const;
    QString unreadable(const QString &reason) const;

    QString mPath;
    qint64 mStepsPerByte;
};

template<typename Item>
bool RoadNetFileReader::readInner(QSqlDatabase database, const QString &table, const QString &sql,
                                  const char *ownerColumn, const std::function<Item(SqlRowReader &row)> &read,
                                  QHash<qint64, QVector<Item>> *items, QString *error) const
{
    // The rows come by owner: an owner's list, once complete, keeps no room
    // to grow (a network has hundreds of thousands of them), and while it
    // is filled it is kept at hand, not looked up for each row.
    QVector<Item> *last = nullptr;
    qint64 lastOwner = 0;
    return forEachRow(
        database, table, sql,
        [&](SqlRowReader &row, QString *) {
            const Item item = read(row);
            const qint64 owner = row.id(ownerColumn);
            if (!row.ok())
                return false;
            QVector<Item> &list = last && owner == lastOwner ? *last : (*items)[owner];
            if (last && last != &list)
                last->squeeze();
            list.append(item);
            last = &list;
            lastOwner = owner;
            return true;
        },
        error);
}

template<typename Item>
bool RoadNetFileReader::noneLeft(const QHash<qint64, QVector<Item>> &items, const QString &table, const QString &rows,
                                 const QString &ownerKind, QString *error) const
{
    if (items.isEmpty())
        return true;
    const QList<qint64> owners = items.keys();
    const qint64 owner = *std::min_element(owners.cbegin(), owners.cend());
    return fail(error, damaged(tr("the %1 table has %2 of the unknown %3 %4.").arg(table, rows, ownerKind).arg(owner)));
}

} // namespace TROVA_NET
