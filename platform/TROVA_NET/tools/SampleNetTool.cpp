// trova-sample-net: writes one of the sample road networks to a .trova file.

#include "CommandLineTool.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>

using namespace TROVA_NET;
using namespace CommandLineTool;

namespace {

QString kindList()
{
    const QStringList kinds = RoadNetSamples::kinds();
    int width = 0;
    for (const QString &kind : kinds)
        width = qMax(width, int(kind.size()));
    QStringList lines{QStringLiteral("Kinds:")};
    for (const QString &kind : kinds)
        lines.append(QStringLiteral("  %1  %2").arg(kind, -width).arg(RoadNetSamples::description(kind)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trova-sample-net"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample road network to a .trova project file.\n\n")
                                     + kindList());
    parser.addHelpOption();
    const QCommandLineOption force({QStringLiteral("f"), QStringLiteral("force")},
                                   QStringLiteral("Replace the file if it exists."));
    parser.addOption(force);
    const QCommandLineOption flow(QStringLiteral("flow"),
                                  QStringLiteral("Add vehicle types and, on every link nothing leads into, a flow of "
                                                 "<vehicles> per hour for the first hour."),
                                  QStringLiteral("vehicles"));
    parser.addOption(flow);
    const QCommandLineOption plan(QStringLiteral("plan"),
                                  QStringLiteral("Add a fixed-time signal plan to every junction with signal lamps."));
    parser.addOption(plan);
    const QCommandLineOption library(QStringLiteral("library"),
                                     QStringLiteral("Add a small scene library: folders, fragment scenes and "
                                                    "continuous scenes (the demo kinds have their own)."));
    parser.addOption(library);
    const QCommandLineOption facilities(QStringLiteral("facilities"),
                                        QStringLiteral("Add a bus line with stations, a decision point with routings "
                                                       "and flow ratios, guide arrows, dispatch points and a "
                                                       "reduce-speed area."));
    parser.addOption(facilities);
    const QCommandLineOption detectors(QStringLiteral("detectors"),
                                       QStringLiteral("Add vehicle detectors: collectors on every lane, queue counters "
                                                      "at the signal lamps and travel-time detectors on the links "
                                                      "vehicles enter by."));
    parser.addOption(detectors);
    const QCommandLineOption zones(QStringLiteral("zones"),
                                   QStringLiteral("Add a road-work zone, an accident zone, a limited zone and a "
                                                  "reconstruction on the links vehicles enter by."));
    parser.addOption(zones);
    const QCommandLineOption toll(QStringLiteral("toll"),
                                  QStringLiteral("Add a toll station: a toll lane with a toll point on each lane of "
                                                 "the link after the first entry, and a decision point with "
                                                 "routings to them."));
    parser.addOption(toll);
    const QCommandLineOption carPark(QStringLiteral("car-park"),
                                     QStringLiteral("Add a car park with six stalls on the last link straight on "
                                                    "from the first entry, and a decision point with a routing "
                                                    "to it."));
    parser.addOption(carPark);
    parser.addPositionalArgument(QStringLiteral("kind"), RoadNetSamples::kinds().join(QStringLiteral(", ")));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The .trova file to write."));

    if (!parser.parse(QCoreApplication::arguments()))
        return complain(parser.errorText(), UsageError);
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Success);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 2)
        return complain(QStringLiteral("expects a kind and a file, got %1 arguments.").arg(arguments.size()),
                        UsageError);
    const QString kind = arguments[0];
    const QString path = arguments[1];
    bool isNumber = true;
    const qreal vehiclesPerHour = parser.isSet(flow) ? parser.value(flow).toDouble(&isNumber) : 0;
    if (!isNumber || !std::isfinite(vehiclesPerHour) || vehiclesPerHour < 0)
        return complain(
            QStringLiteral("--flow takes a number of vehicles per hour, not \"%1\".").arg(parser.value(flow)),
            UsageError);

    RoadNet net;
    if (!RoadNetSamples::build(kind, net))
        return complain(QStringLiteral("unknown kind \"%1\"; the kinds are %2.")
                            .arg(kind, RoadNetSamples::kinds().join(QStringLiteral(", "))),
                        UsageError);
    // Only a file is replaced; anything else is left to the save to refuse.
    if (QFileInfo(path).isFile() && !parser.isSet(force))
        return complain(QStringLiteral("\"%1\" already exists; --force replaces it.").arg(path), Failure);
    const int flows = parser.isSet(flow) ? RoadNetSamples::addFlows(net, vehiclesPerHour) : 0;
    const int plans = parser.isSet(plan) ? RoadNetSamples::addSignalPlans(net) : 0;
    if (parser.isSet(library))
        RoadNetSamples::addSceneLibrary(net, kind);
    const RoadNetSamples::FacilityCounts placed =
        parser.isSet(facilities) ? RoadNetSamples::addFacilities(net) : RoadNetSamples::FacilityCounts();
    const RoadNetSamples::DetectorCounts detectorsPlaced =
        parser.isSet(detectors) ? RoadNetSamples::addDetectors(net) : RoadNetSamples::DetectorCounts();
    const RoadNetSamples::ZoneCounts zonesPlaced =
        parser.isSet(zones) ? RoadNetSamples::addZones(net) : RoadNetSamples::ZoneCounts();
    const RoadNetSamples::TollParkingCounts tolls =
        parser.isSet(toll) ? RoadNetSamples::addTollStation(net) : RoadNetSamples::TollParkingCounts();
    const RoadNetSamples::TollParkingCounts parks =
        parser.isSet(carPark) ? RoadNetSamples::addCarPark(net) : RoadNetSamples::TollParkingCounts();
    QString error;
    if (!RoadNetFile::save(net, path, &error))
        return complain(error, Failure);

    QTextStream(stdout) << QStringLiteral("Wrote the %1 network to %2: %3 links, %4 lanes, %5 connectors, "
                                          "%6 lane connectors, %7 signal lamps.\n")
                               .arg(kind, QFileInfo(path).absoluteFilePath())
                               .arg(net.linkCount())
                               .arg(net.laneCount())
                               .arg(net.connectorCount())
                               .arg(net.laneConnectorCount())
                               .arg(net.signalLampCount());
    const RoadPedestrianNet &pedestrians = net.pedestrians();
    if (!pedestrians.isEmpty())
        QTextStream(stdout) << QStringLiteral("Pedestrian network: %1 regions, %2 paths, %3 pedestrian flows.\n")
                                   .arg(pedestrians.regions().size())
                                   .arg(pedestrians.paths().size())
                                   .arg(pedestrians.flows().size());
    if (parser.isSet(flow))
        QTextStream(stdout)
            << QStringLiteral("Flows added: %1, of %2 vehicles per hour each.\n").arg(flows).arg(vehiclesPerHour);
    if (parser.isSet(plan))
        QTextStream(stdout) << QStringLiteral("Signal plans added: %1.\n").arg(plans);
    if (parser.isSet(library)) {
        const RoadSceneLibrary &scenes = net.sceneLibrary();
        QTextStream(stdout) << QStringLiteral("Scene library added: %1 folders, %2 fragment scenes, %3 continuous "
                                              "scenes.\n")
                                   .arg(scenes.folders().size())
                                   .arg(scenes.fragmentScenes().size())
                                   .arg(scenes.continuousScenes().size());
    }
    if (parser.isSet(facilities))
        QTextStream(stdout) << QStringLiteral("Facilities added: bus lines %1 (stations %2), decision points %3 "
                                              "(routings %4), guide arrows %5, dispatch points %6, reduce-speed "
                                              "areas %7.\n")
                                   .arg(placed.busLines)
                                   .arg(placed.busStations)
                                   .arg(placed.decisionPoints)
                                   .arg(placed.routings)
                                   .arg(placed.guideArrows)
                                   .arg(placed.dispatchPoints)
                                   .arg(placed.reduceSpeedAreas);
    if (parser.isSet(detectors))
        QTextStream(stdout) << QStringLiteral("Detectors added: collectors %1, queue counters %2, travel-time "
                                              "detectors %3.\n")
                                   .arg(detectorsPlaced.collectors)
                                   .arg(detectorsPlaced.queueCounters)
                                   .arg(detectorsPlaced.travelDetectors);
    if (parser.isSet(toll))
        QTextStream(stdout) << QStringLiteral("Toll station added: toll lanes %1 (toll points %2).\n")
                                   .arg(tolls.tollLanes)
                                   .arg(tolls.tollPoints);
    if (parser.isSet(carPark))
        QTextStream(stdout) << QStringLiteral("Car park added: parking regions %1 (stalls %2).\n")
                                   .arg(parks.parkingRegions)
                                   .arg(parks.parkingStalls);
    if (parser.isSet(zones))
        QTextStream(stdout) << QStringLiteral("Zones added: road-work zones %1, accident zones %2, limited zones %3, "
                                              "reconstructions %4.\n")
                                   .arg(zonesPlaced.roadWorkZones)
                                   .arg(zonesPlaced.accidentZones)
                                   .arg(zonesPlaced.limitedZones)
                                   .arg(zonesPlaced.reconstructions);
    return Success;
}
