/*
 * Drives the host's pedestrian route commands against a small network file and checks the answers,
 * the draft, the saved file and a running scene. Each test starts from a file freshly written by
 * init(), which beginNewScene() opens before it begins a draft and hands back the scene's key.
 * areaRoute() turns that key and some waypoints into the payload for a preview or a create. What a
 * create makes lives in the draft until it is committed, and a second Host sees it only after the
 * network has been saved as well, so tests that reopen the file keep to that order.
 */
#include "PlazaFlow.h"
#include "ReferenceHostScenes.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "TrovaAutoHostProtocol.h"

#include <QElapsedTimer>
#include <QLineF>
#include <QPolygonF>
#include <QTemporaryDir>
#include <QtTest>

// Pedestrian area routes on the reference host, as the workbench's commands
// reach them: the plaza sample (a plaza with a fountain north of the road, a
// crosswalk, a bus stop's platform south of it, one pedestrian composition)
// in a .trova file, with a new scene to draw into.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

// The plaza's fountain, an obstacle: the bounding box of its ellipse.
const QRectF Fountain(QPointF(134, -42), QPointF(148, -28));

// Builds a payload that passes every check when the waypoints lie in walkable areas: the defaults
// are 1000 people over 3600 s with composition 1, the plaza's only one. Tests of bad input change
// or remove a single key of it, so the refusal can be put down to that key.
QVariantMap areaRoute(const QString &sceneKey, const QVector<QPointF> &waypoints, int durationSec = 3600,
                      int count = 1000, qint64 composition = 1)
{
    QVariantList points;
    for (const QPointF &waypoint : waypoints)
        points << point(waypoint, 3);
    QVariantMap payload = route(QStringLiteral("pedestrian"), QStringLiteral("lane"), points, composition, sceneKey);
    payload.insert(Payload::RouteName, QStringLiteral("背景行人路径1"));
    payload.insert(Payload::Waypoints, points);
    payload.insert(Payload::CompositionCode, composition);
    payload.insert(Payload::DurationSec, durationSec);
    payload.insert(Payload::PedestrianCount, count);
    return payload;
}

// Whether some point of the line, looked at every 10 cm, lies in the ellipse.
bool crossesFountain(const QVector<QPointF> &line)
{
    // The box is 14 by 14, so a and b are both 7 and the ellipse is a circle around (141, -35).
    const QPointF c = Fountain.center();
    const qreal a = Fountain.width() / 2;
    const qreal b = Fountain.height() / 2;
    for (int i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        // t runs from 0 to 1 along the segment, so a 10 cm step is 0.1 divided by the length:
        // 0.003125 for a segment of 32 m. The lower bound of 0.1 on the length keeps two equal
        // points from dividing by zero; the step is then 1.
        for (qreal t = 0; t <= 1; t += 0.1 / std::max<qreal>(segment.length(), 0.1)) {
            const QPointF d = segment.pointAt(t) - c;
            // Strictly less than 1, so a way that just touches the rim still counts as outside.
            if ((d.x() * d.x()) / (a * a) + (d.y() * d.y()) / (b * b) < 1)
                return true;
        }
    }
    // A line with fewer than two points has no segment and also ends here, so a false result says
    // something only about a line known to have points.
    return false;
}

// The plaza with no pedestrian flow of its own, so that only a scene's
// walkers walk.
TROVA_NET::RoadNet quietPlaza()
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("plaza"), net);
    // walkersSetOffOverTheDuration() expects a created count of exactly 12, which holds only while
    // the sample sends nobody of its own.
    setPlazaFlow(net, 0);
    return net;
}

// What a script did to the network after a scene was saved on it.
enum class NetChange { None, RemoveComposition, RemovePlaza };

} // namespace

// Registers the enum with Qt's metatype system, which the NetChange column and its QFETCH rely on.
// The macro belongs at global scope, after the enum, and so stands outside the namespace.
Q_DECLARE_METATYPE(NetChange)

class TestReferenceHostPedestrians : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, and init() before each test function and
    // again before each data row.
    void initTestCase();
    void init();
    void areasAndCompositionsAreOffered();
    void previewWalksAroundTheFountain();
    void areaRouteTravelsFromDraftToFile();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row
    // added there, so the two must be renamed together.
    void refusals_data();
    void refusals();
    void aNetworkWithoutAreasKeepsItsMessage();
    void walkersSetOffOverTheDuration();
    void validationNamesRoutesThatCannotWalk_data();
    void validationNamesRoutesThatCannotWalk();

private:
    // A new scene's draft on the plaza file; its key.
    QString beginNewScene(Host &host);

    // Holds the network files and the log folder, and deletes them when the test object goes.
    QTemporaryDir mDir;
    // Set anew by init(); the file a test opens, saves to and reopens.
    QString mPath;
};

void TestReferenceHostPedestrians::initTestCase()
{
    // A failure here makes Qt Test skip all the tests, which could not write their files anyway.
    QVERIFY(mDir.isValid());
    // Set before any test creates a Host.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
}

void TestReferenceHostPedestrians::init()
{
    // The function's name does not include the data row's tag, so all rows of refusals() share one
    // path. Removing the file first gives each row a new network instead of the one the row before
    // left.
    mPath = mDir.filePath(QStringLiteral("%1.trova").arg(QTest::currentTestFunction()));
    QFile::remove(mPath);
    QVERIFY(TROVA_NET::RoadNetFile::save(quietPlaza(), mPath));
}

// Gives an empty string when either command fails, so callers check the key before they use it.
// Beginning a draft with a name makes a new scene; beginning one with a scene key, as after a
// reopening, takes up an existing scene.
QString TestReferenceHostPedestrians::beginNewScene(Host &host)
{
    if (!succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mPath}})))
        return {};
    const QVariantMap begun = host.run(Command::SceneDraftBegin, {{Payload::Name, "人流"}});
    return succeeded(begun)
               ? QStringLiteral("scene:%1").arg(value(data(begun), SceneDraft::SourceSceneId).toLongLong())
               : QString();
}

// The workbench checks points against the walkable areas (the fountain is
// none) and draws with the network's compositions.
void TestReferenceHostPedestrians::areasAndCompositionsAreOffered()
{
    Host host;
    QVERIFY(!beginNewScene(host).isEmpty());
    QStringList names;
    for (const QVariant &area : host.list(Snapshot::PedestrianAreaItems)) {
        names << value(area.toMap(), PedestrianAreaItem::Name).toString();
        // Outlines in the scene's frame: the plaza lies at negative y.
        if (names.last() == QLatin1String("Plaza")) {
            // The point tested is the plaza waypoint (70, -50) of the other tests with its y
            // turned over, because the outline is sent at negative y and is read here through
            // sceneLine().
            const QPolygonF outline(sceneLine(value(area.toMap(), PedestrianAreaItem::Points)));
            QVERIFY(outline.containsPoint(QPointF(70, 50), Qt::OddEvenFill));
        }
    }
    // Compares names and order. The fountain's absence shows that obstacles are left out, and
    // since Plaza must be in the list, the outline check in the loop is known to have run.
    QCOMPARE(names, (QStringList{"Plaza", "Bus stop platform", "Crosswalk"}));
    const QVariantMap draft = data(host.run(Command::SceneDraftRead));
    const QVariantList compositions = value(draft, SceneDraft::PedestrianCompositions).toList();
    QCOMPARE(compositions.size(), 1);
    // Code 1 is the default of areaRoute(); the refusal of composition 7 relies on there being no
    // other.
    QCOMPARE(value(compositions.first().toMap(), SceneDraft::TypeCode).toLongLong(), 1);
    QVERIFY(value(draft, SceneDraft::Pedestrians).toList().isEmpty());
}

// A way across the plaza keeps out of the fountain; one to the bus stop
// goes over the crosswalk.
void TestReferenceHostPedestrians::previewWalksAroundTheFountain()
{
    Host host;
    const QString sceneKey = beginNewScene(host);
    QVERIFY(!sceneKey.isEmpty());
    // The straight line between these points runs through the fountain's centre at (141, -35), so
    // a way that ignored obstacles would fail below.
    const QVariantMap around = host.run(Command::PedestrianPreview, areaRoute(sceneKey, {{125, -35}, {157, -35}}));
    QVERIFY2(succeeded(around), qPrintable(message(around)));
    // Points gives back the two waypoints as they were sent, while RouteGeometry is the way walked
    // between them.
    QCOMPARE(value(data(around), AnswerData::Points).toList().size(), 2);
    QCOMPARE(sceneOf(value(data(around), AnswerData::Points).toList().last()), QPointF(157, -35));
    const QVector<QPointF> way = sceneLine(value(data(around), AnswerData::RouteGeometry));
    // Two points would be the straight line through the fountain; a detour needs at least one
    // more.
    QVERIFY(way.size() > 2);
    QCOMPARE(way.first(), QPointF(125, -35));
    QCOMPARE(way.last(), QPointF(157, -35));
    QVERIFY(!crossesFountain(way));

    // From the plaza to the platform on the far side of the road. The straight line would meet y =
    // -9 at about x = 95.6 and y = 9 at about x = 106.9, well away from the crosswalk, so only a
    // way led over it can pass.
    const QVariantMap over = host.run(Command::PedestrianPreview, areaRoute(sceneKey, {{70, -50}, {120, 30}}));
    QVERIFY2(succeeded(over), qPrintable(message(over)));
    const QVector<QPointF> crossing = sceneLine(value(data(over), AnswerData::RouteGeometry));
    // Between the kerbs it is on the crosswalk (x 118 to 122; the way is
    // checked every 25 cm).
    for (int i = 1; i < crossing.size(); ++i) {
        // Samples each segment at steps of a hundredth of its length, as the corners alone would
        // not show where a long segment passes between the kerbs. The bounds leave 0.1 on either
        // side of the crosswalk.
        const QLineF segment(crossing[i - 1], crossing[i]);
        for (qreal t = 0; t <= 1; t += 0.01) {
            const QPointF p = segment.pointAt(t);
            if (p.y() > -9 && p.y() < 9)
                QVERIFY2(p.x() >= 117.9 && p.x() <= 122.1, qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        }
    }
}

// Made in the draft, changed on its card, a step of the history, kept in
// the file and removed again.
void TestReferenceHostPedestrians::areaRouteTravelsFromDraftToFile()
{
    Host host;
    const QString sceneKey = beginNewScene(host);
    QVERIFY(!sceneKey.isEmpty());
    const QVariantMap made = host.run(Command::PedestrianCreate, areaRoute(sceneKey, {{125, -35}, {157, -35}}));
    QVERIFY2(succeeded(made), qPrintable(message(made)));
    const qint64 pathId = value(data(made), AnswerData::CreatedPathId).toLongLong();
    QVERIFY(pathId > 0);
    QCOMPARE(value(data(made), AnswerData::RouteName), QVariant("背景行人路径1"));
    QCOMPARE(value(data(made), AnswerData::WaypointCount).toInt(), 2);
    QCOMPARE(value(data(made), AnswerData::Dirty), QVariant(true));
    // Stays false when no item has the new path's id, so the one check after the loop covers both
    // a missing route and a wrongly described one.
    bool drawn = false;
    for (const QVariant &item : host.list(Snapshot::StandaloneRouteItems)) {
        const QVariantMap route = item.toMap();
        if (value(route, RouteItem::PathId).toLongLong() != pathId)
            continue;
        // More than two points in the geometry means the drawn route is the walked way around the
        // fountain, not the line between its waypoints.
        drawn = value(route, RouteItem::BindingState) == QVariant(RouteWord::Draft)
                && value(route, RouteItem::MobilityModel) == QVariant(RouteWord::PedestrianFlow)
                && value(route, RouteItem::RouteGeometry).toList().size() > 2;
    }
    QVERIFY(drawn);
    // Gives the creation a history step of its own, so that the single undo further down goes back
    // to the route as created and does not take the route away.
    QVERIFY(succeeded(host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "背景行人路径创建"}})));

    // The card sends no waypoints, so the point count must still be 2 afterwards. The blanks
    // around the name are there to be trimmed.
    const QVariantMap updated = host.run(Command::PedestrianUpdate, {{Payload::PathId, pathId},
                                                                     {Payload::Name, " 午间人流 "},
                                                                     {Payload::DurationSec, 600},
                                                                     {Payload::PedestrianCount, 40},
                                                                     {Payload::CompositionCode, 1}});
    QVERIFY2(succeeded(updated), qPrintable(message(updated)));
    QVariantMap pedestrian = value(data(updated), SceneDraft::Pedestrians).toList().first().toMap();
    QCOMPARE(value(pedestrian, RouteItem::PathId).toLongLong(), pathId);
    QCOMPARE(value(pedestrian, RouteItem::Name), QVariant("午间人流"));
    QCOMPARE(value(pedestrian, RouteItem::DurationSec).toInt(), 600);
    QCOMPARE(value(pedestrian, RouteItem::PedestrianCount).toInt(), 40);
    QCOMPARE(value(pedestrian, RouteItem::CompositionCode).toLongLong(), 1);
    QCOMPARE(value(pedestrian, RouteItem::PointCount).toInt(), 2);
    QCOMPARE(value(pedestrian, RouteItem::ReadOnly), QVariant(false));
    QVERIFY(succeeded(host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "背景行人修改"}})));

    // Undo takes the card's change back, redo brings it again.
    QVERIFY(succeeded(host.run(Command::HistoryUndo, {{Payload::AllowActiveSceneDraft, true}})));
    // Reads the draft again instead of relying on the undo's answer. The count of 1000 is the
    // default that areaRoute() sent at creation.
    pedestrian = value(data(host.run(Command::SceneDraftRead)), SceneDraft::Pedestrians).toList().first().toMap();
    QCOMPARE(value(pedestrian, RouteItem::PedestrianCount).toInt(), 1000);
    QVERIFY(succeeded(host.run(Command::HistoryRedo, {{Payload::AllowActiveSceneDraft, true}})));
    pedestrian = value(data(host.run(Command::SceneDraftRead)), SceneDraft::Pedestrians).toList().first().toMap();
    QCOMPARE(value(pedestrian, RouteItem::PedestrianCount).toInt(), 40);

    // The commit puts the draft into the scene and the save writes the network to mPath; the
    // second Host below needs both to find the route.
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    Host reopened;
    QVERIFY(succeeded(reopened.run(Command::FileOpenNet, {{Payload::Path, mPath}})));
    // Stays empty when no scene has the key, which the size check then reports.
    QVariantList stored;
    for (const QVariant &scene : reopened.list(Snapshot::FragmentSceneItems)) {
        if (value(scene.toMap(), SceneLibraryItem::Id).toString() == sceneKey)
            stored = value(scene.toMap(), SceneDraft::Pedestrians).toList();
    }
    QCOMPARE(stored.size(), 1);
    QCOMPARE(value(stored.first().toMap(), RouteItem::Name), QVariant("午间人流"));
    QCOMPARE(value(stored.first().toMap(), RouteItem::DurationSec).toInt(), 600);
    QVERIFY(!crossesFountain(sceneLine(value(stored.first().toMap(), RouteItem::RouteGeometry))));

    // The path id handed out by the first Host is used again here, so ids have to survive saving
    // and loading.
    QVERIFY(succeeded(reopened.run(Command::SceneDraftBegin, {{Payload::SceneKey, sceneKey}})));
    const QVariantMap removed = reopened.run(Command::PedestrianRemove, {{Payload::PathId, pathId}});
    QVERIFY2(succeeded(removed), qPrintable(message(removed)));
    QVERIFY(value(data(removed), SceneDraft::Pedestrians).toList().isEmpty());
    QCOMPARE(value(data(removed), SceneDraft::Dirty), QVariant(true));
}

// Rows hold the command, its payload and the exact refusal text. They are built before any Host
// exists, so they assume scene:1 and path 1, which refusals() verifies before it sends the
// payload.
void TestReferenceHostPedestrians::refusals_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("error");
    // Both points lie in the plaza, and the line at y = -50 passes 8 above the fountain's edge at
    // y = -42. The route itself is valid, and a row built on it fails for its altered key.
    const QVector<QPointF> across{{70, -50}, {170, -50}};
    QVariantMap vehicle = areaRoute("scene:1", across);
    vehicle.insert(Payload::ParticipantKind, "motor");
    QVariantMap trajectory = areaRoute("scene:1", across);
    trajectory.insert(Payload::RouteLevel, "trajectory");
    // A name of blanks only counts as empty.
    QVariantMap unnamed = areaRoute("scene:1", across);
    unnamed.insert(Payload::RouteName, "  ");
    // Takes out only the waypoints; the points passed to route() stay in the payload and must not
    // stand in for them.
    QVariantMap noWaypoints = areaRoute("scene:1", across);
    noWaypoints.remove(Payload::Waypoints);
    // A fraction is refused, not rounded to whole seconds.
    QVariantMap fractional = areaRoute("scene:1", across);
    fractional.insert(Payload::DurationSec, 1.5);
    QVariantMap missingCount = areaRoute("scene:1", across);
    missingCount.remove(Payload::PedestrianCount);
    // The payload of a route's card without a name; the row about an empty name adds one.
    const auto card = [](qint64 pathId, int duration, int count, qint64 composition) {
        return QVariantMap{{Payload::PathId, pathId},
                           {Payload::DurationSec, duration},
                           {Payload::PedestrianCount, count},
                           {Payload::CompositionCode, composition}};
    };
    QTest::newRow("a vehicle") << QByteArray(Command::PedestrianCreate) << vehicle
                               << "面域级背景行人路径必须是车道级（面域级）的背景行人路径。";
    QTest::newRow("a trajectory") << QByteArray(Command::PedestrianPreview) << trajectory
                                  << "面域级背景行人路径必须是车道级（面域级）的背景行人路径。";
    QTest::newRow("another scene") << QByteArray(Command::PedestrianCreate) << areaRoute("scene:99", across)
                                   << "路径所属的场景“scene:99”不是当前场景草稿的场景。";
    QTest::newRow("no waypoints") << QByteArray(Command::PedestrianPreview) << noWaypoints << "路径点必须是点的列表。";
    // The message counts waypoints from 1, so the second point, on the road, is number 2. The next
    // row puts the first point at the fountain's centre and expects number 1.
    QTest::newRow("on the road") << QByteArray(Command::PedestrianPreview) << areaRoute("scene:1", {{70, -50}, {70, 0}})
                                 << "第 2 个路径点不在可通行的行人面域内。";
    QTest::newRow("in the fountain") << QByteArray(Command::PedestrianCreate) << areaRoute("scene:1", {{141, -35}, {70, -50}})
                                     << "第 1 个路径点不在可通行的行人面域内。";
    QTest::newRow("one waypoint") << QByteArray(Command::PedestrianCreate) << areaRoute("scene:1", {{70, -50}})
                                  << "至少需要两个路径点才能创建路径。";
    QTest::newRow("no name") << QByteArray(Command::PedestrianCreate) << unnamed << "路径名称不能为空。";
    QTest::newRow("unknown composition") << QByteArray(Command::PedestrianCreate) << areaRoute("scene:1", across, 60, 10, 7)
                                         << "行人组成“7”不是路网中的行人组成。";
    // The upper limit of 604800 s is seven days.
    QTest::newRow("no duration") << QByteArray(Command::PedestrianCreate) << areaRoute("scene:1", across, 0, 10)
                                 << "持续时长必须是 1 到 604800 之间的整数秒。";
    QTest::newRow("fractional duration") << QByteArray(Command::PedestrianCreate) << fractional
                                         << "持续时长必须是 1 到 604800 之间的整数秒。";
    // The largest count follows from the duration: 100000 an hour over 60 s is 1666.67, cut to
    // 1666.
    QTest::newRow("nobody") << QByteArray(Command::PedestrianCreate) << areaRoute("scene:1", across, 60, 0)
                            << "生成数量必须是 1 到 1666 之间的整数（每小时至多 100000 人）。";
    // With the default duration of a full hour the limit in the message is the whole 100000.
    QTest::newRow("count missing") << QByteArray(Command::PedestrianCreate) << missingCount
                                   << "生成数量必须是 1 到 100000 之间的整数（每小时至多 100000 人）。";
    // One above the limit: 1667 in 60 s would be 100020 an hour.
    QTest::newRow("more than a flow") << QByteArray(Command::PedestrianCreate) << areaRoute("scene:1", across, 60, 1667)
                                      << "生成数量必须是 1 到 1666 之间的整数（每小时至多 100000 人）。";
    QTest::newRow("update of no route") << QByteArray(Command::PedestrianUpdate) << card(77, 60, 10, 1)
                                        << "场景草稿中没有背景行人路径 77。";
    // Path 1 exists by the time this is sent, so the count is what gets refused, not the path.
    QTest::newRow("update to nobody") << QByteArray(Command::PedestrianUpdate) << card(1, 60, 0, 1)
                                      << "生成数量必须是 1 到 1666 之间的整数（每小时至多 100000 人）。";
    QVariantMap noName = card(1, 60, 10, 1);
    noName.insert(Payload::Name, "");
    QTest::newRow("update to no name") << QByteArray(Command::PedestrianUpdate) << noName << "路径名称不能为空。";
    // The id is no number, and the message repeats it as it was sent.
    QTest::newRow("removal of no route") << QByteArray(Command::PedestrianRemove) << QVariantMap{{Payload::PathId, "x"}}
                                         << "场景草稿中没有背景行人路径 x。";
}

// Each bad payload is refused with its reason and changes nothing.
void TestReferenceHostPedestrians::refusals()
{
    QFETCH(QByteArray, command);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, error);
    Host host;
    const QString sceneKey = beginNewScene(host);
    // The rows name this scene literally; with another key they would be refused for the wrong
    // reason.
    QCOMPARE(sceneKey, QStringLiteral("scene:1"));
    const QVariantMap made = host.run(Command::PedestrianCreate, areaRoute(sceneKey, {{70, -50}, {170, -50}}));
    QVERIFY2(succeeded(made), qPrintable(message(made)));
    // The update rows address path 1, so the route made here has to get that id.
    QCOMPARE(value(data(made), AnswerData::CreatedPathId).toLongLong(), 1);
    // The whole draft is read before and after the bad command and compared, so a partial change
    // made ahead of the refusal would show up.
    const QVariantMap before = data(host.run(Command::SceneDraftRead));
    const QVariantMap answer = host.run(command.constData(), payload);
    QVERIFY(!succeeded(answer));
    QCOMPARE(message(answer), error);
    QCOMPARE(data(host.run(Command::SceneDraftRead)), before);
    // Without a draft nothing is drawn.
    QVERIFY(succeeded(host.run(Command::SceneDraftCancel)));
    QVERIFY(!succeeded(host.run(command.constData(), payload)));
}

// A network without pedestrian regions offers no areas and says why.
void TestReferenceHostPedestrians::aNetworkWithoutAreasKeepsItsMessage()
{
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net));
    // Replaces the plaza that init() saved at the same path, so beginNewScene() opens the
    // crossroads instead.
    QVERIFY(TROVA_NET::RoadNetFile::save(net, mPath));
    Host host;
    const QString sceneKey = beginNewScene(host);
    QVERIFY(!sceneKey.isEmpty());
    // The draft itself begins normally; only the list of areas is empty.
    QVERIFY(host.list(Snapshot::PedestrianAreaItems).isEmpty());
    for (const char *command : {Command::PedestrianPreview, Command::PedestrianCreate}) {
        const QVariantMap answer = host.run(command, areaRoute(sceneKey, {{0, 0}, {10, 0}}));
        QVERIFY(!succeeded(answer));
        // The missing areas are reported ahead of any complaint about a single waypoint lying
        // outside them.
        QCOMPARE(message(answer), QStringLiteral("当前路网没有行人面域，不能生成面域级背景行人路径。"));
    }
}

// A preview run of the scene sets off the area route's walkers: its count
// over its duration, no more after it.
void TestReferenceHostPedestrians::walkersSetOffOverTheDuration()
{
    Host host;
    const QString sceneKey = beginNewScene(host);
    QVERIFY(!sceneKey.isEmpty());
    // 12 walkers over 20 s, one about every 1.7 s.
    const QVariantMap made =
        host.run(Command::PedestrianCreate, areaRoute(sceneKey, {{70, -50}, {120, 30}}, 20, 12));
    QVERIFY2(succeeded(made), qPrintable(message(made)));
    // Committing is enough for the run, which uses the network open in this Host; nothing is saved
    // to the file.
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    const QVariantMap started = host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                                    {Payload::SelectedSceneId, sceneKey},
                                                                    {Payload::SimulationMultiplier, 50}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    qint64 created = 0;
    qint64 mostWalking = 0;
    QElapsedTimer clock;
    // The 30 s on this clock are only a limit for a run that stalls: 40 s of the scene at 50 times
    // take about 0.8 s.
    clock.start();
    // 20 s of the scene and as long again, at 50 times.
    while (clock.elapsed() < 30000 && value(host.snapshot(), Snapshot::SimulationTimeMs).toLongLong() < 40000) {
        // qWait() keeps events being handled while it waits, which a plain sleep would not do.
        QTest::qWait(20);
        const QVariantMap runtime = host.snapshot();
        created = value(runtime, Snapshot::PedestrianCreatedCount).toLongLong();
        QVERIFY2(created <= 12, qPrintable(QString::number(created)));
        // Half the duration is worth 6 of the 12 walkers, and one more is allowed for. Sending
        // everybody off at the start would fail here, though the final count would be right.
        if (value(runtime, Snapshot::SimulationTimeMs).toLongLong() < 10000)
            QVERIFY2(created <= 7, qPrintable(QString::number(created)));
        // Keeps the highest number seen, since the last snapshot may come when walkers have
        // already arrived.
        mostWalking = std::max(mostWalking, value(runtime, Snapshot::PedestrianRunningCount).toLongLong());
    }
    // The last snapshot is taken well after the 20 s, so this shows that all set off, while the
    // check in the loop shows that nobody was added.
    QCOMPARE(created, qint64(12));
    QVERIFY(mostWalking > 0);
    QVERIFY(succeeded(host.run(Command::SimStop)));
}

void TestReferenceHostPedestrians::validationNamesRoutesThatCannotWalk_data()
{
    QTest::addColumn<NetChange>("change");
    // The field the one error names; empty for no issue at all.
    QTest::addColumn<QString>("field");
    // The control row: an untouched network must give no issue, or the errors of the other rows
    // would prove little.
    QTest::newRow("unchanged") << NetChange::None << QString();
    QTest::newRow("composition removed") << NetChange::RemoveComposition << QStringLiteral("composition");
    QTest::newRow("plaza removed") << NetChange::RemovePlaza << QStringLiteral("points");
}

// The network-change check flags an area route that a run would refuse,
// as a script may leave it: its composition or its areas gone.
void TestReferenceHostPedestrians::validationNamesRoutesThatCannotWalk()
{
    QFETCH(NetChange, change);
    QFETCH(QString, field);
    // Serves twice: as the route's first waypoint and, further down, to find the plaza by
    // position.
    const QPointF start(125, -35);
    // Declared outside the block because the expected field path at the end contains it.
    qint64 pathId = 0;
    {
        // The block ends the first Host's life before the file is changed and replaced beneath it.
        Host host;
        const QString sceneKey = beginNewScene(host);
        QVERIFY(!sceneKey.isEmpty());
        const QVariantMap made = host.run(Command::PedestrianCreate, areaRoute(sceneKey, {start, {157, -35}}));
        QVERIFY2(succeeded(made), qPrintable(message(made)));
        pathId = value(data(made), AnswerData::CreatedPathId).toLongLong();
        QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
        QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    }

    TROVA_NET::RoadNet net;
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::load(mPath, net, &error), qPrintable(error));
    TROVA_NET::RoadPedestrianNet &pedestrians = net.pedestrians();
    if (change == NetChange::RemoveComposition)
        QVERIFY2(pedestrians.removeComposition(1, &error), qPrintable(error));
    for (const TROVA_NET::RoadPedestrianRegion &region : pedestrians.regions()) {
        // Takes away only the walkable region under the first waypoint. The crosswalk and the
        // platform stay, so the network still has areas, just not where the route runs.
        if (change == NetChange::RemovePlaza && !region.obstacle
            && TROVA_NET::RoadPedestrianNet::outline(region).containsPoint(start, Qt::OddEvenFill))
            QVERIFY(pedestrians.removeRegion(region.id));
    }
    // Makes sure the file opened next is the changed network and not the one saved by the first
    // Host.
    QVERIFY(QFile::remove(mPath));
    QVERIFY2(TROVA_NET::RoadNetFile::save(net, mPath, &error), qPrintable(error));

    Host reopened;
    QVERIFY(succeeded(reopened.run(Command::FileOpenNet, {{Payload::Path, mPath}})));
    const QVariantMap checked =
        data(reopened.run(Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}));
    const QVariantList issues = value(checked, Validation::Issues).toList();
    if (field.isEmpty()) {
        // Comparing the lists, not just their emptiness, covers every kind of issue; the checks
        // below need an issue to look at, hence the return.
        QCOMPARE(issues, QVariantList());
        return;
    }
    // Both waypoints lose their area when the plaza goes, yet the route is reported once, not once
    // per point.
    QCOMPARE(issues.size(), 1);
    QCOMPARE(value(checked, Validation::ErrorCount).toInt(), 1);
    const QVariantMap issue = issues.first().toMap();
    QCOMPARE(value(issue, Validation::Severity), QVariant(ValidationSeverity::Error));
    QCOMPARE(value(issue, Validation::Category), QVariant("pedestrian"));
    QCOMPARE(value(issue, Validation::ElementName), QVariant("背景行人路径1"));
    // For path 1 without its composition this is routes/1/composition, and without the plaza
    // routes/1/points.
    QCOMPARE(value(issue, Validation::FieldPath), QVariant(QStringLiteral("routes/%1/%2").arg(pathId).arg(field)));
    // Only the quoted route name is required, so the rest of the message may be reworded freely.
    QVERIFY2(value(issue, Validation::Message).toString().contains(QStringLiteral("“背景行人路径1”")),
             qPrintable(value(issue, Validation::Message).toString()));
}

// Supplies main() with an application object and runs the slots. The .moc include that follows is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestReferenceHostPedestrians)
#include "tst_referencehostpedestrians.moc"
