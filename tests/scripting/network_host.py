"""The reference network that the probe opens for the tests (a crossroads
sample: links 1 to 8, lanes 1 to 16, connectors and lane connectors 1 to
12, one connector area; with its facilities, those of trova-sample-net
--facilities), and an object of each road-network type from it."""

import os
import pathlib
import subprocess
import sys

import trovaauto
import trovaprobe

Network = trovaprobe.ProbeNetwork
SAMPLE_TOOL = pathlib.Path(trovaauto.__file__).parent / 'trova-sample-net'


def open_crossroads():
    assert Network.openSample('crossroads')
    return Network


def open_with_facilities():
    """The crossroads with bus line 1 over links 1 and 6 (stations 1 and 2,
    stops 1 and 2), decision point 1 on link 1 (routings 1 to 3, ratios 3,
    2, 1) with guide arrows 1 and 2 on its lanes, dispatch points 1 (link 1:
    intervals 1 and 2, time 1) and 2 (lane connector 1: times 2 to 4), and
    reduce-speed area 1 on link 1 (interval 1, vehicle types 1 to 3 for the
    vehicle types 1 car, 2 bus, 3 bicycle of composition 1)."""
    network = open_crossroads()
    network.addFacilities()
    return network


def write_sample(path, kind, *options):
    """Writes the sample of that kind to path with trova-sample-net and those
    of its options; the path."""
    subprocess.run([str(SAMPLE_TOOL), *options, kind, str(path)], check=True, capture_output=True)
    return path


def run_example(name, *args, timeout=180):
    """Runs examples/<name> with those arguments, offscreen, as a user
    would; the finished process, its output as text."""
    example = pathlib.Path(__file__).resolve().parents[2] / 'examples' / name
    environment = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    return subprocess.run([sys.executable, str(example), *map(str, args)], capture_output=True, text=True,
                          timeout=timeout, env=environment)


def write_crossroads(path, *options):
    """Writes the crossroads sample to path with trova-sample-net and those
    of its options; the path."""
    return write_sample(path, 'crossroads', *options)


def host_objects():
    """One host object per type; the section and lane-object types stand
    for a link and a lane, whose methods of those types are called unbound."""
    network = open_with_facilities()
    routing = network.addRouting([1, 4], 1.0)
    area = network.reduceSpeedArea(1)
    interval = area.findReduceSpeedIntervalById(1)
    return {
        'ISection': network.link(1), 'ILink': network.link(1), 'IConnector': network.connector(1),
        'ILaneObject': network.lane(1), 'ILane': network.lane(1), 'ILaneConnector': network.laneConnector(1),
        'IRouting': routing, 'IConnectorArea': network.connectorAreas()[0], 'IRoadNet': network.attributes(),
        'IBusLine': network.busLine(1), 'IBusStation': network.busStation(1),
        'IBusStationLine': network.busLine(1).stationLines()[0], 'IDecisionPoint': network.decisionPoint(1),
        'IDispatchPoint': network.dispatchPoint(1), 'IGuidArrow': network.guideArrow(1), 'IReduceSpeedArea': area,
        'IReduceSpeedInterval': interval, 'IReduceSpeedVehiType': interval.findReduceSpeedVehiTypeById(1),
    }


def call(name, target, method, *args, **kwargs):
    """Calls trovaauto.<name>.<method> on target, unbound."""
    return getattr(getattr(trovaauto, name), method)(target, *args, **kwargs)


def subclass(type_name, **methods):
    """An object of a Python subclass of trovaauto.<type_name> with those
    methods."""
    return type('Py' + type_name, (getattr(trovaauto, type_name),), methods)()
