#!/usr/bin/python3
"""The cost of reading a run's vehicles through the host's simulation
interface: allVehiStarted() with 10,000 running vehicles, against building a
list of 10,000 QPointF in a comprehension, the floor of making that many
wrapped objects (the aim: within 2x).

The reference host is built around no plug-in on twelve parallel roads of
two lanes, 3 km long (trova-sample-net long-roads); a paused run gets 10,000
vehicles through createGVehicle, 7 m apart, and one step. Their Python
objects are let go of first, so that each call wraps every vehicle anew, as
the comprehension makes every point anew. The two alternate; the best of
each is kept. Run it through scripts/bench.sh host_vehicles, which builds
first."""

import pathlib
import subprocess
import tempfile
import time

import shiboken2
from PySide2.QtCore import QPointF

import trovaauto

VEHICLES = 10000
ROADS = 12
LANES = 2
SPACING_METRES = 7.0
ROUNDS = 20


def build_host(folder):
    network = pathlib.Path(folder) / 'long-roads.trova'
    tool = pathlib.Path(trovaauto.__file__).parent / 'trova-sample-net'
    subprocess.run([str(tool), '--flow', '1', 'long-roads', str(network)], check=True, capture_output=True)
    factory = trovaauto.CorvexFactory()
    root = factory.build(None, {'netFile': str(network), 'showWindow': False})
    return factory, root


def fill(simu):
    simu.startSimu()
    simu.pauseSimu()
    param = trovaauto.Online.DynaVehiParam()
    made = []
    per_lane = VEHICLES // (ROADS * LANES) + 1
    for road in range(1, ROADS + 1):
        for lane in range(LANES):
            for place in range(per_lane):
                if len(made) == VEHICLES:
                    break
                param.roadId, param.laneNumber, param.dist = road, lane, 10.0 + place * SPACING_METRES
                made.append(simu.createGVehicle(param))
    assert None not in made, 'a vehicle was not made'
    simu.stepSimu()
    for vehicle in made:
        shiboken2.invalidate(vehicle)


def best_time(make):
    best = float('inf')
    for _ in range(ROUNDS):
        began = time.perf_counter()
        made = make()
        best = min(best, time.perf_counter() - began)
        assert len(made) >= VEHICLES
        del made
    return best


def main():
    with tempfile.TemporaryDirectory() as folder:
        factory, root = build_host(folder)
        simu = root.simuInterface()
        fill(simu)
        running = len(simu.allVehiStarted())
        vehicles = best_time(simu.allVehiStarted)
        points = best_time(lambda: [QPointF(i, i) for i in range(VEHICLES)])
        print('running vehicles: {}'.format(running))
        print('allVehiStarted():               {:8.2f} ms'.format(vehicles * 1000))
        print('10,000 QPointF in a comprehension: {:6.2f} ms'.format(points * 1000))
        print('ratio: {:.2f}x (aim: within 2x)'.format(vehicles / points))
        simu.stopSimu()
        del factory


if __name__ == '__main__':
    main()
