#pragma once

#include "HostTrajectoryCsv.h"
#include "RoadFragmentScene.h"

#include <QVariantList>
#include <QVariantMap>

namespace TROVA_NET {
class RoadNet;
}

// Imported trajectories in a scene: the import's settings from a
// trajectory.preview or trajectory.import payload, the preview of what a
// file holds, the routes made of its objects (one batch per participant
// kind) and the batches as the workbench lists them.
namespace HostTrajectoryBatches {

struct Request
{
    qint64 fragmentSceneId = 0;
    QString sourceFilePath;
    QString batchName;
    HostTrajectoryCsv::Settings csv;
    // 1 for an object to replay exactly, by "<type>\n<objectId>"; the
    // import's own mode for the others.
    QHash<QString, int> modes;
    int defaultMode = 0;
};

// The reason when the payload cannot be used.
QString readRequest(const QVariantMap &payload, Request *request);
QString objectKey(TROVA_NET::RoadParticipantKind kind, const QString &objectId);

QVariantMap previewData(const QVector<HostTrajectoryCsv::Object> &objects);

// The routes of the objects added to `routes`, numbered from
// `firstRouteId` and put in batches from `firstBatchId`, one per
// participant kind in the order motor, non-motor, pedestrian.
void addRoutes(const TROVA_NET::RoadNet &net, const Request &request, const QVector<HostTrajectoryCsv::Object> &objects,
               qint64 firstRouteId, qint64 firstBatchId, QVector<TROVA_NET::RoadSceneRoute> &routes);

// The highest batch id among the routes.
qint64 highestBatchId(const QVector<TROVA_NET::RoadSceneRoute> &routes);

// One row per batch of the scene's routes (Snapshot::ExternalTrajectoryItems).
QVariantList batchItems(const QVector<TROVA_NET::RoadSceneRoute> &routes, qint64 sceneId);
// Lets go of the rows kept for an undo's redo: another network's history
// brings none of them back.
void forgetReplacedBatchItems();

} // namespace HostTrajectoryBatches
