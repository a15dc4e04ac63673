#!/usr/bin/python3
"""A Python program that builds a complete test site for an automated
vehicle through the host's network interface: a signalised crossing with
detectors, a road-work zone, a crosswalk with its lamps, and a fragment
scene whose ego vehicle drives through the crossing past pedestrians.

Usage: python3 examples/test_site.py <new-network.trova>

trovaauto.CorvexFactory builds the simulator's window (hidden). The program
makes an empty network file (never over an existing one) and opens it, then
makes two roads of two lanes that cross, west to east and north to south,
with a car type and a bus line along each road (the buses are the site's
background traffic). It signalises the crossing with a controller, a plan
of 60 s in two phases and a lamp at the end of every entering lane, puts a
collector halfway along every entering lane and a queue counter at every
lamp, and closes the left lane east of the crossing for road works. East of
the crossing pedestrians wait in an area on each side of the road and cross
it on a crosswalk whose lamps follow the north-south phase, along a path of
the network. Last it adds a fragment scene to the scene library: an ego
route from the west road across the crossing to the east road, with a
waypoint just past the crossing where the ego vehicle slows down, a bus
crossing its way from the north and four pedestrians crossing on the
crosswalk. It saves the network, opens the file again, prints what it
holds, runs five minutes at high speed and prints how many vehicles each
collector counted and the longest queue each counter saw.

The network interface makes no pedestrian types, and a network made from
an empty file has none, so the network's own path sends no pedestrians:
the scene's pedestrians walk with the simulation's standard type.

Open the file in the product (./scripts/run.sh <file>) to see the site; the
scene library lists "穿越路口"; run it to watch the lamps, the works, the
pedestrians and the ego vehicle. Run the program with Debian's
/usr/bin/python3, from the source tree after ./scripts/build.sh (the module
is looked for in build/bin, or in $TROVA_BUILD_DIR/bin)."""

import os
import sys
import time
from pathlib import Path

try:
    import trovaauto
except ImportError:
    build = Path(os.environ.get('TROVA_BUILD_DIR', Path(__file__).resolve().parents[1] / 'build'))
    sys.path.insert(0, str(build / 'bin'))
    import trovaauto

from PySide2.QtCore import QPointF
from PySide2.QtWidgets import QApplication

Online = trovaauto.Online
Colour = Online.ColorInterval
METRIC = trovaauto.UnitOfMeasure.Metric
RUN_SECONDS = 300
SCENE_NAME = '穿越路口'
# The roads end and start this far from the crossing's middle at (0, 0).
GAP = 15.0
ROAD = 300.0
# Where pedestrians cross the east road, and its kerbs either side.
CROSSWALK_X = 80.0
KERB = 8.0


class Refused(Exception):
    """The network refused to make something; its name."""


def made(thing, what):
    if thing is None:
        raise Refused(what)
    return thing


def build_roads(net):
    """The two crossing roads, their connectors, a car type and a bus line
    along each road; the links by name."""
    net.setNetAttrs('测试场', otherAttrsJson={'author': 'test_site.py'})
    links = {
        'west': net.createLink([QPointF(-ROAD, 0), QPointF(-GAP, 0)], 2, '西进口'),
        'east': net.createLink([QPointF(GAP, 0), QPointF(ROAD, 0)], 2, '东出口'),
        'north': net.createLink([QPointF(0, -ROAD), QPointF(0, -GAP)], 2, '北进口'),
        'south': net.createLink([QPointF(0, GAP), QPointF(0, ROAD)], 2, '南出口'),
    }
    for name, link in links.items():
        made(link, 'link ' + name)
    for come, go, name in [('west', 'east', '东西直行'), ('north', 'south', '南北直行')]:
        made(net.createConnector(links[come].id(), links[go].id(), [0, 1], [0, 1], name), 'connector ' + name)
    car = trovaauto._VehicleType()
    car.vehicleTypeName = '小汽车'
    if not net.createVehicleType(car):
        raise Refused('vehicle type')
    for come, go in [('west', 'east'), ('north', 'south')]:
        line = made(net.createBusLine([links[come], links[go]]), 'bus line ' + come)
        line.setDispatchFreq(600)
    return links


def signalise(net, links):
    """A plan of 60 s: north-south green 37 s and amber 3 s, then west-east
    green 17 s and amber 3 s (the ego vehicle meets red and waits); a lamp
    1 m before the end of every lane entering the crossing."""
    controller = made(net.createSignalController('路口信号机'), 'signal controller')
    plan = made(net.createSignalPlan(controller, '全天', 60, 0, 0, 86400), 'signal plan')
    phases = {
        'north': made(net.createSignalPlanSignalPhase(plan, '南北', [Colour('green', 37), Colour('amber', 3)]),
                      'phase 南北'),
        'west': made(net.createSignalPlanSignalPhase(plan, '东西', [Colour('red', 40), Colour('green', 17),
                                                                   Colour('amber', 3)]), 'phase 东西'),
    }
    for road, phase in phases.items():
        for number, lane in enumerate(links[road].lanes()):
            name = '{}{}'.format(phase.phaseName(), number + 1)
            made(net.createSignalLamp(phase, name, lane.id(), 0, lane.length() - 1), 'lamp ' + name)
    return plan


def place_detectors(net, links):
    for road in ('west', 'north'):
        for lane in links[road].lanes():
            made(net.createVehiCollectorOnLink(lane, lane.length() / 2), 'collector')
            made(net.createVehiQueueCounterOnLink(lane, lane.length() - 1), 'queue counter')


def close_for_works(net, links):
    """Road works on the left lane east of the crossing, 120 m to 170 m."""
    param = Online.DynaRoadWorkZoneParam()
    param.roadId, param.name, param.location, param.length, param.limitSpeed = links['east'].id(), '东侧施工', \
        120.0, 50.0, 30.0
    param.mlFromLaneNumber, param.mlToLaneNumber = [1], [1]
    return made(net.createRoadWorkZone(param), 'road-work zone')


def route(path_id, name, kind, points):
    """A lane-level route through (lane, distance from its start, speed)."""
    path = Online.DynaVehiclePathParam()
    path.id, path.name, path.participantKind, path.level = path_id, name, kind, 'lane'
    waypoints = []
    for lane, dist, speed in points:
        point = Online.DynaVehicleWaypointParam()
        point.waypoint.laneId, point.waypoint.dist, point.waypoint.desiredSpeed = lane.id(), dist, speed
        waypoints.append(point)
    path.waypoints = waypoints
    return path


def add_pedestrians(net, plan):
    """Waiting areas on both sides of the east road, a crosswalk over it
    between them with a lamp at each end that shows the north-south phase
    (pedestrians cross while the west-east traffic has red), and a path
    from one area to the other over the crosswalk."""
    x, kerb = CROSSWALK_X, KERB
    made(net.createPedestrianRectRegion(QPointF(x - 10, -kerb - 12), QPointF(x + 10, -kerb)), 'north waiting area')
    made(net.createPedestrianRectRegion(QPointF(x - 10, kerb), QPointF(x + 10, kerb + 12)), 'south waiting area')
    crosswalk = made(net.createPedestrianCrossWalkRegion(QPointF(x, -kerb), QPointF(x, kerb)), 'crosswalk')
    north_south = plan.phases()[0]
    controller = net.findSignalControllerByName(plan.trafficName())
    for name, side, positive in [('人行北', -kerb, True), ('人行南', kerb, False)]:
        lamp = made(net.createCrossWalkSignalLamp(controller, name, crosswalk.getId(), QPointF(x, side), positive),
                    'crosswalk lamp ' + name)
        net.addCrossWalkSignalPhaseToLamp(north_south.id(), lamp)
    start = made(net.createPedestrianPathStartPoint(QPointF(x, -kerb - 10)), 'path start')
    end = made(net.createPedestrianPathEndPoint(QPointF(x, kerb + 10)), 'path end')
    made(net.createPedestrianPath(start, end, [QPointF(x, -kerb), QPointF(x, kerb)]), 'pedestrian path')


def walkers(count):
    """Scene pedestrians over the crosswalk, from the north area to the
    south one, side by side."""
    paths = []
    for number in range(count):
        path = Online.DynaPedestrianPathParam()
        x = CROSSWALK_X - 1.5 + number
        path.id, path.name = 10 + number, '行人{}'.format(number + 1)
        path.points = [QPointF(x, y) for y in (-KERB - 10, -KERB, KERB, KERB + 10)]
        paths.append(path)
    return paths


def add_scene(net, links):
    """The scene: the ego vehicle from the west road across the crossing to
    the east road, a bus from the north across its way; then a waypoint
    40 m past the crossing where the ego slows to 20 km/h."""
    west, north, east, south = (links[road].lanes()[0] for road in ('west', 'north', 'east', 'south'))
    param = Online.DynaFragmentSceneParam()
    param.name = SCENE_NAME
    param.vehiclePaths = [route(1, '主车', Online.AutoParticipantKind.Ego, [(west, 20, 40.0), (east, 250, 40.0)]),
                          route(2, '横穿公交', Online.AutoParticipantKind.Motor,
                                [(north, 20, 30.0), (south, 250, 30.0)])]
    param.executiveSingleRoutingIds = [1]
    param.pedestrianPaths = walkers(4)
    reason = trovaauto.objstring()
    scene = net.createAutoFragmentScene(param, reason)
    if scene is None:
        raise Refused('scene ({})'.format(reason.value))
    ego = scene.executiveSingleRouting()
    slow = Online.DynaWaypointParam()
    slow.singleRoutingId, slow.number, slow.laneId, slow.dist, slow.desiredSpeed = ego.id(), 2, east.id(), 40.0, 20.0
    made(net.createWaypoint(slow), 'waypoint')
    return scene


def report(net):
    print('{}: {} links, {} connectors'.format(net.netAttrs().netName(), net.linkCount(), net.connectorCount()))
    for plan in net.signalPlans():
        print('  plan {} of {} s, phases {}'.format(plan.name(), plan.cycleTime(), ', '.join(
            '{} ({} lamps)'.format(p.phaseName(), len(p.signalLamps())) for p in plan.phases())))
    print('  {} collectors, {} queue counters'.format(len(net.vehiInfoCollectors()), len(net.vehiQueueCounters())))
    for zone in net.roadWorkZones():
        print('  road-work zone {}: {:.0f} m at {:.0f} km/h'.format(zone.name(), zone.zoneLength(METRIC),
                                                                   zone.limitSpeed(METRIC)))
    for crosswalk in net.pedestrianCrossWalkRegions():
        lamps = [lamp.name() for lamp in net.crosswalkSignalLamps() if lamp.getICrossWalk() is crosswalk]
        print('  {} pedestrian areas, a crosswalk with lamps {}, {} pedestrian path'.format(
            len(net.pedestrianRegions()) - 1, ', '.join(lamps), len(net.pedestrianPaths())))
    for scene in net.allAutoFragmentScenes():
        ego = scene.executiveSingleRouting()
        print('  scene {}: ego route {} with {} waypoints, {} routes'.format(
            scene.name(), ego.name(), len(ego.waypoints()), len(net.singleRoutings())))


def run(root):
    """Runs the open network for RUN_SECONDS of simulated time (the run ends
    by itself); the collectors' records and the longest queue each counter
    saw in its intervals."""
    simu = root.simuInterface()
    simu.setSimuIntervalScheming(RUN_SECONDS)
    simu.setAcceMultiples(1000)
    simu.startSimu()
    deadline = time.monotonic() + 120
    while simu.isRunning() and time.monotonic() < deadline:
        QApplication.processEvents()
        time.sleep(0.01)
    simu.stopSimu()
    longest = {}
    for record in simu.getVehisQueueAggregated():
        longest[record.counterId] = max(longest.get(record.counterId, 0.0), record.maxQueueLength)
    return simu.getVehisInfoCollected(), longest


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = os.path.abspath(sys.argv[1])
    factory = trovaauto.CorvexFactory()
    root = factory.build(None, {'showWindow': False})
    net = root.netInterface()
    if not net.createEmptyNetFile(path):
        sys.exit('cannot make {} (is it there already?)'.format(path))
    net.openNetFle(path)
    if net.netFilePath() != path:           # opening returns None: check the path
        sys.exit('cannot open {}'.format(path))
    try:
        links = build_roads(net)
        plan = signalise(net, links)
        place_detectors(net, links)
        add_pedestrians(net, plan)
        close_for_works(net, links)
        add_scene(net, links)
    except Refused as refused:
        sys.exit('the network refused the {}'.format(refused))
    if not net.saveRoadNet():
        sys.exit('cannot save {}'.format(path))

    net.openNetFle(path)
    report(net)
    collected, longest = run(root)
    for collector in net.vehiInfoCollectors():
        count = sum(1 for r in collected if r.collectorId == collector.id())
        print('  collector {} on lane {}: {} vehicles'.format(collector.id(), collector.lane().id(), count))
    for counter in net.vehiQueueCounters():
        print('  queue counter {}: longest queue {:.1f} m'.format(counter.id(), longest.get(counter.id(), 0.0)))
    del factory


if __name__ == '__main__':
    main()
