#pragma once

#include "RoadNetExtraWrite.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QString>

namespace TROVA_NET {

class RoadNet;

// Writes one network to one file for RoadNetFile::save.
class RoadNetFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(RoadNetFileWriter)

public:
    RoadNetFileWriter(const RoadNet &net, const QString &path, RoadNetExtraWrite extra = {});
    bool write(QString *error);

private:
    bool writeDatabase(const QString &databasePath, QString *reason) const;
    bool writeRows(QSqlDatabase database, QString *reason) const;
    // Line colours, other attributes and restrictions of lanes and lane
    // connectors.
    bool writeLaneDetails(QSqlDatabase database, QString *reason) const;
    // The vehicle types, compositions, routings, flows and signal plans.
    bool writeTraffic(QSqlDatabase database, QString *reason) const;
    // The scene library's folders and scenes.
    bool writeSceneLibrary(QSqlDatabase database, QString *reason) const;
    // The fragment scenes' routes with their waypoints and paths.
    bool writeSceneRoutes(QSqlDatabase database, QString *reason) const;
    bool writeSceneElements(QSqlDatabase database, QString *reason) const;
    bool writeRunSettings(QSqlDatabase database, QString *reason) const;
    bool writeExternalEgos(QSqlDatabase database, QString *reason) const;
    // The scenes' signal control and flows, and the model parameters.
    bool writeSceneControl(QSqlDatabase database, QString *reason) const;
    bool writeSceneTrajectories(QSqlDatabase database, QString *reason) const;
    bool writeScenePedestrianRoutes(QSqlDatabase database, QString *reason) const;
    // Bus lines and stations, dispatch points, guide arrows and reduce-speed
    // areas.
    bool writeFacilities(QSqlDatabase database, QString *reason) const;
    bool writeBusLines(QSqlDatabase database, QString *reason) const;
    bool writeDispatchPoints(QSqlDatabase database, QString *reason) const;
    bool writeReduceSpeedAreas(QSqlDatabase database, QString *reason) const;
    // Vehicle detectors and zones.
    bool writeControl(QSqlDatabase database, QString *reason) const;
    bool writeZones(QSqlDatabase database, QString *reason) const;
    // The toll stations and car parks.
    bool writeTollParking(QSqlDatabase database, QString *reason) const;
    // Junctions drawn by the user and evaluation areas.
    bool writeJunctionAreas(QSqlDatabase database, QString *reason) const;
    // The pedestrian network.
    bool writePedestrians(QSqlDatabase database, QString *reason) const;
    bool writePedestrianRegions(QSqlDatabase database, QString *reason) const;
    bool writePedestrianPaths(QSqlDatabase database, QString *reason) const;
    bool writePedestrianSettings(QSqlDatabase database, QString *reason) const;
    bool replaceTarget(const QString &finishedPath, QString *reason) const;
    // Sets `error` to why the network cannot be saved; false.
    bool fail(QString *error, const QString &reason) const;

    const RoadNet &mNet;
    QString mPath;
    RoadNetExtraWrite mExtra;
};

} // namespace TROVA_NET
