/*
 * Turns a set of options into a finished road network and a text report on it. build checks the
 * kind, the grid's size and the flow rate before it makes anything, then works on a network of its
 * own and moves that into the caller's at the end, so a refused recipe changes nothing there. The
 * additions run in a fixed order, because some use what earlier ones left. report goes by the same
 * options and the counts build filled in, so call it on the same recipe after a successful build.
 */
#include "RoadNetSampleRecipe.h"

#include "RoadNet.h"
#include "RoadSceneLibrary.h"

#include <cmath>

namespace TROVA_NET {

bool RoadNetSampleRecipe::build(RoadNet &net, RoadNetSamplePlaced *placed, QString *reason) const
{
    // Returns false itself, so a failed check can leave with its result. The caller may pass null
    // when it does not want the reason.
    const auto refuse = [reason](const QString &text) {
        if (reason)
            *reason = text;
        return false;
    };
    if (!RoadNetSamples::kinds().contains(kind))
        return refuse(QStringLiteral("unknown kind \"%1\"; the kinds are %2.")
                          .arg(kind, RoadNetSamples::kinds().join(QStringLiteral(", "))));
    const bool grid = kind == QLatin1String("grid");
    // The grid's numbers are checked for a grid alone; with another kind they are ignored,
    // whatever they hold.
    if (grid && (gridSide < MinGridSide || gridSide > MaxGridSide))
        return refuse(QStringLiteral("a grid has %1 to %2 junctions per side, not %3.")
                          .arg(MinGridSide)
                          .arg(MaxGridSide)
                          .arg(gridSide));
    // Written as "not within the range", so that NaN, which fails each comparison, is refused as
    // well. At the least spacing of 50 m, 20 m of road remain between two junctions, as each takes
    // 15 m on either side of its centre.
    if (grid && !(std::isfinite(gridSpacing) && gridSpacing >= 50 && gridSpacing <= 2000))
        return refuse(QStringLiteral("a grid's junctions are 50 m to 2000 m apart, not %1 m.").arg(gridSpacing));
    // A rate of 0 passes. The rate is not looked at when no flows are wanted.
    if (flows && !(std::isfinite(vehiclesPerHour) && vehiclesPerHour >= 0))
        return refuse(QStringLiteral("a flow takes a number of vehicles per hour, not %1.").arg(vehiclesPerHour));

    RoadNet built;
    if (grid)
        RoadNetSamples::buildGrid(built, gridSide, gridSpacing);
    else
        RoadNetSamples::build(kind, built);
    RoadNetSamplePlaced counts;
    // Flows go before facilities: addFlows brings vehicle types and a composition, and
    // addFacilities then uses these and adds none of its own.
    if (flows)
        counts.flows = RoadNetSamples::addFlows(built, vehiclesPerHour);
    if (signalPlans)
        counts.signalPlans = RoadNetSamples::addSignalPlans(built);
    // Gives no count; report takes its numbers from the network's scene library.
    if (sceneLibrary)
        RoadNetSamples::addSceneLibrary(built, kind);
    if (facilities)
        counts.facilities = RoadNetSamples::addFacilities(built);
    if (detectors)
        counts.detectors = RoadNetSamples::addDetectors(built);
    // No flag guards this step. The number itself is the option, and report writes its line just
    // for a number above 0.
    counts.collectors = RoadNetSamples::addCollectors(built, collectorCount);
    if (zones)
        counts.zones = RoadNetSamples::addZones(built);
    if (tollStation)
        counts.tolls = RoadNetSamples::addTollStation(built);
    if (carPark)
        counts.parks = RoadNetSamples::addCarPark(built);
    // Nothing before this line touches the caller's network. The counts too are handed over only
    // on success.
    net = std::move(built);
    if (placed)
        *placed = counts;
    return true;
}

// The lines follow the options, not the counts, so an addition that was asked for but found no
// room is still reported, with 0.
QStringList RoadNetSampleRecipe::report(const RoadNet &net, const RoadNetSamplePlaced &placed) const
{
    QStringList lines;
    const RoadPedestrianNet &pedestrians = net.pedestrians();
    // No option asks for pedestrians: they come with the kind, as in the plaza, so the network
    // itself decides on this line.
    if (!pedestrians.isEmpty())
        lines << QStringLiteral("Pedestrian network: %1 regions, %2 paths, %3 pedestrian flows.")
                     .arg(pedestrians.regions().size())
                     .arg(pedestrians.paths().size())
                     .arg(pedestrians.flows().size());
    if (flows)
        lines
            << QStringLiteral("Flows added: %1, of %2 vehicles per hour each.").arg(placed.flows).arg(vehiclesPerHour);
    if (signalPlans)
        lines << QStringLiteral("Signal plans added: %1.").arg(placed.signalPlans);
    if (sceneLibrary) {
        // These are totals of the library as it stands in the network, not numbers noted during
        // the build.
        const RoadSceneLibrary &scenes = net.sceneLibrary();
        lines << QStringLiteral("Scene library added: %1 folders, %2 fragment scenes, %3 continuous scenes.")
                     .arg(scenes.folders().size())
                     .arg(scenes.fragmentScenes().size())
                     .arg(scenes.continuousScenes().size());
    }
    if (facilities)
        lines << QStringLiteral("Facilities added: bus lines %1 (stations %2), decision points %3 (routings %4), "
                                "guide arrows %5, dispatch points %6, reduce-speed areas %7.")
                     .arg(placed.facilities.busLines)
                     .arg(placed.facilities.busStations)
                     .arg(placed.facilities.decisionPoints)
                     .arg(placed.facilities.routings)
                     .arg(placed.facilities.guideArrows)
                     .arg(placed.facilities.dispatchPoints)
                     .arg(placed.facilities.reduceSpeedAreas);
    // The collectors here came with the detectors; those asked for by number are counted apart and
    // have their own line below.
    if (detectors)
        lines << QStringLiteral("Detectors added: collectors %1, queue counters %2, travel-time detectors %3.")
                     .arg(placed.detectors.collectors)
                     .arg(placed.detectors.queueCounters)
                     .arg(placed.detectors.travelDetectors);
    // tolls and parks are of one type, but addTollStation fills in just the toll counts and
    // addCarPark just the parking counts.
    if (tollStation)
        lines << QStringLiteral("Toll station added: toll lanes %1 (toll points %2).")
                     .arg(placed.tolls.tollLanes)
                     .arg(placed.tolls.tollPoints);
    if (carPark)
        lines << QStringLiteral("Car park added: parking regions %1 (stalls %2).")
                     .arg(placed.parks.parkingRegions)
                     .arg(placed.parks.parkingStalls);
    if (collectorCount > 0)
        lines << QStringLiteral("Collectors added: %1.").arg(placed.collectors);
    if (zones)
        lines << QStringLiteral("Zones added: road-work zones %1, accident zones %2, limited zones %3, "
                                "reconstructions %4.")
                     .arg(placed.zones.roadWorkZones)
                     .arg(placed.zones.accidentZones)
                     .arg(placed.zones.limitedZones)
                     .arg(placed.zones.reconstructions);
    return lines;
}

} // namespace TROVA_NET
