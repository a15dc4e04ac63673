#!/usr/bin/python3
"""A Python program that makes a road network through the host's network
interface and watches a bus stop at its station.

Usage: python3 examples/net_build.py <new-network.trova>

trovaauto.CorvexFactory builds the simulator's window (hidden); the
program reaches the network through corvexIFace().netInterface(). It makes
an empty network file (never over an existing one) and opens it, then
makes a road that forks in two, a decision point that sends 70 % of the
traffic straight on, and a bus line with a station. It saves the network,
opens the file again, prints what it holds, asks the grid which lane lies
nearest a point, and runs it at high speed until a bus has stood at the
station and left. Run it with Debian's /usr/bin/python3, from the source
tree after ./scripts/build.sh (the module is looked for in build/bin, or in
$TROVA_BUILD_DIR/bin)."""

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

# A bus stops with its front at the station's end: its middle, 6 m behind.
BUS_AT_STATION_X = 230 + 60 + 20 - 6
DWELL_SECONDS = 15


def build(net):
    """The roads, the decision point and the bus line; None when the network
    refused one of them."""
    net.setNetAttrs('岔路与公交', otherAttrsJson={'author': 'net_build.py'})
    west = net.createLink([QPointF(0, 0), QPointF(200, 0)], 2, '西段')
    east = net.createLinkWithLaneWidth([QPointF(230, 0), QPointF(430, 0)], [3.5, 3.5], '东段')
    north = net.createLink([QPointF(225, -20), QPointF(225, -200)], 1, '北段')
    if None in (west, east, north):
        return None
    straight = net.createConnector(west.id(), east.id(), [0, 1], [0, 1], '直行')
    turn = net.createConnector(west.id(), north.id(), [1], [0], '左转')
    point = net.createDecisionPoint(west, 50.0, '分流')
    routings = [net.createDeciRouting(point, [west, east]), net.createDeciRouting(point, [west, north])]
    if None in (straight, turn, point, *routings):
        return None
    ratios = []
    for routing, share in zip(routings, (0.7, 0.3)):
        ratio = trovaauto._RoutingFLowRatio()
        ratio.routingID, ratio.ratio = routing.id(), share
        ratios.append(ratio)
    record = trovaauto._DecisionPoint()
    record.deciPointID, record.deciPointName = point.id(), '分流'
    net.updateDecipointPoint(record, ratios)
    line = net.createBusLine([west, east])
    station = net.createBusStation(east.lanes()[0], 20.0, 60.0, '东站')
    if None in (line, station) or not net.addBusStationToLine(line, station):
        return None
    line.setDispatchFreq(60)
    net.editBusStationBasicInformation(line, station, DWELL_SECONDS, 20.0, 2.0, 1.5)
    return line


def watch_a_bus(simu, station, seconds=60):
    """Runs until a bus has stood at the station and left again; the
    simulated seconds it stood there, or None."""
    lane_id = station.link().lanes()[station.laneNumber()].id()
    simu.setAcceMultiples(20)
    simu.startSimu()
    stood, began = {}, time.monotonic()
    try:
        while time.monotonic() - began < seconds:
            QApplication.processEvents()
            status = {s.vehiId: s for s in simu.getVehisStatus()}
            for bus in simu.allVehiStarted():
                at_station = bus.laneId() == lane_id and abs(bus.pos().x() - BUS_AT_STATION_X) < 1.5 \
                    and bus.currSpeed() < 0.1
                record = status.get(bus.id())
                if at_station and record:
                    stood.setdefault(bus.id(), []).append(record.mrDatetime / 1000)
                elif bus.id() in stood and bus.pos().x() > BUS_AT_STATION_X + 10:
                    times = stood[bus.id()]
                    return times[-1] - times[0]
            time.sleep(0.01)
    finally:
        simu.stopSimu()
    return None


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
    if build(net) is None:
        sys.exit('the network refused a road, a routing or the bus line')
    if not net.saveRoadNet():
        sys.exit('cannot save {}'.format(path))

    net.openNetFle(path)
    print('{}: {} links, {} connectors'.format(net.netAttrs().netName(), net.linkCount(), net.connectorCount()))
    for link in net.links():
        print('  link {} {}: {} lanes, {:.1f} m'.format(link.id(), link.name(), link.laneCount(), link.length()))
    for point in net.decisionPoints():
        print('  decision point {}: {}'.format(point.name(), ', '.join(
            '{} {:.0%}'.format('-'.join(l.name() for l in r.getLinks()), r.currRatio()) for r in point.routings())))
    for line in net.buslines():
        print('  bus line {}: {} buses an hour, stations {}'.format(
            line.id(), line.dispatchFreq(), ', '.join(s.name() for s in line.stations())))
    net.buildNetGrid(20)
    near = net.locateOnCrid(QPointF(100, 2), 9)
    print('nearest to (100, 2): lane {} at {:.1f} m from its start'.format(near[0].pLaneObject.id(),
                                                                            near[0].distToStart))
    stood = watch_a_bus(root.simuInterface(), net.busStations()[0])
    if stood is None:
        sys.exit('no bus stopped at the station')
    print('a bus stood at the station for {:.1f} s'.format(stood))
    del factory


if __name__ == '__main__':
    main()
