#include "NetControlObjects.h"
#include "NetRefusals.h"
#include "NetSignalChanges.h"
#include "NetSignalRun.h"
#include "NetZones.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLaneConnector.h"
#include "RoadLink.h"
#include "RoadNet.h"
#include "RoadNetInterfaces.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"

#include <QtTest>

#include <IAccidentZone.h>
#include <IAccidentZoneInterval.h>
#include <IBusLine.h>
#include <IDispatchPoint.h>
#include <ILane.h>
#include <ILaneConnector.h>
#include <ILimitedZone.h>
#include <ILink.h>
#include <IReconstruction.h>
#include <IRoadWorkZone.h>
#include <ISignalController.h>
#include <ISignalLamp.h>
#include <ISignalPhase.h>
#include <ISignalPlan.h>
#include <IVehicleDrivInfoCollector.h>
#include <IVehicleQueueCounter.h>
#include <IVehicleTravelDetector.h>
#include <InterfaceObjectRetirement.h>
#include <LengthConversion.h>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

using namespace TROVA_NET;

namespace {

// A run over the network as the signal objects see it: it records what they
// hand it and answers with fixed states.
class RecordingRun : public NetSignalRun
{
public:
    // Lamp 1 differs from the rest so that a test can tell lamps apart, and neither answer is
    // "off", which is what a lamp shows without a run.
    RoadLampColour lampColour(qint64 lampId) const override
    {
        return lampId == 1 ? RoadLampColour::Green : RoadLampColour::Red;
    }
    // Records the call without changing what lampColour() answers, so a test reads the order from
    // the list and not from the lamp.
    void setLampColour(qint64 lampId, RoadLampColour colour) override { set.append({lampId, colour}); }
    // Fills the state for every phase but returns true for phase 2 alone. A caller that ignored
    // the result would show amber for phase 1, where theRunShowsAndTakes() expects "off".
    bool phaseState(qint64 phaseId, PhaseState *state) const override
    {
        *state = {RoadLampColour::Amber, 3, 1.4};
        return phaseId == 2;
    }
    // Keeps a copy of the plan as it was at the time of the call, so later edits in the network do
    // not alter what was recorded.
    void planChanged(const RoadSignalPlan &plan) override { changed.append(plan); }

    QVector<std::pair<qint64, RoadLampColour>> set;
    QVector<RoadSignalPlan> changed;
};

// The listener is a plain function with nowhere to keep results, so they live in this one static
// set. It outlasts a single test, which is why the tests clear it before they start listening.
std::set<const void *> &retired()
{
    static std::set<const void *> addresses;
    return addresses;
}

// Takes a batch of addresses. As the target is a set, an address reported twice counts once, and a
// test that wants to see a second report has to clear the set in between.
void recordRetired(void *const *objects, std::size_t count)
{
    retired().insert(objects, objects + count);
}

// The crossroads sample with its plan (controller 1 "Junction 1", plan 1,
// phases 1 to 4 of 20 s green, 3 s amber and 2 s clearance in turn, the
// lamps of one approach each), its detectors (collector n on lane n, queue
// counter n at lamp n, travel-time detectors 1 to 4 along the approaches)
// and zones (road works 1 on link 1, accident zone 1 with interval 1 on
// link 3, limited zone 1 on link 5, reconstruction 1).
RoadNet controlledCrossroads()
{
    // The road layout has to come first: the plans name its lamps, and the detectors and zones lie
    // on its lanes and links.
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    RoadNetSamples::addSignalPlans(net);
    RoadNetSamples::addDetectors(net);
    RoadNetSamples::addZones(net);
    return net;
}

// Place, length, speed and control length stay fixed, so the tests vary what decides acceptance:
// id, times and lane numbers. An id of 0 asks for a new one; the first interval added that way in
// accidentZoneIntervals() becomes 2.
Online::DynaAccidentZoneIntervalParam intervalParam(long id, long start, long end, QList<int> lanes)
{
    Online::DynaAccidentZoneIntervalParam param;
    param.id = id;
    param.startTime = start;
    param.endTime = end;
    param.location = 30;
    param.length = 20;
    param.limitedSpeed = 20;
    param.controlLength = 40;
    param.mlFromLaneNumber = lanes;
    return param;
}

} // namespace

// Over the controlled crossroads.
class TestRoadNetControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusedRecords_data();
    void refusedRecords();
    void plansFollowTheModel();
    void plansChangeTheModel();
    void controllersHoldPlans();
    void lampsFollowTheirPhases();
    void theRunShowsAndTakes();
    void detectors();
    void zones();
    void accidentZoneIntervals();
    void passagewayLengths_data();
    void passagewayLengths();
    void removedObjectsStayEmpty();
    void removedLampsLeaveTheirPhases();
    void closingRetiresEveryObject();
    void closingRetiresRemovedObjectsAgain();

private:
    // The interface objects read and write this network, so it has to outlive them. Members are
    // destroyed in reverse order of declaration, hence mNet stands before mInterfaces.
    RoadNet mNet;
    std::unique_ptr<RoadNetInterfaces> mInterfaces;
};

// Qt Test calls this before every test function and every data row, so no test sees the changes of
// another.
void TestRoadNetControl::init()
{
    // The old interfaces go before their network is overwritten; otherwise their objects would
    // stand over records that had been replaced beneath them.
    mInterfaces.reset();
    mNet = controlledCrossroads();
    mInterfaces = std::make_unique<RoadNetInterfaces>(mNet);
}

void TestRoadNetControl::refusedRecords_data()
{
    // Qt Test needs the columns to exist before the first row is added.
    NetRefusals::addColumns();
    // Each change gets a controlled crossroads, tries one bad record and returns whether the
    // network took it. The error is the exact text expected, so rewording a message in the network
    // breaks its row here.
    const auto row = [](const char *name, NetAddition change, const char *error) {
        NetRefusals::addRow(name, std::move(change), QString::fromUtf8(error));
    };
    row(
        "plan of an unknown controller",
        [](RoadNet &n, QString *e) {
            // Starts from a copy of the valid plan and spoils one field, so the refusal can have
            // no other cause. The plan rows below and the accident zone row work the same way.
            RoadSignalPlan plan = *n.signalPlan(1);
            plan.controllerId = 9;
            return n.updateSignalPlan(plan, e) != nullptr;
        },
        "Signal plan 1 refers to the unknown signal controller 9.");
    row(
        "plan that ends before it starts",
        [](RoadNet &n, QString *e) {
            RoadSignalPlan plan = *n.signalPlan(1);
            plan.fromTime = 100;
            plan.toTime = 50;
            return n.updateSignalPlan(plan, e) != nullptr;
        },
        "Signal plan 1 ends at 50 s, not after its start at 100 s.");
    row(
        "collector off its lane",
        [](RoadNet &n, QString *e) {
            // The place reads lane, link, lane connector, distance. Lane 1 is 150 m long, so 1000
            // m is past its end. The id of 0 asks for a new one, and the message already names the
            // collector by the next free number, 17.
            return n.addCollector({0, {}, {1, 0, 0, 1000}, {}}, e) != nullptr;
        },
        "Collector 17 stands 1000 m along a road of 150.0 m; it must stand on it.");
    row(
        "collector across a link",
        [](RoadNet &n, QString *e) {
            // Names link 1 in place of a lane. A collector measures on one lane or lane connector,
            // while a travel-time detector may lie across a whole link.
            return n.addCollector({0, {}, {0, 1, 0, 10}, {}}, e) != nullptr;
        },
        "Collector 17 must stand on one lane or lane connector of the network.");
    row(
        "queue counter that ends before it starts",
        [](RoadNet &n, QString *e) {
            // The last group reads start, end and aggregation interval in seconds, here 600, 300
            // and 60. The place is valid, so the times alone cause the refusal.
            return n.addQueueCounter({0, {}, {1, 0, 0, 10}, {600, 300, 60}}, e) != nullptr;
        },
        "Queue counter 9 measures from 600 s to 300 s; it must start at 0 s or later and end after it starts.");
    row(
        "travel detector on a lane",
        [](RoadNet &n, QString *e) {
            // The two places are start and end. The start names lane 1 and is refused; the end
            // across link 1 is of the permitted kind.
            return n.addTravelDetector({0, {}, {1, 0, 0, 10}, {0, 1, 0, 100}, {}}, e) != nullptr;
        },
        "The start of Travel-time detector 5 must stand across one link or on one lane connector of the network.");
    row(
        "travel detector without interval",
        [](RoadNet &n, QString *e) {
            // Both places and the span from 0 s to 60 s are acceptable, which leaves the
            // aggregation interval of 0 s as the fault.
            return n.addTravelDetector({0, {}, {0, 1, 0, 10}, {0, 1, 0, 100}, {0, 60, 0}}, e) != nullptr;
        },
        "Travel-time detector 5 aggregates over 0 s; it must aggregate over more than 0 s.");
    row(
        "road works on a lane the link lacks",
        [](RoadNet &n, QString *e) {
            RoadWorkZone zone;
            // Lane numbers count from 0 within the link, so 2 would be a third lane and link 1 has
            // two. This is a number within the link, not a lane id.
            zone.stretch = {1, 0, 2, 10, 10};
            return n.addRoadWorkZone(zone, e) != nullptr;
        },
        "Road-work zone 2 covers lane number 2, which link 1 does not have.");
    row(
        "road works past the link's end",
        [](RoadNet &n, QString *e) {
            RoadWorkZone zone;
            // One metre past the end of the 150 m link, so the start of the stretch is already off
            // the road whatever its length.
            zone.stretch = {1, 0, 0, 151, 10};
            return n.addRoadWorkZone(zone, e) != nullptr;
        },
        "Road-work zone 2 lies 151 m along link 1, which is only 150.0 m long.");
    row(
        "limited zone without a limit",
        [](RoadNet &n, QString *e) {
            RoadLimitedZone zone;
            // Lane number 1 and the 10 m stretch exist on link 1, so the speed limit is what gets
            // refused.
            zone.stretch = {1, 0, 1, 10, 10};
            zone.speedLimit = 0;
            return n.addLimitedZone(zone, e) != nullptr;
        },
        "Limited zone 2 has a speed limit of 0 km/h; it must be finite and above 0.");
    row(
        "overlapping accident intervals",
        [](RoadNet &n, QString *e) {
            RoadAccidentZone zone = *n.accidentZone(1);
            // The new interval runs from 800 s to 1000 s and meets interval 1 in time. It takes
            // the id 2 before the check, which is how the message can name both.
            zone.intervals.append({0, 800, 1000, 10, 10, 20, 0, {1}});
            return n.updateAccidentZone(zone, e) != nullptr;
        },
        "Accident-zone intervals 1 and 2 overlap.");
    row(
        "reconstruction of unknown works",
        [](RoadNet &n, QString *e) {
            RoadReconstruction reconstruction;
            // Limited zone 1 exists, so the unknown road works are the one broken reference.
            reconstruction.roadWorkZoneId = 7;
            reconstruction.limitedZoneId = 1;
            return n.addReconstruction(reconstruction, e) != nullptr;
        },
        "Reconstruction 2 refers to the unknown road-work zone 7.");
}

// A refused record changes nothing in the network.
void TestRoadNetControl::refusedRecords()
{
    // Hands over the builder and not mNet, so the checks work on networks of their own.
    NetRefusals::check(controlledCrossroads);
}

// Reads one plan through its objects and compares it with the sample's figures. The objects point
// at each other: a phase found through its plan is the same object as the one looked up by id, so
// scripts may compare pointers.
void TestRoadNetControl::plansFollowTheModel()
{
    NetControlObjects &control = mInterfaces->control();
    ISignalPlan *plan = control.signalPlans().value(0);
    QVERIFY(plan);
    QCOMPARE(plan->id(), 1);
    QCOMPARE(plan->name(), QStringLiteral("Junction 1"));
    QCOMPARE(plan->trafficName(), QStringLiteral("Junction 1"));
    QCOMPARE(plan->cycleTime(), 100);
    QCOMPARE(plan->fromTime(), 0);
    QCOMPARE(plan->toTime(), 86400);
    QCOMPARE(plan->phaseDifference(), 0);
    const QList<ISignalPhase *> phases = plan->phases();
    QCOMPARE(phases.size(), 4);
    QCOMPARE(phases[1], control.signalPhase(2));
    QCOMPARE(phases[1]->signalPlan(), plan);
    QCOMPARE(phases[1]->cycleTime(), 100);
    const QList<Online::ColorInterval> colours = phases[1]->listColor();
    QCOMPARE(colours.size(), 4);
    // Index 1 is green because phase 2 waits first: phase 1 takes 20 s green, 3 s amber and 2 s
    // clearance, so a red of 25 s comes before this green.
    QCOMPARE((std::pair{colours[1].color, colours[1].interval}), (std::pair{QStringLiteral("green"), 20}));
    // The closing red fills the cycle: 100 - 25 - 20 - 3 = 52 s.
    QCOMPARE((std::pair{colours[3].color, colours[3].interval}), (std::pair{QStringLiteral("red"), 52}));
    const QVector<qint64> lamps = mNet.signalPlan(1)->phases[1].lampIds;
    // The ids are joined with a comma and no space, in the order the phase holds them.
    QCOMPARE(phases[1]->signalLampIds(), QStringLiteral("%1,%2").arg(lamps[0]).arg(lamps[1]));
    QCOMPARE(phases[1]->signalLamps(),
             (QList<ISignalLamp *>{control.signalLamp(lamps[0]), control.signalLamp(lamps[1])}));
    // Without a run the phase is dark.
    const Online::SignalPhaseColor colour = phases[1]->phaseColor();
    QCOMPARE((std::tuple{colour.signalGroupId, colour.phaseId, colour.phaseNumber, colour.color}),
             (std::tuple{1L, 2L, 2L, QStringLiteral("off")}));
    // An unknown id gives null and does not create an empty object.
    QCOMPARE(control.signalPlan(2), nullptr);
    QCOMPARE(control.signalPhase(99), nullptr);
}

void TestRoadNetControl::plansChangeTheModel()
{
    ISignalPlan *plan = mInterfaces->control().signalPlan(1);
    ISignalPhase *phase = mInterfaces->control().signalPhase(3);
    // The spy counts signals from the plan. Edits made through one of its phases have to arrive
    // here as well, as the next step shows.
    QSignalSpy changed(plan, &ISignalPlan::planChanged);
    phase->setColorList({{QStringLiteral("green"), 30}, {QStringLiteral("off"), 5}});
    // Phase 3 stands at index 2. The new list replaces the old one whole, and its 35 s need not
    // fill the cycle of 100 s.
    QCOMPARE(mNet.signalPlan(1)->phases[2].colours,
             (QVector<RoadSignalPlan::Interval>{{RoadLampColour::Green, 30}, {RoadLampColour::Off, 5}}));
    QCOMPARE(changed.count(), 1);
    // What the network cannot hold changes nothing.
    const RoadSignalPlan before = *mNet.signalPlan(1);
    // Each call breaks one rule: an unknown colour name, a negative duration, a cycle of 0, a
    // start at 90000 s when the plan ends at 86400 s, and a negative phase difference. The setters
    // report nothing, so the unchanged record and signal count are the evidence.
    phase->setColorList({{QStringLiteral("blue"), 30}});
    phase->setColorList({{QStringLiteral("green"), -1}});
    plan->setCycleTime(0);
    plan->setFromTime(90000);
    plan->setPhaseDifference(-5);
    QVERIFY(*mNet.signalPlan(1) == before);
    QCOMPARE(changed.count(), 1);
    plan->setCycleTime(120);
    plan->setToTime(3600);
    plan->setPhaseDifference(15);
    plan->setName(QStringLiteral("morning"));
    phase->setPhaseName(QStringLiteral("east"));
    QCOMPARE((std::tuple{plan->cycleTime(), plan->toTime(), plan->phaseDifference(), plan->name(), phase->phaseName()}),
             (std::tuple{120, 3600L, 15, QStringLiteral("morning"), QStringLiteral("east")}));
    // One signal for the colour list and one for each of the five accepted setters: 1 + 5 = 6. The
    // refused calls added none.
    QCOMPARE(changed.count(), 6);
    // Takes a phase id and a target index from 0. With four phases the last index is 3, so moving
    // to 4 fails, as does an unknown phase id.
    QVERIFY(plan->movePhase(3, 0));
    QCOMPARE(mNet.signalPlan(1)->phases[0].id, 3);
    QVERIFY(!plan->movePhase(3, 4));
    QVERIFY(!plan->movePhase(99, 0));
}

void TestRoadNetControl::controllersHoldPlans()
{
    NetControlObjects &control = mInterfaces->control();
    ISignalController *controller = control.signalController(1);
    ISignalPlan *plan = control.signalPlan(1);
    QVERIFY(controller->isValid());
    QCOMPARE(controller->plans(), QList<ISignalPlan *>{plan});
    controller->removePlan(plan);
    // A controller id of 0 means the plan belongs to none. The plan itself stays in the network,
    // which is what lets addPlan() put it back.
    QCOMPARE(mNet.signalPlan(1)->controllerId, 0);
    QCOMPARE(plan->trafficName(), QString());
    QVERIFY(controller->plans().isEmpty());
    controller->addPlan(plan);
    QCOMPARE(mNet.signalPlan(1)->controllerId, 1);
    // A plan of a script's own is held and listed, not made the network's.
    ISignalPlan own;
    // Adding the same plan twice lists it once, and null is ignored. The network's own plan comes
    // before the script's in the list.
    controller->addPlan(&own);
    controller->addPlan(&own);
    controller->addPlan(nullptr);
    QCOMPARE(controller->plans(), (QList<ISignalPlan *>{plan, &own}));
    QCOMPARE(mNet.signalPlans().size(), 1);
    // The plan is a local object and the controller outlives it, so it is taken out before it goes
    // out of scope.
    controller->removePlan(&own);
    QCOMPARE(controller->plans(), QList<ISignalPlan *>{plan});
    controller->setName(QStringLiteral("North gate"));
    // The plan has no copy of the controller's name to go stale: it answers with the new one at
    // once.
    QCOMPARE(plan->trafficName(), QStringLiteral("North gate"));
}

void TestRoadNetControl::lampsFollowTheirPhases()
{
    NetControlObjects &control = mInterfaces->control();
    // The record is read through this pointer after each setter below, so the test sees the
    // network's value and not one the lamp object might have kept.
    const RoadSignalLamp *model = mNet.signalLamps().first();
    ISignalLamp *lamp = control.signalLamp(model->id());
    QVERIFY(lamp->signalPhase());
    QCOMPARE(lamp->lsignalPhases(), QList<ISignalPhase *>{lamp->signalPhase()});
    QCOMPARE(lamp->signalPlan(), control.signalPlan(1));
    QCOMPARE(lamp->laneObject(), static_cast<ILaneObject *>(mInterfaces->lane(model->lane()->id())));
    QCOMPARE(lamp->centerPoint(), model->position());
    // The box is widened by 1 cm a side so that rounding cannot push a position on the lamp's edge
    // outside it.
    QVERIFY(lamp->polygon().boundingRect().adjusted(-0.01, -0.01, 0.01, 0.01).contains(model->position()));
    // Setters convert pixels to metres before they store, so the record holds 140 m. The 999 m
    // that follow lie past the lane's end and leave it there.
    lamp->setDistToStart(m2p(140), UnitOfMeasure::Pixel);
    QCOMPARE(model->distance(), 140.0);
    lamp->setDistToStart(999, UnitOfMeasure::Metric);
    QCOMPARE(model->distance(), 140.0);
    // Into phase 4 alone, then by number into the plan's first.
    lamp->setSignalPhase(control.signalPhase(4));
    QCOMPARE(lamp->lsignalPhases(), QList<ISignalPhase *>{control.signalPhase(4)});
    QVERIFY(mNet.signalPlan(1)->phases[3].lampIds.contains(model->id()));
    // Phase numbers count from 1, unlike the index that movePhase() takes. Number 5 is past the
    // plan's four phases and changes nothing.
    lamp->setPhaseNumber(1);
    QCOMPARE(lamp->signalPhase(), control.signalPhase(1));
    lamp->setPhaseNumber(5);
    QCOMPARE(lamp->signalPhase(), control.signalPhase(1));
    // A phase that is not one of the network's is refused and the lamp keeps its phase. Null is
    // different: it takes the lamp out of its phases, and with them out of its plan.
    ISignalPhase own;
    lamp->setSignalPhase(&own);
    QCOMPARE(lamp->signalPhase(), control.signalPhase(1));
    lamp->setSignalPhase(nullptr);
    QVERIFY(lamp->lsignalPhases().isEmpty());
    QCOMPARE(lamp->signalPlan(), nullptr);
}

void TestRoadNetControl::theRunShowsAndTakes()
{
    NetControlObjects &control = mInterfaces->control();
    QCOMPARE(control.signalLamp(1)->color(), QStringLiteral("off"));
    RecordingRun run;
    // The objects keep using the run after this call. It is a local of the test, so it has to be
    // unset before the test ends, while the interfaces still exist.
    control.setSignalRun(&run);
    QCOMPARE(control.signalLamp(1)->color(), QStringLiteral("green"));
    QCOMPARE(control.signalLamp(2)->color(), QStringLiteral("red"));
    control.signalLamp(2)->setLampColor(QStringLiteral("amber"));
    control.signalLamp(2)->setLampColor(QStringLiteral("purple"));
    // The run got the amber and not the purple: a colour name that is not known stops at the lamp
    // object.
    QCOMPARE(run.set, (QVector<std::pair<qint64, RoadLampColour>>{{2, RoadLampColour::Amber}}));
    const Online::SignalPhaseColor colour = control.signalPhase(2)->phaseColor();
    // The run's 1.4 s come out as the whole number 1, since the interface counts in whole seconds.
    QCOMPARE((std::tuple{colour.color, colour.mrIntervalSetted, colour.mrIntervalByNow}),
             (std::tuple{QStringLiteral("amber"), 3L, 1L}));
    // For phase 1 the run returns false, so the phase is dark although the state was filled with
    // amber.
    QCOMPARE(control.signalPhase(1)->phaseColor().color, QStringLiteral("off"));
    control.signalPlan(1)->setCycleTime(90);
    QCOMPARE(run.changed.size(), 1);
    QCOMPARE(run.changed[0].cycle, 90.0);
    control.setSignalRun(nullptr);
    control.signalPlan(1)->setCycleTime(80);
    // The count stays at 1: once the run is unset, the cycle of 80 s changes the network without
    // reaching it.
    QCOMPARE(run.changed.size(), 1);
}

void TestRoadNetControl::detectors()
{
    NetControlObjects &control = mInterfaces->control();
    IVehicleDrivInfoCollector *collector = control.collector(1);
    const RoadLane *lane = mNet.lane(1);
    QCOMPARE((std::tuple{collector->collName(), collector->onLink(), collector->lane(), collector->laneConnector()}),
             (std::tuple{QStringLiteral("Collector 1"), true, static_cast<ILane *>(mInterfaces->lane(1)),
                         static_cast<ILaneConnector *>(nullptr)}));
    QCOMPARE(collector->link(), static_cast<ILink *>(mInterfaces->link(lane->link()->id())));
    // The default unit reads like metres here. In pixels the same place is m2p(75).
    QCOMPARE(collector->distToStart(UnitOfMeasure::Default), 75.0);
    QCOMPARE(collector->distToStart(UnitOfMeasure::Pixel), m2p(75));
    QCOMPARE(collector->point(UnitOfMeasure::Metric), RoadGeometry::pointAt(lane->centerLine(), 75));
    QCOMPARE((std::tuple{collector->fromTime(), collector->toTime(), collector->aggregateInterval()}),
             (std::tuple{0L, 3600L, 300L}));
    // Three refusals in a row: 200 m is past the end of the 150 m lane, an interval of 0 s
    // aggregates nothing, and an end at -1 s lies before the start. Comparing the whole record
    // also shows that no neighbouring field moved.
    collector->setDistToStart(200, UnitOfMeasure::Metric);
    collector->setAggregateInterval(0);
    collector->setToTime(-1);
    QCOMPARE(*mNet.collector(1), (RoadPointDetector{1, QStringLiteral("Collector 1"), {1, 0, 0, 75}, {0, 3600, 300}}));
    collector->setDistToStart(20, UnitOfMeasure::Metric);
    collector->setAggregateInterval(60);
    collector->setName(QStringLiteral("entry"));
    QCOMPARE(*mNet.collector(1), (RoadPointDetector{1, QStringLiteral("entry"), {1, 0, 0, 20}, {0, 3600, 60}}));
    // On a lane connector: no lane and no link.
    const RoadLaneConnector *laneConnector = mNet.laneConnector(1);
    // Places the counter 2 m along a lane connector by leaving lane and link at 0. The empty times
    // take the defaults.
    const RoadPointDetector *onConnector =
        mNet.addQueueCounter({0, QStringLiteral("in the junction"), {0, 0, laneConnector->id(), 2}, {}});
    IVehicleQueueCounter *counter = control.queueCounter(onConnector->id);
    QCOMPARE((std::tuple{counter->onLink(), counter->lane(), counter->link(), counter->counterName()}),
             (std::tuple{false, static_cast<ILane *>(nullptr), static_cast<ILink *>(nullptr),
                         QStringLiteral("in the junction")}));
    QVERIFY(counter->connector());
    QCOMPARE(counter->laneConnector(), static_cast<ILaneConnector *>(mInterfaces->laneConnector(laneConnector->id())));

    IVehicleTravelDetector *travel = control.travelDetector(1);
    QVERIFY(travel->isStartDetector() && travel->isOnLink_startDetector() && travel->isOnLink_endDetector());
    QCOMPARE(travel->link_startDetector(), travel->link_endDetector());
    QCOMPARE((std::pair{travel->distance_startDetector(UnitOfMeasure::Metric),
                        travel->distance_endDetector(UnitOfMeasure::Metric)}),
             (std::pair{10.0, 140.0}));
    // The end moves from 140 m to 100 m, still beyond the start at 10 m. The value is given in
    // pixels and stored in metres.
    travel->setDistance_endDetector(m2p(100), UnitOfMeasure::Pixel);
    QCOMPARE(mNet.travelDetector(1)->end.distance, 100.0);
    QVERIFY(!travel->polygon_startDetector().isEmpty());
    QVERIFY(travel->laneConnector_startDetector() == nullptr);
}

void TestRoadNetControl::zones()
{
    NetControlObjects &control = mInterfaces->control();
    IRoadWorkZone *works = control.roadWorkZone(1);
    // sectionId() is a link id here because sectionType() answers "link".
    const RoadLink *link = mNet.link(works->sectionId());
    QCOMPARE((std::tuple{works->name(), works->sectionType(), works->sectionName(), works->limitSpeed(Metric)}),
             (std::tuple{QStringLiteral("Road works"), QStringLiteral("link"), link->name(), 30.0}));
    QCOMPARE(works->location(Metric), 50.0);
    QCOMPARE(works->zoneLength(Pixel), m2p(50));
    // Lane ids, not lane numbers: the zone covers lane number 1, and the object gives the id of
    // the link's second lane.
    QCOMPARE(works->laneObjectIds(), QList<long>{long(link->lanes()[1]->id())});
    QCOMPARE(works->laneObjects(), QList<ILaneObject *>{mInterfaces->lane(link->lanes()[1]->id())});
    QCOMPARE(works->logoIndexs(), (QList<int>{1, 2}));
    QCOMPARE(works->upCautionLength(Metric), 5.0);
    QVERIFY(!works->isBorrowed());
    works->setBorrowed(true);
    QVERIFY(mNet.roadWorkZone(1)->borrowed);

    ILimitedZone *limited = control.limitedZone(1);
    QCOMPARE(limited->laneObjects().size(), 2);
    // Metric speeds are in km/h and pixel speeds are per second, so the 30 km/h are first divided
    // by 3.6 to give about 8.33 m/s and then converted.
    QCOMPARE(limited->limitSpeed(Pixel), m2p(30 / 3.6));
    QCOMPARE(limited->duration(), 0);

    IReconstruction *reconstruction = control.reconstruction(1);
    QCOMPARE((std::tuple{reconstruction->roadWorkZoneId(), reconstruction->limitedZoneId(),
                         reconstruction->borrowedNum(), reconstruction->passagewayLimitedSpeed(Metric)}),
             (std::tuple{1L, 1L, 1, 20.0}));
    const Online::DynaReconstructionParam param = reconstruction->dynaReconstructionParam();
    // The borrowed link is not stored with the works: it matches the link on which the
    // reconstruction's limited zone lies.
    QCOMPARE((std::tuple{param.id, param.beBorrowedLinkId, param.passagewayLength}),
             (std::tuple{1L, long(limited->sectionId()), 30.0}));
    // A zone that a reconstruction names stays.
    QVERIFY(!mNet.removeRoadWorkZone(1));
    QVERIFY(!mNet.removeLimitedZone(1));
}

void TestRoadNetControl::accidentZoneIntervals()
{
    IAccidentZone *zone = mInterfaces->control().accidentZone(1);
    QCOMPARE(zone->section(), static_cast<ISection *>(mInterfaces->link(zone->roadId())));
    QCOMPARE(zone->roadType(), QStringLiteral("link"));
    QCOMPARE(zone->accidentZoneIntervals().size(), 1);
    // Lane numbers are passed as 1, 0 and read back as 0, 1, so a caller cannot rely on the order
    // it gave.
    IAccidentZoneInterval *added = zone->addAccidentZoneInterval(intervalParam(0, 1200, 1800, {1, 0}));
    QVERIFY(added);
    QCOMPARE((std::tuple{added->intervalId(), added->accidentZoneId(), added->startTime(), added->laneNumbers()}),
             (std::tuple{2L, 1L, 1200L, QList<int>{0, 1}}));
    QCOMPARE(added->controlLength(Metric), 40.0);
    QCOMPARE(zone->findAccidentZoneIntervalByStartTime(1200), added);
    QCOMPARE(zone->findAccidentZoneIntervalById(2), added);
    // The search wants the exact start time: 1201 s lies inside the interval from 1200 s to 1800 s
    // and still finds nothing.
    QCOMPARE(zone->findAccidentZoneIntervalByStartTime(1201), nullptr);
    // Refused: an overlap, a lane the link lacks, an interval of another id.
    QCOMPARE(zone->addAccidentZoneInterval(intervalParam(0, 1000, 1300, {0})), nullptr);
    // The time from 2000 s to 2100 s is free, so lane number 5 is the cause. The update below uses
    // the same free time, first with the unknown id 9 and then with 2, which is accepted.
    QCOMPARE(zone->addAccidentZoneInterval(intervalParam(0, 2000, 2100, {5})), nullptr);
    QVERIFY(!zone->updateAccidentZoneInterval(intervalParam(9, 2000, 2100, {0})));
    QVERIFY(zone->updateAccidentZoneInterval(intervalParam(2, 2000, 2100, {0})));
    // The object handed out earlier shows the new values, so an update changes the interval in
    // place and does not give the script a new object.
    QCOMPARE((std::pair{added->startTime(), added->laneNumbers()}), (std::pair{2000L, QList<int>{0}}));
    zone->removeAccidentZoneInterval(2);
    QCOMPARE(zone->accidentZoneIntervals().size(), 1);
    // Gone from its zone, the interval answers nothing.
    QCOMPARE((std::pair{added->accidentZoneId(), added->startTime()}), (std::pair{0L, 0L}));
}

void TestRoadNetControl::passagewayLengths_data()
{
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("straight");
    QTest::addColumn<long>("worksId");
    QTest::addColumn<long>("borrowedId");
    QTest::addColumn<bool>("inPixels");
    QTest::addColumn<qreal>("expected");
    // The works start 20 m across from the borrowed link; 5 m of each
    // straight (Da, Dn, Dc).
    QTest::newRow("two arcs") << 100.0 << 5.0 << 1L << 2L << false << 15 + 200 * std::acos(1 - 20.0 / 200);
    // Radius and straights go in as pixels, yet the expected length is the same number of metres
    // as in the row above.
    QTest::newRow("in pixels") << m2p(100) << m2p(5) << 1L << 2L << true << 15 + 200 * std::acos(1 - 20.0 / 200);
    // With a radius of 4 m two quarter turns move just 8 m sideways, so a straight of 20 - 8 = 12
    // m joins them. The turns add up to 4 * pi, about 12.6 m, which gives about 39.6 m in total.
    QTest::newRow("half turns and a straight across") << 4.0 << 5.0 << 1L << 2L << false << 15 + M_PI * 4 + 12;
    // Input that allows no passageway gives a length of 0 and no error: a radius of 0 here,
    // unknown ids in the next two rows.
    QTest::newRow("no radius") << 0.0 << 5.0 << 1L << 2L << false << 0.0;
    QTest::newRow("unknown works") << 100.0 << 5.0 << 9L << 2L << false << 0.0;
    QTest::newRow("unknown link") << 100.0 << 5.0 << 1L << 9L << false << 0.0;
}

// A passageway from road works across to a link beside them.
void TestRoadNetControl::passagewayLengths()
{
    QFETCH(qreal, radius);
    QFETCH(qreal, straight);
    QFETCH(long, worksId);
    QFETCH(long, borrowedId);
    QFETCH(bool, inPixels);
    QFETCH(qreal, expected);
    RoadNet net;
    // Two parallel links 20 m apart, numbered 1 and 2 in the order they are added. The ids in the
    // data rows depend on that order.
    for (qreal y : {0.0, 20.0})
        QVERIFY(net.addLane(net.addLink({{0, y}, {200, y}})->id(), 3.5));
    RoadWorkZone works;
    works.stretch = {1, 0, 0, 50, 30};
    QVERIFY(net.addRoadWorkZone(works));
    Online::DynaReconstructionParam param;
    param.roadWorkZoneId = worksId;
    param.beBorrowedLinkId = borrowedId;
    param.R = radius;
    param.Da = param.Dn = param.Dc = straight;
    QCOMPARE(passagewayLength(net, param, inPixels ? Pixel : Metric), expected);
}

void TestRoadNetControl::removedObjectsStayEmpty()
{
    NetControlObjects &control = mInterfaces->control();
    IVehicleDrivInfoCollector *collector = control.collector(3);
    IAccidentZone *zone = control.accidentZone(1);
    ISignalPlan *plan = control.signalPlan(1);
    ISignalController *controller = control.signalController(1);
    // The objects were fetched before this point. A lookup after the removal gives null, so
    // scripts can hold such an object just by having asked for it earlier.
    QVERIFY(mNet.removeCollector(3) && mNet.removeAccidentZone(1) && mNet.removeSignalPlan(1));
    QVERIFY(mNet.removeSignalController(1));
    QCOMPARE(control.collector(3), nullptr);
    QCOMPARE((std::tuple{collector->collName(), collector->lane(), collector->distToStart(Metric)}),
             (std::tuple{QString(), static_cast<ILane *>(nullptr), 0.0}));
    // A setter on an emptied object does nothing; in particular it does not bring the record back.
    collector->setName(QStringLiteral("back"));
    QVERIFY(!mNet.collector(3));
    QCOMPARE((std::tuple{zone->section(), zone->laneObjects().size(), zone->addAccidentZoneInterval({})}),
             (std::tuple{static_cast<ISection *>(nullptr), 0, static_cast<IAccidentZoneInterval *>(nullptr)}));
    QCOMPARE((std::pair{plan->phases().size(), plan->cycleTime()}), (std::pair{0, 0}));
    QVERIFY(!controller->isValid());
    ISignalPlan own;
    // Without its record the controller does not even hold a script's own plan, which it would
    // otherwise list.
    controller->addPlan(&own);
    QVERIFY(controller->plans().isEmpty());
    // Back under the same id, the same object answers again.
    QVERIFY(mNet.addCollector({3, QStringLiteral("again"), {2, 0, 0, 5}, {}}));
    // The objects are kept by id and survive the removal, so a pointer held by a script comes back
    // to life with the new record.
    QCOMPARE(control.collector(3), collector);
    QCOMPARE(collector->collName(), QStringLiteral("again"));
}

// A removed lamp leaves its phase and answers nothing; one a scene's own
// signal control drives stays.
void TestRoadNetControl::removedLampsLeaveTheirPhases()
{
    ISignalLamp *lamp = mInterfaces->control().signalLamp(3);
    // Reads the network's plan afresh on each call, so the same check serves before and after the
    // removal.
    const auto inPlan = [this](qint64 lampId) {
        const QVector<RoadSignalPlan::Phase> phases = mNet.signalPlan(1)->phases;
        return std::any_of(phases.begin(), phases.end(), [lampId](const auto &p) { return p.lampIds.contains(lampId); });
    };
    QVERIFY(inPlan(3) && lamp->signalPhase());
    RoadFragmentScene scene;
    scene.name = QStringLiteral("driven");
    scene.signalControl.controllers = {{1, QStringLiteral("own"), 0}};
    // The scene's own plan drives lamp 4 in its single phase. The network's plan is separate from
    // it, so lamp 3 stays free to be removed.
    scene.signalControl.plans = {{1, 1, QStringLiteral("own"), 60, 0, 0, 86400, {{1, QStringLiteral("p"), {}, {4}}}}};
    QString error;
    QVERIFY2(mNet.sceneLibrary().addFragmentScene(scene, &error), qPrintable(error));
    // The run and the plan's object hear of the plan that lost it.
    RecordingRun run;
    mInterfaces->control().setSignalRun(&run);
    QSignalSpy planChanged(mInterfaces->control().signalPlan(1), &ISignalPlan::planChanged);
    // Goes through the interfaces and not the network alone, since the run and the plan's object
    // have to be told as well.
    QVERIFY(removeSignalLamp(*mInterfaces, 3, &error));
    mInterfaces->control().setSignalRun(nullptr);
    QVERIFY(!inPlan(3));
    QCOMPARE(run.changed.size(), 1);
    // The run receives the plan as it stands after the lamp has left, not the state before.
    QVERIFY(run.changed[0] == *mNet.signalPlan(1));
    QCOMPARE(planChanged.count(), 1);
    QCOMPARE((std::tuple{lamp->name(), lamp->signalPhase(), lamp->laneObject()}),
             (std::tuple{QString(), static_cast<ISignalPhase *>(nullptr), static_cast<ILaneObject *>(nullptr)}));
    // Two different refusals: lamp 3 is already gone, and lamp 4 is held by the scene, which the
    // message has to say.
    QVERIFY(!removeSignalLamp(*mInterfaces, 3, &error));
    QVERIFY(!removeSignalLamp(*mInterfaces, 4, &error));
    QVERIFY2(error.contains(QStringLiteral("drives it")), qPrintable(error));
    QVERIFY(mNet.signalLamp(4));
}

void TestRoadNetControl::closingRetiresEveryObject()
{
    NetControlObjects &control = mInterfaces->control();
    // Asking for an object is what makes it, so one of each kind is fetched first. After the close
    // these pointers are compared as addresses and not followed.
    const std::vector<const void *> made{control.signalPlan(1),     control.signalPhase(2),
                                         control.signalLamp(3),     control.signalController(1),
                                         control.collector(1),      control.queueCounter(1),
                                         control.travelDetector(1), control.roadWorkZone(1),
                                         control.accidentZone(1),   control.accidentZoneInterval(1),
                                         control.limitedZone(1),    control.reconstruction(1),
                                         mInterfaces->link(1),      mInterfaces->lane(2)};
    // Collector 1 loses its record but its object still exists, so closing has to retire it along
    // with the others.
    QVERIFY(mNet.removeCollector(1));
    retired().clear();
    // Listening starts just before the close and stops right after it, so the set holds what the
    // close itself reported.
    InterfaceObjectRetirement::setListener(recordRetired);
    mInterfaces.reset();
    InterfaceObjectRetirement::setListener(nullptr);
    for (const void *object : made)
        QVERIFY(retired().count(object));
}

// A run may still hand a removed object (retired then) to a plug-in, whose
// Python object of it is made anew; evaluation areas and pedestrian regions
// go to scripts too. None may outlive the network's objects unretired.
void TestRoadNetControl::closingRetiresRemovedObjectsAgain()
{
    RoadNetSamples::addFacilities(mNet);
    const RoadPedestrianLayer *layer = mNet.pedestrians().addLayer({0, QStringLiteral("ground")});
    QVERIFY(layer);
    RoadPedestrianRegion region;
    region.layerId = layer->id;
    region.points = {{0, 0}, {5, 0}, {5, 5}};
    const RoadPedestrianRegion *walked = mNet.pedestrians().addRegion(region);
    const RoadEvaluationArea *area = mNet.addEvaluationArea({0, QStringLiteral("area"), QRectF(0, 0, 20, 20)});
    QVERIFY(walked && area);
    IDispatchPoint *point = mInterfaces->dispatchPoints().first();
    IBusLine *line = mInterfaces->busLines().first();
    // The evaluation area and the pedestrian region keep their records; the dispatch point and the
    // bus line lose theirs below. Closing has to retire both sorts.
    const std::vector<const void *> made{point, line, mInterfaces->evaluationArea(area->id),
                                         mInterfaces->pedestrianRegion(walked->id)};
    QVERIFY(mNet.removeDispatchPoint(point->id()) && mNet.removeBusLine(line->id()));
    retired().clear();
    InterfaceObjectRetirement::setListener(recordRetired);
    // First round: the two removed objects are reported while the interfaces stay open.
    mInterfaces->retireRemoved();
    QVERIFY(retired().count(point) && retired().count(line));
    // Without this the addresses from the first round would satisfy the last check even if closing
    // reported nothing for the point and the line.
    retired().clear();
    mInterfaces.reset();
    InterfaceObjectRetirement::setListener(nullptr);
    for (const void *object : made)
        QVERIFY(retired().count(object));
}

// Runs the tests on a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code, which the class needs because it is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRoadNetControl)
#include "tst_roadnetcontrol.moc"
