#include "ReferenceHostScenes.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadSceneLibrary.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoHostProtocol.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// What a scene's own signal control and flows and the project's
// car-following headway do in the scene's preview run: made through the
// reference host's commands, saved, and run.

using namespace TrovaAutoHostProtocol;
using namespace ReferenceHostWindow;
using namespace ReferenceHostScenes;

namespace {

struct Colour
{
    const char *colour;
    double seconds;
};

// A phase of the scene's plan (cycle 60 s) on one network lamp, and when its
// first green begins and how long it lasts in the run.
struct PhaseCase
{
    const char *name;
    QVector<Colour> colours;
    double greenFrom;
    double greenFor;
};

const QVector<PhaseCase> Phases{
    {"东西直行", {{"green", 30}, {"amber", 3}}, 0, 30},
    {"南北直行", {{"red", 33}, {"green", 24}, {"amber", 3}}, 33, 24},
};

QVariantList colourList(const QVector<Colour> &colours)
{
    QVariantList list;
    for (const Colour &c : colours)
        list << QVariantMap{{SignalControl::Color, c.colour}, {SignalControl::Interval, c.seconds}};
    return list;
}

double simulationSeconds(const QVariantMap &snapshot)
{
    return value(snapshot, Snapshot::SimulationTimeMs).toDouble() / 1000;
}

} // namespace

class TestReferenceHostSceneControlRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scenePlanRunsItsGreenTimes();
    void flowSendsItsVehiclesPerHour();
    void headwayChangesTheMeanGap();

private:
    // The first motor route of the first scene.
    qint64 motorRoute(const TROVA_NET::RoadNet &net) const;
    // Sets the flow of the route in the open draft and saves the scene.
    bool saveFlow(Host &host, qint64 routeId, int vehicles);
    // The mean gap (m) of the scene's background vehicles to the one ahead
    // while they follow one closely, sampled over the run's first ten
    // minutes, with the project's car-following headway at `seconds`.
    double meanGap(double seconds);
    // A saved crossroads with its scene library, its network plans when
    // asked for, and runs of that length; its path (empty when it could not
    // be saved). mSceneKey names its first fragment scene.
    QString savedNetwork(const QString &name, TROVA_NET::RoadNet &net, bool plans, int durationSec = 3600);
    QVariantMap edit(Host &host, const char *key, QVariantMap payload);

    QTemporaryDir mDir;
    QString mSceneKey;
};

void TestReferenceHostSceneControlRuns::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
}

QString TestReferenceHostSceneControlRuns::savedNetwork(const QString &name, TROVA_NET::RoadNet &net, bool plans,
                                                       int durationSec)
{
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadRunSettings settings = net.runSettings();
    settings.durationSec = durationSec;
    net.setRunSettings(settings);
    if (plans)
        TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net, QStringLiteral("crossroads"));
    mSceneKey = QStringLiteral("scene:%1").arg(net.sceneLibrary().fragmentScenes().first().id);
    const QString path = mDir.filePath(name);
    return TROVA_NET::RoadNetFile::save(net, path) ? path : QString();
}

QVariantMap TestReferenceHostSceneControlRuns::edit(Host &host, const char *key, QVariantMap payload)
{
    payload.insert(Payload::SelectedSceneId, mSceneKey);
    return host.run(key, payload);
}

// The network's own plans give other times: the run follows the scene's,
// each phase's green as long as planned.
void TestReferenceHostSceneControlRuns::scenePlanRunsItsGreenTimes()
{
    TROVA_NET::RoadNet net;
    const QString path = savedNetwork(QStringLiteral("plan.trova"), net, true);
    QVERIFY(!path.isEmpty());
    QVector<qint64> lampIds;
    for (const TROVA_NET::RoadSignalLamp *lamp : net.signalLamps())
        lampIds << lamp->id();
    QVERIFY(lampIds.size() >= Phases.size());

    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    QVERIFY(succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, mSceneKey}})));
    QVERIFY(succeeded(edit(host, Command::SignalCreateController, {})));
    const QVariantMap summary = data(edit(host, Command::SignalOpenPlan, {}));
    const qint64 controllerId =
        value(value(summary, SignalPlan::Controllers).toList().value(0).toMap(), SignalControl::Id).toLongLong();
    const QVariantMap plan = edit(host, Command::SignalCreatePlan,
                                  {{SignalControl::ControllerId, controllerId},
                                   {SignalControl::Name, QStringLiteral("全天")},
                                   {SignalControl::PhaseName, QLatin1String(Phases.first().name)},
                                   {SignalControl::CycleTime, 60},
                                   {SignalControl::PhaseDifference, 0},
                                   {SignalControl::FromTime, 0},
                                   {SignalControl::ToTime, 86400}});
    QVERIFY2(succeeded(plan), qPrintable(message(plan)));
    qint64 planId = 0;
    for (const QVariant &p : value(data(edit(host, Command::SignalOpenPlan, {})), SignalPlan::Plans).toList())
        planId = value(p.toMap(), SignalControl::Id).toLongLong();
    for (int i = 1; i < Phases.size(); ++i)
        QVERIFY(succeeded(edit(host, Command::SignalCreatePhase,
                               {{SignalControl::PlanId, planId}, {SignalControl::Name, QLatin1String(Phases[i].name)}})));
    const QVariantList phases = value(data(edit(host, Command::SignalOpenPlan, {})), SignalPlan::Phases).toList();
    QCOMPARE(phases.size(), Phases.size());
    for (int i = 0; i < Phases.size(); ++i) {
        const QVariantMap saved = edit(host, Command::SignalSavePhase,
                                       {{SignalControl::PhaseId, value(phases[i].toMap(), SignalControl::Id)},
                                        {SignalControl::Name, QLatin1String(Phases[i].name)},
                                        {SignalControl::ColorIntervals, colourList(Phases[i].colours)},
                                        {SignalControl::SignalLampIds, QVariantList{lampIds[i]}}});
        QVERIFY2(succeeded(saved), qPrintable(message(saved)));
    }
    QVERIFY(succeeded(host.run(Command::SceneDraftCommit)));
    QVERIFY(succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}})));
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    // As the workbench starts the scene: its plans are applied first.
    const QVariantMap applied = edit(host, Command::SceneSignalApply, {});
    QVERIFY2(succeeded(applied) && message(applied).startsWith(QStringLiteral("已应用场景")), qPrintable(message(applied)));

    const QVariantMap started = host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                                    {Payload::SelectedSceneId, mSceneKey},
                                                                    {Payload::SimulationMultiplier, 20}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    // Per phase: the run times of the snapshots before and at its first
    // green, and before and at the first other colour after it. A busy
    // machine reads fewer snapshots, so each change is known to lie between
    // two of them, not at one.
    QVector<double> greenBegan(Phases.size(), -1);
    QVector<double> greenEnded(Phases.size(), -1);
    QVector<double> greenBeganAfter(Phases.size(), -1);
    QVector<double> greenEndedAfter(Phases.size(), -1);
    QElapsedTimer clock;
    clock.start();
    double now = 0;
    while (now < 62 && clock.elapsed() < 60000) {
        QTest::qWait(10);
        const QVariantMap snapshot = host.snapshot();
        const double before = now;
        now = simulationSeconds(snapshot);
        for (const QVariant &item : value(snapshot, Snapshot::SignalItems).toList()) {
            const int phase = lampIds.indexOf(value(item.toMap(), SignalItem::Id).toLongLong());
            if (phase < 0 || phase >= Phases.size())
                continue;
            const bool green = value(item.toMap(), SignalItem::Color).toString() == QLatin1String("green");
            if (green && greenBegan[phase] < 0) {
                greenBeganAfter[phase] = before;
                greenBegan[phase] = now;
            } else if (!green && greenBegan[phase] >= 0 && greenEnded[phase] < 0) {
                greenEndedAfter[phase] = before;
                greenEnded[phase] = now;
            }
        }
    }
    QVERIFY(succeeded(host.run(Command::SimStop)));
    // A change shows at the first step on or after its planned time.
    constexpr double Step = 0.15;
    const auto within = [](double planned, double after, double at) {
        return planned >= after - Step && planned <= at + Step;
    };
    for (int i = 0; i < Phases.size(); ++i) {
        const QString what = QStringLiteral("%1: green between %2 s and %3 s, ended between %4 s and %5 s")
                                 .arg(Phases[i].name)
                                 .arg(greenBeganAfter[i])
                                 .arg(greenBegan[i])
                                 .arg(greenEndedAfter[i])
                                 .arg(greenEnded[i]);
        QVERIFY2(greenBegan[i] >= 0 && greenEnded[i] > greenBegan[i], qPrintable(what));
        QVERIFY2(within(Phases[i].greenFrom, greenBeganAfter[i], greenBegan[i]), qPrintable(what));
        QVERIFY2(within(Phases[i].greenFrom + Phases[i].greenFor, greenEndedAfter[i], greenEnded[i]), qPrintable(what));
    }
}

// A background route's flow of 600 vehicles an hour sends 600 in the
// first hour of the run (within 1 %: the last ones may still wait at a
// blocked start).
void TestReferenceHostSceneControlRuns::flowSendsItsVehiclesPerHour()
{
    TROVA_NET::RoadNet net;
    // No lamps in the way, and a run longer than the hour counted.
    const QString path = savedNetwork(QStringLiteral("flow.trova"), net, false, 3700);
    QVERIFY(!path.isEmpty());
    const qint64 routeId = motorRoute(net);
    QVERIFY(routeId > 0);

    Host host;
    QVERIFY(succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}})));
    QVERIFY(saveFlow(host, routeId, 600));

    const QVariantMap started = host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                                    {Payload::SelectedSceneId, mSceneKey},
                                                                    {Payload::SimulationMultiplier, 1000}});
    QVERIFY2(succeeded(started), qPrintable(message(started)));
    QVariantMap snapshot;
    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    while (clock.elapsed() < 240000) {
        QTest::qWait(20);
        snapshot = host.snapshot();
        if (simulationSeconds(snapshot) >= 3600)
            break;
        sent = value(snapshot, Snapshot::BackgroundMotorVehicleCreatedCount).toInt();
    }
    QVERIFY(succeeded(host.run(Command::SimStop)));
    QVERIFY2(simulationSeconds(snapshot) >= 3600, "the run did not reach an hour in time");
    qInfo("%d vehicles set off in the first hour", sent);
    QVERIFY2(std::abs(sent - 600) <= 6, qPrintable(QString::number(sent)));
}

qint64 TestReferenceHostSceneControlRuns::motorRoute(const TROVA_NET::RoadNet &net) const
{
    for (const TROVA_NET::RoadSceneRoute &route : net.sceneLibrary().fragmentScenes().first().routes) {
        if (route.kind == TROVA_NET::RoadParticipantKind::Motor)
            return route.id;
    }
    return 0;
}

bool TestReferenceHostSceneControlRuns::saveFlow(Host &host, qint64 routeId, int vehicles)
{
    const QVariantList intervals{QVariantMap{{FlowInterval::FromTime, 1},
                                             {FlowInterval::ToTime, 3600},
                                             {FlowInterval::VehicleCount, vehicles},
                                             {FlowInterval::VehicleCompositionId, 0},
                                             {FlowInterval::ForceDeparture, true}}};
    return succeeded(host.run(Command::SceneDraftBegin, {{Payload::SceneKey, mSceneKey}}))
           && succeeded(host.run(Command::SceneDraftUpdate,
                                 {{Payload::RoutingId, routeId}, {Payload::DispatchIntervals, intervals}}))
           && succeeded(host.run(Command::SceneDraftCommit))
           && succeeded(host.run(Command::FileSaveNet, {{Payload::RecordSceneSaveHistory, true}}));
}

double TestReferenceHostSceneControlRuns::meanGap(double seconds)
{
    TROVA_NET::RoadNet net;
    const QString path = savedNetwork(QStringLiteral("headway%1.trova").arg(seconds), net, false);
    Host host;
    if (path.isEmpty() || !succeeded(host.run(Command::FileOpenNet, {{Payload::Path, path}}))
        || !saveFlow(host, motorRoute(net), 3600))
        return -1;
    const QVariantMap saved = host.run(Command::ModelParameterSave,
                                       {{ModelParameter::ModelType, ModelParameter::Following},
                                        {ModelParameter::Values, QVariantMap{{"motor.safeTimeInterval", seconds}}},
                                        {ModelParameter::MotorModelIndex, 0}});
    if (!succeeded(saved)
        || !succeeded(host.run(Command::SimPreviewStart, {{Payload::Mode, RunMode::Preview},
                                                          {Payload::SelectedSceneId, mSceneKey},
                                                          {Payload::SimulationMultiplier, 100}})))
        return -1;
    double sum = 0;
    int count = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        QTest::qWait(20);
        const QVariantMap snapshot = host.snapshot();
        if (simulationSeconds(snapshot) >= 600)
            break;
        for (const QVariant &v : value(snapshot, Snapshot::VehicleItems).toList()) {
            const QVariantMap vehicle = v.toMap();
            const double gap = value(vehicle, VehicleItem::FrontVehicleGap).toDouble();
            if (value(vehicle, VehicleItem::Role).toString() == QLatin1String("background")
                && value(vehicle, VehicleItem::FrontVehicleId).toLongLong() != 0 && gap > 0 && gap < 80
                && value(vehicle, VehicleItem::Speed).toDouble() > 2) {
                sum += gap;
                ++count;
            }
        }
    }
    host.run(Command::SimStop);
    return count ? sum / count : -1;
}

// The scene's background vehicles keep the project's headway: a longer one
// makes the gaps to the vehicle ahead longer.
void TestReferenceHostSceneControlRuns::headwayChangesTheMeanGap()
{
    const double shorter = meanGap(0.8);
    const double longer = meanGap(2.4);
    qInfo("mean gap of the scene's vehicles: %.1f m at 0.8 s, %.1f m at 2.4 s", shorter, longer);
    QVERIFY(shorter > 0);
    QVERIFY2(longer > 1.3 * shorter, qPrintable(QStringLiteral("%1 m, %2 m").arg(shorter).arg(longer)));
}

QTEST_MAIN(TestReferenceHostSceneControlRuns)
#include "tst_referencehostscenecontrolruns.moc"
