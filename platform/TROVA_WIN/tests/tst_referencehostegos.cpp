#include "ControllerProcess.h"
#include "EgoCommandCheck.h"
#include "EvaluationItems.h"
#include "HostAgentAdmission.h"
#include "HostAgentGateway.h"
#include "ReferenceHostWindow.h"
#include "RoadConnector.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "RoadSignalLamp.h"
#include "RoadSignalPlan.h"
#include "RunEvaluationRules.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkInterface>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

using namespace TrovaAutoHostProtocol;
using ReferenceHostWindow::message;
using ReferenceHostWindow::succeeded;
using ReferenceHostWindow::value;

namespace {

constexpr qint64 EgoRouteId = 9001;
// A short ego route of scene 1, which a continuous scene runs twice.
constexpr qint64 ShortRouteId = 9002;
// Ego routes of scene 1 on the other three approaches.
constexpr qint64 SideRouteIds[] = {9003, 9004, 9005};

QVariantMap egoPayload(const QString &name, const QVariant &port, qint64 id = 0)
{
    return {{ExternalEgoItem::Id, id},
            {ExternalEgoItem::Name, name},
            {ExternalEgoItem::LengthMeters, 4.5},
            {ExternalEgoItem::WidthMeters, 1.9},
            {ExternalEgoItem::HeightMeters, 1.5},
            {ExternalEgoItem::MaxSpeedKmh, 100},
            {ExternalEgoItem::MaxAcceleration, 3},
            {ExternalEgoItem::MaxDeceleration, -6},
            {ExternalEgoItem::RemoteHost, "127.0.0.1"},
            {ExternalEgoItem::RemotePort, port},
            {ExternalEgoItem::ControlTimeoutMs, 500},
            {ExternalEgoItem::ReconnectIntervalMs, 1000}};
}

// The ego route of that scene driven by that vehicle under test.
QVariantList assignment(qint64 externalEgoId, qint64 routeId = EgoRouteId, qint64 sceneId = 1)
{
    return {QVariantMap{{EgoAssignment::FragmentSceneId, sceneId},
                        {EgoAssignment::RoutingId, routeId},
                        {EgoAssignment::ExternalEgoId, externalEgoId}}};
}

// The result's vehicle item of the vehicle under test of that name.
QJsonObject vehicleItem(const QJsonObject &result, const QString &name)
{
    for (const QJsonValue &v : result.value("vehicleItems").toArray()) {
        if (v.toObject().value("vehicleName").toString() == name)
            return v.toObject();
    }
    return {};
}

// The types of the key events of that vehicle.
QStringList eventTypes(const QJsonObject &result, const QString &vehicleId)
{
    QStringList types;
    for (const QJsonValue &e : result.value("eventItems").toArray()) {
        if (e.toObject().value("vehicleId").toString() == vehicleId)
            types << e.toObject().value("type").toString();
    }
    return types;
}

QJsonObject entryOf(const QJsonObject &quality, const char *key, const QString &vehicleName)
{
    for (const QJsonValue &v : quality.value(QLatin1String(key)).toArray()) {
        if (v.toObject().value("vehicleName").toString() == vehicleName)
            return v.toObject();
    }
    return {};
}

// A live run of the assignments' scene whose result, evaluated, goes to
// that folder.
QVariantMap evaluatedLiveRun(const QVariantList &assignments, const QString &output)
{
    const qint64 sceneId = assignments.first().toMap().value(EgoAssignment::FragmentSceneId).toLongLong();
    return {{Payload::Mode, RunMode::Live},
            {Payload::SelectedSceneId, QStringLiteral("scene:%1").arg(sceneId)},
            {Payload::EgoAssignments, assignments},
            {Payload::ResultOutputConfig, QVariantMap{{ResultOutput::Directory, output},
                                                      {ResultOutput::Enabled, true},
                                                      {ResultOutput::EvaluationEnabled, true},
                                                      {ResultOutput::AutoFinalize, true}}}};
}

// The folder of the run's result once it is written, within the time-out;
// empty when it is not.
QString resultArchive(ReferenceHostWindow::Host &host, int timeoutMs)
{
    const auto archive = [&] { return value(host.snapshot(), Snapshot::ResultArchivePath).toString(); };
    return QTest::qWaitFor([&] { return !archive().isEmpty(); }, timeoutMs) ? archive() : QString();
}

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A blocking loopback socket of its own thread, with timeouts on both ways.
int connectLoopback(int port, int timeoutMs)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the request on a connection of its own (from any thread): whether
// the answer line holds a result.
bool answeredWithResult(int port, const QByteArray &request)
{
    const int fd = connectLoopback(port, 5000);
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    char byte = 0;
    QByteArray reply;
    while (byte != '\n' && ::recv(fd, &byte, 1, 0) == 1)
        reply += byte;
    ::close(fd);
    return QJsonDocument::fromJson(reply).object().contains(QLatin1String("result"));
}


// A local account of the test's own: a uid nobody on the machine uses (the
// kernel needs no entry of the password file for it); 0 for none found.
uid_t unusedUid(uid_t from)
{
    for (uid_t uid = from; uid < from + 1000; ++uid) {
        if (!::getpwuid(uid))
            return uid;
    }
    return 0;
}

// A process of that account that holds that many connections to the port
// without a word and reopens each one the other end closes, until killed;
// its pid, 0 when there is none.
pid_t churnAs(uid_t uid, int port, int connections)
{
    // Made before the fork: the child of a threaded process must not allocate.
    std::vector<pollfd> held(size_t(connections), pollfd{-1, POLLIN, 0});
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid > 0 ? pid : 0;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
        ::_exit(1);
    for (;;) {
        for (pollfd &each : held) {
            if (each.fd < 0)
                each.fd = connectLoopback(port, 1000);
        }
        ::poll(held.data(), held.size(), 100);
        for (pollfd &each : held) {
            if (each.fd >= 0 && each.revents != 0) {
                ::close(each.fd);
                each.fd = -1;
            }
        }
    }
}

// A scene on the road of judgedRoad (east along y = 0, its lamp at x = 200).
struct JudgedScene
{
    // The ego route's ends (x, metres).
    double egoFrom = 0;
    double egoTo = 0;
    // A car's route from there, on which it stands for good with its
    // front at `carStandsAt`; 0 for none.
    double carFrom = 0;
    double carStandsAt = 0;
};
} // namespace

Q_DECLARE_METATYPE(JudgedScene)

// The reference host's vehicles under test: the user's records in the
// network's file, the link to a controller program, keyboard driving in a
// run and the local gateway for agents.
class TestReferenceHostEgos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordsAreKeptInTheFileWithHistory();
    void unusableRecordsAreRefused_data();
    void unusableRecordsAreRefused();
    void linkToTheSampleControllerDrivesALiveRun();
    void restartedControllerIsReconnected_data();
    void restartedControllerIsReconnected();
    void drivenEgoDrivesEveryFragmentsRoute();
    void misbehavingControllersCloseTheLink_data();
    void misbehavingControllersCloseTheLink();
    void silentControllerStopsItsVehicle();
    void commandsBeyondReasonAreRefused_data();
    void commandsBeyondReasonAreRefused();
    void controllersEarnTheirOwnVerdict_data();
    void controllersEarnTheirOwnVerdict();
    void verdictsStandAgainstWindowStalls_data();
    void verdictsStandAgainstWindowStalls();
    void closeCallsAndLampsStandAgainstWindowStalls_data();
    void closeCallsAndLampsStandAgainstWindowStalls();
    void everyAssignedVehicleGetsItsPlace_data();
    void everyAssignedVehicleGetsItsPlace();
    void keyboardDrivesAPlacedVehicle();
    void placedVehicleIsNamedByItsSlot();
    void gatewayNeedsTheTokenAndListensOnLoopbackOnly();
    void twoGatewaysKeepTheirOwnTokenFiles();
    void floodingClientLeavesOthersServed();
    void idleConnectionsLeaveAgentsServed();
    void churningAccountsLeaveAgentsAndTheWindow_data();
    void churningAccountsLeaveAgentsAndTheWindow();
    void admissionKeepsAgentsAndBoundsEachAccount();
    void malformedRequestsAreNamedInChinese();

private:
    // A saved crossroads with traffic (vehicles per hour on each approach)
    // and ego routes in scene 1.
    QString network(qreal vehiclesPerHour = 60, int durationSec = 3600);
    QVariantMap item(ReferenceHostWindow::Host &host, qint64 id);
    QVariantMap vehicle(ReferenceHostWindow::Host &host, bool external);
    // The vehicle driven from the keyboard in that slot.
    QVariantMap keyboardVehicle(ReferenceHostWindow::Host &host, const QString &slot);
    qint64 createEgo(ReferenceHostWindow::Host &host, int port, const QString &name = QStringLiteral("算法车"),
                     int controlTimeoutMs = 500);
    // A user vehicle of the controller on that port, tested until its link
    // is online; 0 when it does not get online.
    qint64 onlineEgo(ReferenceHostWindow::Host &host, int port);
    QString linkState(ReferenceHostWindow::Host &host, qint64 id);
    // A straight road east along y = 0 to a lamp at x = 200, across a
    // junction on from x = 210 to 400, without traffic of its own, saved
    // for runs of that duration; its lamp shows green for the first 8 s,
    // amber to 11 s, then red to 48 s. Its one scene (`sceneId`) has the
    // ego route (`egoRouteId`) and the car of `scene`. Empty when it
    // cannot be saved.
    QString judgedRoad(int durationSec, const JudgedScene &scene, qint64 *sceneId, qint64 *egoRouteId);
    // What a controller earned in a run beside the window's stalls, and
    // what it saw of the run (its report).
    struct StalledRun
    {
        QJsonObject result;
        QJsonObject quality;
        QJsonObject own;
        QJsonObject seen;
    };
    // Runs the scripted controller of that mode (and profile) for the
    // route of the network file's scene, in a live run that ends on its own after `runSec`, while the window's
    // thread stands still for 2.5 s, 6 s and 1.2 s; `during` looks at the
    // host 10 s in. Checks that no stall is charged to the controller and
    // that every frame from the first step on reached it.
    void runBesideStalls(const QString &mode, const QString &profile, const QString &path, qint64 sceneId,
                         qint64 routeId, int runSec, const std::function<void(ReferenceHostWindow::Host &)> &during,
                         StalledRun *run);

    QTemporaryDir mDir;
    QPointF mRouteStart;
    QPointF mRouteEnd;
    QPointF mShortEnd;
    QString mContinuousKey;
    // The verdict of the first run of the sane controller beside stalls.
    QJsonObject mSaneVerdict;
};

void TestReferenceHostEgos::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mDir.filePath(QStringLiteral("runtime"))));
    QVERIFY(QDir().mkpath(mDir.filePath(QStringLiteral("runtime"))));
    QFile::setPermissions(mDir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString TestReferenceHostEgos::network(qreal vehiclesPerHour, int durationSec)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadRunSettings settings = net.runSettings();
    settings.durationSec = durationSec;
    net.setRunSettings(settings);
    TROVA_NET::RoadNetSamples::addFlows(net, vehiclesPerHour);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net);
    TROVA_NET::RoadFragmentScene scene = net.sceneLibrary().fragmentScenes().first();
    const QVector<QPointF> line = net.links().first()->lanes().first()->centerLine();
    TROVA_NET::RoadSceneRoute route;
    route.id = EgoRouteId;
    route.name = QStringLiteral("主车路径");
    route.kind = TROVA_NET::RoadParticipantKind::Ego;
    route.level = TROVA_NET::RoadRouteLevel::Link;
    TROVA_NET::RoadSceneWaypoint start;
    start.position = line.first();
    start.desiredSpeedKmh = 30;
    TROVA_NET::RoadSceneWaypoint end = start;
    end.position = line.last();
    route.waypoints = {start, end};
    route.path = line;
    scene.routes.append(route);
    const QLineF first(line[0], line[1]);
    TROVA_NET::RoadSceneRoute shortRoute = route;
    shortRoute.id = ShortRouteId;
    shortRoute.name = QStringLiteral("短主车路径");
    shortRoute.path = {line.first(), first.pointAt(std::min(1.0, 40 / first.length()))};
    shortRoute.waypoints.last().position = shortRoute.path.last();
    scene.routes.append(shortRoute);
    // Approaches 2 to 4 (the crossroads' links go approach, exit, ...).
    for (int k = 0; k < 3; ++k) {
        TROVA_NET::RoadSceneRoute side = route;
        side.id = SideRouteIds[k];
        side.name = QStringLiteral("侧向主车路径 %1").arg(k + 1);
        side.path = net.links()[2 * (k + 1)]->lanes().first()->centerLine();
        side.waypoints.first().position = side.path.first();
        side.waypoints.last().position = side.path.last();
        scene.routes.append(side);
    }
    net.sceneLibrary().updateFragmentScene(scene);
    mRouteStart = line.first();
    mRouteEnd = line.last();
    mShortEnd = shortRoute.path.last();
    TROVA_NET::RoadContinuousScene twice;
    twice.name = QStringLiteral("两遍");
    twice.segments = {{scene.id, 0, ShortRouteId}, {scene.id, 0, ShortRouteId}};
    const TROVA_NET::RoadContinuousScene *continuous = net.sceneLibrary().addContinuousScene(twice);
    mContinuousKey = continuous ? QStringLiteral("continuous:%1").arg(continuous->id) : QString();
    const QString path = mDir.filePath(QStringLiteral("egos.trova"));
    return TROVA_NET::RoadNetFile::save(net, path) ? path : QString();
}

QVariantMap TestReferenceHostEgos::item(ReferenceHostWindow::Host &host, qint64 id)
{
    const QVariantMap answer = host.run(Command::ExternalCommunicationStatus);
    for (const QVariant &entry : value(value(answer, Answer::Data).toMap(), AnswerData::Items).toList()) {
        if (entry.toMap().value(ExternalEgoItem::Id).toLongLong() == id)
            return entry.toMap();
    }
    return {};
}

QVariantMap TestReferenceHostEgos::vehicle(ReferenceHostWindow::Host &host, bool external)
{
    const QVariantMap snapshot = host.window.trovaAutoRuntimeSnapshotForUi();
    for (const QVariant &entry : value(snapshot, Snapshot::VehicleItems).toList()) {
        if (entry.toMap().value(VehicleItem::External).toBool() == external)
            return entry.toMap();
    }
    return {};
}

QVariantMap TestReferenceHostEgos::keyboardVehicle(ReferenceHostWindow::Host &host, const QString &slot)
{
    const QVariantMap snapshot = host.window.trovaAutoRuntimeSnapshotForUi();
    for (const QVariant &entry : value(snapshot, Snapshot::VehicleItems).toList()) {
        if (entry.toMap().value(VehicleItem::ManualDriveSlot).toString() == slot)
            return entry.toMap();
    }
    return {};
}

qint64 TestReferenceHostEgos::createEgo(ReferenceHostWindow::Host &host, int port, const QString &name,
                                        int controlTimeoutMs)
{
    QVariantMap payload = egoPayload(name, port);
    payload.insert(ExternalEgoItem::ControlTimeoutMs, controlTimeoutMs);
    const QVariantMap created = host.run(Command::ExternalEgoCreate, payload);
    if (!succeeded(created))
        qWarning("%s", qPrintable(message(created)));
    return host.window.trovaAutoWorkspaceSnapshot()
        .value(Snapshot::ExternalEgoItems)
        .toList()
        .last()
        .toMap()
        .value(ExternalEgoItem::Id)
        .toLongLong();
}

qint64 TestReferenceHostEgos::onlineEgo(ReferenceHostWindow::Host &host, int port)
{
    const qint64 id = createEgo(host, port);
    const bool online =
        succeeded(host.run(Command::ExternalCommunicationTest, {{EgoPayload::ExternalEgoId, id}}))
        && QTest::qWaitFor([&] { return linkState(host, id) == QLatin1String(LinkState::Online); }, 5000);
    return online ? id : 0;
}

QString TestReferenceHostEgos::linkState(ReferenceHostWindow::Host &host, qint64 id)
{
    return item(host, id).value(ExternalEgoItem::CommunicationState).toString();
}

void TestReferenceHostEgos::recordsAreKeptInTheFileWithHistory()
{
    const QString path = network();
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    // The four built-ins come first, read-only.
    QVariantList items = host.list(Snapshot::ExternalEgoItems);
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[2].toMap().value(ExternalEgoItem::ManualDriveSlot).toString(), QStringLiteral("A"));
    QVERIFY(!succeeded(host.run(Command::ExternalEgoUpdate, egoPayload("x", 6202, -1))));

    const QVariantMap created = host.run(Command::ExternalEgoCreate, egoPayload(QStringLiteral("算法车"), 6202));
    QVERIFY2(succeeded(created), qPrintable(message(created)));
    QVERIFY(value(created, Answer::RefreshSnapshot).toBool());
    items = host.list(Snapshot::ExternalEgoItems);
    QCOMPARE(items.size(), 5);
    const QVariantMap ego = items.last().toMap();
    QCOMPARE(ego.value(ExternalEgoItem::Id).toLongLong(), 1);
    QCOMPARE(ego.value(ExternalEgoItem::MaxDeceleration).toDouble(), 6.0);
    QCOMPARE(ego.value(ExternalEgoItem::CommunicationState).toString(), QStringLiteral("idle"));
    QCOMPARE(host.history().value(History::UndoLabel).toString(), QStringLiteral("撤销：新增被测车辆"));

    QVERIFY(succeeded(host.run(Command::ExternalEgoUpdate, egoPayload(QStringLiteral("算法车 2"), 6203, 1))));
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(host.list(Snapshot::ExternalEgoItems).last().toMap().value(ExternalEgoItem::RemotePort).toInt(), 6202);
    QVERIFY(succeeded(host.run(Command::FileSaveNet)));

    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, saved));
    QCOMPARE(saved.externalEgos().size(), 1);
    QCOMPARE(saved.externalEgos().first().name, QStringLiteral("算法车"));

    QVERIFY(succeeded(host.run(Command::ExternalEgoRemove, {{ExternalEgoItem::Id, 1}})));
    QCOMPARE(host.list(Snapshot::ExternalEgoItems).size(), 4);
    QVERIFY(succeeded(host.run(Command::HistoryUndo)));
    QCOMPARE(host.list(Snapshot::ExternalEgoItems).size(), 5);
}

void TestReferenceHostEgos::unusableRecordsAreRefused_data()
{
    QTest::addColumn<QVariantMap>("payload");
    QTest::addColumn<QString>("reason");
    QVariantMap noPort = egoPayload(QStringLiteral("车"), 1);
    noPort.remove(ExternalEgoItem::RemotePort);
    QTest::newRow("missing port") << noPort << QStringLiteral("请填写控制程序的端口（1—65535）。");
    QTest::newRow("port 0") << egoPayload(QStringLiteral("车"), 0) << QStringLiteral("端口 0 无效，须为 1—65535。");
    QTest::newRow("port 65536") << egoPayload(QStringLiteral("车"), 65536)
                                << QStringLiteral("端口 65536 无效，须为 1—65535。");
    QVariantMap host = egoPayload(QStringLiteral("车"), 6202);
    host.insert(ExternalEgoItem::RemoteHost, "controller.example");
    QTest::newRow("not an address") << host << QStringLiteral("服务端地址“controller.example”不是有效的 IPv4 地址。");
    QVariantMap fast = egoPayload(QStringLiteral("车"), 6202);
    fast.insert(ExternalEgoItem::MaxSpeedKmh, 1e308);
    QTest::newRow("1e308 km/h") << fast
                                << QStringLiteral("被测车辆配置无效：被测车辆“车”的最大速度为 1e+308 km/h；须不超过 1000 km/h。");
    QTest::newRow("built-in's name") << egoPayload(QStringLiteral(" 虚拟小客车（WSAD控制） "), 6202)
                                     << QStringLiteral("名称“虚拟小客车（WSAD控制）”与内置车辆重复。");
}

void TestReferenceHostEgos::unusableRecordsAreRefused()
{
    QFETCH(QVariantMap, payload);
    QFETCH(QString, reason);
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const QVariantMap answer = host.run(Command::ExternalEgoCreate, payload);
    QVERIFY(!succeeded(answer));
    QCOMPARE(message(answer), reason);
    QCOMPARE(host.list(Snapshot::ExternalEgoItems).size(), 4);
}

void TestReferenceHostEgos::linkToTheSampleControllerDrivesALiveRun()
{
    ControllerProcess controller;
    QVERIFY(controller.start(ControllerProcess::sample()));
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const qint64 id = createEgo(host, controller.port());

    // A test connects and shakes hands without a run.
    QVERIFY(succeeded(host.run(Command::ExternalCommunicationTest, {{EgoPayload::ExternalEgoId, id}})));
    QTRY_COMPARE_WITH_TIMEOUT(item(host, id).value(ExternalEgoItem::CommunicationState).toString(),
                              QStringLiteral("online"), 5000);
    const QVariantMap online = item(host, id);
    QVERIFY(online.value(ExternalEgoItem::AlgorithmOnline).toBool());
    QCOMPARE(online.value(ExternalEgoItem::SelectedControlModeText).toString(), QStringLiteral("世界速度控制"));
    QVERIFY(online.value(ExternalEgoItem::CommunicationHeartbeatRttMs).toDouble() >= 0);

    // Assigned to the ego route of a live run, it drives along the route.
    const QString output = mDir.filePath(QStringLiteral("sample-controller"));
    const QVariantMap started = host.run(Command::SimLiveStart, evaluatedLiveRun(assignment(id), output));
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    QTRY_VERIFY_WITH_TIMEOUT(item(host, id).value(ExternalEgoItem::ControlEffective).toBool(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(vehicle(host, true).value(VehicleItem::Speed).toDouble() > 3, 5000);
    const QVariantMap ego = vehicle(host, true);
    QCOMPARE(ego.value(VehicleItem::Name).toString(), QStringLiteral("算法车"));
    QCOMPARE(ego.value(VehicleItem::Role).toString(), QStringLiteral("ego"));
    QCOMPARE(item(host, id).value(ExternalEgoItem::CommunicationState).toString(), QStringLiteral("running"));
    // A busy machine: the host's thread held up now and then, its frames
    // late and its answers applied late.
    for (int stall = 0; stall < 4; ++stall) {
        QThread::msleep(200);
        QTest::qWait(900);
    }
    QVERIFY(succeeded(host.run(Command::SimStop)));
    QTRY_COMPARE_WITH_TIMEOUT(item(host, id).value(ExternalEgoItem::CommunicationState).toString(),
                              QStringLiteral("online"), 3000);

    // Within the comfort rules all the same: no comfort event, comfort 100.
    QString resultPath;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QDirIterator found(output, {QStringLiteral("评价结果.json")}, QDir::Files, QDirIterator::Subdirectories);
            resultPath = found.hasNext() ? found.next() : QString();
            return !resultPath.isEmpty();
        }(),
        30000);
    const QJsonObject result = QJsonDocument::fromJson(readAll(resultPath)).object();
    const QJsonObject judged = result.value("vehicleItems").toArray().first().toObject();
    for (const QJsonValue &d : judged.value("dimensionItems").toArray()) {
        if (d.toObject().value("id").toString() == QLatin1String("comfort"))
            QCOMPARE(d.toObject().value("score").toDouble(), 100.0);
    }
    static const QStringList comfort{"longitudinalAcceleration",
                                     "longitudinalJerk",
                                     "lateralAcceleration",
                                     "lateralJerk",
                                     "yawRate",
                                     "vehicleLimit"};
    for (const QJsonValue &event : result.value("eventItems").toArray())
        QVERIFY2(!comfort.contains(event.toObject().value("type").toString()),
                 qPrintable(event.toObject().value("description").toString()));
}

// A link once online comes back at the vehicle's reconnect interval when
// its controller stops and starts again: without a run, after one (a stall
// of the host after the run leaves it online first), and during one, where
// the vehicle then goes on along its route, not back to its start. A link
// stopped on purpose stays closed.
void TestReferenceHostEgos::restartedControllerIsReconnected_data()
{
    QTest::addColumn<QString>("run");
    QTest::newRow("without a run") << "none";
    QTest::newRow("after a run") << "after";
    QTest::newRow("during a run") << "during";
}

void TestReferenceHostEgos::restartedControllerIsReconnected()
{
    QFETCH(QString, run);
    const bool duringRun = run == QLatin1String("during");
    const int port = freePort();
    auto controller = std::make_unique<ControllerProcess>();
    QVERIFY(controller->start(ControllerProcess::sample(port)));
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const qint64 id = onlineEgo(host, port);
    QVERIFY(id > 0);
    const auto state = [&] { return linkState(host, id); };
    // How far the vehicle is from its route's end; infinite while it is not
    // on the road.
    const auto toEnd = [&] {
        const QVariantMap ego = vehicle(host, true);
        if (ego.isEmpty())
            return qInf();
        return QLineF(QPointF(ego.value(VehicleItem::X).toDouble(), ego.value(VehicleItem::Y).toDouble()), mRouteEnd)
            .length();
    };
    if (run != QLatin1String("none")) {
        QVERIFY(succeeded(host.run(Command::SimLiveStart, {{Payload::Mode, RunMode::Live},
                                                          {Payload::SelectedSceneId, "scene:1"},
                                                          {Payload::EgoAssignments, assignment(id)}})));
        QTRY_VERIFY_WITH_TIMEOUT(item(host, id).value(ExternalEgoItem::ControlEffective).toBool(), 5000);
    }
    if (run == QLatin1String("after")) {
        QVERIFY(succeeded(host.run(Command::SimStop)));
        QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("online"), 3000);
        // The host's thread busy beyond the heartbeat time-out, as with
        // writing a long run's result.
        QThread::msleep(3500);
        QTest::qWait(300);
        QCOMPARE(state(), QStringLiteral("online"));
    }
    // Well past the look-ahead of the controller's route follower.
    if (duringRun)
        QTRY_VERIFY_WITH_TIMEOUT(toEnd() < QLineF(mRouteStart, mRouteEnd).length() - 25, 15000);

    controller.reset();
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("reconnecting"), 5000);
    QVERIFY(item(host, id).value(ExternalEgoItem::CommunicationStatusText).toString().endsWith(
        QStringLiteral("1000 ms 后重连。")));
    // Its attempts while the controller is away fail, and it keeps trying;
    // a test meanwhile finds the controller away and goes on trying (the
    // link, on a thread of its own, may have found it away already).
    QTest::qWait(2500);
    QCOMPARE(state(), QStringLiteral("reconnecting"));
    const QVariantMap tested = host.run(Command::ExternalCommunicationTest, {{EgoPayload::ExternalEgoId, id}});
    QVERIFY(succeeded(tested));
    QVERIFY2(message(tested).startsWith(QStringLiteral("正在连接")), qPrintable(message(tested)));
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("reconnecting"), 2000);

    controller = std::make_unique<ControllerProcess>();
    QVERIFY(controller->start(ControllerProcess::sample(port)));
    if (duringRun) {
        QTRY_VERIFY_WITH_TIMEOUT(item(host, id).value(ExternalEgoItem::ControlEffective).toBool(), 4000);
        QCOMPARE(state(), QStringLiteral("running"));
        const double restartedAt = toEnd();
        double farthest = restartedAt;
        QElapsedTimer clock;
        clock.start();
        while (toEnd() > restartedAt - 10 && clock.elapsed() < 10000) {
            farthest = std::max(farthest, toEnd());
            QTest::qWait(50);
        }
        QVERIFY2(toEnd() <= restartedAt - 10, qPrintable(QString::number(toEnd())));
        QVERIFY2(farthest < restartedAt + 1, qPrintable(QString::number(farthest)));
        QVERIFY(succeeded(host.run(Command::SimStop)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(state(), QStringLiteral("online"), 4000);

    QVERIFY(succeeded(host.run(Command::ExternalCommunicationStop, {{EgoPayload::ExternalEgoId, id}})));
    QCOMPARE(state(), QStringLiteral("stopped"));
    QTest::qWait(1500);
    QCOMPARE(state(), QStringLiteral("stopped"));
}

// A continuous scene that runs scene 1's short ego route twice, driven by
// the sample controller: the vehicle drives the route to its end, and in
// the second fragment it stands at the route's start again and drives it.
void TestReferenceHostEgos::drivenEgoDrivesEveryFragmentsRoute()
{
    ControllerProcess controller;
    QVERIFY(controller.start(ControllerProcess::sample()));
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    QVERIFY(!mContinuousKey.isEmpty());
    const qint64 id = createEgo(host, controller.port());
    const QVariantMap segment{{EgoAssignment::FragmentSceneId, 1},
                              {EgoAssignment::RoutingId, ShortRouteId},
                              {EgoAssignment::ExternalEgoId, id}};
    const QVariantMap started =
        host.run(Command::SimLiveStart, {{Payload::Mode, RunMode::Live},
                                         {Payload::SelectedSceneId, mContinuousKey},
                                         {Payload::EgoAssignments, QVariantList{segment, segment}}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    const auto at = [&] {
        const QVariantMap ego = vehicle(host, true);
        return QPointF(ego.value(VehicleItem::X).toDouble(), ego.value(VehicleItem::Y).toDouble());
    };
    const auto position = [&] {
        return value(value(host.window.trovaAutoRuntimeSnapshotForUi(), Snapshot::ContinuousRuntime).toMap(),
                     ContinuousRuntime::SegmentPosition)
            .toInt();
    };
    QTRY_VERIFY_WITH_TIMEOUT(QLineF(at(), mShortEnd).length() < 5, 20000);
    QCOMPARE(position(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(position(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QLineF(at(), mRouteStart).length() < 3, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(QLineF(at(), mRouteStart).length() > 10, 15000);
    QVERIFY(succeeded(host.run(Command::SimStop)));
}

void TestReferenceHostEgos::misbehavingControllersCloseTheLink_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("error");
    QTest::newRow("wrong version") << "version" << QStringLiteral("协议版本 2 不受支持（应为 1）。");
    QTest::newRow("sequence backwards") << "backwards" << QStringLiteral("消息序号 4 重复或倒退（上一条为 5）。");
    QTest::newRow("oversize frame") << "oversize"
                                    << QStringLiteral("帧长度 4194305 无效（须为 1 到 4194304 字节）。");
    QTest::newRow("silence past the time-out") << "silent"
                                               << QStringLiteral("心跳超时（3000 ms 未收到控制程序的心跳）。");
}

void TestReferenceHostEgos::misbehavingControllersCloseTheLink()
{
    QFETCH(QString, mode);
    QFETCH(QString, error);
    ControllerProcess controller;
    QVERIFY(controller.start(ControllerProcess::misbehaving(mode)));
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const qint64 id = createEgo(host, controller.port());
    QVERIFY(succeeded(host.run(Command::ExternalCommunicationTest, {{EgoPayload::ExternalEgoId, id}})));
    QTRY_COMPARE_WITH_TIMEOUT(item(host, id).value(ExternalEgoItem::CommunicationState).toString(),
                              QStringLiteral("error"), 6000);
    const QVariantMap closed = item(host, id);
    QCOMPARE(closed.value(ExternalEgoItem::CommunicationLastError).toString(), error);
    QVERIFY(!closed.value(ExternalEgoItem::CommunicationConnected).toBool());
    QVERIFY(!closed.value(ExternalEgoItem::AlgorithmOnline).toBool());
}

void TestReferenceHostEgos::silentControllerStopsItsVehicle()
{
    ControllerProcess controller;
    QVERIFY(controller.start(ControllerProcess::misbehaving(QStringLiteral("mute"))));
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const qint64 id = createEgo(host, controller.port());
    QVERIFY(succeeded(host.run(
        Command::SimLiveStart,
        {{Payload::Mode, RunMode::Live},
         {Payload::SelectedSceneId, "scene:1"},
         {Payload::EgoAssignments,
          assignment(id)}})));
    QTRY_VERIFY_WITH_TIMEOUT(vehicle(host, true).value(VehicleItem::Speed).toDouble() > 2, 6000);
    // The controller falls silent: past the control time-out the vehicle
    // brakes to a stop, past the heartbeat time-out the link closes.
    QTRY_COMPARE_WITH_TIMEOUT(vehicle(host, true).value(VehicleItem::Speed).toDouble(), 0.0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(item(host, id).value(ExternalEgoItem::CommunicationState).toString(),
                              QStringLiteral("reconnecting"), 6000);
    QVERIFY(succeeded(host.run(Command::SimStop)));
}

// What a control frame may ask, for a vehicle of 100 km/h top speed on a
// network reaching 0..1000 m each way, standing at (10, 20) with steps of
// 0.1 s: finite numbers within reach, a pose within a step's drive at the
// top speed (2.78 m and a metre for rounding), speeds up to the top speed
// (and rounding), accelerations up to 15 m/s².
void TestReferenceHostEgos::commandsBeyondReasonAreRefused_data()
{
    using EgoProtocol::ControlMode;
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QString>("refusal");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double top = 100 / 3.6;
    // Position: x, y, yaw, speed, acceleration.
    QTest::newRow("pose") << int(ControlMode::Position) << QVector<double>{10, 20, 0.5, 10, -3} << QString();
    QTest::newRow("pose, NaN yaw") << int(ControlMode::Position) << QVector<double>{10, 20, nan, 10, 0}
                                   << QStringLiteral("航向角为 nan，不是有限数值。");
    QTest::newRow("pose a step's drive away")
        << int(ControlMode::Position) << QVector<double>{10, 23.7, 0, 27, 0} << QString();
    QTest::newRow("pose jumped to the route's end")
        << int(ControlMode::Position) << QVector<double>{340, 20, 0, 10, 0}
        << QStringLiteral("位置距上一位置 330 m，超过本车一步（0.1 s）以最高速度所能行驶的 3.77778 m。");
    QTest::newRow("pose five route points on")
        << int(ControlMode::Position) << QVector<double>{10, 28, 0, 10, 0}
        << QStringLiteral("位置距上一位置 8 m，超过本车一步（0.1 s）以最高速度所能行驶的 3.77778 m。");
    QTest::newRow("pose off the network") << int(ControlMode::Position) << QVector<double>{10, 1e7, 0, 10, 0}
                                          << QStringLiteral("位置 (10, 1e+07) 超出路网范围。");
    QTest::newRow("pose, speed beyond the top") << int(ControlMode::Position) << QVector<double>{10, 20, 0, 40, 0}
                                                << QStringLiteral("速度 40 m/s 超过本车最高速度 27.7778 m/s。");
    QTest::newRow("pose, 1e308 acceleration") << int(ControlMode::Position) << QVector<double>{10, 20, 0, 10, 1e308}
                                              << QStringLiteral("加速度 1e+308 m/s² 超出车辆可能的范围（±15 m/s²）。");
    // World velocity: x, y.
    QTest::newRow("velocity at the top, rounded") << int(ControlMode::WorldVelocity)
                                                  << QVector<double>{0, top + 0.04} << QString();
    QTest::newRow("velocity beyond the top") << int(ControlMode::WorldVelocity) << QVector<double>{20, 20}
                                             << QStringLiteral("速度 28.2843 m/s 超过本车最高速度 27.7778 m/s。");
    QTest::newRow("velocity -inf") << int(ControlMode::WorldVelocity) << QVector<double>{-inf, 0}
                                   << QStringLiteral("速度 x 分量为 -inf，不是有限数值。");
    // Body acceleration: lateral, longitudinal.
    QTest::newRow("hard braking") << int(ControlMode::BodyAcceleration) << QVector<double>{0, -14} << QString();
    QTest::newRow("beyond any vehicle") << int(ControlMode::BodyAcceleration) << QVector<double>{16, 0}
                                        << QStringLiteral("加速度 16 m/s² 超出车辆可能的范围（±15 m/s²）。");
    QTest::newRow("NaN longitudinal") << int(ControlMode::BodyAcceleration) << QVector<double>{0, nan}
                                      << QStringLiteral("纵向加速度为 nan，不是有限数值。");
}

void TestReferenceHostEgos::commandsBeyondReasonAreRefused()
{
    using EgoProtocol::ControlMode;
    QFETCH(int, mode);
    QFETCH(QVector<double>, values);
    QFETCH(QString, refusal);
    EgoProtocol::Incoming control;
    control.commandKind = ControlMode(mode);
    switch (control.commandKind) {
    case ControlMode::Position:
        control.position.x = values[0];
        control.position.y = values[1];
        control.position.yaw = values[2];
        control.speed = values[3];
        control.acceleration = values[4];
        break;
    case ControlMode::WorldVelocity:
        control.velocityX = values[0];
        control.velocityY = values[1];
        break;
    default:
        control.lateralAcceleration = values[0];
        control.longitudinalAcceleration = values[1];
        break;
    }
    const QPointF standing(10, 20);
    QCOMPARE(EgoCommandCheck::problem(control, QRectF(0, 0, 1000, 1000), 100 / 3.6, &standing, 0.1), refusal);
}

// Controllers of our own on the protocol, each in a live run with traffic,
// and the verdict each earns. The vehicle "算法车" ramps up at 2 m/s² of
// simulation time: every frame reaches it and the next frame shows each of
// its commands applied (none skipped), however busy the machine or late
// its answers (the run waits and says so), and it earns no comfort event.
// A controller sending NaN, infinite or huge values beside it has those
// refused and named in the data quality, and spoils neither its verdict nor
// the traffic. One killed, or stalled after half a frame, is named in the
// data quality with the time it went away.
void TestReferenceHostEgos::controllersEarnTheirOwnVerdict_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<qint64>("runMs");
    QTest::newRow("velocity ramp on a busy machine") << "ramp" << true << qint64(6000);
    QTest::newRow("late answers hold the run") << "slow" << false << qint64(3000);
    QTest::newRow("NaN and infinity beside a sane one") << "nan" << false << qint64(8000);
    QTest::newRow("controller killed mid-run") << "kill" << false << qint64(4000);
    QTest::newRow("controller stalled after half a frame") << "half" << false << qint64(5000);
}

void TestReferenceHostEgos::controllersEarnTheirOwnVerdict()
{
    QFETCH(QString, mode);
    QFETCH(bool, busy);
    QFETCH(qint64, runMs);
    const QString name = QStringLiteral("算法车");
    const QString other = QStringLiteral("坏算法车");
    const QString report = mDir.filePath(QStringLiteral("%1.report").arg(mode));
    const QString otherReport = mDir.filePath(QStringLiteral("%1-other.report").arg(mode));
    QFile::remove(report);
    QFile::remove(otherReport);
    // The NaN controller drives beside a sane one; the others drive alone.
    const QString ownMode = mode == QLatin1String("nan") || mode == QLatin1String("kill") ? QStringLiteral("ramp") : mode;
    auto controller = std::make_unique<ControllerProcess>();
    QVERIFY(controller->start(ControllerProcess::scripted(ownMode, report)));
    ControllerProcess bad;
    if (mode == QLatin1String("nan"))
        QVERIFY(bad.start(ControllerProcess::scripted(mode, otherReport)));

    ReferenceHostWindow::Host host;
    const QString path = network(600);
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    // A busy machine may hold an answer back for a while: only the stalled
    // controller is to reach its time-out.
    const int timeoutMs = mode == QLatin1String("half") ? 500 : 5000;
    const qint64 id = createEgo(host, controller->port(), name, timeoutMs);
    QVariantList assignments = assignment(id);
    if (bad.port() > 0)
        assignments += assignment(createEgo(host, bad.port(), other, timeoutMs), SideRouteIds[0]);
    std::vector<std::unique_ptr<QProcess>> load;
    for (int i = 0; busy && i < 8; ++i) {
        load.push_back(std::make_unique<QProcess>());
        load.back()->start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("while True: pass")});
    }
    const QString output = mDir.filePath(QStringLiteral("verdicts-%1").arg(mode));
    const QVariantMap started = host.run(Command::SimLiveStart, evaluatedLiveRun(assignments, output));
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    const auto simulated = [&](qint64 ms) {
        return QTest::qWaitFor(
            [&] { return value(host.window.trovaAutoRuntimeSnapshotForUi(), Snapshot::SimulationTimeMs).toLongLong() >= ms; },
            60000);
    };
    if (mode == QLatin1String("kill")) {
        QVERIFY(simulated(runMs / 2));
        controller.reset();
    }
    QVERIFY(simulated(runMs));
    QVERIFY(succeeded(host.run(Command::SimStop)));
    for (const std::unique_ptr<QProcess> &busyProcess : load) {
        busyProcess->kill();
        busyProcess->waitForFinished();
    }
    const QString archive = resultArchive(host, 30000);
    QVERIFY(!archive.isEmpty());
    const QByteArray json = readAll(archive + QStringLiteral("/评价结果.json"));
    const QJsonObject result = QJsonDocument::fromJson(json).object();
    const QJsonObject quality = result.value("quality").toObject();
    const QJsonObject own = vehicleItem(result, name);
    QVERIFY2(!own.isEmpty(), json.constData());
    const QStringList ownEvents = eventTypes(result, own.value("vehicleId").toString());
    QVERIFY(!own.value("collision").toBool());
    // No figure of hundreds of digits anywhere: the JSON, the report.
    const QRegularExpression longNumber(QStringLiteral("\\d{20}"));
    QVERIFY(!QString::fromUtf8(json).contains(longNumber));
    QVERIFY(!QString::fromUtf8(readAll(archive + QStringLiteral("/评价报告.html"))).contains(longNumber));

    if (mode == QLatin1String("kill") || mode == QLatin1String("half")) {
        QCOMPARE(quality.value("level").toString(), QStringLiteral("warning"));
        const QJsonObject loss = entryOf(quality, "controlLosses", name);
        QVERIFY2(!loss.isEmpty(), json.constData());
        QVERIFY(loss.value("simulationTimeMs").toDouble() > 0);
        if (mode == QLatin1String("half"))
            QVERIFY2(loss.value("reason").toString().contains(QStringLiteral("控制超时")),
                     QJsonDocument(quality).toJson().constData());
        QVERIFY(QJsonDocument(quality.value("warnings").toArray()).toJson().contains(name.toUtf8()));
        return;
    }
    // Every frame came, each command showed applied in the next.
    QJsonObject seen = QJsonDocument::fromJson(readAll(report)).object();
    QVERIFY2(seen.value("frames").toInt() > 10, readAll(report).constData());
    QCOMPARE(seen.value("gaps").toInt(), 0);
    QCOMPARE(seen.value("unapplied").toInt(), 0);
    for (const char *comfort : {"longitudinalAcceleration", "longitudinalJerk", "lateralAcceleration", "lateralJerk",
                                "yawRate"})
        QVERIFY2(!ownEvents.contains(QLatin1String(comfort)), qPrintable(ownEvents.join(' ')));
    QVERIFY(entryOf(quality, "controlLosses", name).isEmpty());
    if (mode == QLatin1String("slow")) {
        const QJsonObject waits = entryOf(quality, "controlWaits", name);
        QVERIFY2(waits.value("steps").toInt() > 0, json.constData());
        QCOMPARE(quality.value("level").toString(), QStringLiteral("warning"));
    }
    if (mode == QLatin1String("nan")) {
        QVERIFY(!ownEvents.contains(QStringLiteral("collision")));
        QVERIFY(result.value("summary").toObject().value("backgroundMotorVehicleCount").toDouble() > 0);
        const QJsonObject badSeen = QJsonDocument::fromJson(readAll(otherReport)).object();
        QVERIFY(badSeen.value("badSent").toInt() > 0);
        const QJsonObject refused = entryOf(quality, "controlRefusals", other);
        QVERIFY2(refused.value("count").toInt() > 0, json.constData());
        QVERIFY(refused.value("count").toInt() <= badSeen.value("badSent").toInt());
        QVERIFY(entryOf(quality, "controlRefusals", name).isEmpty());
        // Its vehicle kept its last valid command.
        QCOMPARE(badSeen.value("unapplied").toInt(), 0);
        const QJsonObject bad = vehicleItem(result, other);
        QVERIFY(!bad.value("collision").toBool());
    }
}

// Controllers of our own through the host, in runs of 25 simulated seconds
// with traffic, while the window's thread stands still for 2.5 s, 6 s and
// 1.2 s (TROVA_WIN_STALL_WINDOW) and the control time-out is 1 s: the
// verdict each earns. The sane one drives its route as the sample controller does,
// from the first frame at 0 s, sees every frame, loses no control and is
// charged no part of a stall: three runs give it the same verdict. One
// that puts its vehicle at the route's end each frame, or 5 m on (50 m/s
// for a top speed of 100 km/h), has each such pose refused and counted, its
// vehicle stays where it was driven to, and it does not pass.
void TestReferenceHostEgos::verdictsStandAgainstWindowStalls_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("sane, run 1") << "route";
    QTest::newRow("sane, run 2") << "route";
    QTest::newRow("sane, run 3") << "route";
    QTest::newRow("teleporting to the route's end") << "teleport";
    QTest::newRow("five metres a frame") << "five";
}

void TestReferenceHostEgos::runBesideStalls(const QString &mode, const QString &profile, const QString &path,
                                            qint64 sceneId, qint64 routeId, int runSec,
                                            const std::function<void(ReferenceHostWindow::Host &)> &during,
                                            StalledRun *run)
{
    const QString name = QStringLiteral("算法车");
    const QString report = mDir.filePath(QStringLiteral("stalls-%1.report").arg(QTest::currentDataTag()));
    QFile::remove(report);
    ControllerProcess controller;
    QVERIFY(controller.start(ControllerProcess::scripted(mode, report, profile)));
    constexpr int ShortestStallMs = 1200;
    qputenv("TROVA_WIN_STALL_WINDOW", QByteArray("30:2500,120:6000,200:") + QByteArray::number(ShortestStallMs));
    const auto unstall = qScopeGuard([] { qunsetenv("TROVA_WIN_STALL_WINDOW"); });
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    const qint64 id = createEgo(host, controller.port(), name, 1000);
    const QString output = mDir.filePath(QStringLiteral("stalls-%1").arg(QTest::currentDataTag()));
    const QVariantMap started =
        host.run(Command::SimLiveStart, evaluatedLiveRun(assignment(id, routeId, sceneId), output));
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    QTRY_VERIFY_WITH_TIMEOUT(
        value(host.window.trovaAutoRuntimeSnapshotForUi(), Snapshot::SimulationTimeMs).toLongLong() >= 10000, 120000);
    if (during)
        during(host);
    // The run ends on its own at its duration.
    const QString archive = resultArchive(host, 180000);
    QVERIFY(!archive.isEmpty());
    const QByteArray json = readAll(archive + QStringLiteral("/评价结果.json"));
    run->result = QJsonDocument::fromJson(json).object();
    run->quality = run->result.value("quality").toObject();
    run->own = vehicleItem(run->result, name);
    QVERIFY2(!run->own.isEmpty(), json.constData());
    run->seen = QJsonDocument::fromJson(readAll(report)).object();
    const QByteArray qualityText = QJsonDocument(run->quality).toJson();

    // No stall of the window is the controller's: no loss, no wait of its.
    QVERIFY2(entryOf(run->quality, "controlLosses", name).isEmpty(), qualityText.constData());
    const QJsonObject waits = entryOf(run->quality, "controlWaits", name);
    QVERIFY2(waits.value("longestMs").toDouble() < ShortestStallMs, QJsonDocument(waits).toJson().constData());
    // Every frame from the first step on reached it.
    QCOMPARE(run->seen.value("firstMs").toInt(-1), 0);
    QCOMPARE(run->seen.value("gaps").toInt(), 0);
    QVERIFY2(run->seen.value("frames").toInt() >= runSec * 10 - 1, readAll(report).constData());
}

void TestReferenceHostEgos::verdictsStandAgainstWindowStalls()
{
    QFETCH(QString, mode);
    constexpr int RunSec = 25;
    // Where the vehicle stands 10 s in, from its start.
    QLineF standingAfter10s;
    const auto standing = [&](ReferenceHostWindow::Host &host) {
        const QVariantMap ego = vehicle(host, true);
        standingAfter10s =
            QLineF(mRouteStart, QPointF(ego.value(VehicleItem::X).toDouble(), ego.value(VehicleItem::Y).toDouble()));
    };
    StalledRun run;
    runBesideStalls(mode, QString(), network(600, RunSec), 1, EgoRouteId, RunSec, standing, &run);
    if (QTest::currentTestFailed())
        return;
    const QJsonObject &own = run.own;
    const QByteArray qualityText = QJsonDocument(run.quality).toJson();
    const QJsonObject refused = entryOf(run.quality, "controlRefusals", own.value("vehicleName").toString());
    if (mode == QLatin1String("route")) {
        QVERIFY2(refused.isEmpty(), qualityText.constData());
        QJsonObject verdict;
        for (const char *key : {"passed", "collision", "score", "judgement", "durationSeconds", "dimensionItems"})
            verdict.insert(QLatin1String(key), own.value(QLatin1String(key)));
        if (mSaneVerdict.isEmpty())
            mSaneVerdict = verdict;
        else
            QVERIFY2(verdict == mSaneVerdict, QJsonDocument(verdict).toJson().constData());
        return;
    }
    // Each jump refused and counted (the last may have come after the end).
    const int jumps = run.seen.value("badSent").toInt();
    QVERIFY2(refused.value("count").toInt() >= jumps - 1 && refused.value("count").toInt() <= jumps,
             qualityText.constData());
    QVERIFY(refused.value("first").toArray().first().toString().contains(QStringLiteral("超过本车一步")));
    QCOMPARE(standingAfter10s.length(), 0.0);
    QVERIFY2(!own.value("passed").toBool(), QJsonDocument(own).toJson().constData());
}

QString TestReferenceHostEgos::judgedRoad(int durationSec, const JudgedScene &scene, qint64 *sceneId,
                                          qint64 *egoRouteId)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadLink *in = net.addLink({{0, 0}, {200, 0}});
    TROVA_NET::RoadLink *out = net.addLink({{210, 0}, {400, 0}});
    for (TROVA_NET::RoadLink *link : {in, out})
        net.addLane(link->id(), 3.5);
    const TROVA_NET::RoadConnector *junction = net.addConnector(in->id(), out->id());
    net.addLaneConnector(junction->id(), in->lanes()[0]->id(), out->lanes()[0]->id());
    // Vehicle types without traffic.
    TROVA_NET::RoadNetSamples::addFlows(net, 0);
    const qint64 lamp = net.addSignalLampOnLane(in->lanes()[0]->id(), in->lanes()[0]->length())->id();
    TROVA_NET::RoadSignalPlan plan;
    plan.name = QStringLiteral("东行先行");
    plan.phases = {TROVA_NET::RoadSignalPlan::Phase{0, QStringLiteral("东行"), {}, {lamp}},
                   TROVA_NET::RoadSignalPlan::Phase{0, QStringLiteral("横向"), {}, {}}};
    plan.runInTurn({{8, 3, 2}, {30, 3, 2}});
    net.addSignalPlan(plan);
    TROVA_NET::RoadRunSettings settings = net.runSettings();
    settings.durationSec = durationSec;
    net.setRunSettings(settings);

    // A route east along the road, across the junction where it goes on.
    const auto east = [](double from, double to) {
        QVector<QPointF> path{{from, 0}};
        if (to > 200)
            path << QPointF(200, 0) << QPointF(210, 0);
        path << QPointF(to, 0);
        return path;
    };
    TROVA_NET::RoadSceneRoute ego;
    ego.name = QStringLiteral("东行主车");
    ego.kind = TROVA_NET::RoadParticipantKind::Ego;
    ego.path = east(scene.egoFrom, scene.egoTo);
    TROVA_NET::RoadSceneWaypoint start;
    start.position = ego.path.first();
    start.desiredSpeedKmh = 40;
    TROVA_NET::RoadSceneWaypoint end = start;
    end.position = ego.path.last();
    ego.waypoints = {start, end};
    QVector<TROVA_NET::RoadSceneRoute> routes{ego};
    if (scene.carStandsAt > 0) {
        TROVA_NET::RoadSceneRoute car = ego;
        car.name = QStringLiteral("停驶车");
        car.kind = TROVA_NET::RoadParticipantKind::Motor;
        for (const TROVA_NET::RoadVehicleType &type : net.vehicleTypes()) {
            if (type.name == QLatin1String("Car"))
                car.vehicleTypeId = type.id;
        }
        car.path = east(scene.carFrom, 190);
        TROVA_NET::RoadSceneWaypoint stand = start;
        stand.position = {scene.carStandsAt, 0};
        stand.stopTimeSec = 999;
        car.waypoints = {start, stand, end};
        car.waypoints.first().position = car.path.first();
        car.waypoints.last().position = car.path.last();
        routes << car;
    }
    QString error;
    const TROVA_NET::RoadFragmentScene *made = net.sceneLibrary().addFragmentScene(
        TROVA_NET::RoadFragmentScene::draft(QStringLiteral("判定"), 0, 0, routes), &error);
    if (!made) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    *sceneId = made->id;
    *egoRouteId = made->routes.first().id;
    const QString path = mDir.filePath(QStringLiteral("judged-%1.trova").arg(QTest::currentDataTag()));
    return TROVA_NET::RoadNetFile::save(net, path) ? path : QString();
}

// The evaluation's close calls and lamps, end to end: a controller that
// follows a scripted speed in position control on a road of its own, whose
// lamp shows green for 8 s, amber to 11 s and then red, while the window's
// thread stalls as above. It runs into a standing car at 12 m/s (its time
// to collision falls below the limit before the touch); backs up to 0.1 m
// of the car standing behind it (which did not close that gap); is 30 m
// short of the line at 4 m/s when amber comes on and speeds up to 12 m/s,
// crossing half a second into red (it could have stopped); or drives its route
// across the line 2.3 s into red and nothing else.
void TestReferenceHostEgos::closeCallsAndLampsStandAgainstWindowStalls_data()
{
    QTest::addColumn<JudgedScene>("scene");
    // [seconds, m/s] points of the profile, and the clearance at which it
    // halts before what is in its way.
    QTest::addColumn<QString>("speeds");
    QTest::addColumn<double>("floor");
    QTest::addColumn<int>("runSec");
    QTest::addColumn<int>("collisions");
    QTest::addColumn<int>("redLights");
    QTest::addColumn<QString>("judgement");
    // The close call's event (its measure below its limit) before any
    // touch; empty for none.
    QTest::addColumn<QString>("closeCall");
    const QString none;
    QTest::newRow("rear-end into a standing car")
        << JudgedScene{40, 190, 100, 106} << "[[3, 0], [7.8, 12]]" << -0.3 << 15 << 1 << 0 << "未通过 · 检测到碰撞"
        << "ttc";
    QTest::newRow("reverse into the follower")
        << JudgedScene{100, 190, 60, 94.75} << "[[12, 0], [13, -0.5]]" << 0.1 << 22 << 0 << 0 << "未通过 · 未完成任务"
        << "clearance";
    QTest::newRow("speeding up from amber into red")
        << JudgedScene{143.75, 247} << "[[0, 0], [4, 4], [8, 4], [11.2, 12], [13, 12], [17.8, 0]]" << 0.0 << 20 << 0
        << 1 << "未通过 · 闯红灯" << none;
    QTest::newRow("red only") << JudgedScene{177.75, 240} << "[[8, 0], [12, 6], [17.83, 6], [21.83, 0]]" << 0.0 << 24
                              << 0 << 1 << "未通过 · 闯红灯" << none;
}

void TestReferenceHostEgos::closeCallsAndLampsStandAgainstWindowStalls()
{
    QFETCH(JudgedScene, scene);
    QFETCH(QString, speeds);
    QFETCH(double, floor);
    QFETCH(int, runSec);
    QFETCH(int, collisions);
    QFETCH(int, redLights);
    QFETCH(QString, judgement);
    QFETCH(QString, closeCall);
    qint64 sceneId = 0;
    qint64 routeId = 0;
    const QString path = judgedRoad(runSec, scene, &sceneId, &routeId);
    QVERIFY(!path.isEmpty());
    const QString profile = QStringLiteral(R"({"speeds": %1, "floor": %2})").arg(speeds).arg(floor);
    StalledRun run;
    runBesideStalls(QStringLiteral("profile"), profile, path, sceneId, routeId, runSec, {}, &run);
    if (QTest::currentTestFailed())
        return;
    const QJsonObject &own = run.own;
    const QByteArray ownText = QJsonDocument(own).toJson();
    QVERIFY2(entryOf(run.quality, "controlRefusals", own.value("vehicleName").toString()).isEmpty(),
             QJsonDocument(run.quality).toJson().constData());
    QCOMPARE(EvaluationItems::metricOf(own, "collision").value("value").toInt(), collisions);
    QCOMPARE(EvaluationItems::metricOf(own, "redLight").value("value").toInt(), redLights);
    QCOMPARE(own.value("judgement").toString(), judgement);
    QVERIFY(!own.value("passed").toBool());
    if (closeCall.isEmpty())
        return;
    namespace Limits = TROVA_MODEL::RunEvaluationLimits;
    const bool ttc = closeCall == QLatin1String("ttc");
    const QJsonObject close = EvaluationItems::metricOf(own, ttc ? "minimumTtc" : "minimumClearance");
    QVERIFY2(close.value("value").toDouble() < (ttc ? Limits::TtcSec : Limits::ClearanceM), ownText.constData());
    QVERIFY2(close.value("score").toDouble() < 100, ownText.constData());
    // Its event, against the other car, came before any touch.
    const QString ownId = own.value("vehicleId").toString();
    double closeAt = -1;
    double touchAt = qInf();
    for (const QJsonValue &e : run.result.value("eventItems").toArray()) {
        const QJsonObject event = e.toObject();
        if (event.value("vehicleId").toString() != ownId)
            continue;
        const double at = event.value("simulationTimeMs").toDouble();
        if (event.value("type").toString() == closeCall && closeAt < 0) {
            closeAt = at;
            QVERIFY(!event.value("otherVehicleId").toString().isEmpty());
        }
        if (event.value("type").toString() == QLatin1String("collision"))
            touchAt = std::min(touchAt, at);
    }
    QVERIFY2(closeAt >= 0, qPrintable(eventTypes(run.result, ownId).join(' ')));
    QVERIFY(closeAt < touchAt);
}

// Eight vehicles under test for four ego routes, two each, or one user
// vehicle for two routes: the start is refused naming those left out.
// Four for four start.
void TestReferenceHostEgos::everyAssignedVehicleGetsItsPlace_data()
{
    // Assignment i: vehicle "车 <vehicles[i]>" for route routes[i].
    QTest::addColumn<QVector<int>>("routes");
    QTest::addColumn<QVector<int>>("vehicles");
    QTest::addColumn<QStringList>("leftOut");
    QTest::newRow("two for each route") << QVector<int>{0, 0, 1, 1, 2, 2, 3, 3} << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8}
                                        << QStringList{"车 2", "车 4", "车 6", "车 8"};
    QTest::newRow("one vehicle for two routes") << QVector<int>{0, 1, 2, 3} << QVector<int>{1, 2, 3, 3}
                                                << QStringList{"车 3"};
    QTest::newRow("one for each route") << QVector<int>{0, 1, 2, 3} << QVector<int>{1, 2, 3, 4} << QStringList();
}

void TestReferenceHostEgos::everyAssignedVehicleGetsItsPlace()
{
    QFETCH(QVector<int>, routes);
    QFETCH(QVector<int>, vehicles);
    QFETCH(QStringList, leftOut);
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const qint64 routeIds[] = {EgoRouteId, SideRouteIds[0], SideRouteIds[1], SideRouteIds[2]};
    const int count = *std::max_element(vehicles.cbegin(), vehicles.cend());
    QVector<qint64> ids;
    for (int n = 1; n <= count; ++n)
        ids << createEgo(host, freePort(), QStringLiteral("车 %1").arg(n));
    QVariantList assignments;
    for (int i = 0; i < routes.size(); ++i)
        assignments += assignment(ids[vehicles[i] - 1], routeIds[routes[i]]);
    const QVariantMap answer = host.run(Command::SimLiveStart, {{Payload::Mode, RunMode::Live},
                                                               {Payload::SelectedSceneId, "scene:1"},
                                                               {Payload::EgoAssignments, assignments}});
    if (leftOut.isEmpty()) {
        QVERIFY2(succeeded(answer), qPrintable(message(answer)));
        QVERIFY(succeeded(host.run(Command::SimStop)));
        return;
    }
    QVERIFY(!succeeded(answer));
    QVERIFY(!value(host.snapshot(), Snapshot::SimulationRunning).toBool());
    for (int n = 1; n <= count; ++n) {
        const QString vehicle = QStringLiteral("车 %1").arg(n);
        QVERIFY2(message(answer).contains(QStringLiteral("“%1”").arg(vehicle)) == leftOut.contains(vehicle),
                 qPrintable(message(answer)));
    }
}

void TestReferenceHostEgos::keyboardDrivesAPlacedVehicle()
{
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    // The ego route driven by the arrow keys' car: slot B's vehicle stands
    // at the route's start.
    QVERIFY(succeeded(host.run(Command::SimPreviewStart,
                               {{Payload::SimulationMultiplier, 1},
                                {Payload::SelectedSceneId, "scene:1"},
                                {Payload::EgoAssignments, assignment(BuiltinEgo::KeyboardCarB)}})));
    const QVariantMap snapshot = host.window.trovaAutoRuntimeSnapshotForUi();
    const QVariantMap slotB = value(snapshot, Snapshot::ManualDrive).toMap().value("slotB").toMap();
    QCOMPARE(slotB.value("state").toString(), QStringLiteral("driving"));
    QTRY_VERIFY_WITH_TIMEOUT(!keyboardVehicle(host, "B").isEmpty(), 2000);
    QVERIFY(QLineF(QPointF(keyboardVehicle(host, "B").value(VehicleItem::X).toDouble(),
                           keyboardVehicle(host, "B").value(VehicleItem::Y).toDouble()),
                   mRouteStart)
                .length()
            < 0.5);
    const QVariantMap tokens{{EgoPayload::ProjectSessionToken, value(snapshot, Snapshot::ProjectSessionToken)},
                             {EgoPayload::RunGeneration, value(snapshot, Snapshot::RunGeneration)}};

    // A command of another run is refused.
    QVariantMap stale = tokens;
    stale.insert(EgoPayload::RunGeneration, 99);
    QVERIFY(!succeeded(host.run(Command::ManualDriveArm, stale)));

    QVariantMap answer = host.run(Command::ManualDriveArm, tokens);
    QVERIFY(value(value(answer, Answer::Data).toMap(), Snapshot::ManualDrive).toMap().value("placementArmed").toBool());
    QVariantMap place = tokens;
    place.insert({{EgoPayload::Slot, "A"}, {EgoPayload::SceneX, mRouteEnd.x()}, {EgoPayload::SceneY, mRouteEnd.y()}});
    QVariantMap offRoad = place;
    offRoad.insert(EgoPayload::SceneX, 1e6);
    QCOMPARE(message(host.run(Command::ManualDrivePlace, offRoad)), QStringLiteral("请在车道上放置手动驾驶车辆。"));
    answer = host.run(Command::ManualDrivePlace, place);
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    const QVariantMap state = value(value(answer, Answer::Data).toMap(), Snapshot::ManualDrive).toMap();
    QVERIFY(state.value("inputEnabled").toBool());
    QCOMPARE(state.value("slotA").toMap().value("state").toString(), QStringLiteral("driving"));

    QTRY_VERIFY_WITH_TIMEOUT(!keyboardVehicle(host, "A").isEmpty(), 2000);
    const QPointF start(keyboardVehicle(host, "A").value(VehicleItem::X).toDouble(),
                        keyboardVehicle(host, "A").value(VehicleItem::Y).toDouble());
    QVariantMap key = tokens;
    key.insert({{EgoPayload::Key, int(Qt::Key_W)}, {EgoPayload::Pressed, true}});
    QVERIFY(succeeded(host.run(Command::ManualDriveKey, key)));
    QTRY_VERIFY_WITH_TIMEOUT(keyboardVehicle(host, "A").value(VehicleItem::Speed).toDouble() > 2, 3000);
    QCOMPARE(keyboardVehicle(host, "A").value(VehicleItem::ManualDriveSlot).toString(), QStringLiteral("A"));
    const QPointF moved(keyboardVehicle(host, "A").value(VehicleItem::X).toDouble(),
                        keyboardVehicle(host, "A").value(VehicleItem::Y).toDouble());
    QVERIFY(QLineF(start, moved).length() > 0.5);
    // The arrow keys drive slot B's car.
    key.insert(EgoPayload::Key, int(Qt::Key_Up));
    QVERIFY(succeeded(host.run(Command::ManualDriveKey, key)));
    QTRY_VERIFY_WITH_TIMEOUT(keyboardVehicle(host, "B").value(VehicleItem::Speed).toDouble() > 1, 3000);

    // Letting go of every key (no run identifiers needed) stops the throttle.
    QVERIFY(succeeded(host.run(Command::ManualDriveNeutralize)));
    key.insert({{EgoPayload::Key, int(Qt::Key_S)}, {EgoPayload::Pressed, true}});
    QVERIFY(succeeded(host.run(Command::ManualDriveKey, key)));
    QTRY_COMPARE_WITH_TIMEOUT(keyboardVehicle(host, "A").value(VehicleItem::Speed).toDouble(), 0.0, 3000);
    QVERIFY(succeeded(host.run(Command::SimStop)));
}

// A car put on the road with "手动驾驶" beside the keyboard's ego: the
// result names it by its slot, and it has no route to complete.
void TestReferenceHostEgos::placedVehicleIsNamedByItsSlot()
{
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const QString output = mDir.filePath(QStringLiteral("placed"));
    QVERIFY(succeeded(host.run(Command::SimPreviewStart,
                               {{Payload::SimulationMultiplier, 1},
                                {Payload::SelectedSceneId, "scene:1"},
                                {Payload::EgoAssignments, assignment(BuiltinEgo::KeyboardCarB)},
                                {Payload::ResultOutputConfig, QVariantMap{{ResultOutput::Directory, output},
                                                                          {ResultOutput::Enabled, true},
                                                                          {ResultOutput::EvaluationEnabled, true},
                                                                          {ResultOutput::AutoFinalize, true}}}})));
    const QVariantMap snapshot = host.window.trovaAutoRuntimeSnapshotForUi();
    QVariantMap place{{EgoPayload::ProjectSessionToken, value(snapshot, Snapshot::ProjectSessionToken)},
                      {EgoPayload::RunGeneration, value(snapshot, Snapshot::RunGeneration)}};
    QVERIFY(succeeded(host.run(Command::ManualDriveArm, place)));
    place.insert({{EgoPayload::Slot, "A"}, {EgoPayload::SceneX, mRouteEnd.x()}, {EgoPayload::SceneY, mRouteEnd.y()}});
    QVERIFY(succeeded(host.run(Command::ManualDrivePlace, place)));
    QTRY_VERIFY_WITH_TIMEOUT(!keyboardVehicle(host, "A").isEmpty(), 2000);
    const QString placedId = QString::number(keyboardVehicle(host, "A").value(VehicleItem::RawId).toLongLong());
    QTest::qWait(500);
    QVERIFY(succeeded(host.run(Command::SimStop)));
    const auto resultFile = [&output](const QString &name) {
        QDirIterator found(output, {name}, QDir::Files, QDirIterator::Subdirectories);
        return found.hasNext() ? found.next() : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(!resultFile(QStringLiteral("评价报告.html")).isEmpty(), 30000);

    const QJsonArray vehicles = QJsonDocument::fromJson(readAll(resultFile(QStringLiteral("评价结果.json"))))
                                    .object()
                                    .value("vehicleItems")
                                    .toArray();
    QStringList names;
    for (const QJsonValue &v : vehicles) {
        const QJsonObject item = v.toObject();
        names << item.value("vehicleName").toString();
        if (item.value("vehicleId").toString() != placedId)
            continue;
        for (const QJsonValue &d : item.value("dimensionItems").toArray()) {
            for (const QJsonValue &m : d.toObject().value("metricItems").toArray()) {
                if (m.toObject().value("id").toString() == QLatin1String("missionCompletion"))
                    QVERIFY(!m.toObject().value("available").toBool());
            }
        }
    }
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("手动驾驶 A"), QStringLiteral("虚拟小客车（方向键控制）")}));
    QVERIFY(readAll(resultFile(QStringLiteral("评价参与者.csv")))
                .contains(QStringLiteral("%1,ego,driven,0,,-3,手动驾驶 A,").arg(placedId).toUtf8()));
    QVERIFY(QString::fromUtf8(readAll(resultFile(QStringLiteral("评价报告.html"))))
                .contains(QStringLiteral("手动驾驶 A（ID：%1）").arg(placedId)));
}

void TestReferenceHostEgos::gatewayNeedsTheTokenAndListensOnLoopbackOnly()
{
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    QVERIFY(!succeeded(host.run(Command::AutomationGatewayConfigure, {{AgentGateway::Enabled, true}, {AgentGateway::Port, 0}})));
    const int port = freePort();
    const QVariantMap answer =
        host.run(Command::AutomationGatewayConfigure, {{AgentGateway::Enabled, true}, {AgentGateway::Port, port}});
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    const QVariantMap status = value(answer, Answer::Data).toMap();
    QCOMPARE(status.value(AgentGateway::Address).toString(), QStringLiteral("127.0.0.1"));
    QVERIFY(status.value(AgentGateway::Listening).toBool());

    // The token is the user's alone.
    QFile tokenFile(status.value(AgentGateway::TokenFile).toString());
    QCOMPARE(tokenFile.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                        | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(tokenFile.open(QIODevice::ReadOnly));
    const QByteArray token = tokenFile.readAll();

    // The host answers on this thread: the test waits with its event loop.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(port));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
    const auto ask = [&](const QJsonObject &request) {
        client.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        for (int i = 0; i < 300 && !client.canReadLine(); ++i)
            QTest::qWait(10);
        return QJsonDocument::fromJson(client.readLine()).object();
    };
    QCOMPARE(ask({{"id", 1}, {"method", "run.state"}}).value("error").toString(), QStringLiteral("令牌缺失或无效。"));
    QCOMPARE(ask({{"id", 2}, {"method", "run.state"}, {"token", "wrong"}}).value("error").toString(),
             QStringLiteral("令牌缺失或无效。"));
    const QJsonObject state = ask({{"id", 3}, {"method", "run.state"}, {"token", QString::fromUtf8(token)}});
    QCOMPARE(state.value("id").toInt(), 3);
    QVERIFY(state.value("result").toObject().contains(QLatin1String(Snapshot::SimulationRunning)));
    QTRY_COMPARE(value(host.run(Command::AutomationGatewayStatus), Answer::Data).toMap().value(AgentGateway::Clients).toInt(), 1);

    // Not reachable through any other address of the machine.
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket outside;
        outside.connectToHost(address, quint16(port));
        QTest::qWait(300);
        QVERIFY(outside.state() != QAbstractSocket::ConnectedState);
    }

    QVERIFY(succeeded(host.run(Command::AutomationGatewayConfigure, {{AgentGateway::Enabled, false}, {AgentGateway::Port, port}})));
    QVERIFY(!tokenFile.exists());
}


// Two hosts of one user: each gateway has its own token, and closing one
// leaves the other's file and clients alone.
void TestReferenceHostEgos::twoGatewaysKeepTheirOwnTokenFiles()
{
    const auto methods = [](const QString &, const QVariantMap &, QVariantMap *) { return true; };
    HostAgentGateway first(methods);
    const int firstPort = freePort();
    QCOMPARE(first.configure(true, firstPort), QString());
    const QString firstFile = first.status().value(AgentGateway::TokenFile).toString();
    const QByteArray firstToken = readAll(firstFile);
    QVERIFY(!firstToken.isEmpty());
    {
        HostAgentGateway second(methods);
        // The port is taken: refused, and the first's file is untouched.
        QVERIFY(second.configure(true, firstPort).contains(QString::number(firstPort)));
        QCOMPARE(readAll(firstFile), firstToken);
        QCOMPARE(second.configure(true, freePort()), QString());
        const QString secondFile = second.status().value(AgentGateway::TokenFile).toString();
        QVERIFY(secondFile != firstFile);
        QVERIFY(!readAll(secondFile).isEmpty());
        QVERIFY(readAll(secondFile) != firstToken);
        QCOMPARE(readAll(firstFile), firstToken);
        QCOMPARE(second.configure(false, 0), QString());
        QVERIFY(!QFile::exists(secondFile));
        QCOMPARE(second.configure(true, freePort()), QString());
    }
    QCOMPARE(readAll(firstFile), firstToken);
    QVERIFY(first.status().value(AgentGateway::Listening).toBool());
    QCOMPARE(first.configure(false, 0), QString());
    QVERIFY(!QFile::exists(firstFile));
}

// A client that sends requests without end and reads nothing is closed; an
// honest client is answered meanwhile, and the window's thread keeps turning.
void TestReferenceHostEgos::floodingClientLeavesOthersServed()
{
    ReferenceHostWindow::Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, network()}})));
    const int port = freePort();
    const QVariantMap answer =
        host.run(Command::AutomationGatewayConfigure, {{AgentGateway::Enabled, true}, {AgentGateway::Port, port}});
    QVERIFY2(succeeded(answer), qPrintable(message(answer)));
    const QByteArray token = readAll(value(answer, Answer::Data).toMap().value(AgentGateway::TokenFile).toString());
    const QByteArray request = R"({"id":1,"method":"run.state","token":")" + token + "\"}\n";

    std::atomic<bool> flooderClosed{false};
    std::atomic<bool> stop{false};
    std::thread flooder([&] {
        const int fd = connectLoopback(port, 200);
        QByteArray burst;
        for (int i = 0; i < 64; ++i)
            burst += request;
        while (!stop) {
            if (::send(fd, burst.constData(), size_t(burst.size()), MSG_NOSIGNAL) < 0 && errno != EAGAIN
                && errno != EWOULDBLOCK) {
                flooderClosed = true;
                break;
            }
        }
        ::close(fd);
    });
    std::atomic<bool> honestAnswered{false};
    std::thread honest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        honestAnswered = answeredWithResult(port, request);
    });

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestTurn = 0;
    while (!(flooderClosed && honestAnswered) && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        longestTurn = qMax(longestTurn, clock.elapsed() - last);
        last = clock.elapsed();
    }
    stop = true;
    flooder.join();
    honest.join();
    qInfo("longest turn of the event loop during the flood: %lld ms", longestTurn);
    QVERIFY(honestAnswered);
    QVERIFY(flooderClosed);
    QTRY_COMPARE(value(host.run(Command::AutomationGatewayStatus), Answer::Data).toMap().value(AgentGateway::Clients).toInt(), 0);
}

// Connections that never send a byte, more than the gateway holds: an agent
// with the token is answered at once, and the silent ones are closed within
// seconds.
void TestReferenceHostEgos::idleConnectionsLeaveAgentsServed()
{
    HostAgentGateway gateway([](const QString &, const QVariantMap &, QVariantMap *) { return true; });
    const int port = freePort();
    QCOMPARE(gateway.configure(true, port), QString());
    const QByteArray token = readAll(gateway.status().value(AgentGateway::TokenFile).toString());
    std::vector<int> idle;
    for (int i = 0; i < 24; ++i)
        idle.push_back(connectLoopback(port, 200));
    QTest::qWait(300);

    std::atomic<bool> answered{false};
    std::thread agent([&] {
        answered = answeredWithResult(port, R"({"id":7,"method":"run.state","token":")" + token + "\"}\n");
    });
    QElapsedTimer clock;
    clock.start();
    while (!answered && clock.elapsed() < 2500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    agent.join();
    QVERIFY(answered);
    QVERIFY(gateway.status().value(AgentGateway::Clients).toInt() <= 16);
    QTRY_COMPARE_WITH_TIMEOUT(gateway.status().value(AgentGateway::Clients).toInt(), 0, 6000);
    for (const int fd : idle)
        ::close(fd);
}

void TestReferenceHostEgos::churningAccountsLeaveAgentsAndTheWindow_data()
{
    QTest::addColumn<int>("accounts");
    QTest::newRow("one account of 20") << 1;
    QTest::newRow("two accounts of 20") << 2;
}

// Other local accounts hold 20 connections each without the token and
// reopen every one the gateway closes; an agent with the token asks once a
// second and is served every time, while a timer on the window's thread
// measures how long the thread is held.
void TestReferenceHostEgos::churningAccountsLeaveAgentsAndTheWindow()
{
    QFETCH(int, accounts);
    if (::geteuid() != 0)
        QSKIP("Acting as other local accounts needs root.");
    HostAgentGateway gateway([](const QString &, const QVariantMap &, QVariantMap *) { return true; });
    const int port = freePort();
    QCOMPARE(gateway.configure(true, port), QString());
    const QByteArray token = readAll(gateway.status().value(AgentGateway::TokenFile).toString());

    std::vector<pid_t> churners;
    const auto stopChurners = qScopeGuard([&churners] {
        for (const pid_t pid : churners) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    });
    uid_t uid = 61000;
    for (int i = 0; i < accounts; ++i) {
        uid = unusedUid(uid + 1);
        const pid_t pid = uid ? churnAs(uid, port, 20) : 0;
        if (!pid)
            QSKIP("No process of another local account could be started.");
        churners.push_back(pid);
    }
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    int mostClients = 0;
    QTimer ticks;
    ticks.setInterval(10);
    connect(&ticks, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
        mostClients = qMax(mostClients, gateway.status().value(AgentGateway::Clients).toInt());
    });
    ticks.start();
    QTest::qWait(500);
    for (const pid_t pid : churners) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            QSKIP("The process of another local account could not take its account.");
    }

    constexpr int Asks = 5;
    std::atomic<int> served{0};
    std::atomic<bool> done{false};
    std::thread agent([&] {
        const QByteArray request = R"({"id":7,"method":"run.state","token":")" + token + "\"}\n";
        for (int i = 0; i < Asks; ++i) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            served += answeredWithResult(port, request) ? 1 : 0;
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    agent.join();
    qInfo("%d account(s) of 20 churning connections: the agent served %d of %d times, the window's thread held "
          "at most %lld ms",
          accounts, int(served), Asks, longestGap);
    QCOMPARE(int(served), Asks);
    // The accounts did fill the gateway, each to its share.
    QVERIFY(mostClients >= qMin(16, 8 * accounts));
}

void TestReferenceHostEgos::admissionKeepsAgentsAndBoundsEachAccount()
{
    // Two per account, four in all; an account at its share may take the
    // place of its own once per 100 ms.
    HostAgentAdmission admission(4, 2, 100);
    quintptr displaced = 0;
    QVERIFY(admission.admit(1, "A", 0, &displaced) && displaced == 0);
    QVERIFY(admission.admit(2, "A", 0, &displaced) && displaced == 0);
    QVERIFY(admission.admit(3, "A", 0, &displaced));
    QCOMPARE(displaced, quintptr(1));
    // Reopening what was closed for it gets it nowhere.
    QVERIFY(!admission.admit(4, "A", 99, &displaced));
    QVERIFY(admission.admit(4, "A", 100, &displaced));
    QCOMPARE(displaced, quintptr(2));
    QVERIFY(admission.admit(5, "B", 100, &displaced) && displaced == 0);
    QVERIFY(admission.admit(6, "B", 100, &displaced) && displaced == 0);
    // Full: an account with none takes the place of the busiest's oldest
    // connection that has not shown the token.
    QVERIFY(admission.admit(7, "C", 100, &displaced));
    QCOMPARE(displaced, quintptr(3));
    // A place is taken only where that evens the shares out: two accounts
    // cannot keep taking each other's.
    QVERIFY(!admission.admit(8, "A", 1000, &displaced));
    QVERIFY(!admission.admit(8, "C", 1000, &displaced));
    // Those that showed the token stay, whenever.
    for (const quintptr shown : {4, 5, 6, 7})
        admission.trust(shown);
    QVERIFY(!admission.admit(9, "D", 1000, &displaced));
    QVERIFY(!admission.admit(9, "B", 5000, &displaced));
    admission.remove(7);
    QVERIFY(admission.admit(9, "D", 5000, &displaced) && displaced == 0);
    QCOMPARE(admission.size(), 4);
}

// What is wrong with a request is said in Chinese, without Qt's words.
void TestReferenceHostEgos::malformedRequestsAreNamedInChinese()
{
    HostAgentGateway gateway([](const QString &, const QVariantMap &, QVariantMap *) { return true; });
    const int port = freePort();
    QCOMPARE(gateway.configure(true, port), QString());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, quint16(port));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
    const auto ask = [&](const QByteArray &request) {
        client.write(request + '\n');
        for (int i = 0; i < 300 && !client.canReadLine(); ++i)
            QTest::qWait(10);
        return QJsonDocument::fromJson(client.readLine()).object().value("error").toString();
    };
    QCOMPARE(ask("[1, 2]"), QStringLiteral("请求须是一个 JSON 对象，收到的却是数组。"));
    QCOMPARE(ask("{\"id\": 1,"), QStringLiteral("请求不是有效的 JSON：第 9 个字节附近有误。"));
    QCOMPARE(ask("{\"id\": 1}"), QStringLiteral("令牌缺失或无效。"));
}

QTEST_MAIN(TestReferenceHostEgos)
#include "tst_referencehostegos.moc"
