/*
 * Fills an existing network with detectors and zones, deriving their places from the links, lanes
 * and signal lamps it already holds. The geometry and the lamps must therefore be in place first.
 * Additions go through the network, which may answer null; the counts returned cover only what it
 * accepted. Travel detectors and zones go on links that no connector leads into, while collectors
 * go on lanes of any link.
 */
#include "RoadNet.h"

#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNetSamples.h"
#include "RoadSignalLamp.h"

namespace TROVA_NET {
namespace RoadNetSamples {
namespace {

// The links no connector leads into, in id order.
QVector<RoadLink *> entryLinks(const RoadNet &net)
{
    QVector<RoadLink *> entries;
    for (RoadLink *link : net.links()) {
        if (link->fromConnectors().isEmpty())
            entries.append(link);
    }
    return entries;
}

} // namespace

DetectorCounts addDetectors(RoadNet &net)
{
    DetectorCounts counts;
    const RoadDetectorTimes hour{0, 3600, 300};
    for (const RoadLink *link : net.links()) {
        for (const RoadLane *lane : link->lanes()) {
            const RoadPointDetector collector{0,
                                              QStringLiteral("Collector %1").arg(counts.collectors + 1),
                                              {lane->id(), 0, 0, lane->length() / 2},
                                              hour};
            // The comparison adds 1 or 0, so a refused collector leaves its number free for the
            // next name.
            counts.collectors += net.addCollector(collector) != nullptr;
        }
    }
    for (const RoadSignalLamp *lamp : net.signalLamps()) {
        if (!lamp->lane())
            continue;
        const RoadPointDetector counter{0,
                                        QStringLiteral("Queue counter %1").arg(counts.queueCounters + 1),
                                        {lamp->lane()->id(), 0, 0, lamp->distance()},
                                        hour};
        counts.queueCounters += net.addQueueCounter(counter) != nullptr;
    }
    for (const RoadLink *link : entryLinks(net)) {
        // The section runs from 10 m after the start to 10 m before the end. At 20 m both ends
        // would fall on the same point; a link of 25 m gives 10 to 15.
        if (link->length() <= 20)
            continue;
        const RoadTravelDetector detector{0,
                                          QStringLiteral("Travel time %1").arg(counts.travelDetectors + 1),
                                          {0, link->id(), 0, 10},
                                          {0, link->id(), 0, link->length() - 10},
                                          hour};
        counts.travelDetectors += net.addTravelDetector(detector) != nullptr;
    }
    return counts;
}

int addCollectors(RoadNet &net, int count)
{
    QVector<const RoadLane *> lanes;
    for (const RoadLink *link : net.links())
        for (const RoadLane *lane : link->lanes())
            lanes.append(lane);
    // Without lanes the divisions below would be by zero.
    if (lanes.isEmpty() || count <= 0)
        return 0;
    // Rounded up, so that a last, incomplete round counts too: 5 collectors on 2 lanes take 3
    // rounds.
    const int rounds = (count + lanes.size() - 1) / lanes.size();
    int added = 0;
    for (int k = 0; k < count; ++k) {
        const RoadLane *lane = lanes[k % lanes.size()];
        RoadPointDetector collector;
        collector.place.laneId = lane->id();
        // The integer division gives the round, and each round has its own equal part of the lane,
        // with the collector in the middle of it. For 5 collectors on 2 lanes, k = 4 is round 2 on
        // lane 0, at 2.5 / 3 of its length.
        collector.place.distance = lane->length() * (k / lanes.size() + 0.5) / rounds;
        added += net.addCollector(collector) != nullptr;
    }
    return added;
}

// Gives the first suitable entry link road works, the second an accident and the third a limited
// zone, so a network with fewer such links gets fewer zones. The test field has one, its entrance
// of 150 m: it gets only the road works, from 50 m to 100 m. The crossroads has four and gets
// every kind.
ZoneCounts addZones(RoadNet &net)
{
    ZoneCounts counts;
    QVector<RoadLink *> roads;
    for (RoadLink *link : entryLinks(net)) {
        if (link->laneCount() >= 2 && link->length() >= 60)
            roads.append(link);
    }
    const auto middleThird = [](const RoadLink *link, int lane, int toLane) {
        return RoadZoneStretch{link->id(), lane, toLane, link->length() / 3, link->length() / 3};
    };
    if (roads.size() >= 1) {
        RoadWorkZone works;
        works.name = QStringLiteral("Road works");
        // Only the highest-numbered lane is closed, so lane 0 stays open; the link has at least
        // two lanes.
        works.stretch = middleThird(roads[0], roads[0]->laneCount() - 1, roads[0]->laneCount() - 1);
        works.speedLimit = 30;
        works.upCautionLength = works.upTransitionLength = works.upBufferLength = 5;
        works.downTransitionLength = works.downTerminationLength = 5;
        works.logoIndexes = {1, 2};
        counts.roadWorkZones += net.addRoadWorkZone(works) != nullptr;
    }
    if (roads.size() >= 2) {
        RoadAccidentZone accident;
        accident.name = QStringLiteral("Accident");
        accident.stretch = middleThird(roads[1], 0, 0);
        RoadAccidentZone::Interval interval;
        interval.startTime = 300;
        interval.endTime = 900;
        // The interval repeats the place and the control length of its zone, so the two have to be
        // changed together.
        interval.location = accident.stretch.location;
        interval.length = accident.stretch.length;
        interval.controlLength = accident.controlLength;
        interval.laneNumbers = {0};
        accident.intervals = {interval};
        counts.accidentZones += net.addAccidentZone(accident) != nullptr;
    }
    if (roads.size() >= 3) {
        RoadLimitedZone limited;
        limited.name = QStringLiteral("Limited");
        limited.stretch = middleThird(roads[2], 0, roads[2]->laneCount() - 1);
        limited.speedLimit = 30;
        const RoadLimitedZone *added = net.addLimitedZone(limited);
        counts.limitedZones += added != nullptr;
        const QVector<RoadWorkZone> works = net.roadWorkZones();
        // A reconstruction refers to both zones by id, so it can be added only after them. It
        // takes the first road works of the network, which may be older than this call.
        if (added && !works.isEmpty()) {
            RoadReconstruction reconstruction;
            reconstruction.roadWorkZoneId = works.first().id;
            reconstruction.limitedZoneId = added->id;
            reconstruction.borrowedLinkId = roads[2]->id();
            reconstruction.passagewayLength = 30;
            reconstruction.passagewaySpeedLimit = 20;
            reconstruction.borrowedNum = 1;
            counts.reconstructions += net.addReconstruction(reconstruction) != nullptr;
        }
    }
    return counts;
}

} // namespace RoadNetSamples
} // namespace TROVA_NET
