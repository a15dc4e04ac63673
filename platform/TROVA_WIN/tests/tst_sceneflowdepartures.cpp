/*
 * Checks the departure times HostSceneFlows::departures makes from a route's flow intervals. Each
 * row of departures_data gives intervals and the expected seconds, grouped by vehicle type id, and
 * departures() runs once per row on a net built afresh with two types and one composition. The
 * route sets nothing but its intervals, so its own type shows up under key 0.
 */
#include "HostSceneFlows.h"
#include "RoadNet.h"

#include <QtTest>

// The departures a background route's flow intervals make in a run: spread
// evenly over each interval, the vehicle types taken by the composition's
// shares.

using namespace TROVA_NET;

using Departures = QMap<qint64, QVector<double>>;
// Both column types need a metatype for addColumn and QFETCH; the map goes by its alias because a
// comma would split the macro's argument.
Q_DECLARE_METATYPE(QVector<TROVA_NET::RoadFlowInterval>)
Q_DECLARE_METATYPE(Departures)

class TestSceneFlowDepartures : public QObject
{
    Q_OBJECT

private slots:
    void departures_data();
    void departures();
};

void TestSceneFlowDepartures::departures_data()
{
    QTest::addColumn<QVector<RoadFlowInterval>>("intervals");
    QTest::addColumn<Departures>("expected");
    // Composition 1 holds types 1 and 2 at 3:1.
    QTest::newRow("one type, every 6 s") << QVector<RoadFlowInterval>{{1, 30, 5, 0, true}}
                                          << Departures{{0, {0, 6, 12, 18, 24}}};
    // 80 s for 8 vehicles is one every 10 s, in the order 1, 1, 2, 1 twice over.
    QTest::newRow("shares 3:1 taken in turn")
        << QVector<RoadFlowInterval>{{1, 80, 8, 1, true}}
        << Departures{{1, {0, 10, 30, 40, 50, 70}}, {2, {20, 60}}};
    QTest::newRow("chained intervals, an empty one between")
        << QVector<RoadFlowInterval>{{1, 10, 2, 0, true}, {11, 20, 0, 0, true}, {21, 40, 4, 0, false}}
        << Departures{{0, {0, 5, 20, 25, 30, 35}}};
    QTest::newRow("an unknown composition sends the route's type")
        << QVector<RoadFlowInterval>{{1, 4, 2, 99, true}} << Departures{{0, {0, 2}}};
}

void TestSceneFlowDepartures::departures()
{
    QFETCH(QVector<RoadFlowInterval>, intervals);
    QFETCH(Departures, expected);
    RoadNet net;
    QVERIFY(net.addVehicleType({1, QStringLiteral("小客车")}));
    QVERIFY(net.addVehicleType({2, QStringLiteral("货车")}));
    QVERIFY(net.addVehicleComposition({1, QStringLiteral("混合"), {{1, 3}, {2, 1}}}));
    RoadSceneRoute route;
    route.dispatchIntervals = intervals;
    QCOMPARE(HostSceneFlows::departures(net, route), expected);
}

QTEST_GUILESS_MAIN(TestSceneFlowDepartures)
#include "tst_sceneflowdepartures.moc"
