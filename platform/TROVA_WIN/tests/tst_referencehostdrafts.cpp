/*
 * Drives a Host through its text commands and checks the answers, the snapshot lists, the history
 * record and the .trova file that result. One crossroads network is built in memory for the whole
 * run and saved to the test's file before each test, so a test opens an unaltered network. A scene
 * is changed by beginning a draft, creating or updating routes in it, then checkpointing or
 * committing it; only a network save afterwards puts the routes into the file. Tests of
 * persistence open the file again in a second Host, or load it directly, so that nothing held in
 * memory can answer for it.
 */
#include "ReferenceHostScenes.h"
#include "RoadConnector.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TrovaAutoHostProtocol.h"

#include <QLineF>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// The reference host's scene drafts and the routes of their participants,
// as the workbench's commands reach them: a crossroads network with the
// sample flows' vehicle types (1 Car, 2 Bus: motor; 3 Bicycle: non-motor)
// and the sample library in a .trova file.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

// Each segment is measured by projecting p onto it and keeping the foot within its ends. For p (3,
// 4) and the segment (0, 0) to (2, 0), t is 6 / 4, cut to 1, so the distance is taken to (2, 0)
// and is about 4.12. A line of fewer than two points has no segment and gives infinity, which
// drops out of a caller's minimum.
qreal distanceToLine(QPointF p, const QVector<QPointF> &line)
{
    qreal nearest = std::numeric_limits<qreal>::infinity();
    for (int i = 1; i < line.size(); ++i) {
        const QPointF d = line[i] - line[i - 1];
        const qreal squared = d.x() * d.x() + d.y() * d.y();
        // Two equal neighbouring points make a segment of length zero; t is then 0, which avoids a
        // division by zero and measures to the point itself.
        const qreal t = squared > 0 ? qBound<qreal>(0, QPointF::dotProduct(p - line[i - 1], d) / squared, 1) : 0;
        nearest = qMin(nearest, QLineF(p, line[i - 1] + d * t).length());
    }
    return nearest;
}

// How far the line strays from the centre lines of the network's lanes and
// lane connectors, looked at every metre.
qreal farthestFromLanes(const QVariantList &line, const TROVA_NET::RoadNet &net)
{
    // The centre lines are gathered once, as every sampled point below is compared with all of
    // them. Lane connectors belong in the list, or the stretch through the junction would count as
    // far from any lane.
    QVector<QVector<QPointF>> centres;
    for (const TROVA_NET::RoadLink *link : net.links()) {
        for (const TROVA_NET::RoadLane *lane : link->lanes())
            centres << lane->centerLine();
    }
    for (const TROVA_NET::RoadConnector *connector : net.connectors()) {
        for (const TROVA_NET::RoadLaneConnector *laneConnector : connector->laneConnectors())
            centres << laneConnector->centerLine();
    }
    // A line of fewer than two points is never sampled and gives 0, the best result there is, so
    // the caller has to check the size of the line before it trusts this figure.
    qreal farthest = 0;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(sceneOf(line.at(i - 1)), sceneOf(line.at(i)));
        // A segment of length 2.5 is sampled at 0, 1 and 2; its end is sampled as the start of the
        // next segment. The end of the last segment is sampled only when its length is a whole
        // number, so the caller checks the last point separately. A segment of length zero is
        // sampled once, at its start.
        for (qreal walked = 0; walked <= segment.length(); walked += 1) {
            const QPointF p = segment.pointAt(segment.length() > 0 ? walked / segment.length() : 0);
            qreal nearest = std::numeric_limits<qreal>::infinity();
            for (const QVector<QPointF> &centre : qAsConst(centres))
                nearest = qMin(nearest, distanceToLine(p, centre));
            farthest = qMax(farthest, nearest);
        }
    }
    return farthest;
}

} // namespace

// Qt Test calls initTestCase once and init before every test function, and again before every row
// of refusals. The fields set by initTestCase are only read afterwards; mPath changes with each
// test function. Every test makes its own Host, so tests share no host object and do not depend on
// each other's order.
class TestReferenceHostDrafts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void draftOfAStoredScene();
    void draftOfANewScene();
    void previewPlacesPointsOnTheNetwork();
    void routeTravelsFromDraftToFile();
    void cancelAndHistory();
    void unchangedScenesKeepTheirItems();
    void discardingUnsavedRoutes();
    void sceneListSaveLeavesSceneChangesUnsaved();
    void copiedSceneGetsRouteIdsOfItsOwn();
    void cardSettingsTravelToFile();
    void refusals_data();
    void refusals();

private:
    // Also serves to open the network anew in a Host that already has one, as
    // unchangedScenesKeepTheirItems does to end the old history.
    bool open(Host &host) { return succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mPath}})); }
    // Opens the network and puts an ego vehicle's route into scene 1.
    bool openWithRoute(Host &host);
    // A point on the lane's centre line at that share of its length.
    QPointF onLane(qint64 linkId, int laneNumber, qreal share) const;

    // Deletes the directory with all the saved networks in it when the test object is destroyed.
    QTemporaryDir mDir;
    // Set by init for the running test; a second Host in the same test opens the same path and so
    // sees what the first one saved.
    QString mPath;
    // The network as built, without any route of the tests. Expected positions and ids are read
    // from it rather than from the host under test.
    TROVA_NET::RoadNet mNet;
    // Link 1 leads into the junction, link 2 out of it; link 4 leaves it
    // on another arm.
    QPointF mApproach;
    // Lies on the same lane as mApproach, twice as far along it, so a route between the two stays
    // on link 1.
    QPointF mApproachFurther;
    // Used by the refusal rows: mApproach to mExit is a route that can be driven, the reverse
    // order one that cannot.
    QPointF mExit;
    // Where most of the routes here end, so that they have to cross the junction.
    QPointF mOtherExit;
};

// The order matters: the points at the end are read from mNet's lanes, so the network has to be
// built first. A failed check here makes Qt Test skip all the tests, which would otherwise look up
// links that do not exist.
void TestReferenceHostDrafts::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Set before the first Host is made, so that whatever reads the variable finds a path inside
    // the temporary directory.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), mNet));
    TROVA_NET::RoadNetSamples::addFlows(mNet, 600);
    TROVA_NET::RoadNetSamples::addSceneLibrary(mNet);
    mApproach = onLane(1, 0, 0.3);
    mApproachFurther = onLane(1, 0, 0.6);
    mExit = onLane(2, 0, 0.5);
    mOtherExit = onLane(4, 0, 0.5);
}

// Naming the file after the test function keeps the tests' files apart. The rows of refusals share
// one name, and the file is written again before each row, so no row sees what another left.
void TestReferenceHostDrafts::init()
{
    mPath = mDir.filePath(QStringLiteral("%1.trova").arg(QTest::currentTestFunction()));
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(mNet, mPath, &error), qPrintable(error));
}

// Stops at the first command that fails, since each needs the one before it. On success no draft
// is open, scene 1 holds one route and is unsaved, and the file on disk is still without the
// route: sceneListSaveLeavesSceneChangesUnsaved relies on just that state.
bool TestReferenceHostDrafts::openWithRoute(Host &host)
{
    return open(host) && succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}}))
           && succeeded(host.run(Command::RoutingCreate, route("ego", "lane", {point(mApproach), point(mOtherExit)})))
           && succeeded(host.run(Command::SceneDraftCommit));
}

// The link and the lane must exist, as both are used unchecked. Lanes are counted from 0, and a
// share of 0.3 is the point three tenths of the lane's length from the start of its centre line.
QPointF TestReferenceHostDrafts::onLane(qint64 linkId, int laneNumber, qreal share) const
{
    const TROVA_NET::RoadLane *lane = mNet.link(linkId)->lanes().at(laneNumber);
    return TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * share);
}

// The record of a draft on a stored scene names the scene and offers the
// network's vehicle types; the draft's routes take the place of the
// scene's in the snapshot.
void TestReferenceHostDrafts::draftOfAStoredScene()
{
    Host host;
    QVERIFY(open(host));
    const QVariantMap answer = host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}});
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    const QVariantMap draft = data(answer);
    QCOMPARE(value(draft, SceneDraft::Active), QVariant(true));
    QCOMPARE(value(draft, SceneDraft::Dirty), QVariant(false));
    QCOMPARE(value(draft, SceneDraft::DraftType), QVariant("fragment"));
    QCOMPARE(value(draft, SceneDraft::SourceSceneId).toLongLong(), 1);
    QCOMPARE(value(draft, SceneDraft::Name), QVariant("Cut-in"));
    QCOMPARE(value(draft, SceneDraft::NewlyCreated), QVariant(false));
    // A draft without an ego route is open but not valid, and one issue says so. Once an ego route
    // is checkpointed, routeTravelsFromDraftToFile finds the same field true.
    QCOMPARE(value(draft, SceneDraft::Valid), QVariant(false));
    QCOMPARE(value(draft, SceneDraft::Issues).toList().size(), 1);
    const QVariantList motor = value(draft, SceneDraft::MotorVehicleTypes).toList();
    QCOMPARE(motor.size(), 2);
    QCOMPARE(value(motor.first().toMap(), SceneDraft::TypeCode).toLongLong(), 1);
    QCOMPARE(value(motor.first().toMap(), SceneDraft::TypeName), QVariant("Car"));
    QCOMPARE(value(draft, SceneDraft::NonmotorVehicleTypes).toList().size(), 1);
    QVERIFY(value(draft, SceneDraft::PedestrianVehicleTypes).toList().isEmpty());
    QVERIFY(value(draft, SceneDraft::Egos).toList().isEmpty());
    QVERIFY(value(answer, Answer::RefreshSnapshot).toBool());
    QVERIFY(host.list(Snapshot::PedestrianAreaItems).isEmpty());

    // Reading gives the open draft's record again and leaves it open. That is why the next begin
    // is refused although it names another scene: a host has one draft at a time, and only after
    // the cancel does reading fail.
    const QVariantMap read = host.run(Command::SceneDraftRead);
    QVERIFY(succeeded(read));
    QCOMPARE(value(data(read), SceneDraft::SourceSceneId).toLongLong(), 1);
    QVERIFY(!succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:2"}})));
    QVERIFY(succeeded(host.run(Command::SceneDraftCancel)));
    QVERIFY(!succeeded(host.run(Command::SceneDraftRead)));
}

// A new scene is made empty at the end of its folder, as a step of the
// history, and the scene list writes it into the file.
void TestReferenceHostDrafts::draftOfANewScene()
{
    Host host;
    QVERIFY(open(host));
    // The blanks around the name are there to be trimmed: the draft, the duplicate check and the
    // message further down all use the bare name.
    const QVariantMap answer =
        host.run(Command::SceneDraftBegin, {{Payload::Name, "  Merge "}, {Payload::FolderId, 1}});
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    const QVariantMap draft = data(answer);
    QCOMPARE(value(draft, SceneDraft::SourceSceneId).toLongLong(), 6);
    QCOMPARE(value(draft, SceneDraft::Name), QVariant("Merge"));
    QCOMPARE(value(draft, SceneDraft::NewlyCreated), QVariant(true));
    QCOMPARE(value(value(draft, AnswerData::History).toMap(), History::UndoLabel), QVariant("撤销：新建片段式场景"));

    // The scene named for the save has to be one the host knows: 66 is refused, while 6 is the id
    // the draft has just reported. The draft is still open here and does not stand in the way of
    // saving the list.
    QVERIFY(!succeeded(host.run(Command::FileSaveSceneList, {{Payload::EnsureEmptyFragmentSceneId, 66}})));
    QVERIFY(succeeded(host.run(Command::FileSaveSceneList, {{Payload::EnsureEmptyFragmentSceneId, 6}})));
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(mPath, saved));
    const TROVA_NET::RoadFragmentScene *merge = saved.sceneLibrary().fragmentScene(6);
    QVERIFY(merge);
    QCOMPARE(merge->folderId, 1);
    QCOMPARE(merge->orderIndex, 1);

    // The cancel ends the draft but not the scene it created, so the name is still taken. The
    // refused begins, for the taken name and for folder 3, must not leave a half-opened draft
    // behind, which the last read checks.
    QVERIFY(succeeded(host.run(Command::SceneDraftCancel)));
    const QVariantMap taken = host.run(Command::SceneDraftBegin, {{Payload::Name, "Merge"}});
    QCOMPARE(message(taken), QStringLiteral("已有名为“Merge”的片段式场景。"));
    const QVariantMap continuousFolder =
        host.run(Command::SceneDraftBegin, {{Payload::Name, "Other"}, {Payload::FolderId, 3}});
    QVERIFY(!succeeded(continuousFolder));
    QVERIFY(!succeeded(host.run(Command::SceneDraftRead)));
}

// A lane-level point lies on the nearest lane's centre line, a link-level
// one on the nearest link's; the route's line runs from point to point
// through the junction without a jump.
void TestReferenceHostDrafts::previewPlacesPointsOnTheNetwork()
{
    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    // Link 1 runs along x, so a shift of 1.2 in y moves the click sideways off the centre line;
    // the placed point has to come back to mApproach within 0.01.
    const QPointF clicked = mApproach + QPointF(0, 1.2);
    QVariantMap answer = host.run(Command::RoutingPreview, route("ego", "lane", {point(clicked)}));
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    QVariantList points = value(data(answer), AnswerData::Points).toList();
    QCOMPARE(points.size(), 1);
    QVERIFY(QLineF(sceneOf(points.first()), mApproach).length() < 0.01);
    QCOMPARE(value(points.first().toMap(), RoutePoint::LaneId).toLongLong(), mNet.link(1)->lanes().at(0)->id());
    // A preview accepts a single point and answers with a line of one point, so a user can see the
    // first click placed. Creating a route needs two points, as the refusal rows show.
    QCOMPARE(value(data(answer), AnswerData::RouteGeometry).toList().size(), 1);

    // Here the click is shifted in x, across link 4's lane, and the shift must be taken out again.
    // The 30 is the second point's desired speed, which placing the point must not lose.
    answer = host.run(Command::RoutingPreview,
                      route("ego", "lane", {point(mApproach), point(mOtherExit + QPointF(0.8, 0), 30)}));
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    points = value(data(answer), AnswerData::Points).toList();
    QCOMPARE(points.size(), 2);
    QVERIFY(QLineF(sceneOf(points.last()), mOtherExit).length() < 0.01);
    QCOMPARE(value(points.last().toMap(), RoutePoint::DesiredSpeedKmh).toDouble(), 30.0);
    const QVariantList line = value(data(answer), AnswerData::RouteGeometry).toList();
    // More points than the two clicked ones show that the line follows the lanes. It also has to
    // come before farthestFromLanes, which would give 0 for an empty line.
    QVERIFY(line.size() > 4);
    QVERIFY(QLineF(sceneOf(line.first()), mApproach).length() < 0.01);
    QVERIFY(QLineF(sceneOf(line.last()), mOtherExit).length() < 0.01);
    // Straight on the lanes and lane connectors, but where it crosses to
    // the lane connector's lane.
    const qreal stray = farthestFromLanes(line, mNet);
    QVERIFY2(stray < 2, qPrintable(QString::number(stray)));

    // A link-level point is compared with the link's own centre line, not with a lane's, and its
    // record carries a link id and no lane id. With both points on one straight link the line
    // needs just its two ends.
    answer = host.run(Command::RoutingPreview, route("motor", "link", {point(mApproach), point(mApproachFurther)}, 1));
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    points = value(data(answer), AnswerData::Points).toList();
    const QVector<QPointF> centre = mNet.link(1)->centerLine();
    QVERIFY(qAbs(sceneOf(points.first()).y() - centre.first().y()) < 0.01);
    QCOMPARE(value(points.first().toMap(), RoutePoint::LinkId).toLongLong(), 1);
    QVERIFY(!points.first().toMap().contains(QLatin1String(RoutePoint::LaneId)));
    QCOMPARE(value(data(answer), AnswerData::RouteGeometry).toList().size(), 2);
    // Three previews have been answered by now and none may have left a route in the draft.
    QVERIFY(host.list(Snapshot::StandaloneRouteItems).isEmpty());
}

// A route made in the draft is the draft's; a checkpoint makes it a step of
// the history and the scene unsaved; the commit and the file save keep it,
// and the reopened file has it.
void TestReferenceHostDrafts::routeTravelsFromDraftToFile()
{
    // Both are kept outside the block because the first Host ends with it: what the second Host
    // shows can then only have come from the file, and is compared with these.
    qint64 routingId = 0;
    QVariantList waypoints;
    {
        Host host;
        QVERIFY(open(host));
        QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
        // The first point is 3 along the lane and 1 beside it. Placing it keeps the 3 and takes
        // out the 1, so the waypoint is expected at mApproach plus (3, 0) below.
        const QVariantMap created = host.run(
            Command::RoutingCreate, route("ego", "lane", {point(mApproach + QPointF(3, 1)), point(mOtherExit, 30)}));
        QVERIFY2(succeeded(created), qPrintable(message(created)));
        routingId = value(data(created), AnswerData::RoutingId).toLongLong();
        QVERIFY(routingId >= 1);
        QCOMPARE(value(data(created), AnswerData::RouteName), QVariant("ego路径1"));
        QCOMPARE(value(data(created), AnswerData::WaypointCount).toInt(), 2);
        QCOMPARE(value(data(created), AnswerData::DraftDirty), QVariant(true));

        const QVariantList drafted = host.list(Snapshot::StandaloneRouteItems);
        QCOMPARE(drafted.size(), 1);
        const QVariantMap item = drafted.first().toMap();
        QCOMPARE(value(item, RouteItem::RawId).toLongLong(), routingId);
        QCOMPARE(value(item, RouteItem::BindingState), QVariant("draft"));
        QCOMPARE(value(item, RouteItem::RouteRole), QVariant("executive"));
        QCOMPARE(value(item, RouteItem::SceneId).toLongLong(), 1);
        QVERIFY(value(item, RouteItem::Points).toList().size() > 4);
        waypoints = value(item, RouteItem::Waypoints).toList();
        QVERIFY(QLineF(sceneOf(waypoints.first()), mApproach + QPointF(3, 0)).length() < 0.01);
        QVERIFY(host.list(Snapshot::ScriptRouteItems).isEmpty());
        // The draft is dirty but the history is not: a new route reaches the history only with the
        // checkpoint that follows.
        QCOMPARE(host.history().value(History::DirtySceneKeys).toStringList(), QStringList());

        const QVariantMap checkpoint =
            host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "场景车辆路径创建"}});
        QVERIFY(succeeded(checkpoint));
        // Two states change in opposite ways: the draft is clean, since the history now holds its
        // routes, while the scene becomes unsaved, since the file does not.
        QCOMPARE(value(data(checkpoint), SceneDraft::Dirty), QVariant(false));
        QCOMPARE(value(data(checkpoint), SceneDraft::Valid), QVariant(true));
        const QVariantMap history = value(data(checkpoint), AnswerData::History).toMap();
        QCOMPARE(value(history, History::UndoLabel), QVariant("撤销：场景车辆路径创建"));
        QCOMPARE(value(history, History::DirtySceneKeys).toStringList(), QStringList{"scene:1"});
        QCOMPARE(value(data(checkpoint), SceneDraft::Egos).toList().size(), 1);

        // The commit moves the route from the draft's list to the scenes' list. It must be in just
        // one of them at any time, or the canvas would draw it twice.
        const QVariantMap commit = host.run(Command::SceneDraftCommit);
        QVERIFY(succeeded(commit));
        QCOMPARE(value(data(commit), AnswerData::SceneId).toLongLong(), 1);
        QVERIFY(host.list(Snapshot::StandaloneRouteItems).isEmpty());
        const QVariantList stored = host.list(Snapshot::ScriptRouteItems);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(value(stored.first().toMap(), RouteItem::BindingState), QVariant("scene"));
        const QVariantMap scene = host.list(Snapshot::FragmentSceneItems).first().toMap();
        QCOMPARE(value(scene, SceneLibraryItem::ParticipantCount).toInt(), 1);
        QCOMPARE(value(scene, SceneLibraryItem::Egos).toList().size(), 1);

        // Saving the network writes the scene's routes and so clears its unsaved mark, unlike
        // FileSaveSceneList, which leaves both as they were.
        QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
        QCOMPARE(host.history().value(History::DirtySceneKeys).toStringList(), QStringList());
    }
    Host reopened;
    QVERIFY(open(reopened));
    const QVariantList stored = reopened.list(Snapshot::ScriptRouteItems);
    QCOMPARE(stored.size(), 1);
    const QVariantMap item = stored.first().toMap();
    QCOMPARE(value(item, RouteItem::RoutingId).toLongLong(), routingId);
    QCOMPARE(value(item, RouteItem::Name), QVariant("ego路径1"));
    // The draft draws its record's waypoints, the stored scene their
    // positions: the positions are what travel.
    QCOMPARE(sceneLine(value(item, RouteItem::Waypoints)), sceneLine(waypoints));
}

// A refresh with the scenes and the draft as they were hands on the items it
// made before, not a new walk over every route; a change makes anew the
// items of the routes it changed.
void TestReferenceHostDrafts::unchangedScenesKeepTheirItems()
{
    Host host;
    QVERIFY(openWithRoute(host));
    const QVariantMap before = host.snapshot();
    const QVariantMap again = host.snapshot();
    for (const char *key :
         {Snapshot::ScriptRouteItems, Snapshot::FragmentSceneItems, Snapshot::ExternalTrajectoryItems}) {
        // isSharedWith asks whether both lists use the same memory, which equal but newly built
        // lists would not. Two empty lists can share Qt's common empty data as well, so the check
        // after the loop makes sure that the route list at least has an item.
        QVERIFY2(value(before, key).toList().isSharedWith(value(again, key).toList()), key);
        QCOMPARE(value(again, key), value(before, key));
    }
    QCOMPARE(value(again, Snapshot::ScriptRouteItems).toList().size(), 1);

    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    // These copies hold on to the items' memory, so the comparison after the change can tell an
    // item handed on from one made anew with the same content.
    const QVariantList drawn = host.list(Snapshot::StandaloneRouteItems);
    const QVariantList recorded = value(data(host.run(Command::SceneDraftRead)), SceneDraft::Egos).toList();
    QVERIFY(succeeded(
        host.run(Command::RoutingCreate, route("motor", "link", {point(mApproach), point(mApproachFurther)}, 2))));
    QCOMPARE(host.list(Snapshot::StandaloneRouteItems).size(), 2);
    // The route the change left as it was keeps the items made of it.
    QVERIFY(drawn.first().toMap().isSharedWith(host.list(Snapshot::StandaloneRouteItems).first().toMap()));
    QVERIFY(recorded.first().toMap().isSharedWith(
        value(data(host.run(Command::SceneDraftRead)), SceneDraft::Egos).toList().first().toMap()));
    QVERIFY(host.list(Snapshot::ScriptRouteItems).isEmpty());
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QCOMPARE(host.list(Snapshot::ScriptRouteItems).size(), 2);
    QCOMPARE(value(host.list(Snapshot::FragmentSceneItems).first().toMap(), SceneLibraryItem::ParticipantCount).toInt(),
             2);

    // An undo and its redo go back to routes whose items were made: they
    // are taken again, not made again.
    QVariantList listed =
        value(host.list(Snapshot::FragmentSceneItems).first().toMap(), SceneDraft::Participants).toList();
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(value(host.list(Snapshot::FragmentSceneItems).first().toMap(), SceneLibraryItem::ParticipantCount).toInt(),
             1);
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    const QVariantList redone =
        value(host.list(Snapshot::FragmentSceneItems).first().toMap(), SceneDraft::Participants).toList();
    QCOMPARE(redone.size(), 1);
    // The undo took the list back to one participant and the redo to two; the list shown now has
    // to be the very one held in listed since before the undo.
    QVERIFY(redone.isSharedWith(listed));
    // Another network's history brings them back no more: they go.
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    // The test has to give up its own second reference first. After the reopen and a new snapshot,
    // isDetached is true only if redone is the last holder of the list, that is if the host has
    // let go of it.
    listed.clear();
    QVERIFY(open(host));
    host.snapshot();
    QVERIFY(redone.isDetached());
}

// A cancel drops what no checkpoint took; the history takes routes back and
// forth, and a draft stands in its way unless the workbench allows it.
void TestReferenceHostDrafts::cancelAndHistory()
{
    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    QVERIFY(succeeded(host.run(Command::RoutingCreate, route("ego", "lane", {point(mApproach), point(mOtherExit)}))));
    QVERIFY(succeeded(host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "first"}})));
    // This second route comes after the checkpoint, so no history step holds it. It is the one the
    // cancel below has to drop, leaving the ego route alone.
    QVERIFY(succeeded(
        host.run(Command::RoutingCreate, route("motor", "link", {point(mApproach), point(mApproachFurther)}, 2))));
    QCOMPARE(host.list(Snapshot::StandaloneRouteItems).size(), 2);
    QCOMPARE(message(host.run(Command::HistoryUndo)), QStringLiteral("请先提交或取消场景草稿，再撤销。"));
    // The workbench's undo takes the checkpoint back under the draft, which
    // keeps its own routes.
    QVERIFY(succeeded(host.run(Command::HistoryUndo, {{Payload::AllowActiveSceneDraft, true}})));
    QCOMPARE(host.list(Snapshot::StandaloneRouteItems).size(), 2);
    QVERIFY(succeeded(host.run(Command::HistoryRedo, {{Payload::AllowActiveSceneDraft, true}})));

    QVERIFY(succeeded(host.run(Command::SceneDraftCancel)));
    QCOMPARE(host.list(Snapshot::ScriptRouteItems).size(), 1);
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QVERIFY(host.list(Snapshot::ScriptRouteItems).isEmpty());
    QVERIFY(succeeded(host.run(Command::HistoryRedo)));
    QCOMPARE(host.list(Snapshot::ScriptRouteItems).size(), 1);

    // A clean draft follows the undone scene.
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    // The draft has no changes of its own, so it takes over the undone scene and loses its route.
    // The changed draft further up kept both of its routes through the same command.
    QVERIFY(succeeded(host.run(Command::HistoryUndo, {{Payload::AllowActiveSceneDraft, true}})));
    QVERIFY(host.list(Snapshot::StandaloneRouteItems).isEmpty());
    QCOMPARE(value(data(host.run(Command::SceneDraftRead)), SceneDraft::Dirty), QVariant(false));
}

// A commit without a checkpoint also leaves the scene unsaved, and discarding takes the scene back
// to its state in the file, here without routes. The discard has to come after the commit, as it
// is refused while a draft is open; a second one finds nothing to discard and says so.
void TestReferenceHostDrafts::discardingUnsavedRoutes()
{
    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:2"}})));
    QVERIFY(succeeded(host.run(Command::RoutingCreate,
                               route("nonmotor", "trajectory", {point({0, 0}), point({30, 40}, 10)}, 3, "scene:2"))));
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QCOMPARE(host.history().value(History::DirtySceneKeys).toStringList(), QStringList{"scene:2"});
    QVERIFY(!succeeded(host.run(Command::SceneDraftCommit)));

    const QVariantMap discarded = host.run(Command::HistoryDiscardUnsaved);
    QVERIFY(succeeded(discarded));
    QCOMPARE(value(data(discarded), AnswerData::UiConfigStates).toList(), QVariantList());
    const QVariantMap history = value(data(discarded), AnswerData::History).toMap();
    QCOMPARE(value(history, History::DirtySceneKeys).toStringList(), QStringList());
    QCOMPARE(value(history, History::Dirty), QVariant(false));
    QVERIFY(host.list(Snapshot::ScriptRouteItems).isEmpty());
    QCOMPARE(message(host.run(Command::HistoryDiscardUnsaved)), QStringLiteral("当前没有需要放弃的场景修改。"));
}

// The library's commands write the scene list, not a scene's unsaved
// routes: the scene stays unsaved until it is saved itself.
void TestReferenceHostDrafts::sceneListSaveLeavesSceneChangesUnsaved()
{
    Host host;
    QVERIFY(openWithRoute(host));
    QVERIFY(succeeded(host.run(Command::SceneRename, {{Payload::SceneId, 2}, {Payload::Name, "Hard brake"}})));
    QVERIFY(succeeded(host.run(Command::FileSaveSceneList)));

    // The file is loaded past the host to tell the two changes apart: scene 2's new name is in it,
    // scene 1's route is not. Accordingly only scene 1 is still listed as unsaved.
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(mPath, saved));
    QCOMPARE(saved.sceneLibrary().fragmentScene(2)->name, QStringLiteral("Hard brake"));
    QVERIFY(saved.sceneLibrary().fragmentScene(1)->routes.isEmpty());
    QCOMPARE(host.history().value(History::DirtySceneKeys).toStringList(), QStringList{"scene:1"});
    QCOMPARE(host.history().value(History::Dirty), QVariant(true));
}

// Routes are looked up by their routing id, so a copy that kept the id would make two routes
// answer to one. Only the id differs; the line is the same. The source route has not been saved,
// so the copy must come from the scenes in memory, not from the file.
void TestReferenceHostDrafts::copiedSceneGetsRouteIdsOfItsOwn()
{
    Host host;
    QVERIFY(openWithRoute(host));
    QVERIFY(succeeded(
        host.run(Command::SceneLibrarySelectionDuplicate,
                 {{Payload::SceneType, "fragment"}, {Payload::SelectionType, "scene"}, {Payload::SceneId, 1}})));
    const QVariantList stored = host.list(Snapshot::ScriptRouteItems);
    QCOMPARE(stored.size(), 2);
    QVERIFY(value(stored.at(0).toMap(), RouteItem::RoutingId) != value(stored.at(1).toMap(), RouteItem::RoutingId));
    QCOMPARE(value(stored.at(0).toMap(), RouteItem::Points), value(stored.at(1).toMap(), RouteItem::Points));
}

// What a participant card sets (each waypoint's speed and stop, the single
// departure) is kept through the draft's commit and the file, and a card
// reads it back whole, while the snapshot sends only what is shown.
void TestReferenceHostDrafts::cardSettingsTravelToFile()
{
    qint64 routingId = 0;
    {
        Host host;
        QVERIFY(open(host));
        QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
        const QVariantMap created =
            host.run(Command::RoutingCreate, route("motor", "lane", {point(mApproach), point(mOtherExit)}, 1));
        QVERIFY2(succeeded(created), qPrintable(message(created)));
        routingId = value(data(created), AnswerData::RoutingId).toLongLong();
        // One update carries all the settings of a card. Waypoints are named by ids counted from 1
        // in route order: the first gets a stop of 5, the second a speed of 25, values that differ
        // so that a mix-up would show. The empty interval list goes with the single departure at
        // 7.5.
        const QVariantMap update = host.run(
            Command::SceneDraftUpdate,
            {{Payload::RoutingId, routingId},
             {RouteItem::WaypointSettings,
              QVariantList{QVariantMap{{RoutePoint::Id, 1}, {RoutePoint::DesiredSpeedKmh, 0}, {RoutePoint::StopTimeSec, 5}},
                           QVariantMap{{RoutePoint::Id, 2}, {RoutePoint::DesiredSpeedKmh, 25}, {RoutePoint::StopTimeSec, 0}}}},
             {RouteItem::DispatchMode, 1},
             {RouteItem::DispatchTimes,
              QVariantList{QVariantMap{{Departure::Time, 7.5}, {Departure::VehicleTypeCode, 1}, {Departure::LaneNumber, 0}}}},
             {RouteItem::DispatchIntervals, QVariantList()}});
        QVERIFY2(succeeded(update), qPrintable(message(update)));
        QVERIFY(succeeded(host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "交通流修改"}})));
        QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
        QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    }
    Host reopened;
    QVERIFY(open(reopened));
    QVariantMap item;
    // If no route has the id, item stays empty and the check on its points fails.
    for (const QVariant &entry : reopened.list(Snapshot::ScriptRouteItems)) {
        if (value(entry.toMap(), RouteItem::RoutingId).toLongLong() == routingId)
            item = entry.toMap();
    }
    // The snapshot sends what the canvas draws: the line and where the
    // waypoints are; the library's list neither.
    QVERIFY(value(item, RouteItem::Points).toList().size() >= 2);
    const QVariantList drawn = value(item, RouteItem::Waypoints).toList();
    QCOMPARE(drawn.size(), 2);
    // A map's keys come sorted, and the whole list is compared, so any further field sent with a
    // waypoint, such as its speed, fails here.
    QCOMPARE(drawn.at(1).toMap().keys(), (QStringList{RoutePoint::X, RoutePoint::Y}));
    QVariantMap listed;
    for (const QVariant &scene : reopened.list(Snapshot::FragmentSceneItems)) {
        for (const QVariant &entry : value(scene.toMap(), SceneDraft::Participants).toList()) {
            if (value(entry.toMap(), RouteItem::RoutingId).toLongLong() == routingId)
                listed = entry.toMap();
        }
    }
    QCOMPARE(value(listed, RouteItem::WaypointCount).toInt(), 2);
    QVERIFY(!listed.contains(RouteItem::Waypoints) && !listed.contains(RouteItem::Points));

    // A card asks for its route's waypoints whole: from the stored scene,
    // and from the draft while it edits the scene.
    const auto waypointsRead = [&](const QVariant &id) {
        const QVariantMap read =
            reopened.run(Command::SceneRouteRead, {{Payload::SceneId, "scene:1"}, {Payload::RoutingId, id}});
        return succeeded(read) ? value(data(read), RouteItem::Waypoints).toList() : QVariantList{QString()};
    };
    // The first pass reads the stored scene, the second the draft on it. That draft is left open,
    // so the reads after the loop are all made while it is open.
    for (bool drafting : {false, true}) {
        if (drafting)
            QVERIFY(succeeded(reopened.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
        const QVariantList waypoints = waypointsRead(routingId);
        QCOMPARE(waypoints.size(), 2);
        QCOMPARE(value(waypoints.at(0).toMap(), RoutePoint::Id).toInt(), 1);
        QCOMPARE(value(waypoints.at(0).toMap(), RoutePoint::StopTimeSec).toDouble(), 5.0);
        QCOMPARE(value(waypoints.at(1).toMap(), RoutePoint::DesiredSpeedKmh).toDouble(), 25.0);
    }
    for (const QVariant &unknown : {QVariant(routingId + 1000), QVariant(QStringLiteral("x"))})
        QCOMPARE(waypointsRead(unknown), QVariantList{QString()});
    // An id is a whole number, sent as QML sends numbers or as an integer;
    // nothing else reads as one, and a refusal quotes only the start of
    // what it was given.
    QCOMPARE(waypointsRead(double(routingId)).size(), 2);
    const QString longDigits = QString(10000, QLatin1Char('1'));
    // Most of these would pass a plain QVariant conversion to a number: 1.5 rounds to 2, digits in
    // a string are parsed even between blanks, and true becomes 1. For a routing id of 1 the
    // comparison gives true, the case where such a conversion would find the route.
    for (const QVariant &wrong :
         {QVariant(routingId + 0.5), QVariant(QString::number(routingId)),
          QVariant(QStringLiteral(" %1 ").arg(routingId)), QVariant(routingId == 1), QVariant(longDigits)}) {
        const QVariantMap read =
            reopened.run(Command::SceneRouteRead, {{Payload::SceneId, "scene:1"}, {Payload::RoutingId, wrong}});
        QVERIFY2(!succeeded(read), qPrintable(wrong.toString().left(40)));
        QVERIFY2(message(read).size() < 200, qPrintable(message(read).left(200)));
    }
    // A scene key must match to the last character: a trailing null character, an inner blank, and
    // a 1 followed by 1048576 zeros are all refused. The last also checks that the message stays
    // under 200 characters however long the key is.
    for (const QString &wrongScene : {QStringLiteral("scene:1") + QChar(0), QStringLiteral("scene: 1"),
                                      QStringLiteral("scene:1") + QString(1 << 20, QLatin1Char('0'))}) {
        const QVariantMap read =
            reopened.run(Command::SceneRouteRead, {{Payload::SceneId, wrongScene}, {Payload::RoutingId, routingId}});
        QVERIFY2(!succeeded(read), qPrintable(wrongScene.left(40)));
        QVERIFY2(message(read).size() < 200, qPrintable(message(read).left(200)));
    }
    // A well-formed key of a scene the library lacks is refused too, even though the routing id
    // exists in scene 1.
    const QVariantMap otherScene =
        reopened.run(Command::SceneRouteRead, {{Payload::SceneId, "scene:999"}, {Payload::RoutingId, routingId}});
    QVERIFY(!succeeded(otherScene));
    QVERIFY(!message(otherScene).isEmpty());
    const QVariantList departures = value(item, RouteItem::DispatchTimes).toList();
    QCOMPARE(departures.size(), 1);
    QCOMPARE(value(departures.first().toMap(), Departure::Time).toDouble(), 7.5);
    QCOMPARE(value(departures.first().toMap(), Departure::VehicleTypeCode).toLongLong(), 1);
}

// Each refusal names its reason and changes nothing: the draft keeps its
// routes.
void TestReferenceHostDrafts::refusals_data()
{
    // The rows are built after initTestCase, so the points are known, but each is run with a fresh
    // Host, in which refusals has opened a draft on scene 1 holding one ego route of two
    // waypoints. Rows that name routing id 1 mean that route.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("reason");

    // A valid pair, from link 1 to link 2. The rows using it are wrong in one respect only, so the
    // expected reason cannot be hidden by another refusal.
    const QVariantList twoPoints{point(mApproach), point(mExit)};
    QVariantMap otherScene = route("ego", "lane", twoPoints);
    otherScene.insert(Payload::SceneId, "scene:2");
    QVariantMap unnamed = route("ego", "lane", twoPoints);
    unnamed.insert(Payload::RouteName, "  ");
    QVariantMap badSpeed = route("ego", "lane", {point(mApproach), point(mExit, -5)});
    QVariantMap notANumber = route("ego", "lane", {QVariantMap{{"x", "east"}, {"y", 3}}, point(mExit)});

    QTest::newRow("unknown kind") << Command::RoutingPreview << route("tram", "lane", twoPoints)
                                  << "未知的参与者类型：“tram”。";
    QTest::newRow("ego trajectory") << Command::RoutingCreate << route("ego", "trajectory", twoPoints)
                                    << "主车路径不能是轨迹级路径。";
    QTest::newRow("another scene") << Command::RoutingCreate << otherScene
                                   << "路径所属的场景“scene:2”不是当前场景草稿的场景。";
    // One point is enough for a preview, so the distance is the only thing to refuse: 40 from the
    // centre line, where the message allows 15.
    QTest::newRow("point off the road") << Command::RoutingPreview
                                        << route("ego", "lane", {point(mApproach + QPointF(0, 40))})
                                        << "第 1 个路径点：路径点附近 15 米内没有车道，请在车道上放置路径点。";
    QTest::newRow("against the traffic") << Command::RoutingPreview
                                         << route("ego", "lane", {point(mExit), point(mApproach)})
                                         << "第 1 个路径点与第 2 个路径点之间没有连通的道路。";
    QTest::newRow("one point") << Command::RoutingCreate << route("ego", "lane", {point(mApproach)})
                               << "至少需要两个路径点才能创建路径。";
    QTest::newRow("no name") << Command::RoutingCreate << unnamed << "路径名称不能为空。";
    QTest::newRow("negative speed") << Command::RoutingCreate << badSpeed
                                    << "第 2 个路径点的期望速度或停车时间不是不小于 0 的有限数值。";
    QTest::newRow("coordinate not a number") << Command::RoutingCreate << notANumber << "第 1 个路径点缺少有限的坐标。";
    QTest::newRow("ego with a vehicle type")
        << Command::RoutingCreate << route("ego", "lane", twoPoints, 1) << "主车路径不带车辆类型。";
    // Type 3 exists in the network, as the Bicycle, but is non-motor, so knowing the code is not
    // enough: it has to suit the kind of participant.
    QTest::newRow("motor with the bicycle")
        << Command::RoutingCreate << route("motor", "lane", twoPoints, 3) << "车辆类型 3 不是路网中的机动车车型。";
    QTest::newRow("pedestrian trajectory") << Command::RoutingCreate << route("pedestrian", "trajectory", twoPoints)
                                           << "当前路网没有行人类型，不能创建轨迹级背景行人路径。";
    QTest::newRow("pedestrian area") << Command::PedestrianCreate << route("pedestrian", "lane", twoPoints)
                                     << "当前路网没有行人面域，不能生成面域级背景行人路径。";
    QTest::newRow("update without a route")
        << Command::SceneDraftUpdate << QVariantMap{{Payload::Name, "x"}} << "场景草稿的修改需要指明要修改的路径。";
    QTest::newRow("update of an unknown field")
        << Command::SceneDraftUpdate << QVariantMap{{Payload::RoutingId, 1}, {"laneChangeMode", 1}}
        << "场景草稿不支持修改“laneChangeMode”。";
    // The prepared route has waypoints 1 and 2, so 3 is the first id it lacks.
    QTest::newRow("setting of a waypoint the route lacks")
        << Command::SceneDraftUpdate
        << QVariantMap{{Payload::RoutingId, 1},
                       {RouteItem::WaypointSettings, QVariantList{QVariantMap{{RoutePoint::Id, 3}}}}}
        << "路径“ego路径1”没有途经点 3。";
    QTest::newRow("negative stop time")
        << Command::SceneDraftUpdate
        << QVariantMap{{Payload::RoutingId, 1},
                       {RouteItem::WaypointSettings,
                        QVariantList{QVariantMap{{RoutePoint::Id, 1}, {RoutePoint::DesiredSpeedKmh, 1},
                                                 {RoutePoint::StopTimeSec, -1}}}}}
        << "途经点 1 的期望速度或停车时间不是不小于 0 的有限数值。";
    QTest::newRow("departure of the ego route")
        << Command::SceneDraftUpdate
        << QVariantMap{{Payload::RoutingId, 1},
                       {RouteItem::DispatchTimes, QVariantList{QVariantMap{{Departure::Time, 1}}}}}
        << "主车路径没有发车设置。";
    QTest::newRow("anchors of a lane route")
        << Command::SceneDraftUpdate << QVariantMap{{Payload::RoutingId, 1}, {Payload::TrajectoryAnchors, twoPoints}}
        << "只有轨迹级路径可以修改轨迹锚点。";
    // Scene 3 is not the one being edited; the open draft on scene 1 is what stands in the way.
    QTest::newRow("begin while a draft is open")
        << Command::SceneDraftBegin << QVariantMap{{Payload::SceneKey, "scene:3"}}
        << "已有打开的场景草稿，请先提交或取消。";
    QTest::newRow("discard while a draft is open")
        << Command::HistoryDiscardUnsaved << QVariantMap() << "请先提交或取消场景草稿，再放弃未保存的场景修改。";
}

// The draft is read before and after the refused command and the whole records are compared, so a
// command that changed something before it found the error would fail here. The reason is compared
// word for word, as it is the text a user gets.
void TestReferenceHostDrafts::refusals()
{
    QFETCH(QString, command);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, reason);

    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    QVERIFY(succeeded(host.run(Command::RoutingCreate, route("ego", "lane", {point(mApproach), point(mOtherExit)}))));
    const QVariantMap before = data(host.run(Command::SceneDraftRead));
    // Calls the window's command entry directly, with the command name and payload just as the row
    // gives them.
    const QVariantMap answer = host.window.trovaAutoWorkspaceCommand(command, payload);
    QVERIFY(!succeeded(answer));
    QCOMPARE(message(answer), reason);
    QCOMPARE(data(host.run(Command::SceneDraftRead)), before);

    // Without a draft nothing of a draft's is done.
    QVERIFY(succeeded(host.run(Command::SceneDraftCancel)));
    QCOMPARE(message(host.run(Command::RoutingPreview, route("ego", "lane", {point(mApproach)}))),
             QStringLiteral("当前没有打开的场景草稿。"));
}

// QTEST_MAIN creates the application object before the test object, so it exists when a test makes
// a Host with its window. The class with Q_OBJECT is declared in this source rather than in a
// header, so its moc code has to be included after it.
QTEST_MAIN(TestReferenceHostDrafts)
#include "tst_referencehostdrafts.moc"
