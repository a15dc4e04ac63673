/*
 * Drives a reference host through its command interface and compares its answers, its snapshot
 * lists and the saved network with what each command should have done. One sample network, built
 * once, serves both as the content of the opened file and as the source of the ids and lane
 * positions that the payloads use. It is saved afresh before each test, so a test starts from the
 * same file whatever ran before. Most tests then follow one path: open the network, begin a draft
 * of scene 1, edit it, commit, save, and load the file again without the host. Commands that touch
 * the draft depend on that order.
 */
#include "ReferenceHostScenes.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"

#include <QTemporaryDir>
#include <QtTest>

// What the reference host keeps of a scene besides its routes' lines, as
// the workbench's commands reach it: obstacles, signal lamps, triggers, the
// removal of participants and the binding of routings. Each change is
// made whole or not at all, is one step of the history and is written into
// the .trova file.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

// Builds one payload for both creation and update: id 0 goes with a new obstacle, while an update
// passes the id that the creation answered. The generic route payload is made first and the
// obstacle's own keys are laid over it.
QVariantMap obstacle(const QVariantList &corners, qint64 id = 0, const QString &name = QStringLiteral("障碍物1"))
{
    QVariantMap payload = route("obstacle", "lane", corners, id);
    payload.insert(Payload::ObstacleId, id);
    payload.insert(Payload::Name, name);
    payload.insert(Payload::IsStatic, true);
    payload.insert(Payload::StartTime, 0);
    payload.insert(Payload::EndTime, 999999);
    // The flag is taken out after the shared builder has run, so an obstacle command never carries
    // it and the snapshot can be read right after the answer.
    payload.remove(Payload::DeferSnapshotRefresh);
    return payload;
}

// The default of 1.234 has one decimal more than the host keeps, which lets a test see the
// rounding to 1.23. Both ids are route ids: the first route carries the trigger, the second is the
// ego route it refers to.
QVariantMap trigger(qint64 routingId, qint64 egoId, double ttc = 1.234, const QString &name = QString())
{
    QVariantMap payload{{Payload::RoutingId, routingId},
                        {Payload::ExecutiveRoutingId, egoId},
                        {Payload::ScriptType, 4},
                        {RouteItem::DesiredParamValue, ttc},
                        {RouteItem::ProtectThirdParties, false}};
    // Without a name the key is left out altogether, which makes the host choose one;
    // triggersAndRemoval expects 触发器1 from such a payload.
    if (!name.isEmpty())
        payload.insert(Payload::TriggerName, name);
    return payload;
}

// The label sits two maps deep, in the history inside the answer's data, so it tells what the
// command itself reported and not what a later query would say.
QString undoLabel(const QVariantMap &answer)
{
    return value(value(data(answer), AnswerData::History).toMap(), History::UndoLabel).toString();
}

} // namespace

// The slots share only the network and the temporary folder. Each makes its own Host, so no draft
// or undo history passes from one test to the next.
class TestReferenceHostElements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void obstaclesAreOneStepEach();
    void refusedCreationsLeaveNothing_data();
    void refusedCreationsLeaveNothing();
    void triggersAndRemoval();
    void lampsAndBindingReachTheFile();
    void lampEditsReachTheFile();

private:
    bool open(Host &host) { return succeeded(host.run(Command::FileOpenNet, {{Payload::Path, mPath}})); }
    // Scene 1's draft with an ego route and a motor route; their ids.
    bool draftWithRoutes(Host &host, qint64 *ego, qint64 *motor);
    // Commits the draft, saves the network and reads the file into `file`.
    bool commitSaveAndRead(Host &host, TROVA_NET::RoadNet &file)
    {
        // The chain stops at the first failure and its order matters: the commit puts the draft
        // into the network, the save writes that network, and only then does the load see the
        // edits. The load bypasses the host, so it checks what is on disk. The error text is not
        // passed on; the caller sees just false.
        QString error;
        return succeeded(host.run(Command::SceneDraftCommit))
               && succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}}))
               && TROVA_NET::RoadNetFile::load(mPath, file, &error);
    }
    // Turns a share of the first lane's length into a point on its centre line: 0 is the start, 1
    // the end, so 0.5 on a lane 80 long is the point 40 along it. The link must exist in mNet and
    // have a lane, as neither is checked.
    QPointF onLane(qint64 linkId, qreal share) const
    {
        const TROVA_NET::RoadLane *lane = mNet.link(linkId)->lanes().first();
        return TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * share);
    }
    // The corners run round the outline in order, so the polygon does not cross itself. A centre
    // of (10, 20) gives (7, 17), (13, 17), (13, 23) and (7, 23), a square with sides of 6.
    QVariantList square(QPointF centre) const
    {
        return {point(centre + QPointF(-3, -3)), point(centre + QPointF(3, -3)), point(centre + QPointF(3, 3)),
                point(centre + QPointF(-3, 3))};
    }

    // The folder holds the networks and the logs, and is deleted with this object when the run
    // ends.
    QTemporaryDir mDir;
    QString mPath;
    // Filled in initTestCase and not changed afterwards. Tests take link, phase, lamp and routing
    // ids from it, which works because the opened file was written from this very object.
    TROVA_NET::RoadNet mNet;
};

void TestReferenceHostElements::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Set before the first Host exists, so that logs go to the temporary folder and leave the
    // user's own log folder alone.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), mNet));
    TROVA_NET::RoadNetSamples::addFlows(mNet, 600);
    // The lamp tests take their phase ids from these plans, and lampEditsReachTheFile needs at
    // least two phases in the first one. The scene library added next supplies the scene 1 that
    // the drafts are opened on.
    TROVA_NET::RoadNetSamples::addSignalPlans(mNet);
    TROVA_NET::RoadNetSamples::addSceneLibrary(mNet);
    // A routing over two links that belongs to no scene. lampsAndBindingReachTheFile binds the
    // network's first routing and expects this name, so no other routing may come before it. Its
    // id is read back later instead of being assumed.
    mNet.addRouting({0, QStringLiteral("南进西出"), 0, 1, {mNet.links()[6]->id(), mNet.links()[1]->id()}, {}});
}

// Qt Test calls this before each test function and also before each data row, so a row never sees
// a file that an earlier row has changed.
void TestReferenceHostElements::init()
{
    // Rows of one test share this path, since the name comes from the function alone; the save
    // below replaces what the last row left.
    mPath = mDir.filePath(QStringLiteral("%1.trova").arg(QTest::currentTestFunction()));
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::save(mNet, mPath, &error), qPrintable(error));
}

// Leaves the host with an open draft of scene 1 that holds both routes, already recorded as one
// history step. If the network cannot be opened or the draft cannot begin, it returns before
// writing the ids, so callers initialise them and check the result first.
bool TestReferenceHostElements::draftWithRoutes(Host &host, qint64 *ego, qint64 *motor)
{
    if (!open(host) || !succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})))
        return false;
    const QVariantMap madeEgo =
        host.run(Command::RoutingCreate, route("ego", "lane", {point(onLane(1, 0.3)), point(onLane(4, 0.5))}));
    const QVariantMap madeMotor =
        host.run(Command::RoutingCreate, route("motor", "link", {point(onLane(1, 0.3)), point(onLane(1, 0.6))}, 1));
    *ego = value(data(madeEgo), AnswerData::RoutingId).toLongLong();
    *motor = value(data(madeMotor), AnswerData::RoutingId).toLongLong();
    // The checkpoint is reached only when both routes were made. It keeps them through a later
    // cancel of the draft: triggersAndRemoval cancels and still finds its routes.
    return succeeded(madeEgo) && succeeded(madeMotor)
           && succeeded(host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "场景车辆路径创建"}}));
}

// Created, moved and removed, each a step of the history that undo takes
// back; the snapshot lists the scene's obstacles.
void TestReferenceHostElements::obstaclesAreOneStepEach()
{
    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    const QVariantMap created = host.run(Command::ObstacleCreate, obstacle(square(onLane(1, 0.5))));
    QVERIFY2(succeeded(created), qPrintable(message(created)));
    const qint64 id = value(data(created), AnswerData::ObstacleId).toLongLong();
    // Ids start at 1, because 0 in a payload stands for an obstacle that does not exist yet.
    QVERIFY(id >= 1);
    QCOMPARE(value(data(created), AnswerData::Name), QVariant("障碍物1"));
    QCOMPARE(undoLabel(created), QStringLiteral("撤销：障碍物创建"));
    QVariantList items = host.list(Snapshot::ObstacleItems);
    // Exactly one item also shows that scene 1 of the sample library has no obstacles of its own,
    // which refusedCreationsLeaveNothing relies on when it expects an empty list.
    QCOMPARE(items.size(), 1);
    QCOMPARE(value(items.first().toMap(), RouteItem::RawId).toLongLong(), id);
    QCOMPARE(value(items.first().toMap(), RouteItem::Scope), QVariant("scene"));
    QCOMPARE(value(items.first().toMap(), RouteItem::FragmentSceneId).toLongLong(), 1);
    QCOMPARE(value(items.first().toMap(), RouteItem::Points).toList().size(), 4);
    // Taken into the library with the step: the draft has nothing left to record.
    QCOMPARE(value(data(host.run(Command::SceneDraftRead)), SceneDraft::Dirty), QVariant(false));

    // The same id with a new place and name: the obstacle is replaced, not added. The new name is
    // used further down to tell which state an undo has brought back.
    const QVariantMap moved = host.run(Command::ObstacleUpdate, obstacle(square(onLane(1, 0.6)), id, "锥桶"));
    QVERIFY2(succeeded(moved), qPrintable(message(moved)));
    QCOMPARE(undoLabel(moved), QStringLiteral("撤销：障碍物修改"));
    QCOMPARE(value(host.list(Snapshot::ObstacleItems).first().toMap(), RouteItem::Name), QVariant("锥桶"));

    const QVariantMap removed = host.run(Command::ObstacleRemove, {{Payload::ObstacleId, id}});
    QVERIFY(succeeded(removed));
    QVERIFY(host.list(Snapshot::ObstacleItems).isEmpty());
    // Each obstacle command has already recorded its step, so this commit adds none. If it did,
    // the undo that follows would take back the commit and not the removal.
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    // The name 锥桶, and not the 障碍物1 of the creation, shows that a single undo reverted the removal
    // alone and left the earlier move in place.
    QCOMPARE(value(host.list(Snapshot::ObstacleItems).first().toMap(), RouteItem::Name), QVariant("锥桶"));

    // Outside a draft a drag moves the stored obstacle.
    QVERIFY(succeeded(host.run(Command::ObstacleUpdate, obstacle(square(onLane(1, 0.4)), id, "锥桶"))));
    // Creation needs an open draft, unlike the update just above, which is accepted without one.
    QVERIFY(!succeeded(host.run(Command::ObstacleCreate, obstacle(square(onLane(1, 0.5))))));
}

// A refused command changes nothing: no object, no history step, so a
// retry cannot make a second one.
void TestReferenceHostElements::refusedCreationsLeaveNothing_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("reason");
    // Two corners are one too few for an obstacle. The rows below add a third, (5, 5), so that the
    // polygon is valid and they are refused for their own fault, not for this one.
    const QVariantList two{point(QPointF(0, 0)), point(QPointF(5, 0))};
    QTest::newRow("obstacle of two corners") << QByteArray(Command::ObstacleCreate) << obstacle(two)
                                             << QStringLiteral("障碍物多边形至少需要三个顶点。");
    // RouteName is emptied as well as Name, so that neither key can supply a name for the
    // obstacle.
    QVariantMap unnamed = obstacle(two + QVariantList{point(QPointF(5, 5))}, 0, QString());
    unnamed.insert(Payload::RouteName, QString());
    QTest::newRow("obstacle without a name") << QByteArray(Command::ObstacleCreate) << unnamed
                                             << QStringLiteral("障碍物名称不能为空。");
    QVariantMap backwards = obstacle(two + QVariantList{point(QPointF(5, 5))});
    // Both times are valid on their own; 20 to 10 fails only because the end lies before the
    // start.
    backwards.insert(Payload::StartTime, 20);
    backwards.insert(Payload::EndTime, 10);
    QTest::newRow("obstacle ending before it starts")
        << QByteArray(Command::ObstacleCreate) << backwards
        << QStringLiteral("障碍物的起止时间必须是不小于 0 的有限秒数，且结束不早于开始。");
    QVariantMap lamp = route("signal", "lane", {point(QPointF(0, 0))}, 0);
    lamp.insert(Payload::PhaseId, 9999);
    QTest::newRow("lamp of an unknown phase") << QByteArray(Command::SignalCreate) << lamp
                                              << QStringLiteral("信号相位 9999 不存在。");
    // The draft of scene 1 has no route 999. The reason names the route that should carry the
    // trigger, not the ego route passed with it.
    QTest::newRow("trigger on a route that is not there")
        << QByteArray(Command::TriggerUpdate) << trigger(999, 1) << QStringLiteral("场景草稿中没有路径 999。");
    // Binding looks for the routing in the network, whereas the removal in the next row looks for
    // it in the draft; the same id 999 is therefore refused with a different reason.
    QTest::newRow("unknown routing") << QByteArray(Command::SceneDraftBindRouting)
                                     << QVariantMap{{Payload::RoutingId, 999}, {Payload::ParticipantKind, "motor"}}
                                     << QStringLiteral("路网中没有独立路径 999。");
    QTest::newRow("removal of nothing") << QByteArray(Command::SceneDraftRemoveParticipant)
                                        << QVariantMap{{Payload::RoutingId, 999}}
                                        << QStringLiteral("场景草稿中没有路径 999。");
}

void TestReferenceHostElements::refusedCreationsLeaveNothing()
{
    QFETCH(QByteArray, command);
    QFETCH(QVariantMap, payload);
    QFETCH(QString, reason);
    Host host;
    QVERIFY(open(host));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    // The draft and the history are kept whole and compared whole after the attempts, so a change
    // in a field that no test names would show as well.
    const QVariantMap before = data(host.run(Command::SceneDraftRead));
    const QVariantMap history = host.history();
    // The same payload must be refused with exactly the same words both times. Had the first
    // attempt left something behind, the second could meet another state and answer differently.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QVariantMap answer = host.run(command.constData(), payload);
        QVERIFY(!succeeded(answer));
        QCOMPARE(message(answer), reason);
    }
    QCOMPARE(data(host.run(Command::SceneDraftRead)), before);
    QCOMPARE(host.history(), history);
    QVERIFY(host.list(Snapshot::ObstacleItems).isEmpty());
}

// A trigger sits on a background route; moving it, removing it, and
// removing its ego route, which takes the trigger along.
void TestReferenceHostElements::triggersAndRemoval()
{
    Host host;
    qint64 ego = 0;
    qint64 motor = 0;
    QVERIFY(draftWithRoutes(host, &ego, &motor));
    // An ego route cannot carry a trigger. The next line tries the opposite mistake: a background
    // route that names itself as the ego. Only a background route paired with an ego route is
    // accepted.
    QVERIFY(!succeeded(host.run(Command::TriggerUpdate, trigger(ego, ego))));
    QVERIFY(!succeeded(host.run(Command::TriggerUpdate, trigger(motor, motor))));
    const QVariantMap saved = host.run(Command::TriggerUpdate, trigger(motor, ego));
    QVERIFY2(succeeded(saved), qPrintable(message(saved)));
    // Ego routes are listed apart from the participants, so the first participant is the motor
    // route although it was created second.
    QVariantMap participant = value(data(saved), SceneDraft::Participants).toList().first().toMap();
    QCOMPARE(value(participant, RouteItem::ScriptType).toInt(), 4);
    QCOMPARE(value(participant, RouteItem::TriggerName), QVariant("触发器1"));
    QCOMPARE(value(participant, RouteItem::ExecutiveRoutingId).toLongLong(), ego);
    // The payload sent 1.234 and the host keeps two decimals. The file is expected to hold 1.23
    // too, so the rounding is part of the stored value and not just of the answer.
    QCOMPARE(value(participant, RouteItem::DesiredParamValue).toDouble(), 1.23);
    QCOMPARE(value(participant, RouteItem::ProtectThirdParties), QVariant(false));
    // The payload has no such field: the host fills it in when it accepts the trigger.
    QCOMPARE(value(participant, RouteItem::DetailTriggerType).toInt(), 101);
    // Recording the trigger here makes it survive the cancel below. The removal of the ego route
    // is deliberately not followed by a checkpoint.
    QVERIFY(succeeded(host.run(Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "触发器修改"}})));

    // Removing the ego route takes its trigger along.
    const QVariantMap removed = host.run(Command::SceneDraftRemoveParticipant, {{Payload::RoutingId, ego}});
    QVERIFY(succeeded(removed));
    QCOMPARE(value(data(removed), AnswerData::RemovedTriggerCount).toInt(), 1);
    QVERIFY(value(data(removed), SceneDraft::Egos).toList().isEmpty());
    participant = value(data(removed), SceneDraft::Participants).toList().first().toMap();
    // The motor route itself stays in the draft; a script type of 0 means that it no longer has a
    // trigger. Removing the trigger once more is therefore refused.
    QCOMPARE(value(participant, RouteItem::ScriptType).toInt(), 0);
    QVERIFY(!succeeded(host.run(Command::TriggerRemove, {{Payload::RoutingId, motor}})));

    // Commit and reopen: the file holds what the draft had.
    QVERIFY(succeeded(host.run(Command::SceneDraftCancel)));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}})));
    const QVariantMap reread = data(host.run(Command::SceneDraftRead));
    QCOMPARE(value(value(reread, SceneDraft::Participants).toList().first().toMap(), RouteItem::TriggerName),
             QVariant("触发器1"));
    TROVA_NET::RoadNet file;
    QVERIFY(commitSaveAndRead(host, file));
    const TROVA_NET::RoadFragmentScene *scene = file.sceneLibrary().fragmentScene(1);
    // The ego route was created first and the motor route second, and the file keeps that order,
    // so index 1 is the route with the trigger.
    QCOMPARE(scene->routes.size(), 2);
    QCOMPARE(scene->routes.at(1).trigger.name, QStringLiteral("触发器1"));
    QCOMPARE(scene->routes.at(1).trigger.executiveRoutingId, ego);
    QCOMPARE(scene->routes.at(1).trigger.targetTtcSec, 1.23);
}

void TestReferenceHostElements::lampsAndBindingReachTheFile()
{
    Host host;
    qint64 ego = 0;
    qint64 motor = 0;
    QVERIFY(draftWithRoutes(host, &ego, &motor));
    // Taken from the test's own network. The host accepts it because the ids in the saved file are
    // the same.
    const qint64 phaseId = mNet.signalPlans().first().phases.first().id;
    QVariantMap lamp = route("signal", "lane", {point(onLane(1, 0.9))}, phaseId);
    lamp.insert(Payload::PhaseId, phaseId);
    lamp.insert(Payload::RouteName, QStringLiteral("信号灯1"));
    const QVariantMap made = host.run(Command::SignalCreate, lamp);
    QVERIFY2(succeeded(made), qPrintable(message(made)));
    const qint64 lampId = value(data(made), AnswerData::SignalLampId).toLongLong();
    // A lamp made after the motor route must get a higher id, so it cannot be confused with that
    // route inside the scene.
    QVERIFY(lampId > motor);
    QCOMPARE(value(data(made), AnswerData::SignalLampName), QVariant("信号灯1"));

    const QVariantMap bound = host.run(Command::SceneDraftBindRouting,
                                       {{Payload::RoutingId, mNet.routings().first().id}, {Payload::ParticipantKind, "nonmotor"}});
    QVERIFY2(succeeded(bound), qPrintable(message(bound)));
    const QVariantList participants = value(data(bound), SceneDraft::Participants).toList();
    // The motor route and the newly bound routing; the ego route is not counted among the
    // participants. The binding was added last, so it is the last item.
    QCOMPARE(participants.size(), 2);
    const QVariantMap binding = participants.last().toMap();
    QCOMPARE(value(binding, RouteItem::ParticipantKind), QVariant("nonmotor"));
    QCOMPARE(value(binding, RouteItem::RouteLevel), QVariant("link"));
    QCOMPARE(value(binding, RouteItem::Name), QVariant("南进西出"));
    // The routing was given as two links. More than four points show that the host has laid out a
    // line along them and not merely joined the ends.
    QVERIFY(value(binding, RouteItem::Points).toList().size() > 4);

    TROVA_NET::RoadNet file;
    QVERIFY(commitSaveAndRead(host, file));
    const TROVA_NET::RoadFragmentScene *scene = file.sceneLibrary().fragmentScene(1);
    QCOMPARE(scene->lamps.size(), 1);
    QCOMPARE(scene->lamps.first().id, lampId);
    QCOMPARE(scene->lamps.first().phaseId, phaseId);
    // An id above 0 means that the lamp was tied to a lane and does not just float at a position.
    QVERIFY(scene->lamps.first().laneId > 0);
    // The ego route, the motor route and the bound routing: in the file a binding is stored as a
    // route of the scene like the others.
    QCOMPARE(scene->routes.size(), 3);
}

// A lamp placed in the scene is renamed, set to another phase and removed;
// a lamp of the network is bound to a controller of the scene's own plans.
// Refusals change nothing; what was kept reaches the file.
void TestReferenceHostElements::lampEditsReachTheFile()
{
    Host host;
    qint64 ego = 0;
    qint64 motor = 0;
    QVERIFY(draftWithRoutes(host, &ego, &motor));
    const TROVA_NET::RoadSignalPlan networkPlan = mNet.signalPlans().first();
    // The second phase is the target when the lamp is moved to another phase further down, so a
    // plan with one phase would make that step impossible.
    QVERIFY(networkPlan.phases.size() >= 2);
    // Creates a lamp on link 1 in the plan's first phase and returns its id. Success is not looked
    // at here; the comparison of the two ids after the calls stands in for it.
    const auto place = [&](const QString &name, qreal share) {
        QVariantMap lamp = route("signal", "lane", {point(onLane(1, share))}, networkPlan.phases.first().id);
        lamp.insert(Payload::PhaseId, networkPlan.phases.first().id);
        lamp.insert(Payload::RouteName, name);
        return value(data(host.run(Command::SignalCreate, lamp)), AnswerData::SignalLampId).toLongLong();
    };
    const qint64 kept = place(QStringLiteral("信号灯1"), 0.8);
    const qint64 removed = place(QStringLiteral("信号灯2"), 0.9);
    QVERIFY(kept > 0 && removed > kept);
    const qint64 networkLamp = mNet.signalLamps().first()->id();
    const QVariantMap scene{{Payload::SelectedSceneId, "scene:1"}};
    // Adds the scene to the fields of a command. It works on a copy, so the shared scene map stays
    // as it is and can be sent alone, as it is for the inheritance of the plans.
    const auto with = [&scene](const QVariantMap &fields) {
        QVariantMap payload = scene;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            payload.insert(it.key(), it.value());
        return payload;
    };

    // In order: a phase that does not exist, a name of blanks, renaming and removing a lamp that
    // belongs to the network, removing an unknown lamp, and an unknown controller. The network's
    // lamps can be bound from a scene, but not renamed or removed there.
    const struct
    {
        const char *command;
        QVariantMap payload;
    } refused[] = {
        {Command::SignalUpdate, {{SignalControl::SignalLampId, kept}, {SignalControl::PhaseId, 999999}}},
        {Command::SignalUpdate, {{SignalControl::SignalLampId, kept}, {SignalControl::Name, "  "}}},
        {Command::SignalUpdate, {{SignalControl::SignalLampId, networkLamp}, {SignalControl::Name, "路口灯"}}},
        {Command::SignalRemove, {{SignalControl::SignalLampId, networkLamp}}},
        {Command::SignalRemove, {{SignalControl::SignalLampId, 999999}}},
        {Command::SignalBindController, {{SignalControl::SignalLampId, networkLamp}, {SignalControl::ControllerId, 42}}},
    };
    for (const auto &r : refused)
        QVERIFY2(!succeeded(host.run(r.command, with(r.payload))), r.command);

    // Name and phase change in one command. The lamp was placed in the first phase, so the second
    // one in the file proves that the change arrived.
    const QVariantMap renamed = host.run(Command::SignalUpdate,
                                         with({{SignalControl::SignalLampId, kept},
                                               {SignalControl::Name, QStringLiteral("北口灯")},
                                               {SignalControl::PhaseId, networkPlan.phases.at(1).id}}));
    QVERIFY2(succeeded(renamed), qPrintable(message(renamed)));
    QVERIFY(succeeded(host.run(Command::SignalRemove, with({{SignalControl::SignalLampId, removed}}))));
    // The scene's own plans, inherited with their phase ids: the network
    // lamp goes to the controller's phase it is already in, else its first.
    QVERIFY(succeeded(host.run(Command::SignalInheritNetwork, scene)));
    // Controller 0 and phase 0 take the lamp out of its inherited phase. Without this step the
    // next command could simply find the lamp where it already was; now it has to fall back to the
    // controller's first phase.
    QVERIFY(succeeded(host.run(Command::SignalBindPhase,
                               with({{SignalControl::SignalLampId, networkLamp},
                                     {SignalControl::ControllerId, 0},
                                     {SignalControl::PhaseId, 0}}))));
    const QVariantMap bound = host.run(Command::SignalBindController,
                                       with({{SignalControl::SignalLampId, networkLamp}, {SignalControl::ControllerId, 1}}));
    QVERIFY2(succeeded(bound), qPrintable(message(bound)));

    TROVA_NET::RoadNet file;
    QVERIFY(commitSaveAndRead(host, file));
    const TROVA_NET::RoadFragmentScene *saved = file.sceneLibrary().fragmentScene(1);
    // Two lamps were placed and one removed. The network's lamp is not counted, because binding it
    // changes a phase of the scene's plan and does not make it a lamp of the scene.
    QCOMPARE(saved->lamps.size(), 1);
    QCOMPARE(saved->lamps.first().id, kept);
    QCOMPARE(saved->lamps.first().name, QStringLiteral("北口灯"));
    QCOMPARE(saved->lamps.first().phaseId, networkPlan.phases.at(1).id);
    const TROVA_NET::RoadSceneSignalPlan &plan = saved->signalControl.plans.first();
    QCOMPARE(plan.controllerId, 1);
    // Inheriting copies the plan into the scene with the phase ids unchanged, so the network's
    // first phase can be compared with the scene's by id.
    QCOMPARE(plan.phases.first().id, networkPlan.phases.first().id);
    QVERIFY(plan.phases.first().lampIds.contains(networkLamp));
}

// Supplies main() and the application object that the host's window needs. The moc output is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestReferenceHostElements)
#include "tst_referencehostelements.moc"
