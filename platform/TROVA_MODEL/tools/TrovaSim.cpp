// trova-sim: runs a network's traffic without a window and says what
// happened.

#include "CommandLineTool.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "Simulation.h"
#include "SimulationNetwork.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>
#include <optional>

using namespace TROVA_MODEL;
using namespace CommandLineTool;

// Loads one network, steps a simulation of it in a plain loop with no pause between steps, and
// prints the counts it leaves. The command line is checked in full before the network is read, so
// a bad option ends with UsageError and a network that does not load or build with Failure. An
// option given wins over the network's own run settings. The built network is moved into the
// simulation, so the report on toll lanes and car parks reads it back from there.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trova-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the traffic of a .trova network and prints what the run did."));
    parser.addHelpOption();
    const QCommandLineOption seconds(
        QStringLiteral("seconds"),
        QStringLiteral("Simulated time to run, in seconds (default: the network's run duration)."),
        QStringLiteral("N"));
    const QCommandLineOption seed(
        QStringLiteral("seed"),
        QStringLiteral("Seed of the random choices; a seed repeats a run (default: the network's seed)."),
        QStringLiteral("S"));
    parser.addOption(seconds);
    parser.addOption(seed);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .trova network to run."));

    // parse() only reports an error, where process() would print it and exit by itself; so the
    // exit code stays with complain(), and help has to be handled here by hand.
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(parser.errorText(), UsageError);
    // showHelp() ends the process. Asked before the file is counted, so --help works without one.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1)
        return complain(QStringLiteral("expects one network file, got %1 arguments.").arg(arguments.size()),
                        UsageError);
    bool isNumber = true;
    // Empty means the option was not given, which differs from 0: --seconds 0 is a run of no
    // steps, not the network's duration.
    std::optional<double> chosenDuration;
    if (parser.isSet(seconds)) {
        chosenDuration = parser.value(seconds).toDouble(&isNumber);
        if (!isNumber || !std::isfinite(*chosenDuration) || *chosenDuration < 0 || *chosenDuration > 1e7)
            return complain(QStringLiteral("--seconds takes a number of seconds from 0 to 10000000, not \"%1\".")
                                .arg(parser.value(seconds)),
                            UsageError);
    }
    std::optional<quint64> chosenSeed;
    if (parser.isSet(seed)) {
        // A number too large for 64 bits also clears isNumber and is refused, not cut down.
        chosenSeed = parser.value(seed).toULongLong(&isNumber);
        if (!isNumber)
            return complain(
                QStringLiteral("--seed takes a whole number from 0 up, not \"%1\".").arg(parser.value(seed)),
                UsageError);
    }

    TROVA_NET::RoadNet net;
    SimulationNetwork network;
    QString error;
    // build() runs only on a network that loaded; whichever of the two fails leaves its reason in
    // error.
    if (!TROVA_NET::RoadNetFile::load(arguments[0], net, &error) || !SimulationNetwork::build(net, network, &error))
        return complain(error, Failure);

    // What the options leave open comes from the network's run settings, the
    // same ones the workbench runs the network with.
    const TROVA_NET::RoadRunSettings settings = net.runSettings();
    const double duration = chosenDuration.value_or(settings.durationSec);
    SimulationOptions options;
    options.seed = chosenSeed.value_or(quint64(settings.randomSeed));
    // Whole milliseconds: 30 Hz gives 33.3, so 33 ms. At 5000 Hz the 0.2 ms would round to 0 and
    // the division for the number of steps would fail, so a step lasts at least 1 ms.
    options.stepMs = qMax(1, qRound(1000.0 / settings.accuracyHz));

    // From here on `network` has been moved from and must not be read; simulation.network() holds
    // it.
    Simulation simulation(std::move(network), options);
    // Rounded up so that the run covers the whole duration: 10 s in steps of 33 ms is 303.03, so
    // 304 steps or 10.032 s.
    const qint64 steps = qint64(std::ceil(duration * 1000 / options.stepMs));
    QElapsedTimer clock;
    // Started after loading and building and read before printing, so the cost per vehicle-step
    // holds the stepping alone.
    clock.start();
    for (qint64 i = 0; i < steps; ++i)
        simulation.step();
    const double computing = clock.nsecsElapsed() / 1e9;

    const SimulationCounts &counts = simulation.counts();
    QTextStream out(stdout);
    // Name and path go into one arg() call, which fills both places in a single pass: a "%2"
    // within the network's name stays as it is. The cost per vehicle-step is 0 for a run without
    // any, to avoid dividing by zero; 2 s for 1,000,000 of them prints 2000.0 ns.
    out << QStringLiteral("Network: %1 (%2)\n").arg(net.name(), QFileInfo(arguments[0]).absoluteFilePath())
        << QStringLiteral("Simulated %1 s in %2 steps of %3 ms, seed %4, in %5 s of computing.\n")
               .arg(simulation.timeMs() / 1000.0, 0, 'f', 1)
               .arg(simulation.steps())
               .arg(options.stepMs)
               .arg(options.seed)
               .arg(computing, 0, 'f', 2)
        << QStringLiteral("Vehicles entered: %1 (motor %2, non-motor %3)\n")
               .arg(counts.totalEntered())
               .arg(counts.entered[SimulationCounts::Motor])
               .arg(counts.entered[SimulationCounts::NonMotor])
        << QStringLiteral("Vehicles left: %1\n").arg(counts.totalLeft())
        << QStringLiteral("Vehicles in the network: %1\n").arg(counts.totalRunning())
        << QStringLiteral("Vehicles waiting to enter: %1\n").arg(counts.waiting)
        << QStringLiteral("Mean speed: %1 km/h\n").arg(counts.meanSpeed() * 3.6, 0, 'f', 1)
        << QStringLiteral("Events: %1 collisions, %2 near misses, %3 red-light violations\n")
               .arg(counts.collisions)
               .arg(counts.nearMisses)
               .arg(counts.redLightViolations)
        << QStringLiteral("Passed red unable to stop: %1\n").arg(counts.redLightOverruns)
        << QStringLiteral("Vehicle-steps: %1, %2 ns of computing each\n")
               .arg(counts.vehicleSteps)
               .arg(counts.vehicleSteps ? computing * 1e9 / double(counts.vehicleSteps) : 0.0, 0, 'f', 1);
    // Only a run with a deadlock in a lane change says how often one broke it.
    if (counts.routesGivenUp)
        out << QStringLiteral("Routes given up after %1 s at a lane's end: %2\n")
                   .arg(RouteControl::LongestWait)
                   .arg(counts.routesGivenUp);
    // Only a network with pedestrians says how they went.
    if (simulation.pedestrians())
        out << QStringLiteral("Pedestrians set off: %1, left: %2, walking: %3, waiting to set off: %4\n")
                   .arg(counts.pedestriansEntered)
                   .arg(counts.pedestriansLeft)
                   .arg(counts.pedestriansRunning)
                   .arg(counts.pedestriansWaiting)
            << QStringLiteral("Vehicles into an occupied crosswalk: %1\n").arg(counts.crosswalkIntrusions);
    // Only a network with toll lanes or car parks says what they served.
    const SimulationNetwork &ran = simulation.network();
    // The served counts run parallel to the facilities, so one index serves both.
    for (size_t i = 0; i < ran.facilities.size(); ++i) {
        const SimulationNetwork::Facility &facility = ran.facilities[i];
        const qint64 served = simulation.facilityServed()[i];
        if (!facility.parking) {
            out << QStringLiteral("Toll lane %1: %2 vehicles served\n").arg(facility.id).arg(served);
            continue;
        }
        // Stalls are a half-open range of stop indices that count through the whole network: 10 to
        // 14 is four stalls, 10 to 13. Each comparison adds 1 for a taken stall and 0 for another.
        int taken = 0;
        for (int stop = facility.stopBegin; stop < facility.stopEnd; ++stop)
            taken += simulation.stopUses()[size_t(stop)] == Simulation::StopUse::Taken;
        out << QStringLiteral("Parking region %1: %2 vehicles parked and left, %3 of %4 stalls taken\n")
                   .arg(facility.id)
                   .arg(served)
                   .arg(taken)
                   .arg(facility.stopEnd - facility.stopBegin);
    }
    // Collisions and other events do not change the exit code; it says only that the run was made.
    return Success;
}
