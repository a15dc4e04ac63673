#pragma once

#include "TrovaNetGlobal.h"

#include <QString>
#include <QStringList>

namespace TROVA_NET {

class RoadNet;

// Small, complete networks for trying things out and for tests.
namespace RoadNetSamples {

// "straight": one road of two lanes, 200 m long.
// "crossroads": four two-way arms of 150 m meeting at a junction, with
//   connectors for every turn and a signal lamp at the end of every lane
//   that enters the junction.
// "ring": a ring road of four curved sections, joined by connectors.
// "grid": 3 x 3 junctions like the crossroads' one, 200 m apart.
// "plaza": a road with a signalised crosswalk between a plaza and a bus
//   stop, a pedestrian path over it and pedestrians who walk it
//   (RoadNetPlazaSample.h).
// "shanghai-test-field", "cross-intersection", "uncontrolled-intersection",
//   "roundabout", "highway": the workbench's demos (RoadNetDemoSamples.h).
TROVA_NET_EXPORT QStringList kinds();
TROVA_NET_EXPORT QString description(const QString &kind);
// The kind's name and description as the host's window shows them.
TROVA_NET_EXPORT QString title(const QString &kind);
TROVA_NET_EXPORT QString caption(const QString &kind);

// Replaces `net` by a new network of that kind; false for an unknown kind.
TROVA_NET_EXPORT bool build(const QString &kind, RoadNet &net);

// Replaces `net` by a grid of `side` x `side` junctions, `spacing` metres
// apart, with approaches of half that length around its edge.
TROVA_NET_EXPORT void buildGrid(RoadNet &net, int side, qreal spacing);

// Adds three vehicle types (a car, a bus and a bicycle) and a composition of
// them; returns the composition's id.
TROVA_NET_EXPORT qint64 addVehicleTypes(RoadNet &net);

// Adds the vehicle types above and, on every link no connector leads into,
// a flow of that many vehicles per hour for the first `seconds` of a run.
// Returns the number of flows.
TROVA_NET_EXPORT int addFlows(RoadNet &net, qreal vehiclesPerHour, qreal seconds = 3600);

// What addFacilities placed.
struct FacilityCounts
{
    int busLines = 0;
    int busStations = 0;
    int decisionPoints = 0;
    int routings = 0;
    int dispatchPoints = 0;
    int guideArrows = 0;
    int reduceSpeedAreas = 0;
};

// Adds a bus line that runs from the first link no connector leads into
// (else the first link) straight on for up to five links, with a station on
// the rightmost lane of each; a decision point on the first of those links
// (else of all links) that leads on to two links or more, with a routing to
// each of them and flow ratios falling from the straightest on, and guide
// arrows on its lanes that show where each lane leads; a dispatch point at
// the line's start sending vehicles by intervals and one on the first lane
// connector sending single vehicles by times; and a reduce-speed area across
// the lanes of the line's first link for the first half hour. The vehicle
// types above come along unless the network has a composition already.
TROVA_NET_EXPORT FacilityCounts addFacilities(RoadNet &net);

// What addTollStation and addCarPark placed.
struct TollParkingCounts
{
    int tollLanes = 0;
    int tollPoints = 0;
    int parkingRegions = 0;
    int parkingStalls = 0;
};

// Adds a toll station on the second link of the way straight on from the
// first link no connector leads into (on that link itself when nothing
// follows it): a toll lane over 30 m from 20 m on each of its lanes with
// one toll point 15 m into it, the first lane's served in 10 s ("Cash"),
// the others' in 2 s ("ETC"); a decision point 10 m into the first link
// with a routing to each toll lane.
TROVA_NET_EXPORT TollParkingCounts addTollStation(RoadNet &net);

// Adds a car park on the rightmost lane of the last link of that way: a
// region over 36 m from 40 m before the link's end (or its start) with six
// stalls 6 m apart, where vehicles park 60 s; a decision point 5 m into
// the first link with a routing to it.
TROVA_NET_EXPORT TollParkingCounts addCarPark(RoadNet &net);

// Adds a fixed-time plan to every junction with signal lamps on the lanes
// that enter it (lamps within 50 m of each other make one junction) that no
// plan controls yet: one phase per entering link, in turn around the
// junction, 20 s green, 3 s amber and 2 s clearance. Returns the number of
// plans.
TROVA_NET_EXPORT int addSignalPlans(RoadNet &net);

// What addDetectors and addZones placed.
struct DetectorCounts
{
    int collectors = 0;
    int queueCounters = 0;
    int travelDetectors = 0;
};

struct ZoneCounts
{
    int roadWorkZones = 0;
    int accidentZones = 0;
    int limitedZones = 0;
    int reconstructions = 0;
};

// Adds vehicle detectors that measure the first hour of a run in intervals
// of 5 minutes: a collector halfway along every lane of every link, a queue
// counter at every signal lamp on a lane, and a travel-time detector along
// every link no connector leads into (longer than 20 m), from 10 m after its
// start to 10 m before its end.
TROVA_NET_EXPORT DetectorCounts addDetectors(RoadNet &net);

// Adds `count` unnamed collectors measuring the first hour, spread over the
// lanes of every link: the k-th (from 0) on the lane k modulo the number of
// lanes (links and their lanes in order), in round k / lanes of rounds
// evenly spaced along it. The number added.
TROVA_NET_EXPORT int addCollectors(RoadNet &net, int count);

// Adds zones over the middle third of the first links no connector leads
// into that have two lanes or more and 60 m: road works (30 km/h) that close
// the leftmost lane of the first for the whole run, an accident that closes
// the rightmost lane of the second from 300 s to 900 s, a limit of 30 km/h
// across the third, and a reconstruction of the road works that borrows the
// third's lanes.
TROVA_NET_EXPORT ZoneCounts addZones(RoadNet &net);

// Adds a small scene library: fragment scenes in the root, in a folder and
// in its subfolder, and two continuous scenes, one of them in a folder.
TROVA_NET_EXPORT void addSceneLibrary(RoadNet &net);

// Adds the scene library of that kind: the demos have their own, fitting
// their roads; every other kind gets the one above. Every fragment scene
// gets an ego route and background vehicles, so that it can be run.
TROVA_NET_EXPORT void addSceneLibrary(RoadNet &net, const QString &kind);

} // namespace RoadNetSamples
} // namespace TROVA_NET
