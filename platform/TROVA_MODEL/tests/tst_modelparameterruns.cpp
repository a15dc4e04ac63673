#include "RoadNet.h"
#include "RoadNetSamples.h"
#include "Simulation.h"

#include <QtTest>

#include <memory>

// The project's saved model parameters in a run: a longer headway makes
// the vehicles keep longer gaps; parameters never saved leave the vehicle
// types' own values.

using namespace TROVA_MODEL;
using namespace TROVA_NET;

namespace {

// The mean gap (m) to the vehicle ahead on a straight road fed beyond its
// capacity, so that every vehicle follows another, after two
// minutes, over the vehicles that follow one closely enough to be held.
double meanGap(const RoadModelParameters &parameters)
{
    RoadNet net;
    RoadNetSamples::build(QStringLiteral("straight"), net);
    RoadNetSamples::addFlows(net, 5000);
    net.setModelParameters(parameters);
    SimulationNetwork network;
    QString error;
    if (!SimulationNetwork::build(net, network, &error))
        qFatal("%s", qPrintable(error));
    Simulation simulation(std::move(network), SimulationOptions());
    double sum = 0;
    int count = 0;
    for (int step = 0; step < 6000; ++step) {
        simulation.step();
        if (step < 1200 || step % 10)
            continue;
        for (const SimulationFrame::Vehicle &v : simulation.frame().vehicles) {
            if (v.leaderId != 0 && v.leaderGap < 80 && v.speed > 2) {
                sum += v.leaderGap;
                ++count;
            }
        }
    }
    return count ? sum / count : 0;
}

RoadModelParameters headway(double seconds)
{
    RoadModelParameters parameters;
    parameters.values.insert(QStringLiteral("following"),
                             {{QStringLiteral("motor.safeTimeInterval"), seconds},
                              {QStringLiteral("nonmotor.safeTimeInterval"), seconds}});
    return parameters;
}

} // namespace

class TestModelParameterRuns : public QObject
{
    Q_OBJECT

private slots:
    void headwayChangesTheMeanGap();
};

void TestModelParameterRuns::headwayChangesTheMeanGap()
{
    const double types = meanGap(RoadModelParameters());
    const double shorter = meanGap(headway(0.8));
    const double longer = meanGap(headway(2.4));
    qInfo("mean gap: %.1f m with the types' own headways, %.1f m at 0.8 s, %.1f m at 2.4 s", types, shorter, longer);
    QVERIFY(shorter > 0);
    // Tripling the headway makes the gaps at least half as long again; the
    // types' own (1.2 s and 1.5 s) lie between.
    QVERIFY(longer > 1.5 * shorter);
    QVERIFY(types > shorter && types < longer);
}

QTEST_GUILESS_MAIN(TestModelParameterRuns)
#include "tst_modelparameterruns.moc"
