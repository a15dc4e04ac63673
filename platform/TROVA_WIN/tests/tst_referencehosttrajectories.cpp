/*
 * Feeds recorded trajectories as CSV files to a reference host and follows them through preview,
 * draft, history, file and run. Each test writes a network of its own into the shared temporary
 * directory, opens it in a new Host and, for imports, begins a draft first, since the host refuses
 * to read a trajectory without one. A common payload carries the import settings, and tests
 * replace single entries of it. Results are compared between the command answers, the lists in the
 * host's snapshot and the stored routes, which have to agree. Runs and the long read go on while
 * events are handled, so those tests poll with a time limit or act from a timer.
 */
#include "ReferenceHostScenes.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "TrovaAutoEvaluationFile.h"
#include "TrovaAutoHostProtocol.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineF>
#include <QTemporaryDir>
#include <QtMath>
#include <QTimer>
#include <QtTest>

// Trajectories recorded outside, through the reference host's own
// commands: the sample CSV previewed and imported into a scene, kept in the
// file, replayed by the next preview run at its time stamps, and removed;
// file faults refused with their reason. Two scenes chained into a
// continuous scene run in order.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

// A complete set of import settings that changes nothing in the file's values: time scale 1 and
// offsets of 0. The mode applies to the three objects of the sample file named below; the general
// execution mode further down stays on following the trajectory whatever mode is passed.
QVariantMap importPayload(qint64 sceneId, const QString &path, const QString &mode = TrajectoryWord::TrajectoryFollow)
{
    QVariantMap fieldMap;
    // Eleven columns are mapped to their own names, also for files that lack some of them. The
    // fault tests show the difference: a file with object_id, time, x and y alone is read, one
    // without y is refused.
    for (const char *column : {"object_id", "time", "x", "y", "z", "heading", "speed", "participant_type", "length",
                               "width", "height"})
        fieldMap.insert(column, column);
    QVariantList modes;
    // Type and object id travel in one string, parted by a line break: "motor\nmotor_001" gives
    // "motor" as section 0 and "motor_001" as the rest.
    for (const QString &row : {QStringLiteral("motor\nmotor_001"), QStringLiteral("nonmotor\nnonmotor_001"),
                               QStringLiteral("pedestrian\npedestrian_001")})
        modes << QVariantMap{{TrajectoryImport::ParticipantType, row.section('\n', 0, 0)},
                             {TrajectoryImport::ObjectId, row.section('\n', 1)},
                             {TrajectoryImport::ExecutionMode, mode}};
    return {{TrajectoryImport::FragmentSceneId, sceneId},
            {TrajectoryImport::TargetId, 0},
            {TrajectoryImport::ParticipantKind, TrajectoryWord::Mixed},
            {TrajectoryImport::SourceFilePath, path},
            {TrajectoryImport::FieldMap, fieldMap},
            {TrajectoryImport::CoordinateSystem, TrajectoryWord::Local},
            {TrajectoryImport::TimeScale, 1.0},
            {TrajectoryImport::TimeOffsetSec, 0.0},
            {TrajectoryImport::OffsetX, 0.0},
            {TrajectoryImport::OffsetY, 0.0},
            {TrajectoryImport::HeadingOffsetDeg, 0.0},
            {TrajectoryImport::HeadingConvention, TrajectoryWord::YAxisClockwise},
            {TrajectoryImport::ExecutionMode, TrajectoryWord::TrajectoryFollow},
            {TrajectoryImport::TrajectoryModes, modes},
            {TrajectoryImport::BatchName, QStringLiteral("样例")},
            {TrajectoryImport::ApplyMode, QStringLiteral("append")}};
}

// Opening for writing empties an existing file, so a name used again, as by the rows of the fault
// test, holds the new bytes alone. The file is closed on return, before a host is given the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Four objects of two points: two motor objects starting together, one
// later, a bicycle starting with the first two.
QByteArray fourObjects()
{
    // The motor objects a, b and c cover 10 m a second, which is the 36 km/h in their speed
    // column; b takes 2 s for 20 m. They move towards larger x, and that is 90 degrees in the
    // payload's convention of turning clockwise from the y axis.
    QByteArray rows = "object_id,participant_type,time,x,y,z,heading,speed,length,width,height\n";
    for (const char *object :
         {"a,motor,0.0,-25,5", "a,motor,1.0,-15,5", "b,motor,0.0,-25,9", "b,motor,2.0,-5,9", "c,motor,0.5,-25,13",
          "c,motor,1.5,-15,13", "d,nonmotor,0.0,-25,1", "d,nonmotor,1.0,-20,1"})
        rows += QByteArray(object) + ",0,90,36,4.5,1.8,1.5\n";
    return rows;
}

// Opens the network on the host and begins the draft of the scene.
bool openSceneDraft(Host &host, const QString &path, qint64 sceneId)
{
    // The order matters: the scene is looked up in the network just opened, and when the opening
    // fails no draft is asked for.
    return succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}}))
           && succeeded(
               host.run(Command::SceneDraftBegin, {{Payload::SceneKey, QStringLiteral("scene:%1").arg(sceneId)}}));
}

} // namespace

class TestReferenceHostTrajectories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importKeepAndRemove();
    void itemsOfAnImportAreTheStoredRoutes();
    void batchRowsFollowTheDraftsRoutes();
    void fileFaults_data();
    void fileFaults();
    void aReadShowsHowFarAndStops();
    void importAfterPreviewReadsWhatChanged_data();
    void importAfterPreviewReadsWhatChanged();
    void replayedInThePreview();
    void lanePointKeepsItsLane();
    void continuousSceneRunsInOrder();

private:
    // A saved crossroads network with its scene library; its first scene's
    // id and ego route.
    QString sampleNetwork(const QString &name, qint64 *sceneId, qint64 *egoId = nullptr);

    // Shared by the tests, which is why they give their networks different names. The rows of one
    // data-driven test use the same name and overwrite it.
    QTemporaryDir mDir;
};

void TestReferenceHostTrajectories::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
}

// sceneId is always written and must not be null; egoId may be. The ego route is taken to be the
// first of the scene. An empty string means the file could not be saved.
QString TestReferenceHostTrajectories::sampleNetwork(const QString &name, qint64 *sceneId, qint64 *egoId)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    const TROVA_NET::RoadFragmentScene scene = net.sceneLibrary().fragmentScenes().first();
    *sceneId = scene.id;
    if (egoId)
        *egoId = scene.routes.first().id;
    const QString path = mDir.filePath(name);
    return TROVA_NET::RoadNetFile::save(net, path) ? path : QString();
}

// The preview reads and changes nothing; the import adds one route per
// object in one batch per kind as one undoable step; the file keeps them;
// the removal takes a batch away.
void TestReferenceHostTrajectories::importKeepAndRemove()
{
    qint64 sceneId = 0;
    const QString path = sampleNetwork(QStringLiteral("import.trova"), &sceneId);
    QVERIFY(!path.isEmpty());
    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    const QVariantMap payload = importPayload(sceneId, QStringLiteral(TROVA_TRAJECTORY_SAMPLE));
    // The same payload is accepted once the draft is open, so this refusal is for the missing
    // draft and not for the settings.
    QVERIFY(!succeeded(host.run(Command::TrajectoryPreview, payload)));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, QStringLiteral("scene:%1").arg(sceneId)}})));
    // The scene brings routes of its own, so the count before the import is the baseline. Imported
    // routes are appended, which makes this number the index of the first of them among the
    // participants.
    const int routesBefore = data(host.run(Command::SceneDraftRead)).value(SceneDraft::Participants).toList().size();

    const QVariantMap preview = host.run(Command::TrajectoryPreview, payload);
    QVERIFY2(succeeded(preview), qPrintable(message(preview)));
    const QVariantMap read = data(preview).value(AnswerData::Preview).toMap();
    // One row per object, not per point.
    QCOMPARE(read.value(TrajectoryImport::Objects).toList().size(), 3);
    QCOMPARE(read.value(TrajectoryImport::MotorObjectCount).toInt(), 1);
    QCOMPARE(read.value(TrajectoryImport::NonMotorObjectCount).toInt(), 1);
    const QVariantMap first = read.value(TrajectoryImport::Objects).toList().first().toMap();
    // Six points a second apart make five steps of 10 m: 5000 ms and 50 m. The whole map is
    // compared, so a key too many or too few fails too.
    QCOMPARE(first, (QVariantMap{{"participantType", "motor"}, {"objectId", "motor_001"}, {"pointCount", 6},
                                 {"firstTimeMs", 0}, {"lastTimeMs", 5000}, {"pathLengthMeters", 50.0}}));
    QCOMPARE(host.list(Snapshot::ExternalTrajectoryItems), QVariantList());

    const QVariantMap imported = host.run(Command::TrajectoryImport, payload);
    QVERIFY2(succeeded(imported), qPrintable(message(imported)));
    const QVariantList participants = data(imported).value(SceneDraft::Participants).toList();
    QCOMPARE(participants.size(), routesBefore + 3);
    // The new routes' items, made while the file was read, are those the
    // draft's record makes on its own.
    QCOMPARE(participants, data(host.run(Command::SceneDraftRead)).value(SceneDraft::Participants).toList());
    // The objects keep the order of the preview, where the motor object came first.
    const QVariantMap motor = participants.at(routesBefore).toMap();
    QCOMPARE(motor.value(RouteItem::RouteLevel), QVariant("trajectory"));
    QCOMPARE(motor.value(RouteItem::ImportObjectId), QVariant("motor_001"));
    QVERIFY(!motor.value(RouteItem::ImportBatchId).toString().isEmpty());
    // The payload names the mode by a word, the route item gives it as a number: following the
    // trajectory comes back as 0.
    QCOMPARE(motor.value(RouteItem::TrajectoryExecutionMode).toInt(), 0);
    // The step is in the history while the draft is still open, before any commit.
    QVERIFY(host.history().value(History::UndoLabel).toString().contains(QStringLiteral("外部轨迹导入")));
    const QVariantList batches = host.list(Snapshot::ExternalTrajectoryItems);
    QCOMPARE(batches.size(), 3);
    QVariantList kinds;
    for (const QVariant &batch : batches) {
        const QVariantMap row = batch.toMap();
        kinds << row.value(TrajectoryImport::ParticipantKind);
        QCOMPARE(row.value(TrajectoryImport::ObjectCount).toInt(), 1);
        QCOMPARE(row.value(TrajectoryImport::PointCount).toInt(), 6);
        QCOMPARE(row.value(TrajectoryImport::SourceFileName), QVariant("external_trajectory_sample.csv"));
        QCOMPARE(row.value(TrajectoryImport::FragmentSceneId).toLongLong(), sceneId);
    }
    // With one object of each kind in the sample, the three batches come back in the order of the
    // kinds, each with one object and six points.
    QCOMPARE(kinds, (QVariantList{1, 2, 3}));
    // The last batch, of kind 3, runs on to 50 s, ten times as long as the motor object.
    QCOMPARE(batches.last().toMap().value(TrajectoryImport::LastTimeMs).toLongLong(), qint64(50000));

    // Undo takes the import back, redo brings it again, with the rows made
    // of it before.
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    // Kept in order to compare the very maps after undo and redo, not just their content.
    const QVariantList committed = host.list(Snapshot::ExternalTrajectoryItems);
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(host.list(Snapshot::ExternalTrajectoryItems).size(), 0);
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    const QVariantList redone = host.list(Snapshot::ExternalTrajectoryItems);
    QCOMPARE(redone.size(), 3);
    // QMap shares its data between copies until one is changed. isSharedWith is true when both
    // still point to the same data, so it tells a row that was kept from one that was rebuilt with
    // equal values, which a comparison would not.
    QVERIFY(redone.first().toMap().isSharedWith(committed.first().toMap()));

    // Saved and opened again, the routes keep their recorded points.
    const QVariantMap saved = host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}});
    QVERIFY2(succeeded(saved), qPrintable(message(saved)));
    // Loaded directly and not through the host, so that the check sees what is in the file.
    TROVA_NET::RoadNet reread;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, reread));
    // One place further than among the participants: the scene's stored list holds one route more
    // ahead of the imported ones.
    const TROVA_NET::RoadSceneRoute &stored = reread.sceneLibrary().fragmentScene(sceneId)->routes.at(routesBefore + 1);
    QCOMPARE(stored.import.objectId, QStringLiteral("motor_001"));
    QCOMPARE(stored.import.timeline.size(), 6);
    // Index 3 is the point at 3 s. At 10 m/s from x = -25 that is -25 + 30 = 5, with y staying at
    // 5 and the speed in km/h as in the file.
    QCOMPARE(stored.import.timeline.at(3).timeSec, 3.0);
    QCOMPARE(stored.import.timeline.at(3).position, QPointF(5, 5));
    QCOMPARE(stored.import.timeline.at(3).speedKmh, 36.0);

    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    // The batch id is read again after the file is opened anew. No draft is open at this point;
    // the removal works on the scene itself.
    const qint64 batchId = host.list(Snapshot::ExternalTrajectoryItems).first().toMap().value(TrajectoryImport::Id).toLongLong();
    const QVariantMap removed = host.run(Command::TrajectoryRemove, {{TrajectoryImport::Id, batchId}});
    QVERIFY2(succeeded(removed), qPrintable(message(removed)));
    QCOMPARE(host.list(Snapshot::ExternalTrajectoryItems).size(), 2);
    // The batch is gone, so the same id is refused the second time.
    QVERIFY(!succeeded(host.run(Command::TrajectoryRemove, {{TrajectoryImport::Id, batchId}})));
}

// The record's and the library's items an import makes are the ones made
// afresh of the routes it stored, reopened from the file; each route's
// departure is its own though objects of one kind and start share theirs.
// While the draft holds a stored route unchanged, the library lists it by
// the record's item; a route changed in the draft only is listed as stored.
void TestReferenceHostTrajectories::itemsOfAnImportAreTheStoredRoutes()
{
    qint64 sceneId = 0;
    const QString path = sampleNetwork(QStringLiteral("items.trova"), &sceneId);
    QVERIFY(!path.isEmpty());
    const QString csv = writeFile(mDir, QStringLiteral("items.csv"), fourObjects());
    // The participants of the scene as the library lists them, in contrast to those of the draft.
    // A scene that is not listed gives an empty list, which then differs from the recorded one.
    const auto sceneListed = [sceneId](Host &host) {
        for (const QVariant &scene : host.list(Snapshot::FragmentSceneItems)) {
            if (value(scene.toMap(), SceneLibraryItem::RawId).toLongLong() == sceneId)
                return value(scene.toMap(), SceneDraft::Participants).toList();
        }
        return QVariantList();
    };
    // Both lists outlive the host that made them, to be compared with what a new host makes of the
    // saved file.
    QVariantList recorded;
    QVariantList listed;
    {
        Host host;
        QVERIFY(openSceneDraft(host, path, sceneId));
        const QVariantMap imported = host.run(Command::TrajectoryImport, importPayload(sceneId, csv));
        QVERIFY2(succeeded(imported), qPrintable(message(imported)));
        recorded = data(imported).value(SceneDraft::Participants).toList();
        listed = sceneListed(host);
        QCOMPARE(listed, recorded);
        // The very maps: the routes are not held twice.
        for (int i = 0; i < listed.size(); ++i)
            QVERIFY(listed.at(i).toMap().isSharedWith(recorded.at(i).toMap()));
        // From route id to batch id, gathered from the batches' object rows. It also tells the
        // imported routes from those the sample scene already had, which have no entry and are
        // passed over below.
        QMap<qint64, QString> batchOf;
        for (const QVariant &batch : host.list(Snapshot::ExternalTrajectoryItems)) {
            for (const QVariant &object : value(batch.toMap(), TrajectoryImport::Objects).toList())
                batchOf.insert(value(object.toMap(), TrajectoryImport::RoutingId).toLongLong(),
                               value(batch.toMap(), TrajectoryImport::Id).toString());
        }
        // Four objects must give four different route ids; two objects sharing one would leave
        // fewer entries in the map.
        QCOMPARE(batchOf.size(), 4);
        for (int i = 0; i < recorded.size(); ++i) {
            const QVariantMap item = recorded.at(i).toMap();
            const qint64 routingId = value(item, RouteItem::RoutingId).toLongLong();
            // The item's id is the route id with a prefix: route 7 is listed as "singleRouting:7".
            QCOMPARE(value(item, RouteItem::Id).toString(), QStringLiteral("singleRouting:%1").arg(routingId));
            if (!batchOf.contains(routingId))
                continue;
            QCOMPARE(value(item, RouteItem::ImportBatchId).toString(), batchOf.value(routingId));
            // The expected departure is put together from the item's own start time and vehicle
            // type. Objects a and b start together and c half a second later, so a departure
            // shared too widely would carry the wrong time for one of them.
            const QVariantMap departure{{Departure::Time, value(item, RouteItem::DispatchTimeSec)},
                                        {Departure::VehicleTypeCode, value(item, RouteItem::VehicleTypeCode)},
                                        {Departure::LaneNumber, 0}};
            QCOMPARE(value(item, RouteItem::DispatchTimes).toList(), QVariantList{departure});
        }
        QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
        QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    }
    Host reopened;
    QVERIFY(openSceneDraft(reopened, path, sceneId));
    // The items made during the import must equal those made from the file, down to ids and order;
    // otherwise a scene would look different after being reopened.
    QCOMPARE(data(reopened.run(Command::SceneDraftRead)).value(SceneDraft::Participants).toList(), recorded);
    QCOMPARE(sceneListed(reopened), listed);

    // Renamed in the draft only: the library lists the route as stored, by
    // the record's items made before.
    const QVariantMap first = recorded.first().toMap();
    QVERIFY(succeeded(reopened.run(Command::SceneDraftUpdate, {{Payload::RoutingId, value(first, RouteItem::RoutingId)},
                                                               {Payload::Name, QStringLiteral("renamed")}})));
    // In the first pass one route differs from the stored scene, in the second the last one has
    // been renamed to "renamed 0" as well. The draft shows the new name both times, while the
    // library has to go on listing the routes as they were recorded.
    for (int edits = 0; edits < 2; ++edits) {
        QCOMPARE(
            value(data(reopened.run(Command::SceneDraftRead)).value(SceneDraft::Participants).toList().first().toMap(),
                  RouteItem::Name),
            QStringLiteral("renamed"));
        QCOMPARE(sceneListed(reopened), recorded);
        // Another change: the record's lists made of the stored routes are
        // no longer kept for an undo, the library's are.
        QVERIFY(succeeded(reopened.run(Command::SceneDraftUpdate,
                                       {{Payload::RoutingId, value(recorded.last().toMap(), RouteItem::RoutingId)},
                                        {Payload::Name, QStringLiteral("renamed %1").arg(edits)}})));
    }
}

// The batches' object rows follow the draft's routes: a renamed route's
// row shows the new name, a removed one's is gone; the rows of routes left
// as they were are the very maps listed before.
void TestReferenceHostTrajectories::batchRowsFollowTheDraftsRoutes()
{
    qint64 sceneId = 0;
    const QString path = sampleNetwork(QStringLiteral("rows.trova"), &sceneId);
    QVERIFY(!path.isEmpty());
    Host host;
    QVERIFY(openSceneDraft(host, path, sceneId));
    QVERIFY(succeeded(host.run(Command::TrajectoryImport,
                               importPayload(sceneId, writeFile(mDir, QStringLiteral("rows.csv"), fourObjects())))));
    // The object rows of all batches, by object id.
    const auto objectRows = [&host] {
        // QMap keeps its keys sorted, so keys() comes back as a, b, c, d whatever order the
        // batches are listed in.
        QMap<QString, QVariantMap> byObject;
        for (const QVariant &batch : host.list(Snapshot::ExternalTrajectoryItems)) {
            for (const QVariant &object : value(batch.toMap(), TrajectoryImport::Objects).toList())
                byObject.insert(value(object.toMap(), TrajectoryImport::ObjectId).toString(), object.toMap());
        }
        return byObject;
    };
    // This map and the two after it are const: operator[] then returns a value and neither inserts
    // a missing key nor detaches the data, which the check for shared rows relies on.
    const QMap<QString, QVariantMap> before = objectRows();
    QCOMPARE(before.keys(), (QStringList{"a", "b", "c", "d"}));

    QVERIFY(succeeded(
        host.run(Command::SceneDraftUpdate, {{Payload::RoutingId, value(before["b"], TrajectoryImport::RoutingId)},
                                             {Payload::Name, QStringLiteral("renamed")}})));
    const QMap<QString, QVariantMap> renamed = objectRows();
    QCOMPARE(value(renamed["b"], TrajectoryImport::Name).toString(), QStringLiteral("renamed"));
    // Renaming keeps the route's id, so the row still leads to the same route.
    QCOMPARE(value(renamed["b"], TrajectoryImport::RoutingId), value(before["b"], TrajectoryImport::RoutingId));
    for (const char *kept : {"a", "c", "d"})
        QVERIFY2(renamed[kept].isSharedWith(before[kept]), kept);

    QVERIFY(succeeded(host.run(Command::SceneDraftRemoveParticipant,
                               {{Payload::RoutingId, value(before["a"], TrajectoryImport::RoutingId)}})));
    const QMap<QString, QVariantMap> removed = objectRows();
    QCOMPARE(removed.keys(), (QStringList{"b", "c", "d"}));
    // After the removal just the content of the remaining rows is compared, not whether they are
    // still the same shared maps.
    for (const char *object : {"b", "c", "d"})
        QCOMPARE(removed[object], renamed[object]);
}

void TestReferenceHostTrajectories::fileFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray header = "object_id,time,x,y,speed\n";
    // Object b has its two points, yet the file is refused as a whole because a has one.
    QTest::addRow("one point") << header + "a,0,0,0,1\nb,0,0,0,1\nb,1,1,0,1\n"
                               << QStringLiteral("对象“a”少于 2 个轨迹点，已停止导入。");
    QTest::addRow("repeated time") << header + "a,0,0,0,1\na,0,1,0,1\n"
                                   << QStringLiteral("对象“a”的时间戳 0 s 重复（第 3 行）。");
    QTest::addRow("not a number") << header + "a,0,0,0,1\na,x1,1,0,1\n"
                                  << QStringLiteral("第 3 行：“时间戳（s）”的值“x1”不是有限数值。");
    QTest::addRow("negative speed") << header + "a,0,0,0,1\na,1,1,0,-2\n"
                                    << QStringLiteral("第 3 行：“速度（km/h）”必须为正值。");
    QTest::addRow("missing value") << header + "a,0,,0,1\n" << QStringLiteral("第 2 行：必填字段“横坐标（m）”为空。");
    // The type is the one value at fault here. The file has no speed column, as that is not
    // required.
    QTest::addRow("unknown type") << QByteArray("object_id,time,x,y,participant_type\na,0,0,0,卡车\n")
                                  << QStringLiteral("第 2 行：参与者类型“卡车”不是机动车、非机动车或行人。");
    // The header is what fails: the payload maps y to a column named "y", and the reason names
    // both the quantity and the column looked for.
    QTest::addRow("column not in the file") << QByteArray("object_id,time,x\na,0,0\n")
                                            << QStringLiteral("CSV 表头中没有“纵坐标（m）”映射的字段“y”。");
    QTest::addRow("only a header") << header << QStringLiteral("CSV 轨迹文件没有数据行。");
    // Put together from pieces because a string literal passed as a plain pointer ends at its
    // first NUL. Written as one literal, the NUL and the digit 2 after it would also be read as a
    // single octal escape.
    QTest::addRow("NUL in x") << header + QByteArray("a,0,1") + '\0' + QByteArray("2,0,1\na,1,0,0,1\n")
                              << QStringLiteral("第 2 行：“横坐标（m）”含有空字符或控制字符。");
    // 1e308 is still a finite double, so it passes as a number and has to be stopped by the range
    // of coordinates. The next row does the same for the time, whose bound is the largest signed
    // 32-bit integer.
    QTest::addRow("coordinate beyond the network") << header + "a,0,1e308,0,1\na,1,0,0,1\n"
                                                   << QStringLiteral("第 2 行：坐标超出路网可表示的范围（±10000000 m）。");
    QTest::addRow("time beyond a run") << header + "a,1e308,0,0,1\na,1,0,0,1\n"
                                       << QStringLiteral("第 2 行：时间戳超出可表示的范围（±2147483647 s）。");
}

// A bad file is refused whole with its reason; quoted fields, a byte-order
// mark, blank lines and numbers in any form a decimal may take are read.
void TestReferenceHostTrajectories::fileFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    qint64 sceneId = 0;
    const QString path = sampleNetwork(QStringLiteral("faults.trova"), &sceneId);
    Host host;
    QVERIFY(openSceneDraft(host, path, sceneId));
    const QVariantMap bad = host.run(Command::TrajectoryImport, importPayload(sceneId, writeFile(mDir, "bad.csv", bytes)));
    QVERIFY(!succeeded(bad));
    QCOMPARE(message(bad), reason);
    // Nothing of the refused file is stored, not even the objects that were in order.
    QCOMPARE(host.list(Snapshot::ExternalTrajectoryItems), QVariantList());

    // Behind the byte-order mark come a quoted column name, a blank line and two rows for one
    // object. Inside quotes a comma belongs to the field and a doubled quote stands for one, so
    // the id reads a,"1". The rows are at 1 s and 0 s in that order; the first time of 0 expected
    // below is thus the earliest time and not that of the first row.
    const QByteArray good =
        "\xEF\xBB\xBF\"object_id\",time,x,y\n\n\"a,\"\"1\"\"\",+1,0,0\n \"a,\"\"1\"\"\" , 0 ,-.5,2E-3\n\n";
    // Sent to the same host and draft that just refused a file, so the refusal must have left both
    // fit for another read.
    const QVariantMap read = host.run(Command::TrajectoryPreview, importPayload(sceneId, writeFile(mDir, "good.csv", good)));
    QVERIFY2(succeeded(read), qPrintable(message(read)));
    const QVariantList objects = data(read).value(AnswerData::Preview).toMap().value(TrajectoryImport::Objects).toList();
    QCOMPARE(objects.size(), 1);
    QCOMPARE(objects.first().toMap().value(TrajectoryImport::ObjectId), QVariant("a,\"1\""));
    QCOMPARE(objects.first().toMap().value(TrajectoryImport::PointCount).toInt(), 2);
    QCOMPARE(objects.first().toMap().value(TrajectoryImport::FirstTimeMs).toLongLong(), qint64(0));
}

// The import takes the objects its preview read only while the file and
// the settings are as they were: a file written since (even to the same
// size) or other offsets are read again, a file gone is refused.
void TestReferenceHostTrajectories::importAfterPreviewReadsWhatChanged_data()
{
    // Empty bytes mean that the file is left as it was. In the row where the file is removed no
    // route comes back, so its firstX is not read.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<double>("offsetX");
    QTest::addColumn<double>("firstX");
    QTest::addColumn<bool>("removed");
    // Must stay the same text as the file the test writes before its preview, or the row of equal
    // size would no longer have the same size.
    const QByteArray previewed = "object_id,time,x,y\na,0,10,0\na,1,20,0\n";
    QTest::newRow("unchanged") << QByteArray() << 0.0 << 10.0 << false;
    // "10" occurs once in the text, as the first x. Replacing it by "13" changes the first point
    // and leaves the number of bytes alone, so the size cannot give the change away.
    QTest::newRow("written to the same size") << QByteArray(previewed).replace("10", "13") << 0.0 << 13.0 << false;
    // The file is untouched and the setting differs: 10 + 5 = 15 for the first x. Points kept from
    // the preview would still give 10.
    QTest::newRow("other offset") << QByteArray() << 5.0 << 15.0 << false;
    QTest::newRow("removed") << QByteArray() << 0.0 << 0.0 << true;
}

void TestReferenceHostTrajectories::importAfterPreviewReadsWhatChanged()
{
    QFETCH(QByteArray, written);
    QFETCH(double, offsetX);
    QFETCH(double, firstX);
    QFETCH(bool, removed);
    qint64 sceneId = 0;
    const QString path = sampleNetwork(QStringLiteral("previewed.trova"), &sceneId);
    Host host;
    QVERIFY(openSceneDraft(host, path, sceneId));
    const QString csv = writeFile(mDir, "previewed.csv", "object_id,time,x,y\na,0,10,0\na,1,20,0\n");
    QVERIFY(succeeded(host.run(Command::TrajectoryPreview, importPayload(sceneId, csv))));
    if (!written.isEmpty()) {
        QFile file(csv);
        // Opened for reading and writing, the file is not emptied. The new bytes go over the old
        // ones from the start, and being equally many they leave no remainder.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime before = file.fileTime(QFileDevice::FileModificationTime);
        QCOMPARE(file.write(written), qint64(written.size()));
        // The bytes have to be written out before the time is set; writing them at the close would
        // replace the time with the current one.
        QVERIFY(file.flush());
        // Later than the preview's view of it, however coarse the clock.
        QVERIFY(file.setFileTime(before.addSecs(2), QFileDevice::FileModificationTime));
    }
    if (removed)
        QVERIFY(QFile::remove(csv));
    QVariantMap payload = importPayload(sceneId, csv);
    payload.insert(TrajectoryImport::OffsetX, offsetX);
    const QVariantMap imported = host.run(Command::TrajectoryImport, payload);
    // The import has to succeed in the three rows that keep the file and fail in the one that
    // removes it. Objects left over from the preview must not stand in for a file that is gone.
    QCOMPARE(succeeded(imported), !removed);
    if (removed)
        return;
    // The imported route is the last, as imports are appended to the scene's own.
    const QVariantMap route = data(imported).value(SceneDraft::Participants).toList().last().toMap();
    QCOMPARE(route.value(RouteItem::ImportObjectId), QVariant("a"));
    QCOMPARE(route.value(RouteItem::Waypoints).toList().first().toMap().value(RoutePoint::X).toDouble(), firstX);
}

// While the host reads a file its window keeps turning: it tells how far
// the read is, refuses other commands and the window's own saving and
// opening (the read works on the open network), and stops the read when
// asked.
void TestReferenceHostTrajectories::aReadShowsHowFarAndStops()
{
    qint64 sceneId = 0;
    const QString path = sampleNetwork(QStringLiteral("stop.trova"), &sceneId);
    Host host;
    QVERIFY(openSceneDraft(host, path, sceneId));
    QByteArray rows = "object_id,time,x,y\n";
    // 400000 rows make 100 objects of 4000 points, with i % 100 choosing the object and i / 100
    // its time, so no object has a time twice. The size is there to keep the read going long
    // enough for the timer to act in the middle of it.
    for (int i = 0; i < 400000; ++i)
        rows += "car_" + QByteArray::number(i % 100) + ',' + QByteArray::number(i / 100) + ",1.5,2.5\n";
    const QString file = writeFile(mDir, "large.csv", rows);

    // Filled in by the timer and examined after the preview returns. A failing QVERIFY inside the
    // lambda would leave just the lambda, and the test would carry on.
    QVariantMap during;
    QString saved;
    QString opened;
    QVariantMap refused;
    QVariantMap stopped;
    // The timer fires when events are next handled, and that happens within the preview call
    // below, while the file is being read. The calls in it therefore run nested in that command.
    // Stopping comes last because the others need the read to be still under way.
    QTimer::singleShot(0, [&] {
        during = host.run(Command::TrajectoryReadProgress);
        saved = host.window.saveNetworkForScript();
        opened = host.window.openNetwork(path);
        refused = host.run(Command::SceneDraftRead);
        stopped = host.run(Command::TrajectoryReadCancel);
    });
    const QVariantMap answer = host.run(Command::TrajectoryPreview, importPayload(sceneId, file));
    QVERIFY(data(during).value(TrajectoryImport::Reading).toBool());
    // The total is the size of the whole file, known from the start and independent of how far the
    // read has come.
    QCOMPARE(data(during).value(TrajectoryImport::BytesTotal).toLongLong(), qint64(rows.size()));
    const QString reading = QStringLiteral("正在读取轨迹文件，请稍候或停止读取。");
    QCOMPARE(saved, reading);
    QCOMPARE(opened, reading);
    QCOMPARE(message(refused), reading);
    QVERIFY(succeeded(stopped));
    QVERIFY(!succeeded(answer));
    QCOMPARE(message(answer), QStringLiteral("已停止读取轨迹文件。"));
    // The stopped read leaves nothing behind: no progress is reported, a second stop is refused
    // since there is nothing to stop, and the draft command refused before is accepted again.
    QVERIFY(!data(host.run(Command::TrajectoryReadProgress)).value(TrajectoryImport::Reading).toBool());
    QVERIFY(!succeeded(host.run(Command::TrajectoryReadCancel)));
    QVERIFY(succeeded(host.run(Command::SceneDraftRead)));
}

// Exactly mapped, the motor vehicle of the sample is at its recorded
// points at their times in the run's snapshots.
void TestReferenceHostTrajectories::replayedInThePreview()
{
    qint64 sceneId = 0;
    qint64 egoId = 0;
    const QString path = sampleNetwork(QStringLiteral("replay.trova"), &sceneId, &egoId);
    Host host;
    QVERIFY(openSceneDraft(host, path, sceneId));
    const QString sceneKey = QStringLiteral("scene:%1").arg(sceneId);
    // The exact mode is needed for the comparison below, which expects the vehicle at a position
    // computed from the time alone.
    QVERIFY(succeeded(host.run(Command::TrajectoryImport,
                               importPayload(sceneId, QStringLiteral(TROVA_TRAJECTORY_SAMPLE),
                                             TrajectoryWord::TimestampExact))));
    // The run is started from the committed scene, so the import has to leave the draft first.
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));

    const QVariantList assignments{QVariantMap{{EgoAssignment::FragmentSceneId, sceneId},
                                               {EgoAssignment::RoutingId, egoId},
                                               {EgoAssignment::ExternalEgoId, -1}}};
    // At five times real time the 5 s of the record pass in about one second, which leaves room
    // for many looks 10 ms apart.
    const QVariantMap started = host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                                    {Payload::SelectedSceneId, sceneKey},
                                                                    {Payload::EgoAssignments, assignments},
                                                                    {Payload::SimulationMultiplier, 5}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    // motor_001: x from -25 m at 0 s at 10 m/s, y 5 m.
    int checked = 0;
    QElapsedTimer clock;
    clock.start();
    double worst = 0;
    // Ends after 20 usable looks, or after 30 s should the run not get that far.
    while (clock.elapsed() < 30000 && checked < 20) {
        QTest::qWait(10);
        const QVariantMap runtime = host.snapshot();
        const double t = value(runtime, Snapshot::SimulationTimeMs).toDouble() / 1000;
        // The record covers 0 to 5 s. Looks at its very ends, before it and after it are left out,
        // since the formula below holds between the first and the last point.
        if (t <= 0.05 || t >= 4.95)
            continue;
        // At t = 2 s, for instance, the vehicle is expected at (-5, 5).
        const QPointF expected(-25 + 10 * t, 5);
        // The nearest of all vehicles is taken, as the items are not told apart by route here. If
        // none is listed the large start value remains and fails the bound at the end.
        double nearest = 1e9;
        for (const QVariant &v : value(runtime, Snapshot::VehicleItems).toList()) {
            const QVariantMap vehicle = v.toMap();
            const QPointF at(value(vehicle, VehicleItem::X).toDouble(), value(vehicle, VehicleItem::Y).toDouble());
            nearest = std::min(nearest, QLineF(at, expected).length());
        }
        worst = std::max(worst, nearest);
        ++checked;
    }
    QVERIFY(succeeded(host.run(Command::SimStop)));
    // worst starts at 0, so without enough looks the next check would pass with nothing measured.
    QVERIFY2(checked >= 5, qPrintable(QString::number(checked)));
    QVERIFY2(worst < 0.05, qPrintable(QString::number(worst)));
}

// A file written in the network's coordinates: points taken from a lane's
// centre line, in its direction of travel, stay on that lane in the file,
// the run and the result files, heading the lane's way.
void TestReferenceHostTrajectories::lanePointKeepsItsLane()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    const TROVA_NET::RoadFragmentScene scene = net.sceneLibrary().fragmentScenes().first();
    // A lane whose points lie off the x axis, so that a mirrored y would
    // leave it, and long enough for six points 10 m apart.
    QVector<QPointF> lane;
    // Takes the first link whose first lane will do. The points are set 10 to 60 m along the lane,
    // so it has to be longer than 70 m, and each of the six has to be more than 3 m from the x
    // axis: mirrored, a point at y = 5 would come out 10 m away.
    for (const TROVA_NET::RoadLink *link : net.links()) {
        const QVector<QPointF> line = link->lanes().first()->centerLine();
        bool offAxis = TROVA_NET::RoadGeometry::length(line) > 70;
        for (qreal d = 10; offAxis && d <= 60; d += 10)
            offAxis = std::abs(TROVA_NET::RoadGeometry::pointAt(line, d).y()) > 3;
        if (offAxis) {
            lane = line;
            break;
        }
    }
    QVERIFY(!lane.isEmpty());
    QVector<QPointF> points;
    // Points at 10, 20 and so on up to 60 m along the centre line, in the lane's direction.
    for (int i = 0; i < 6; ++i)
        points << TROVA_NET::RoadGeometry::pointAt(lane, 10 + 10 * i);
    // One heading serves all six points, that of the straight line from the first to the last, in
    // the network's own coordinates.
    const QLineF travel(points.first(), points.last());
    const qreal headingDeg = qRadiansToDegrees(std::atan2(travel.dy(), travel.dx()));

    QString csv = QStringLiteral("object_id,participant_type,time,x,y,heading,speed\n");
    // 17 significant digits are enough for a double to come back from text unchanged; with fewer,
    // the stored points could not be compared with the originals so closely.
    const auto exact = [](qreal v) { return QString::number(v, 'g', 17); };
    // Point i is at i seconds and 10 m further than the one before, which is the 36 km/h written
    // in the last column. The type is given by its Chinese word, while the mode entry below uses
    // the protocol's word for the same kind.
    for (int i = 0; i < points.size(); ++i)
        csv += QStringLiteral("car,机动车,%1,%2,%3,%4,36\n").arg(i).arg(exact(points[i].x()), exact(points[i].y()),
                                                                   exact(headingDeg));
    const QString csvPath = writeFile(mDir, QStringLiteral("lane.csv"), csv.toUtf8());
    const QString path = mDir.filePath(QStringLiteral("lane.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));

    Host host;
    QVERIFY(openSceneDraft(host, path, scene.id));
    const QString sceneKey = QStringLiteral("scene:%1").arg(scene.id);
    QVariantMap payload = importPayload(scene.id, csvPath, TrajectoryWord::TimestampExact);
    // The angle from atan2 is measured from the x axis, so the payload's usual convention,
    // clockwise from the y axis, would turn the vehicle away from the lane.
    payload.insert(TrajectoryImport::HeadingConvention, TrajectoryWord::XAxisCounterclockwise);
    // The usual list names the objects of the sample file; here the object is "car" and needs an
    // entry of its own for the exact mode.
    payload.insert(TrajectoryImport::TrajectoryModes,
                   QVariantList{QVariantMap{{TrajectoryImport::ParticipantType, TrajectoryWord::Motor},
                                            {TrajectoryImport::ObjectId, "car"},
                                            {TrajectoryImport::ExecutionMode, TrajectoryWord::TimestampExact}}});

    // The preview measures the file's points as they stand.
    const QVariantMap preview = host.run(Command::TrajectoryPreview, payload);
    QVERIFY2(succeeded(preview), qPrintable(message(preview)));
    const QVariantMap first =
        data(preview).value(AnswerData::Preview).toMap().value(TrajectoryImport::Objects).toList().first().toMap();
    QCOMPARE(first.value(TrajectoryImport::PointCount).toInt(), points.size());
    // The same sum over the points as they were written. An offset, a scale or a snap to another
    // line during the read would make the two lengths differ.
    qreal length = 0;
    for (int i = 1; i < points.size(); ++i)
        length += QLineF(points[i - 1], points[i]).length();
    QVERIFY(std::abs(first.value(TrajectoryImport::PathLengthMeters).toDouble() - length) < 1e-6);

    QVERIFY(succeeded(host.run(Command::TrajectoryImport, payload)));
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    TROVA_NET::RoadNet reread;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, reread));
    // The import is appended, hence the last route. This is a reference into reread, used down to
    // the check of the result rows, so reread has to live as long.
    const TROVA_NET::RoadSceneRoute &stored = reread.sceneLibrary().fragmentScene(scene.id)->routes.last();
    QCOMPARE(stored.import.objectId, QStringLiteral("car"));
    // Both descriptions of the route are checked: the timed points, which carry the times and
    // headings, and the plain path.
    for (int i = 0; i < points.size(); ++i) {
        QCOMPARE(stored.import.timeline.at(i).position, points[i]);
        QCOMPARE(stored.path.at(i), points[i]);
    }
    QVERIFY(std::abs(stored.import.timeline.first().headingDeg - headingDeg) < 1e-9);

    // A directory of its own for the result files, removed when the test ends.
    QTemporaryDir results;
    QVERIFY(results.isValid());
    const QVariantList assignments{QVariantMap{{EgoAssignment::FragmentSceneId, scene.id},
                                               {EgoAssignment::RoutingId, scene.routes.first().id},
                                               {EgoAssignment::ExternalEgoId, -1}}};
    const QVariantMap output{{ResultOutput::Enabled, true},
                             {ResultOutput::EvaluationEnabled, true},
                             {ResultOutput::Directory, results.path()}};
    const QVariantMap started = host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                                    {Payload::SelectedSceneId, sceneKey},
                                                                    {Payload::EgoAssignments, assignments},
                                                                    {Payload::ResultOutputConfig, output},
                                                                    {Payload::SimulationMultiplier, 5}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    // Handles events while it waits, so the run can go on. 4500 ms of the record take about one
    // second at this speed, and the limit of 30 s is for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(value(host.snapshot(), Snapshot::SimulationTimeMs).toLongLong() >= 4500, 30000);
    QVERIFY(succeeded(host.run(Command::SimStop)));
    const QVariantMap finalized = host.run(Command::ResultFinalize, {{Payload::ProjectPath, path}});
    QVERIFY2(succeeded(finalized), qPrintable(message(finalized)));
    // The path is waited for although the command has already answered: the archive counts as
    // finished once the snapshot names it.
    QTRY_VERIFY_WITH_TIMEOUT(!value(host.snapshot(), Snapshot::ResultArchivePath).toString().isEmpty(), 30000);

    // The result's rows of the route: on the lane at their times, heading
    // the lane's way.
    QFile states(value(host.snapshot(), Snapshot::ResultArchivePath).toString() + QLatin1Char('/')
                 + QString::fromUtf8(TrovaAutoEvaluationFile::VehicleStates));
    QVERIFY(states.open(QIODevice::ReadOnly));
    const QStringList header = QString::fromUtf8(states.readLine()).trimmed().split(QLatin1Char(','));
    // Columns are found by their names in the header, except y, which is taken to follow directly
    // after x.
    const int routeColumn = header.indexOf(QStringLiteral("routeId"));
    const int timeColumn = header.indexOf(QStringLiteral("timeMs"));
    const int xColumn = header.indexOf(QStringLiteral("x"));
    const int headingColumn = header.indexOf(QStringLiteral("headingRad"));
    int rows = 0;
    while (!states.atEnd()) {
        const QStringList row = QString::fromUtf8(states.readLine()).trimmed().split(QLatin1Char(','));
        // A line with too few fields yields an empty text and with it a time of 0, and is passed
        // over by the condition below.
        const double t = row.value(timeColumn).toDouble() / 1000;
        if (row.value(routeColumn).toLongLong() != stored.id || t <= 0.1 || t >= 4.9)
            continue;
        // The file's Y points upwards (its headings turn that way), the
        // network's downwards.
        const QPointF at(row.value(xColumn).toDouble(), -row.value(xColumn + 1).toDouble());
        // The vehicle starts 10 m along the lane and covers 10 m a second, so at 2.5 s it should
        // be 35 m along.
        const QPointF expected = TROVA_NET::RoadGeometry::pointAt(lane, 10 + 10 * t);
        QVERIFY2(QLineF(at, expected).length() < 0.1,
                 qPrintable(QStringLiteral("%1 s: (%2, %3)").arg(t).arg(at.x()).arg(at.y())));
        // Brings the difference into the range from -pi to pi, so that two nearly equal headings
        // on either side of the half turn do not look a full turn apart: 6.2 becomes about -0.08.
        const double turn =
            std::remainder(-row.value(headingColumn).toDouble() - qDegreesToRadians(headingDeg), 2 * M_PI);
        QVERIFY2(std::abs(turn) < 0.1, qPrintable(row.value(headingColumn)));
        ++rows;
    }
    // Guards against a file in which no row, or hardly any, belongs to the route; the loop alone
    // would accept that.
    QVERIFY2(rows >= 10, qPrintable(QString::number(rows)));
}

// Two fragment scenes chained through continuous.draft.update run one
// after the other: running, passing on, running the second, completed. At
// ten times real time the 3 s of passing on last 300 ms, long enough to be
// seen by a look every 10 ms on a loaded machine.
void TestReferenceHostTrajectories::continuousSceneRunsInOrder()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    QVector<QPair<qint64, qint64>> fragments;
    // Takes the first two scenes that begin with an ego route, each as a pair of scene id and
    // route id. The route is needed twice: as the one that carries its segment, and in the
    // assignment of the ego vehicle.
    for (const TROVA_NET::RoadFragmentScene &scene : net.sceneLibrary().fragmentScenes()) {
        if (fragments.size() < 2 && !scene.routes.isEmpty()
            && scene.routes.first().kind == TROVA_NET::RoadParticipantKind::Ego)
            fragments.append({scene.id, scene.routes.first().id});
    }
    QCOMPARE(fragments.size(), 2);
    const QString path = mDir.filePath(QStringLiteral("chain.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));

    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    const QVariantMap begun = host.run(Command::ContinuousDraftBegin, {{Payload::Name, QStringLiteral("连续")},
                                                                      {Payload::FolderId, 0}});
    QVERIFY2(succeeded(begun), qPrintable(message(begun)));
    QVariantList segments;
    // The order of the list is the order of the run, since the policy sent below is the ordered
    // one.
    for (const auto &fragment : fragments)
        segments << QVariantMap{{SceneLibraryItem::FragmentSceneId, fragment.first},
                                {SceneLibraryItem::ExecutiveRoutingId, fragment.second}};
    // One loop and no endless repeat, so that the chain comes to an end after its second scene;
    // the wait below depends on reaching "completed".
    const QVariantMap updated = host.run(Command::ContinuousDraftUpdate,
                                         {{SceneLibraryItem::Segments, segments},
                                          {SceneLibraryItem::InfiniteLoop, false},
                                          {SceneLibraryItem::LoopCount, 1},
                                          {SceneLibraryItem::SequencePolicy, QStringLiteral("ordered")}});
    QVERIFY2(succeeded(updated), qPrintable(message(updated)));
    QCOMPARE(data(updated).value(SceneLibraryItem::Segments).toList().size(), 2);
    const QVariantMap committed = host.run(Command::ContinuousDraftCommit);
    QVERIFY2(succeeded(committed), qPrintable(message(committed)));
    // The scene has its id from the commit; the run is started with it under the prefix
    // "continuous:".
    const qint64 continuousId = data(committed).value(AnswerData::SceneId).toLongLong();
    QVERIFY(continuousId > 0);

    // One assignment for each scene of the chain, as both have an ego route of their own.
    const QVariantList assignments{QVariantMap{{EgoAssignment::FragmentSceneId, fragments.first().first},
                                               {EgoAssignment::RoutingId, fragments.first().second},
                                               {EgoAssignment::ExternalEgoId, -1}},
                                   QVariantMap{{EgoAssignment::FragmentSceneId, fragments.last().first},
                                               {EgoAssignment::RoutingId, fragments.last().second},
                                               {EgoAssignment::ExternalEgoId, -1}}};
    const QVariantMap started =
        host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                            {Payload::SelectedSceneId, QStringLiteral("continuous:%1").arg(continuousId)},
                                            {Payload::EgoAssignments, assignments},
                                            {Payload::SimulationMultiplier, 10}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    QStringList states;
    QElapsedTimer clock;
    clock.start();
    // Stops at the bare word "completed", which is added below as a mark, or after 60 s.
    while (clock.elapsed() < 60000 && !states.contains(QStringLiteral("completed"))) {
        QTest::qWait(10);
        const QVariantMap runtime = value(host.snapshot(), Snapshot::ContinuousRuntime).toMap();
        // State and position in one text, such as "running 1", so that the same state in the
        // second scene counts as a change.
        const QString state = value(runtime, ContinuousRuntime::State).toString() + QLatin1Char(' ')
                              + value(runtime, ContinuousRuntime::SegmentPosition).toString();
        // Noted when it differs from the last one, so the many looks during one phase leave a
        // single entry. An empty state, before the run has one, is not noted.
        if (!value(runtime, ContinuousRuntime::State).toString().isEmpty() && (states.isEmpty() || states.last() != state))
            states << state;
        // contains() compares whole entries, so "completed 2" would not end the loop; the bare
        // word does. It comes fifth and stays out of the comparison of the first four.
        if (state.startsWith(QLatin1String("completed")))
            states << QStringLiteral("completed");
    }
    // The answer is left unread, since the chain has normally ended by itself by now.
    host.run(Command::SimStop);
    // If the run stops short, fewer entries are there and the comparison fails, showing how far it
    // came.
    QCOMPARE(states.mid(0, 4), (QStringList{"running 1", "transitioning 1", "running 2", "completed 2"}));
}

QTEST_MAIN(TestReferenceHostTrajectories)
#include "tst_referencehosttrajectories.moc"
