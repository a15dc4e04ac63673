#include "HostTrajectoryCommands.h"

#include "HostAside.h"
#include "HostContinuousScenes.h"
#include "HostSceneChanges.h"
#include "HostSceneItems.h"
#include "HostTrajectoryBatches.h"
#include "HostValues.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

using namespace TrovaAutoHostProtocol;
using namespace TROVA_NET;
using TrovaAutoProtocolKeys::key;
using TrovaAutoProtocolKeys::put;

// Trajectories recorded outside, imported from CSV files into the open
// fragment draft: a preview reads the file and changes nothing; an import
// adds one trajectory-level route per object (in one batch per participant
// kind) as one step of the history; a removal takes a batch's routes out
// of its scene. The whole file is checked before anything changes.

HostTrajectoryCommands::HostTrajectoryCommands(HostSession &session, HostSceneChanges &changes)
    : HostCommandArea(session)
    , mChanges(changes)
{
}

void HostTrajectoryCommands::addTo(HostCommandTable &table)
{
    table.add(Command::TrajectoryPreview, [this](const QVariantMap &p) { return import(p, true); });
    table.add(Command::TrajectoryImport, [this](const QVariantMap &p) { return import(p, false); });
    table.add(Command::TrajectoryRemove, [this](const QVariantMap &p) { return remove(p); });
    table.add(Command::TrajectoryReadProgress, [this](const QVariantMap &) { return progress(); });
    table.add(Command::TrajectoryReadCancel, [this](const QVariantMap &) { return cancel(); });
    mTable = &table;
}

QVariantMap HostTrajectoryCommands::progress() const
{
    QVariantMap data;
    put(data, TrajectoryImport::Reading, mProgress != nullptr);
    put(data, TrajectoryImport::BytesRead, mProgress ? mProgress->bytesRead.load() : 0);
    put(data, TrajectoryImport::BytesTotal, mProgress ? mProgress->bytesTotal.load() : 0);
    return answer(true, QString(), data);
}

QVariantMap HostTrajectoryCommands::cancel()
{
    if (!mProgress)
        return fail(QStringLiteral("没有正在读取的轨迹文件。"));
    mProgress->cancelled = true;
    return answer(true, QStringLiteral("正在停止读取轨迹文件。"));
}

QString HostTrajectoryCommands::readAside(qint64 bytes,
                                         const std::function<QString(HostTrajectoryCsv::Progress *)> &work)
{
    if (mProgress)
        return QStringLiteral("正在读取另一个轨迹文件。");
    HostTrajectoryCsv::Progress progress;
    progress.bytesTotal = bytes;
    mProgress = &progress;
    const auto done = qScopeGuard([this] { mProgress = nullptr; });
    const HostCommandTable::Hold hold(
        *mTable, {QLatin1String(Command::TrajectoryReadProgress), QLatin1String(Command::TrajectoryReadCancel)},
        QStringLiteral("正在读取轨迹文件，请稍候或停止读取。"));
    QString reason;
    HostAside::run([&] { reason = work(&progress); });
    return reason;
}

QVariantMap HostTrajectoryCommands::import(const QVariantMap &payload, bool preview)
{
    const QString refusal = mSession.draftRefusal(!preview, HostSession::DraftKind::Fragment);
    if (!refusal.isEmpty())
        return fail(refusal);
    HostTrajectoryBatches::Request request;
    QString reason = HostTrajectoryBatches::readRequest(payload, &request);
    if (!reason.isEmpty())
        return fail(reason);
    if (request.fragmentSceneId != draft().sceneId())
        return fail(QStringLiteral("外部轨迹只能导入当前场景草稿的场景。"));
    // The file's points and, for an import, the routes made of them and
    // their items in the draft's record, all off this thread; routes and
    // items read the network, which nothing changes while the window waits.
    QVector<HostTrajectoryCsv::Object> objects;
    QVariantMap previewData;
    int imports = 0;
    // The ids an import gives its routes and batch; a preview needs none.
    qint64 firstRoute = 0;
    qint64 highestBatch = 0;
    if (!preview) {
        firstRoute = draft().nextRouteId(net().sceneLibrary());
        highestBatch = HostTrajectoryBatches::highestBatchId(draft().routes());
        for (const RoadFragmentScene &scene : net().sceneLibrary().fragmentScenes())
            highestBatch = std::max(highestBatch, HostTrajectoryBatches::highestBatchId(scene.routes));
    }
    // The scene as an import leaves it: its revision is worked out with its
    // routes, off this thread; hashing a scene of millions of points after
    // the import held the window. The draft then takes these very lists,
    // which the revision's record knows.
    RoadFragmentScene imported;
    // The library with the draft's scene as the import leaves it, its ids
    // checked against every other scene's off this thread too.
    RoadSceneLibrary library;
    RoadFragmentScene stored;
    if (!preview) {
        imported.id = draft().sceneId();
        imported.routes = draft().routes();
        imported.obstacles = draft().obstacles();
        imported.lamps = draft().lamps();
        library = net().sceneLibrary();
        stored = draft().withContent(*library.fragmentScene(draft().sceneId()));
    }
    const RoadNet &network = net();
    int points = 0;
    reason = readAside(QFileInfo(request.sourceFilePath).size(), [&](HostTrajectoryCsv::Progress *progress) {
        const HostPreviewedObjects::File file = HostPreviewedObjects::File::of(request.sourceFilePath);
        if (preview || !mPreviewed.take(request.sourceFilePath, request.csv, &objects)) {
            mPreviewed.clear();
            const QString why = HostTrajectoryCsv::read(request.sourceFilePath, request.csv, &objects, progress);
            if (!why.isEmpty())
                return why;
        }
        const auto early = std::find_if(objects.cbegin(), objects.cend(),
                                        [](const HostTrajectoryCsv::Object &o) { return o.points.first().timeSec < 0; });
        if (early != objects.cend())
            return QStringLiteral("对象“%1”的轨迹时间早于场景开始，请调整时间偏移。").arg(early->objectId);
        for (const HostTrajectoryCsv::Object &object : objects)
            points += object.points.size();
        if (preview) {
            previewData = HostTrajectoryBatches::previewData(objects);
            mPreviewed.keep(file, request.csv, objects);
            return QString();
        }
        if (firstRoute == 0 || firstRoute > std::numeric_limits<qint64>::max() - objects.size())
            return QStringLiteral("没有可用的路径标识。");
        const int before = imported.routes.size();
        HostTrajectoryBatches::addRoutes(network, request, objects, firstRoute, highestBatch + 1, imported.routes);
        imports = imported.routes.size() - before;
        objects.clear();
        HostContinuousScenes::fragmentRevision(imported);
        // The draft's record in the answer, the snapshot after it (drawing
        // the draft's routes and listing the scene's from the record's
        // items, and its batches): they find the lists of these very routes
        // made.
        HostSceneItems::draftRouteItems(imported.routes, network, request.fragmentSceneId);
        HostTrajectoryBatches::batchItems(imported.routes, request.fragmentSceneId);
        stored.routes = imported.routes;
        QString why;
        if (!library.updateFragmentScene(stored, &why))
            return why;
        return QString();
    });
    if (!reason.isEmpty())
        return fail(reason);
    if (preview) {
        return answer(true, QStringLiteral("已解析 %1 个对象、%2 个轨迹点。").arg(objects.size()).arg(points),
                      {{key(AnswerData::Preview), previewData}});
    }

    reason = mChanges.changeLibrary(QStringLiteral("外部轨迹导入"), [&library](RoadSceneLibrary &changed) {
        changed = library;
        return QString();
    });
    if (!reason.isEmpty())
        return fail(reason);
    draft().routes() = imported.routes;
    return mSession.draftAnswer(
        QStringLiteral("已导入 %1 条外部轨迹（%2 个轨迹点）。").arg(imports).arg(points));
}

QVariantMap HostTrajectoryCommands::remove(const QVariantMap &payload)
{
    qint64 batchId = 0;
    const bool isId = HostValues::id(payload.value(key(TrajectoryImport::Id)), &batchId);
    const auto holds = [batchId](const QVector<RoadSceneRoute> &routes) {
        return std::any_of(routes.cbegin(), routes.cend(),
                           [batchId](const RoadSceneRoute &r) { return r.import.batchId == batchId; });
    };
    qint64 sceneId = 0;
    if (isId) {
        if (draft().isOpen() && !draft().continuous() && holds(draft().routes())) {
            sceneId = draft().sceneId();
        } else {
            for (const RoadFragmentScene &scene : net().sceneLibrary().fragmentScenes()) {
                if (holds(scene.routes))
                    sceneId = scene.id;
            }
        }
    }
    if (sceneId == 0)
        return fail(
            QStringLiteral("没有外部轨迹组 %1。").arg(HostValues::quoted(payload.value(key(TrajectoryImport::Id)))));
    int removed = 0;
    const QString reason = mChanges.changeSceneContent(
        sceneId, QStringLiteral("外部轨迹删除"), [batchId, &removed](RoadFragmentScene &scene) {
            const auto end = std::remove_if(scene.routes.begin(), scene.routes.end(),
                                            [batchId](const RoadSceneRoute &r) { return r.import.batchId == batchId; });
            removed = int(scene.routes.end() - end);
            scene.routes.erase(end, scene.routes.end());
            return QString();
        });
    if (!reason.isEmpty())
        return fail(reason);
    const QString message = QStringLiteral("已删除外部轨迹组 %1（%2 条轨迹）。").arg(batchId).arg(removed);
    if (draft().isOpen() && !draft().continuous() && draft().sceneId() == sceneId)
        return mSession.draftAnswer(message);
    return answer(true, message, mSession.historyData(), true);
}
