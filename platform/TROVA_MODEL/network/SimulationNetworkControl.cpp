/*
 * Turns a road net's detectors and zones, together with the scene's obstacles, into data ordered
 * along each path. Ids are first resolved to indices into paths and links, so both must be filled
 * before the call. Detector lines and zone stretches are then gathered in one bucket per path,
 * since a single zone can touch several lanes and sources arrive in no path order. At the end the
 * buckets are sorted by distance and joined into two flat arrays, where each path keeps only its
 * begin and end.
 */
#include "SimulationNetwork.h"

#include "PlaneMath.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNet.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace TROVA_NET;

namespace TROVA_MODEL {
namespace {

// Which path each lane and lane connector is, by its id.
struct PathIndex
{
    QHash<qint64, int> lanes;
    QHash<qint64, int> laneConnectors;
    QHash<qint64, int> links;
};

// A duration of zero or less means the zone never ends. A start of 600 with a duration of 300 ends
// at 900; with a duration of 0 it ends at Infinity.
double endOf(qint64 start, qint64 duration)
{
    return duration > 0 ? double(start + duration) : Infinity;
}

} // namespace

void SimulationNetwork::addDetectorsAndZones(const RoadNet &net, const std::vector<SimulationObstacle> &obstacles)
{
    // Lanes and lane connectors share the paths array but get separate maps, so a lane and a
    // connector with the same id do not overwrite each other.
    PathIndex index;
    for (int path = 0; path < int(paths.size()); ++path)
        (paths[size_t(path)].isLaneConnector ? index.laneConnectors : index.lanes).insert(paths[size_t(path)].id, path);
    for (int link = 0; link < int(links.size()); ++link)
        index.links.insert(links[size_t(link)].id, link);
    const auto pathOf = [&](const RoadDetectorPlace &place) {
        return place.laneId ? index.lanes.value(place.laneId, -1)
                            : index.laneConnectors.value(place.laneConnectorId, -1);
    };
    // A link's section: a line on each of its lanes.
    const auto sectionPaths = [&](const RoadDetectorPlace &place) {
        // A link's lanes are consecutive paths: firstLane 4 with laneCount 3 gives paths 4, 5 and
        // 6. A link id that is not in the index gives an empty list, and so no lines.
        std::vector<int> onPaths;
        if (place.laneConnectorId) {
            onPaths.push_back(index.laneConnectors.value(place.laneConnectorId, -1));
        } else if (index.links.contains(place.linkId)) {
            const Link &link = links[size_t(index.links.value(place.linkId))];
            for (int lane = link.firstLane; lane < link.firstLane + link.laneCount; ++lane)
                onPaths.push_back(lane);
        }
        return onPaths;
    };
    std::vector<std::vector<DetectorLine>> lines(paths.size());
    for (const RoadPointDetector &d : net.collectors()) {
        const int path = pathOf(d.place);
        // The size is read before the push_back below, so it is the index the new collector is
        // about to get. Swapping the two statements would make each line point one detector too
        // far.
        lines[size_t(path)].push_back({d.place.distance, int(collectors.size()), DetectorPart::Collector});
        collectors.push_back({d.id, path, d.place.distance, double(d.times.fromTime), double(d.times.toTime),
                              double(d.times.aggregateInterval)});
    }
    // Queue counters put no line on the path; they carry their path and distance themselves.
    for (const RoadPointDetector &d : net.queueCounters())
        queueCounters.push_back({d.id, pathOf(d.place), d.place.distance, double(d.times.fromTime),
                                 double(d.times.toTime), double(d.times.aggregateInterval)});
    for (const RoadTravelDetector &d : net.travelDetectors()) {
        // Each start and end line of one detector carries this same index, so a section across
        // three lanes still belongs to a single detector.
        const int detector = int(travelDetectors.size());
        for (int path : sectionPaths(d.start))
            lines[size_t(path)].push_back({d.start.distance, detector, DetectorPart::TravelStart});
        for (int path : sectionPaths(d.end))
            lines[size_t(path)].push_back({d.end.distance, detector, DetectorPart::TravelEnd});
        travelDetectors.push_back(
            {d.id, -1, 0, double(d.times.fromTime), double(d.times.toTime), double(d.times.aggregateInterval)});
    }

    std::vector<std::vector<ZoneStretch>> stretches(paths.size());
    // The lanes of a link, by number, where the stretch holds.
    const auto addStretch = [&](qint64 linkId, int fromNumber, int toNumber, const ZoneStretch &stretch) {
        const Link &link = links[size_t(index.links.value(linkId))];
        // Lane numbers count from 0 within the link and are cut to the lanes it has: 1 to 5 on a
        // link of three lanes reaches lanes 1 and 2. A range whose end lies below its start adds
        // nothing.
        for (int number = std::max(0, fromNumber); number <= toNumber && number < link.laneCount; ++number)
            stretches[size_t(link.firstLane + number)].push_back(stretch);
    };
    const auto laneCountOf = [&](qint64 linkId) { return links[size_t(index.links.value(linkId))].laneCount; };
    for (const RoadWorkZone &z : net.roadWorkZones()) {
        const RoadZoneStretch &s = z.stretch;
        const double end = endOf(z.startTime, z.duration);
        // The work area itself is closed on its own lanes, without a speed limit.
        addStretch(s.linkId, s.laneNumber, s.toLaneNumber,
                   {s.location, s.location + s.length, double(z.startTime), end, Infinity, true});
        // The speed limit covers every lane of the link and reaches beyond the work area on both
        // sides. With location 200, length 50, upstream lengths 100, 40 and 10 and downstream
        // lengths 30 and 20, it runs from 50 to 300. The start is not cut at 0.
        addStretch(s.linkId, 0, laneCountOf(s.linkId) - 1,
                   {s.location - z.upCautionLength - z.upTransitionLength - z.upBufferLength,
                    s.location + s.length + z.downTransitionLength + z.downTerminationLength, double(z.startTime), end,
                    z.speedLimit * KmhToMs, false});
    }
    for (const RoadAccidentZone &z : net.accidentZones()) {
        for (const RoadAccidentZone::Interval &i : z.intervals) {
            const double start = double(i.startTime);
            const double end = double(i.endTime);
            // The closed lanes are listed one by one and need not be neighbours, hence a range of
            // a single lane for each.
            for (int number : i.laneNumbers)
                addStretch(z.stretch.linkId, number, number,
                           {i.location, i.location + i.length, start, end, Infinity, true});
            // The limited stretch extends upstream only, by controlLength, and ends where the
            // closed one does.
            addStretch(
                z.stretch.linkId, 0, laneCountOf(z.stretch.linkId) - 1,
                {i.location - i.controlLength, i.location + i.length, start, end, i.speedLimit * KmhToMs, false});
        }
    }
    for (const RoadLimitedZone &z : net.limitedZones()) {
        const RoadZoneStretch &s = z.stretch;
        // These zones hold from time 0, so the duration is also the end time.
        addStretch(s.linkId, s.laneNumber, s.toLaneNumber,
                   {s.location, s.location + s.length, 0, endOf(0, z.duration), z.speedLimit * KmhToMs, false});
    }
    // A reduce-speed area holds each listed type to its speed: the mean,
    // spread over the vehicles by the deviation.
    for (const RoadReduceSpeedArea &a : net.reduceSpeedAreas()) {
        for (const RoadReduceSpeedArea::Interval &i : a.intervals) {
            for (const RoadReduceSpeedArea::VehicleType &t : i.vehicleTypes) {
                const int type = vehicleTypeIndex(t.vehicleTypeId);
                // A type without an index in this network is skipped; the area's other types still
                // get their stretches.
                if (type >= 0)
                    addStretch(a.linkId, a.laneNumber, a.toLaneNumber,
                               {a.location, a.location + a.length, double(i.startTime), double(i.endTime),
                                t.averageSpeed * KmhToMs, false, type, t.speedDeviation * KmhToMs});
            }
        }
    }
    for (int i = 0; i < int(obstacles.size()); ++i) {
        // Obstacles add to the same buckets as the zones, so this has to come before the buckets
        // are joined below. An empty reason means at least one path was closed; otherwise the
        // obstacle's index is kept with the message and the loop goes on.
        const QString reason = closeUnder(obstacles[size_t(i)], stretches);
        if (!reason.isEmpty())
            obstaclesOnNoLane.emplace_back(i, QStringLiteral("障碍物“%1”未生效：%2").arg(obstacles[size_t(i)].name, reason));
    }

    for (size_t path = 0; path < paths.size(); ++path) {
        Path &p = paths[path];
        std::sort(lines[path].begin(), lines[path].end(),
                  [](const DetectorLine &a, const DetectorLine &b) { return a.distance < b.distance; });
        // Ranges are half-open. If three paths hold 2, 0 and 3 lines, they get 0 to 2, 2 to 2 and
        // 2 to 5, so a path without lines has begin equal to end.
        p.detectorLineBegin = int(detectorLines.size());
        detectorLines.insert(detectorLines.end(), lines[path].begin(), lines[path].end());
        p.detectorLineEnd = int(detectorLines.size());
        // Only the starts are in order. Stretches may overlap, as a work zone's closed part lies
        // within its limited one, so a reader cannot take the ends to be ascending.
        std::sort(stretches[path].begin(), stretches[path].end(),
                  [](const ZoneStretch &a, const ZoneStretch &b) { return a.from < b.from; });
        p.zoneBegin = int(zoneStretches.size());
        zoneStretches.insert(zoneStretches.end(), stretches[path].begin(), stretches[path].end());
        p.zoneEnd = int(zoneStretches.size());
    }
}

} // namespace TROVA_MODEL
