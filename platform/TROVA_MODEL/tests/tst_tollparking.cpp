#include "IParkingRegion.h"
#include "IParkingStall.h"
#include "NetTollParkingObjects.h"
#include "RoadNet.h"
#include "RoadNetInterfaces.h"
#include "RoadNetSamples.h"
#include "Simulation.h"

#include <QtTest>

#include <map>

// Toll stations and car parks in runs: vehicles stand at toll points for
// their service time and pass disabled ones by, take stalls and leave them
// after their parking time, and are spread over the routings of a decision
// point by its distribution.

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

constexpr double StepSeconds = 0.1;

// The crossroads with flows on every arm, and the sample toll station (on
// the arm straight on from the first entry: toll lane 1 served in 10 s, toll
// lane 2 in 2 s) or car park.
RoadNet crossroads(bool toll, bool carPark, qreal vehiclesPerHour, qreal seconds)
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("crossroads"), net);
    RoadNetSamples::addFlows(net, vehiclesPerHour, seconds);
    if (toll)
        RoadNetSamples::addTollStation(net);
    if (carPark)
        RoadNetSamples::addCarPark(net);
    return net;
}

// One vehicle standing at a stop: the stop, and the run times after the
// steps in which it came and went.
struct Stand
{
    int stop;
    double from;
    double to;
};

// What a run of the network showed at each step.
struct Watched
{
    std::vector<Stand> stands;
    std::vector<qint64> served;
    int mostBound = 0;
    int mostTaken = 0;
    // Steps in which a vehicle stood still on the lane watched.
    int standingOnLane = 0;
    std::vector<Simulation::StopUse> last;
};

std::unique_ptr<Simulation> start(const RoadNet &net)
{
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error))
        qFatal("%s", qPrintable(error));
    return std::make_unique<Simulation>(std::move(network), SimulationOptions());
}

Watched watch(Simulation &simulation, double seconds, qint64 laneWatched = 0)
{
    Watched seen;
    std::map<int, double> since;
    while (simulation.timeMs() < qint64(seconds * 1000)) {
        simulation.step();
        const double now = simulation.timeMs() / 1000.0;
        const std::vector<Simulation::StopUse> &uses = simulation.stopUses();
        int bound = 0;
        int taken = 0;
        for (int stop = 0; stop < int(uses.size()); ++stop) {
            bound += uses[size_t(stop)] == Simulation::StopUse::Bound;
            taken += uses[size_t(stop)] == Simulation::StopUse::Taken;
            const bool standing = uses[size_t(stop)] == Simulation::StopUse::Taken;
            if (standing && !since.count(stop))
                since[stop] = now;
            else if (!standing && since.count(stop)) {
                seen.stands.push_back({stop, since[stop], now});
                since.erase(stop);
            }
        }
        seen.mostBound = std::max(seen.mostBound, bound);
        seen.mostTaken = std::max(seen.mostTaken, taken);
        if (laneWatched) {
            for (const SimulationFrame::Vehicle &v : simulation.frame().vehicles)
                seen.standingOnLane += v.laneId == laneWatched && !v.onLaneConnector && v.speed < 0.1;
        }
    }
    seen.served = simulation.facilityServed();
    seen.last = simulation.stopUses();
    return seen;
}

// Both toll points served in `seconds`, and `shares` of toll lane 1 and 2
// (none: no distribution) for every vehicle.
RoadNet tollByShares(const QVector<qreal> &shares)
{
    RoadNet net = crossroads(true, false, 300, 3000);
    RoadTollParking &tolls = net.tollParking();
    tolls.tollLanes[0].points[0].timeDisId = tolls.tollLanes[1].points[0].timeDisId;
    if (!shares.isEmpty()) {
        RoadTollWindow window{0, 999999, {}, {{0, {}}}};
        for (int i = 0; i < shares.size(); ++i)
            window.types[0].shares.append({tolls.tollRoutings[i].id, tolls.tollRoutings[i].targetId, shares[i]});
        tolls.setTollDistributions({tolls.tollDecisionPoints[0].id, {{0, {window}}}});
        QString error;
        if (!tolls.check(net, &error))
            qFatal("%s", qPrintable(error));
    }
    return net;
}

} // namespace

class TestTollParking : public QObject
{
    Q_OBJECT

private slots:
    void vehiclesStandAtTollPointsForTheirServiceTime();
    void disabledPointIsPassedBy_data();
    void disabledPointIsPassedBy();
    void distributionSharesOutTheVehicles_data();
    void distributionSharesOutTheVehicles();
    void stallsFillAndEmpty();
    void olderRunGoingLeavesTheNewerOne();
};

void TestTollParking::vehiclesStandAtTollPointsForTheirServiceTime()
{
    const std::unique_ptr<Simulation> simulation = start(crossroads(true, false, 400, 600));
    const Watched seen = watch(*simulation, 700);
    const SimulationNetwork &network = simulation->network();
    QCOMPARE(int(network.facilityStops.size()), 2);
    std::map<int, int> perStop;
    for (const Stand &stand : seen.stands) {
        const double dwell = network.facilityStops[size_t(stand.stop)].dwell;
        const double stood = stand.to - stand.from;
        // It moves on in the step in which its time runs out.
        QVERIFY2(stood >= dwell - 1e-6 && stood < dwell + StepSeconds + 1e-6,
                 qPrintable(QStringLiteral("stood %1 s at a point served in %2 s").arg(stood).arg(dwell)));
        ++perStop[stand.stop];
    }
    qInfo("vehicles served: %d in 10 s, %d in 2 s", perStop[0], perStop[1]);
    QVERIFY(perStop[0] >= 5 && perStop[1] >= 5);
    QCOMPARE(seen.served[0] + seen.served[1], qint64(seen.stands.size()));
}

void TestTollParking::disabledPointIsPassedBy_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

void TestTollParking::disabledPointIsPassedBy()
{
    QFETCH(bool, enabled);
    RoadNet net = crossroads(true, false, 400, 300);
    RoadTollLane &lane = net.tollParking().tollLanes[0];
    lane.points[0].enabled = enabled;
    const std::unique_ptr<Simulation> simulation = start(net);
    const Watched seen = watch(*simulation, 400, lane.laneId);
    // Nothing else stops a vehicle on that lane of the arm leaving the
    // junction.
    QCOMPARE(seen.standingOnLane > 0, enabled);
    QCOMPARE(seen.served[0] > 0, enabled);
    QVERIFY(seen.served[1] > 0);
}

void TestTollParking::distributionSharesOutTheVehicles_data()
{
    QTest::addColumn<QVector<qreal>>("shares");
    QTest::addColumn<qreal>("firstPart");
    QTest::addColumn<qreal>("servedPart");

    QTest::newRow("none: each lane alike") << QVector<qreal>() << 0.5 << 1.0;
    QTest::newRow("four to one") << QVector<qreal>{0.8, 0.2} << 0.8 << 1.0;
    QTest::newRow("three to seven") << QVector<qreal>{0.3, 0.7} << 0.3 << 1.0;
    QTest::newRow("half take none") << QVector<qreal>{0.25, 0.25} << 0.5 << 0.5;
    QTest::newRow("scaled to one") << QVector<qreal>{3, 1} << 0.75 << 1.0;
}

void TestTollParking::distributionSharesOutTheVehicles()
{
    QFETCH(QVector<qreal>, shares);
    QFETCH(qreal, firstPart);
    QFETCH(qreal, servedPart);
    const auto served = [](const QVector<qreal> &given) {
        const std::unique_ptr<Simulation> simulation = start(tollByShares(given));
        return watch(*simulation, 3300).served;
    };
    const std::vector<qint64> all = served({});
    const std::vector<qint64> seen = served(shares);
    const double total = double(seen[0] + seen[1]);
    qInfo("served %lld and %lld of %lld", seen[0], seen[1], all[0] + all[1]);
    QVERIFY(all[0] + all[1] > 200);
    QVERIFY(std::abs(seen[0] / total - firstPart) < 0.1);
    QVERIFY(std::abs(total / double(all[0] + all[1]) - servedPart) < 0.1);
}

void TestTollParking::stallsFillAndEmpty()
{
    RoadNet net = crossroads(false, true, 600, 300);
    RoadNetInterfaces interfaces(net);
    const std::unique_ptr<Simulation> simulation = start(net);
    simulation->interfaces(&interfaces);
    const QList<IParkingStall *> stalls =
        interfaces.tollParking().parkingRegions().first()->parkingStalls();
    QCOMPARE(stalls.size(), 6);

    // Stalls fill while vehicles come faster than they leave; the stall
    // objects answer what the run says.
    Watched filling = watch(*simulation, 250);
    QVERIFY(filling.mostTaken >= 3);
    QVERIFY(filling.mostBound > 0);
    const auto standing = [&] {
        for (Simulation::StopUse use : simulation->stopUses()) {
            if (use == Simulation::StopUse::Taken)
                return true;
        }
        return false;
    };
    for (int step = 0; step < 1000 && !standing(); ++step)
        simulation->step();
    int preUsed = 0;
    int used = 0;
    for (IParkingStall *stall : stalls) {
        preUsed += stall->isPreUsed();
        used += stall->isUsed();
    }
    int bound = 0;
    int taken = 0;
    for (Simulation::StopUse use : simulation->stopUses()) {
        bound += use == Simulation::StopUse::Bound;
        taken += use == Simulation::StopUse::Taken;
    }
    QCOMPARE(preUsed, bound);
    QCOMPARE(used, taken);
    QVERIFY(used > 0);

    // Each stays its parking time (60 s; longer only while the lane has no
    // room to pull out into), then the stalls empty again.
    const Watched emptying = watch(*simulation, 1200);
    for (const Stand &stand : filling.stands)
        QVERIFY(stand.to - stand.from >= 60 - 1e-6);
    QVERIFY(emptying.served[0] >= 6);
    for (Simulation::StopUse use : emptying.last)
        QCOMPARE(use, Simulation::StopUse::Free);
    for (IParkingStall *stall : stalls)
        QVERIFY(!stall->isPreUsed() && !stall->isUsed());
}

void TestTollParking::olderRunGoingLeavesTheNewerOne()
{
    // A run made again over the same network before the old one goes: the
    // stalls keep answering the newer run.
    RoadNet net = crossroads(false, true, 600, 300);
    RoadNetInterfaces interfaces(net);
    std::unique_ptr<Simulation> older = start(net);
    older->interfaces(&interfaces);
    const std::unique_ptr<Simulation> newer = start(net);
    newer->interfaces(&interfaces);
    older.reset();
    const QList<IParkingStall *> stalls =
        interfaces.tollParking().parkingRegions().first()->parkingStalls();
    const auto used = [&] {
        int count = 0;
        for (IParkingStall *stall : stalls)
            count += stall->isUsed();
        return count;
    };
    for (int step = 0; step < 3000 && used() == 0; ++step)
        newer->step();
    QVERIFY(used() > 0);
}

QTEST_GUILESS_MAIN(TestTollParking)
#include "tst_tollparking.moc"
